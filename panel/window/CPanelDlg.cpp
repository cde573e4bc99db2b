#include "panel/window/CPanelDlg.h"

#include "panel/window/CAboutDlg.h"
#include "panel/window/PanelIcons.h"
#include "panel/window/VocabularyChoice.h"
#include "panel/window/WindowManagerHints.h"
#include "platform/X11WindowManager.h"
#include "panel/window/WindowOrigin.h"
#include "platform/MessageBox.h"
#include "platform/WinColor.h"
#include "store/settings/ConfigIni.h"
#include "store/settings/WriteFailure.h"
#include "widgets/firstpaint/AfterFirstPaint.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>

#include <cstdio>

namespace {

constexpr int FileRetryMs = 500;
constexpr int TrayWatchMs = 200;
const QString ProgramTitle = QStringLiteral("LxBackgroundPanel");

// Over the always-on-top panel, which would cover its preview.
std::optional<QColor> colorDialog(QWidget *panel, const QColor &current)
{
    QColorDialog dialog(current, panel);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid())
        return std::nullopt;
    return dialog.selectedColor();
}

} // namespace

CPanelDlg::CPanelDlg(Environment environment)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_env(std::move(environment))
    , m_ownRandom(m_env.random ? nullptr : std::make_unique<panel::SystemRandomSource>())
    , m_random(m_env.random ? *m_env.random : *m_ownRandom)
    , m_vocabulary(m_random)
    , m_picture(m_measurer)
    , m_launches(m_env.installFolder)
    , m_speech({}, {})
    , m_grip(this, panel::windowManagerMoveResize)
    , m_destroyedWatch(*this, [this] { OnAppExit(ExitBy::Signal); })
{
    if (!m_env.pickColor)
        m_env.pickColor = [this](const QColor &current) { return colorDialog(this, current); };
    setWindowTitle(ProgramTitle);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    m_wordTimer.setTimerType(Qt::CoarseTimer);
    connect(&m_wordTimer, &QTimer::timeout, this, &CPanelDlg::showNextWordNow);
    m_fileRetryTimer.setSingleShot(true);
    connect(&m_fileRetryTimer, &QTimer::timeout, this, &CPanelDlg::showNextWordNow);
    // Also while the word timer stands (hidden, no active words): a short
    // try of the writes another program's lock kept out.
    m_keptWritesTimer.setInterval(FileRetryMs);
    connect(&m_keptWritesTimer, &QTimer::timeout, this, [this] {
        const platform::LockWait wait(panel::PendingVocabularies::ShortTry);
        m_vocabulary.writeKept(wait);
        m_keptSettings.writeKept(wait);
        keepTryingKeptWrites();
    });
    // Qt tells of a notification area that went away only through its
    // availability; nothing else would bring the hidden panel back then.
    m_trayWatch.setInterval(TrayWatchMs);
    connect(&m_trayWatch, &QTimer::timeout, this, [this] {
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            restoreFromTray();
    });
    connect(&m_menu, &panel::PanelMenu::command, this, &CPanelDlg::OnCommand);
    widgets::afterFirstPaint(this, [this] { afterFirstPaint(); });
}

CPanelDlg::~CPanelDlg() = default;

void CPanelDlg::OnInitDialog()
{
    InitPanel();

    m_toolBar = new CIconToolBar(this);
    m_toolBar->setGeometry(width() - 24, 4, 22, 70);
    m_toolBar->SetBkColor(m_crBk);
    m_toolBar->SetCellSize(22, 20);
    m_toolBar->AddButton(panel::icons::learned(), panel::command::ToolLearned,
                         QStringLiteral("I have learned this Word."));
    m_toolBar->AddButton(panel::icons::next(), panel::command::ToolNext, QStringLiteral("Next Word."));
    m_toolBar->AddButton(panel::icons::say(), panel::command::ToolSay, QStringLiteral("Say It."));
    connect(m_toolBar, &CIconToolBar::command, this, [this](quint32 id) { OnCommand(int(id)); });

    RenderWords();
}

