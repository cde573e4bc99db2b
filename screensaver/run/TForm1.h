#pragma once

#include "screensaver/startup/SaverContext.h"
#include "screensaver/startup/SaverSettings.h"
#include "screensaver/run/SystemCloseRequests.h"
#include "screensaver/display/TickSource.h"
#include "screensaver/run/WordCycle.h"
#include "platform/TerminationSignals.h"

#include "platform/MessageBox.h"
#include "store/speech/Speech.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

// The saver window: borderless, on top, over the whole primary screen, the
// cursor hidden, the keyboard and the mouse held once the set-up is done. It
// passes its events on to the word cycle and paints what the cycle composes.
namespace saver {

class TForm1 final : public QWidget
{
public:
    explicit TForm1(const SaverContext &context);
    ~TForm1() override;

    // The whole set-up of a run: settings, vocabulary, pictures, speech and
    // the first pair. Message boxes it shows take input as usual.
    // ahead: the first picture drawn and checked beside the application's
    // start; fontThread: where the first word box is drawn while the window
    // is shown.
    void FormCreate(FirstPictureAhead *ahead = nullptr, QThreadPool *fontThread = nullptr);
    // Shows the window over the primary screen and takes the keyboard and mouse.
    void showSaver();
    // A close was asked for before the set-up had ended.
    bool closeRequested() const { return m_closeRequested; }
    // The close steps: input released, cursor shown, the cycle's write-backs,
    // the event loop asked to end. Runs once.
    void FormClose();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void requestClose();
    void AppDeactivate();
    void takeInput();
    void tryGrab();
    void releaseInput();
    platform::MessageAnswer showMessageWithoutGrabs(const platform::MessageRequest &request);

    SaverSettings m_settings;
    QtTickSource m_ticks;
    std::unique_ptr<WordCycle> m_cycle;
    std::unique_ptr<SleepWatcher> m_sleep;
    std::unique_ptr<platform::TerminationSignals> m_signals;
    platform::MessageBoxHandler m_previousMessageBox;
    QTimer m_grabTimer;
    QTimer m_readRetryTimer;
    int m_grabTries = 0;
    bool m_wantInput = false;
    bool m_setUpDone = false;
    bool m_closeRequested = false;
    bool m_closing = false;
    bool m_inDialog = false;
    bool m_outsideWindowManager = false;   // on top by itself, unmanaged
    bool m_painting = false;
    const uchar *m_populatedSurface = nullptr;
    // Last: its thread, which may still call back, ends before the rest.
    std::optional<store::SpeechWarmUp> m_speechSetUp;
};

} // namespace saver
