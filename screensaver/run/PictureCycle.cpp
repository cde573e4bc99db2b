#include "screensaver/run/PictureCycle.h"

#include "screensaver/display/JpegPicture.h"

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

std::future<QImage> PictureCycle::startFirst()
{
    if (!m_names.isEmpty()) {
        while (anyCandidate(-1)) {
            const int index = drawOtherThan(-1);
            const QString path = m_folder + u'/' + m_names.at(index);
            CheckedPicture file = checkPictureForScreen(path, m_screen);
            if (file.ok()) {
                m_curPicIndex = index;
                return std::async(std::launch::async, [file = std::move(file), path, screen = m_screen]() mutable {
                    return decodeCheckedPicture(std::move(file), path, screen).image;
                });
            }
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

} // namespace saver