void CPanelDlg::InitPanel()
{
    m_configIni = store::configIniPath(m_env.dataFolder);
    const store::PanelConfig config = store::readPanelConfig(m_configIni);
    m_picture.setFaces(config.font1, config.font2);

    const panel::PanelSettings settings = panel::readPanelSettings(m_configIni);
    m_crBk = platform::colorFromWin(settings.bkColor);
    m_crText = platform::colorFromWin(settings.textColor);
    applyColors();

    QList<panel::ScreenArea> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append({screen->geometry(), screen->availableGeometry()});
    // Never larger than the desktop, as the picture behind it.
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        setMaximumSize(primary->virtualSize());
    // The window manager's least size too: a corner dragged inwards stops there.
    setMinimumSize(panel::MinimumSize);
    QRect saved = settings.normalRect;
    saved.setSize(saved.size().expandedTo(panel::MinimumSize));
    m_normalRect = panel::placeOnScreens(saved, screens);
    setGeometry(m_normalRect);
    m_maximizedAtStart = settings.maximized;

    m_bAutoRun = panel::autostartEnabled();

    const panel::VocabularyChoice choice = panel::pickVocabulary(config.activeBDList, m_random);
    m_entries = choice.entries;
    m_menu.setVocabularies(m_entries);
    m_openVocabulary = choice.chosen;
    // One row is read for the first picture, without waiting for a lock.
    if (m_vocabulary.open(panel::vocabularyPathFor(m_env.dataFolder, choice.entry)))
        ShowNextWord();

    m_nInterval = settings.waitInterval;
    startWordTimer();
    if (m_vocabulary.failed())
        m_wordTimer.stop();
    m_speech = panel::PanelSpeech(config.curVoice, m_env.speech);
}

void CPanelDlg::showAtStart()
{
    if (m_maximizedAtStart)
        maximize();
    else
        show();
}

void CPanelDlg::maximize()
{
    // Where no window manager takes the state, the panel fills the screen's
    // free area itself, so that it is what it counts itself; first, as a
    // later resize would end the state.
    if (platform::windowManagerWindow() == 0)
        if (const QScreen *home = screen())
            setGeometry(home->availableGeometry());
    showMaximized();
}

void CPanelDlg::showEvent(QShowEvent *event)
{
    // Before the window is mapped, also after a return from the notification
    // area (a window manager drops the states of a window it no longer shows).
    panel::markNotInTaskBar(*this);
    QWidget::showEvent(event);
}

// The speech engine takes a while to start, the rows of a large vocabulary and
// the icon theme a while to read; the first picture needs none of them.
void CPanelDlg::afterFirstPaint()
{
    setWindowIcon(panel::icons::program());
    m_speech.InitSpeech();
}

void CPanelDlg::applyColors()
{
    m_picture.setColors(m_crText, m_crBk);
    if (m_toolBar)
        m_toolBar->SetBkColor(m_crBk);
}

void CPanelDlg::RenderWords()
{
    // A window manager may still make the window larger than it asked for.
    m_picture.render(size().boundedTo(maximumSize()), m_vocabulary.word(), m_vocabulary.translation());
}

void CPanelDlg::ShowNextWord()
{
    const panel::PanelVocabulary::NextResult result = m_vocabulary.showNextWord();
    if (result.outcome == panel::PanelVocabulary::NextResult::Error) {
        // Another program held the file before any pair was read, or the pair
        // on show was learned and its mark kept: nothing on show, and soon
        // again, rather than after a whole word interval.
        if (m_vocabulary.waitingForFile()) {
            RenderWords();
            m_fileRetryTimer.start(FileRetryMs);
        }
        return;
    }
    if (result.outcome == panel::PanelVocabulary::NextResult::NoActiveWords)
        m_wordTimer.stop();
    else if (result.removedEmptyPairs)
        startWordTimer();
    RenderWords();
}

void CPanelDlg::showNextWordNow()
{
    ShowNextWord();
    update();
}

void CPanelDlg::keepTryingKeptWrites()
{
    if (m_vocabulary.hasKeptWrites() || !m_keptSettings.isEmpty()) {
        if (!m_keptWritesTimer.isActive())
            m_keptWritesTimer.start();
    } else {
        m_keptWritesTimer.stop();
    }
}

void CPanelDlg::startWordTimer()
{
    m_wordTimer.start(panel::timerPeriod(m_nInterval));
}

panel::MenuInputs CPanelDlg::menuInputs() const
{
    panel::MenuInputs inputs;
    inputs.vocabularyFailed = m_vocabulary.failed();
    inputs.hasActiveRows = m_vocabulary.hasActiveRows();
    inputs.maximized = isMaximized();
    inputs.intervalMs = m_nInterval;
    inputs.autoRun = m_bAutoRun;
    inputs.openVocabulary = m_vocabulary.failed() ? -1 : m_openVocabulary;
    return inputs;
}

void CPanelDlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Only a window larger than the desktop shows more than the picture.
    if (!QRect(QPoint(), m_picture.image().size()).contains(rect()))
        painter.fillRect(rect(), m_crBk);
    painter.drawImage(0, 0, m_picture.image());
}

