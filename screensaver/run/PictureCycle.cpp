/*
 * Picks background pictures at random from a folder's list, skipping for the rest of the run any
 * file that fails, and changes the picture once the word counter reaches changePictAfter. first
 * and next load on the caller's thread; startFirst makes the same draws but leaves decoding to a
 * thread behind a future, optionally taking a FirstPictureAhead's choice. FirstPictureAhead
 * chooses and checks a picture on its own thread and publishes the result through a shared future.
 * It then waits for a screen size through a promise before decoding, so startDecode or the
 * destructor must give one for that thread to finish.
 */
#include "screensaver/run/PictureCycle.h"

#include "screensaver/display/JpegPicture.h"
#include "screensaver/startup/SaverSettings.h"

#include <algorithm>

namespace saver {

// m_unloadable holds one flag per listed name, all false at first; an index turns true when its
// picture fails and is never drawn again.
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
    // An empty list gives a null image and leaves the index at -1.
    if (m_names.isEmpty())
        return QImage();
    return loadOtherThan(-1);
}

QImage PictureCycle::next()
{
    // With changePictAfter 3 and the counter at 1, two calls raise it to 3 and return null; the
    // third resets it to 1 and draws a new picture.
    if (m_changePictAfter <= 0)
        return QImage();
    if (m_pictCounter != m_changePictAfter) {
        ++m_pictCounter;
        return QImage();
    }
    m_pictCounter = 1;
    // loadOtherThan sets the index to -1 when nothing else loads, so it is saved here and put back
    // below.
    const int current = m_curPicIndex;
    QImage picture = loadOtherThan(current);
    if (picture.isNull())
        m_curPicIndex = current;   // no other picture loads: the current one stays
    return picture;
}

std::future<QImage> PictureCycle::startFirst(FirstPictureAhead *ahead)
{
    const auto decodeBeside = [this](int index, CheckedPicture file, const QString &path) {
        m_curPicIndex = index;
        // The thread's lambda copies the file, path and screen and touches no member, so the cycle
        // may change while decoding runs.
        return std::async(std::launch::async, [file = std::move(file), path, screen = m_screen]() mutable {
            return decodeCheckedPicture(std::move(file), path, screen).image;
        });
    };
    if (ahead) {
        // The list may have changed since: only a picture still on it counts.
        const FirstPictureAhead::Checked &checked = ahead->checked();
        // A name matches when folder, '/' and name together equal the checked path.
        const auto listed = std::find_if(m_names.cbegin(), m_names.cend(),
                                         [&](const QString &name) { return m_folder + u'/' + name == checked.path; });
        if (listed != m_names.cend()) {
            const int index = int(listed - m_names.cbegin());
            if (checked.ok) {
                m_curPicIndex = index;
                return ahead->decode(m_screen);
            }
            // A listed picture that failed its check is marked, so the draws below skip it.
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
        // Every picture failed, so no index is current and the future below yields a null image at
        // once.
        m_curPicIndex = -1;
    }
    std::promise<QImage> none;
    none.set_value(QImage());
    return none.get_future();
}

int PictureCycle::drawOtherThan(int other)
{
    // Redraws until the index is neither `other` nor marked; callers check anyCandidate first,
    // since with no such index the loop would not end.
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

// m_checked shares the promise's future, so checked() can be called more than once and returns a
// reference kept alive by this object.
FirstPictureAhead::FirstPictureAhead(std::function<QString()> choose)
    : m_checked(m_checkedPromise.get_future().share())
{
    m_picture = std::async(std::launch::async, [this, choose = std::move(choose)]() -> QImage {
        QString path;
        CheckedPicture file;
        try {
            path = choose();
            if (!path.isEmpty())
                file = checkPicture(path);
        } catch (...) {
            path.clear();   // the start then draws and checks the first picture itself
        }
        const bool ok = !path.isEmpty() && file.ok();
        // The check is published before the wait for a size, so checked() never blocks on
        // startDecode.
        m_checkedPromise.set_value({path, ok});
        if (!ok)
            return QImage();
        // Blocks this thread until startDecode gives a size.
        const QSize screen = m_screen.get_future().get();
        if (screen.isEmpty())
            return QImage();   // not wanted after all
        return decodeCheckedPicture(std::move(file), path, screen).image;
    });
}

std::unique_ptr<FirstPictureAhead> FirstPictureAhead::fromSettings(const SaverContext &context, RandomPick random)
{
    // Copies context and random into the chooser because it runs later on the new thread.
    return std::make_unique<FirstPictureAhead>([context, random = std::move(random)] {
        SaverSettings settings(context, random);
        settings.ReadPictureSettings();
        if (!settings.ShowPict || settings.PictureList.isEmpty())
            return QString();
        return settings.PathToPic + u'/' + settings.PictureList.at(random(int(settings.PictureList.size())));
    });
}

FirstPictureAhead::~FirstPictureAhead()
{
    // Not taken: the thread may wait for a screen; m_picture's end waits for
    // the thread, which then has nothing left to wait for.
    if (m_picture.valid())
        startDecode(QSize());
}

const FirstPictureAhead::Checked &FirstPictureAhead::checked()
{
    return m_checked.get();
}

void FirstPictureAhead::startDecode(QSize screen)
{
    // A promise can be set only once, and a second set_value throws, so later sizes are ignored.
    if (m_decodeStarted)
        return;
    m_decodeStarted = true;
    m_screen.set_value(screen);
}

std::future<QImage> FirstPictureAhead::decode(QSize screen)
{
    startDecode(screen);
    // Moving out leaves m_picture invalid, so a second decode returns an invalid future and the
    // destructor skips startDecode.
    return std::move(m_picture);
}

} // namespace saver
