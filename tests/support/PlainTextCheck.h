#pragma once

#include <QList>
#include <QString>

#include <atomic>
#include <thread>

class QLabel;
class QWidget;

// Checks that text from data is shown as written, never as rich text.
namespace plaintext {

struct Case
{
    const char *name;
    QString text;
};

// Texts that Qt would take as rich text, one naming the FIFO as a picture.
QList<Case> hostileTexts(const QString &fifo);

// A FIFO whose opening by anyone is seen: a thread keeps trying to open its
// writing end without blocking, which succeeds only while a reader has it
// open, and closes it again at once, so that a reader blocked in its open goes
// on (and reads nothing) instead of hanging the test.
class WatchedFifo
{
public:
    explicit WatchedFifo(QString path);
    ~WatchedFifo();
    WatchedFifo(const WatchedFifo &) = delete;
    WatchedFifo &operator=(const WatchedFifo &) = delete;

    bool made() const { return m_made; }
    const QString &path() const { return m_path; }
    bool opened() const { return m_opened; }

private:
    QString m_path;
    bool m_made = false;
    std::atomic<bool> m_opened{false};
    std::atomic<bool> m_stop{false};
    std::thread m_watch;
};

// What the label shows: its text, or what the HTML says where Qt takes the
// text as rich text.
QString shownText(const QLabel &label);

// Sets each text on every label in root (root included), lays it out and
// paints it, and checks that it shows the text as given; the labels get their
// own texts back. where names the window in the failure messages.
void expectLabelsShowAsWritten(QWidget &root, const QList<Case> &texts, const char *where);

} // namespace plaintext