void CPanelDlg::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_toolBar)
        m_toolBar->setGeometry(width() - 24, 4, 22, 70);
    RenderWords();
    update();
}

void CPanelDlg::mousePressEvent(QMouseEvent *event)
{
    m_grip.press(*event);
}

void CPanelDlg::mouseMoveEvent(QMouseEvent *event)
{
    m_grip.move(*event);
}

void CPanelDlg::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        OnRButtonUp(event->globalPosition().toPoint());
    else
        m_grip.release(*event);
}

void CPanelDlg::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        OnLearned();
}

// Alt+F4 and the window's close request leave the panel open; only Exit and
// the end of the session close it.
void CPanelDlg::closeEvent(QCloseEvent *event)
{
    if (!m_finished)
        event->ignore();
}

void CPanelDlg::keyPressEvent(QKeyEvent *event)
{
    // F1 opens the help, as every help request does; Enter and Esc do nothing.
    if (event->key() == Qt::Key_F1)
        m_launches.openHelp();
    event->accept();
}

void CPanelDlg::OnRButtonUp(const QPoint &globalPos)
{
    m_menu.apply(panel::menuState(menuInputs()));
    m_menu.popup(globalPos);
}

void CPanelDlg::OnCommand(int id)
{
    using namespace panel::command;
    if (id >= FirstVocabulary && id < FirstVocabulary + m_entries.size()) {
        OnSelectVocabulary(id - FirstVocabulary);
        return;
    }
    if (id >= FirstInterval && id <= LastInterval) {
        m_nInterval = panel::intervalForCommand(id);
        startWordTimer();
        return;
    }
    switch (id) {
    case ToolLearned:
    case ToolNext:
    case ToolSay:
        if (!m_vocabulary.hasActiveRows())
            return;
        if (id == ToolLearned) {
            OnLearned();
        } else if (id == ToolNext) {
            showNextWordNow();
            startWordTimer();
        } else {
            panel::SayWord(m_speech, m_vocabulary.word(), [this] { m_launches.runConfigurator(); });
        }
        return;
    case Learned: OnLearned(); return;
    case HideInTray: OnHideInTray(); return;
    case FullWindow: OnFullWindow(); return;
    case TextColor: OnColor(true); return;
    case BkColor: OnColor(false); return;
    case AutoRun: OnAutoRun(); return;
    case RunConfigurator:
    case SelectVocabularies: m_launches.runConfigurator(); return;
    case RunBuilder: m_launches.runBuilder(m_vocabulary.path()); return;
    case HomePage: m_launches.openHomePage(); return;
    case Feedback: m_launches.sendFeedback(); return;
    case Subscribe: m_launches.subscribe(); return;
    case Help: m_launches.openHelp(); return;
    case About: OnAbout(); return;
    case Exit: OnAppExit(); return;
    default: return;
    }
}

void CPanelDlg::OnLearned()
{
    // A mark the file did not take keeps the pair on show: moving on would
    // claim it learned.
    // A kept mark moves on as well: its pair is not shown again.
    const panel::PanelVocabulary::LearnResult result = m_vocabulary.learned();
    if (result != panel::PanelVocabulary::LearnResult::Done && result != panel::PanelVocabulary::LearnResult::Kept)
        return;
    keepTryingKeptWrites();
    showNextWordNow();
    startWordTimer();
}

void CPanelDlg::OnHideInTray()
{
    // Hidden without an icon, the panel could not be brought back.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        platform::showMessage(QStringLiteral("The panel cannot hide: no notification area is available on this "
                                             "desktop, so there would be no icon to bring it back with."),
                              ProgramTitle, platform::MessageIcon::Information);
        return;
    }
    if (!m_tray) {
        m_tray = new QSystemTrayIcon(panel::icons::program(), this);
        m_tray->setToolTip(QStringLiteral("Lexamore Tutor background panel."));
        connect(m_tray, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) { OnTrayActivated(int(reason)); });
    }
    m_wordTimer.stop();
    m_tray->show();
    m_hiddenInTray = true;
    hide();
    m_trayWatch.start();
}

void CPanelDlg::OnTrayActivated(int reason)
{
    if (!m_hiddenInTray)
        return;
    if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick
        && reason != QSystemTrayIcon::Context)
        return;
    restoreFromTray();
}

void CPanelDlg::restoreFromTray()
{
    m_trayWatch.stop();
    m_hiddenInTray = false;
    show();
    startWordTimer();
    showNextWordNow();
    QTimer::singleShot(50, this, [this] {
        if (m_tray && !m_hiddenInTray)
            m_tray->hide();
    });
}

