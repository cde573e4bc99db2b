#pragma once

#include "screensaver/display/JpegPicture.h"
#include "screensaver/startup/RandomPick.h"
#include "screensaver/startup/SaverContext.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <memory>
#include <vector>

// The background pictures of a run: one drawn at random at the start, and
// another every ChangePictAfter words. A picture that cannot be loaded
// (removed since it was listed, not a JPEG, damaged, a folder named *.jpg) is
// skipped for the rest of the run and another one is taken; when none loads,
// the screen colour shows.
namespace saver {

// The first picture chosen and checked on a thread of its own while the rest
// of the start is still to come; the same thread decodes it once it is told
// the screen's size, so that the window's thread starts no thread for it.
class FirstPictureAhead
{
public:
    // choose gives the picture's path (folder and name), or an empty one for
    // none; it runs on the new thread.
    explicit FirstPictureAhead(std::function<QString()> choose);
    // Reads the picture settings and draws one of the listed pictures, as the
    // first draw of PictureCycle::startFirst does.
    static std::unique_ptr<FirstPictureAhead> fromSettings(const SaverContext &context,
                                                           RandomPick random = systemRandomPick);
    ~FirstPictureAhead();
    FirstPictureAhead(const FirstPictureAhead &) = delete;
    FirstPictureAhead &operator=(const FirstPictureAhead &) = delete;

    struct Checked
    {
        QString path;      // empty when none was chosen
        bool ok = false;   // its check found no fault
    };
    // Waits for the choice and the check.
    const Checked &checked();
    // Lets the decoding for the screen begin, if checked() turns out ok,
    // before the decoded picture is asked for; the first screen given counts.
    void startDecode(QSize screen);
    // The picture decoded for the screen, once checked() is ok; taken once.
    std::future<QImage> decode(QSize screen);

private:
    std::promise<Checked> m_checkedPromise;
    std::shared_future<Checked> m_checked;
    std::promise<QSize> m_screen;
    bool m_decodeStarted = false;
    std::future<QImage> m_picture;   // last: made when the rest is ready; taken by decode
};

class PictureCycle
{
public:
    // folder without a trailing '/'; names as listed; changePictAfter 0 or
    // less never changes the picture; pictCounter the count of words shown
    // with the first picture so far (1 at the start).
    PictureCycle(QString folder, QStringList names, int changePictAfter, int pictCounter, QSize screen,
                 RandomPick random);

    // The first picture, stretched to the screen; null when no picture loads.
    QImage first();

    // first() with the same draws, skips and CurPicIndex, except that the
    // long part of the work, decoding and stretching a picture already read
    // and checked, is left running beside the caller: the future yields it.
    // A picture of the list drawn and checked ahead stands for the first
    // draw: it is taken when it checked well and skipped when not.
    std::future<QImage> startFirst(FirstPictureAhead *ahead = nullptr);

    // Counts one more word. When the current picture has been shown for its
    // words, the next one: another picture drawn at random, or null when the
    // current one stays (no other picture loads).
    QImage next();

    int CurPicIndex() const { return m_curPicIndex; }
    int PictCounter() const { return m_pictCounter; }

private:
    // Draws until a picture other than `other` loads; -1 and null when none does.
    QImage loadOtherThan(int other);
    // A draw among the pictures that may still load, other than `other`.
    int drawOtherThan(int other);
    bool anyCandidate(int other) const;

    QString m_folder;
    QStringList m_names;
    int m_changePictAfter;
    int m_pictCounter;
    QSize m_screen;
    RandomPick m_random;
    int m_curPicIndex = -1;
    std::vector<bool> m_unloadable;
};

} // namespace saver
