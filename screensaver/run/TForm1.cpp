#include "screensaver/run/TForm1.h"

#include "screensaver/startup/RandomPick.h"
#include "screensaver/run/SaverSpeech.h"
#include "platform/X11WindowManager.h"
#include "store/settings/WriteFailure.h"
#include "widgets/firstpaint/AfterFirstPaint.h"
#include "widgets/programicon/ProgramIcon.h"

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

namespace saver {

namespace {

// Without a window manager a grab fails until the window is mapped; it is
// tried again for a while after the show.
constexpr int GrabRetryMs = 20;
constexpr int GrabTries = 250;
// As the panel does while another program holds its vocabulary.
constexpr int ReadRetryMs = 500;

// Whether the window manager stacks always-on-top windows (the panel) over
// full-screen ones and drops the top band of a window once it is full screen:
// xfwm4 does, so there no state the saver can ask for puts it over the panel.
bool topBandAboveFullScreen()
{
    return platform::windowManagerName() == "Xfwm4";
}

QRect primaryScreenGeometry()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 640, 480);
}

// The window's backing store where it is an image that the layered image can
// paint into as it stands: of the frame's size, unscaled, 32 bits a pixel.
// The composed pixels are opaque, which the premultiplied form that X backing
// stores use holds unchanged.
QImage *surfaceImage(const QWidget &window, QSize size)
{
    QBackingStore *store = window.backingStore();
    QPaintDevice *device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto *image = static_cast<QImage *>(device);
    const bool sameForm =
        image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32_Premultiplied;
    if (!sameForm || image->size() != size || image->devicePixelRatio() != 1)
        return nullptr;
    return image;
}

// A new surface is fresh memory, and every first write to one of its pages
// is a fault; a full-screen one has about a thousand of them, which on a
// virtual machine take longer than the painting itself. One call maps them
// all. A kernel without the call leaves the pages to the faults.
void populateSurface(QImage &surface)
{
    const auto pageSize = uintptr_t(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<uintptr_t>(surface.bits()) & ~(pageSize - 1);
    const auto end = reinterpret_cast<uintptr_t>(surface.bits()) + uintptr_t(surface.sizeInBytes());
    madvise(reinterpret_cast<void *>(first), end - first, MADV_POPULATE_WRITE);
}

} // namespace

TForm1::TForm1(const SaverContext &context)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_settings(context)
    , m_ticks([this] {
        if (m_cycle)
            m_cycle->TimerFirstTTimer();
    })
{
    setWindowTitle(QStringLiteral("Lexamore Tutor Screen Saver"));
    // Reading the icon loads Qt's picture plugins, which the first frame
    // does not need.
    widgets::afterFirstPaint(this, [this] { setWindowIcon(widgets::programIcon(QStringLiteral("lexamore-screensaver"))); });
    // Every pixel comes from the composed frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    m_grabTimer.setInterval(GrabRetryMs);
    connect(&m_grabTimer, &QTimer::timeout, this, &TForm1::tryGrab);

    // A box shown while the keyboard and mouse are held would get no input.
    m_previousMessageBox = platform::setMessageBoxHandler(
        [this](const platform::MessageRequest &request) { return showMessageWithoutGrabs(request); });
}

TForm1::~TForm1()
{
    platform::setMessageBoxHandler(std::move(m_previousMessageBox));
}

void TForm1::FormCreate(FirstPictureAhead *ahead, QThreadPool *fontThread)
{
    // The screen is known now; the picture need not wait for the settings.
    if (ahead)
        ahead->startDecode(primaryScreenGeometry().size());
    // Errors that escape a handler end the run in SaverApplication.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            AppDeactivate();
    });
    m_signals = std::make_unique<platform::TerminationSignals>([this] { requestClose(); });
    m_sleep = SleepWatcher::onSystemBus([this] { requestClose(); });

    // The random generator is seeded by the system.
    m_settings.ReadSettings();
    const QPoint startPoint = QCursor::pos();
    const QRect screen = primaryScreenGeometry();
    setGeometry(screen);
    setCursor(Qt::BlankCursor);

    m_cycle = std::make_unique<WordCycle>(m_settings, screen.size(), startPoint, m_ticks, systemRandomPick,
                                          &store::createVoiceEnumerator);
    m_cycle->image().setChangeHandler([this](const QRect &rect) {
        if (!m_painting)
            update(rect);
    });
    // The first picture is decoded, and the first word box drawn, while the
    // rest of the set-up runs and the window is shown; the first paint waits
    // for them.
    m_cycle->FormCreate(WordCycle::FirstFrame::Later, ahead, fontThread);
    // The speech engine takes long to set up and the first frame does not
    // need it: it is set up once the window shows, beside the animation, and
    // says the word on show when ready.
    widgets::afterFirstPaint(this, [this] {
        if (!m_settings.SayText) {
            m_cycle->startSpeech();
            return;
        }
        m_speechSetUp.emplace(store::defaultSpeechSetup(), [this] {
            QMetaObject::invokeMethod(this, [this] { m_cycle->startSpeech(); }, Qt::QueuedConnection);
        });
    });
    // Another program held the vocabulary: the message shows meanwhile.
    m_readRetryTimer.setInterval(ReadRetryMs);
    connect(&m_readRetryTimer, &QTimer::timeout, this, [this] {
        if (!m_cycle->retryRead())
            m_readRetryTimer.stop();
    });
    if (m_cycle->vocabulary().waitingForFile())
        m_readRetryTimer.start();
    m_setUpDone = true;
}