void CPanelDlg::OnFullWindow()
{
    if (isMaximized()) {
        // Not every window manager knows the rectangle of a window that was
        // mapped maximised: the panel's own is set once the state is left.
        showNormal();
        setGeometry(m_normalRect);
    } else {
        panel::syncOrigin(*this);
        m_normalRect = QRect(panel::screenOrigin(*this), size());
        maximize();
    }
}

void CPanelDlg::OnColor(bool text)
{
    const std::optional<QColor> chosen = m_env.pickColor(text ? m_crText : m_crBk);
    if (!chosen)
        return;
    (text ? m_crText : m_crBk) = *chosen;
    panel::writePanelColor(m_keptSettings, m_configIni, text ? panel::bpanel::TextColor : panel::bpanel::BkColor,
                           platform::winFromColor(*chosen));
    keepTryingKeptWrites();
    applyColors();
    RenderWords();
    update();
}

void CPanelDlg::OnAutoRun()
{
    const bool on = !m_bAutoRun;
    if (!panel::setAutostart(on, m_env.programPath)) {
        platform::showMessage(on ? QStringLiteral("The autostart entry could not be written.")
                                 : QStringLiteral("The autostart entry could not be removed."),
                              ProgramTitle, platform::MessageIcon::Warning);
        return;
    }
    m_bAutoRun = on;
}

void CPanelDlg::OnSelectVocabulary(int index)
{
    m_wordTimer.stop();
    m_fileRetryTimer.stop();
    m_vocabulary.writeShowCount();
    keepTryingKeptWrites();
    const QString path = panel::vocabularyPathFor(m_env.dataFolder, m_entries.value(index));
    m_openVocabulary = -1;
    if (!m_vocabulary.open(path)) {
        // The failure texts, not the words of the vocabulary left behind,
        // which could no longer be marked.
        RenderWords();
        update();
        platform::showMessage(QStringLiteral("Error : Cann't load the selected vocabulary!"), ProgramTitle,
                              platform::MessageIcon::Warning);
        return;
    }
    m_openVocabulary = index;
    ShowNextWord();
    update();
    startWordTimer();
}

void CPanelDlg::OnAbout()
{
    CAboutDlg about(m_env.installFolder, this);
    about.exec();
}

void CPanelDlg::SaveSettings(const platform::LockWait &wait)
{
    panel::WindowPlacement placement;
    placement.normalRect = isMaximized() ? m_normalRect : QRect(panel::screenOrigin(*this), size());
    if (!placement.normalRect.isValid())
        placement.normalRect = geometry();
    placement.maximized = isMaximized();
    panel::savePanelSettings(m_keptSettings, m_configIni, m_nInterval, placement, wait);
    m_vocabulary.writeShowCount(wait);
    keepTryingKeptWrites();
}

void CPanelDlg::OnDestroy()
{
    m_wordTimer.stop();
    m_fileRetryTimer.stop();
    m_keptWritesTimer.stop();
    m_trayWatch.stop();
    m_speech.ReleaseSpeech();
    // Every write of the end within one wait, the kept ones among them.
    const platform::LockWait wait;
    SaveSettings(wait);
    m_vocabulary.writeKept(wait);
    m_keptWritesTimer.stop();
    m_unwritten = m_vocabulary.keptWrites();
    for (const QString &file : m_keptSettings.writeKept(wait))
        m_unwritten.append(store::lostSettingsItem(file, m_keptSettings.keptKeys(file), m_keptSettings.keptReason(file)));
    m_vocabulary.close();
    if (m_tray)
        m_tray->hide();
}

void CPanelDlg::OnAppExit(ExitBy by)
{
    if (m_finished) {
        // The end from outside while the last box is still up: its words go
        // to standard error and the program ends now, not when the box is
        // answered.
        if (by == ExitBy::Signal && m_lastBoxUp) {
            m_lastBoxUp = false;
            std::fprintf(stderr, "%s\n", qUtf8Printable(store::lostWritesLine(ProgramTitle, m_unwritten)));
            QCoreApplication::exit(0);
        }
        return;
    }
    m_finished = true;
    OnDestroy();
    hide();
    if (!m_unwritten.isEmpty()) {
        if (by == ExitBy::Menu) {
            m_lastBoxUp = true;
            platform::showMessage(store::lostWritesMessage(m_unwritten), ProgramTitle, platform::MessageIcon::Warning);
            m_lastBoxUp = false;
        } else {
            std::fprintf(stderr, "%s\n", qUtf8Printable(store::lostWritesLine(ProgramTitle, m_unwritten)));
        }
    }
    Q_EMIT finished();
}
