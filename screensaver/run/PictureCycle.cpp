#include "screensaver/run/PictureCycle.h"

#include "screensaver/display/JpegPicture.h"
#include "screensaver/startup/SaverSettings.h"

#include <algorithm>

namespace saver {

PictureCycle::PictureCycle(QString folder, QStringList names, int changePictAfter, int pictCounter, QSize screen,
                           RandomPick random)
    : m_folder(std::move(folder))
    , m_names(std::move(names))
    , m_changePictAfter(changePictAfter)
    , m_pictCounter(pictCounter)
    , m_screen(screen)
    , m_random(std::move(random))
    , m_unloadable(size_t(m_names.size()), false)
{
}

QImage PictureCycle::first()
{
    if (m_names.isEmpty())
        return QImage();
    return loadOtherThan(-1);
}

QImage PictureCycle::next()
{
    if (m_changePictAfter <= 0)
        return QImage();
    if (m_pictCounter != m_changePictAfter) {
        ++m_pictCounter;
        return QImage();
    }
    m_pictCounter = 1;
    const int current = m_curPicIndex;
    QImage picture = loadOtherThan(current);
    if (picture.isNull())
        m_curPicIndex = current;   // no other picture loads: the current one stays
    return picture;
}

std::future<QImage> PictureCycle::startFirst(std::optional<FirstPictureAhead> ahead)
{
    const auto decodeBeside = [this](int index, CheckedPicture file, const QString &path) {
        m_curPicIndex = index;
        return std::async(std::launch::async, [file = std::move(file), path, screen = m_screen]() mutable {
            return decodeCheckedPicture(std::move(file), path, screen).image;
        });
    };
    if (ahead) {
        // The list may have changed since: only a picture still on it counts.
        const auto listed = std::find_if(m_names.cbegin(), m_names.cend(),
                                         [&](const QString &name) { return m_folder + u'/' + name == ahead->path; });
        if (listed != m_names.cend()) {
            const int index = int(listed - m_names.cbegin());
            if (ahead->file.ok())
                return decodeBeside(index, std::move(ahead->file), ahead->path);
            m_unloadable[size_t(index)] = true;
        }
    }
    if (!m_names.isEmpty()) {
        while (anyCandidate(-1)) {
            const int index = drawOtherThan(-1);
            const QString path = m_folder + u'/' + m_names.at(index);
            CheckedPicture file = checkPictureForScreen(path, m_screen);
            if (file.ok())
                return decodeBeside(index, std::move(file), path);
            m_unloadable[size_t(index)] = true;
        }
        m_curPicIndex = -1;
    }
    std::promise<QImage> none;
    none.set_value(QImage());
    return none.get_future();
}

int PictureCycle::drawOtherThan(int other)
{
    int index;
    do
        index = m_random(int(m_names.size()));
    while (index == other || m_unloadable[size_t(index)]);
    return index;
}

bool PictureCycle::anyCandidate(int other) const
{
    for (int i = 0; i < int(m_names.size()); ++i) {
        if (i != other && !m_unloadable[size_t(i)])
            return true;
    }
    return false;
}

QImage PictureCycle::loadOtherThan(int other)
{
    while (anyCandidate(other)) {
        const int index = drawOtherThan(other);
        const PictureLoad load = loadPictureForScreen(m_folder + u'/' + m_names.at(index), m_screen);
        if (load.ok()) {
            m_curPicIndex = index;
            return load.image;
        }
        m_unloadable[size_t(index)] = true;
    }
    m_curPicIndex = -1;
    return QImage();
}

std::future<std::optional<FirstPictureAhead>> checkFirstPictureAhead(const SaverContext &context, RandomPick random)
{
    return std::async(std::launch::async, [context, random = std::move(random)]() -> std::optional<FirstPictureAhead> {
        try {
            SaverSettings settings(context, random);
            settings.ReadPictureSettings();
            if (!settings.ShowPict || settings.PictureList.isEmpty())
                return std::nullopt;
            const QString path =
                settings.PathToPic + u'/' + settings.PictureList.at(random(int(settings.PictureList.size())));
            return FirstPictureAhead{path, checkPicture(path)};
        } catch (...) {
            return std::nullopt;   // the start then draws and checks the first picture itself
        }
    });
}

} // namespace saver