void TForm1::showSaver()
{
    // Where the window manager would keep the saver below the always-on-top
    // windows, it stands on top of every window by itself.
    if (topBandAboveFullScreen()) {
        m_outsideWindowManager = true;
        setWindowFlag(Qt::X11BypassWindowManagerHint, true);
    }
    // Without a window manager showFullScreen alone gives a small window.
    setGeometry(primaryScreenGeometry());
    showFullScreen();
    raise();
    activateWindow();
    takeInput();
}

bool TForm1::event(QEvent *event)
{
    // Every key reaches the saver, Tab included, before any focus handling.
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QWidget::event(event);
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    if (m_closing || !m_cycle)
        return;
    if (m_cycle->FormKeyDown(event->key()) == WordCycle::KeyAnswer::Close)
        requestClose();
}

void TForm1::mousePressEvent(QMouseEvent *)
{
    requestClose();
}

void TForm1::mouseMoveEvent(QMouseEvent *event)
{
    if (m_cycle && m_cycle->FormMouseMove(event->globalPosition().toPoint()))
        requestClose();
}

void TForm1::paintEvent(QPaintEvent *event)
{
    if (!m_cycle)
        return;
    LayeredImage &image = m_cycle->image();
    m_painting = true;
    const bool firstFrameCame = m_cycle->awaitFirstFrame();
    m_painting = false;
    // The first paint covers the whole window; should it not, the rest follows.
    if (firstFrameCame && !event->region().contains(rect()))
        update();
    // Straight into the window's surface where possible: no screen-sized frame
    // is made, filled and copied before the first picture can be shown. Every
    // change asked for the repaint of its area, so the event's region holds them.
    if (QImage *surface = surfaceImage(*this, image.size())) {
        if (surface->constBits() != m_populatedSurface) {
            populateSurface(*surface);
            m_populatedSurface = surface->constBits();
        }
        image.takeChanges();
        for (const QRect &rect : event->region())
            image.paint(*surface, rect);
        return;
    }
    image.compose();
    QPainter painter(this);
    for (const QRect &rect : event->region())
        painter.drawImage(rect.topLeft(), image.frame(), rect);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

void TForm1::requestClose()
{
    if (!m_setUpDone) {
        m_closeRequested = true;
        return;
    }
    close();
}

void TForm1::FormClose()
{
    if (m_closing)
        return;
    m_closing = true;
    releaseInput();
    unsetCursor();
    m_readRetryTimer.stop();
    if (m_cycle) {
        m_cycle->FormClose();
        if (!m_cycle->unwrittenAtClose().isEmpty())
            std::fprintf(stderr, "%s\n",
                         qUtf8Printable(store::lostWritesLine(QStringLiteral("Lexamore_Tutor_Screensaver"),
                                                              m_cycle->unwrittenAtClose())));
    }
    QCoreApplication::quit();
}

void TForm1::AppDeactivate()
{
    if (!isVisible() || m_inDialog || m_closing)
        return;
    raise();
    takeInput();
    activateWindow();
    // Qt stamps its request for the focus with the last event it saw, which
    // is older than the change that took the focus away; X ignores such a
    // request. One stamped with the server's current time is honoured.
    if (auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT, xcb_window_t(winId()), XCB_CURRENT_TIME);
        xcb_flush(x11->connection());
    }
}

void TForm1::takeInput()
{
    m_wantInput = true;
    m_grabTries = 0;
    tryGrab();
}

void TForm1::tryGrab()
{
    QWindow *window = windowHandle();
    const bool grabbed = window && window->setKeyboardGrabEnabled(true) && window->setMouseGrabEnabled(true);
    if (grabbed || ++m_grabTries >= GrabTries)
        m_grabTimer.stop();
    else if (!m_grabTimer.isActive())
        m_grabTimer.start();
}

void TForm1::releaseInput()
{
    m_wantInput = false;
    m_grabTimer.stop();
    if (QWindow *window = windowHandle()) {
        window->setMouseGrabEnabled(false);
        window->setKeyboardGrabEnabled(false);
    }
}

platform::MessageAnswer TForm1::showMessageWithoutGrabs(const platform::MessageRequest &request)
{
    const bool hadInput = m_wantInput;
    m_inDialog = true;
    releaseInput();
    // A window the window manager does not stack would hide the box.
    if (m_outsideWindowManager)
        lower();
    // The box itself is shown by whoever handled boxes before this window.
    platform::MessageBoxHandler mine = platform::setMessageBoxHandler(m_previousMessageBox);
    const platform::MessageAnswer answer =
        platform::showMessage(request.text, request.caption, request.icon, request.buttons, request.defaultAnswer);
    m_previousMessageBox = platform::setMessageBoxHandler(std::move(mine));
    m_inDialog = false;
    if (m_outsideWindowManager && !m_closing)
        raise();
    if (hadInput && !m_closing)
        takeInput();
    return answer;
}

} // namespace saver
