#pragma once

#include "panel/display/WordPicture.h"
#include "panel/toolbar/CIconToolBar.h"
#include "panel/vocabulary/PanelVocabulary.h"
#include "panel/window/FramelessGrip.h"
#include "panel/window/PanelLaunches.h"
#include "panel/window/PanelMenu.h"
#include "panel/window/PanelSettings.h"
#include "panel/window/PanelSpeech.h"
#include "panel/window/WindowManagerHints.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QSystemTrayIcon;

// The panel's window: a small, always-on-top strip without a title bar or a
// task-bar entry that shows one word pair at a time. It routes events and
// commands to the plain classes behind it.
class CPanelDlg : public QWidget
{
    Q_OBJECT

public:
    struct Environment
    {
        QString installFolder;   // ends in '/'
        QString dataFolder;      // ends in '/'
        QString programPath;     // the running program, for the autostart entry
        store::CreateVoiceEnumerator speech;
        panel::RandomSource *random = nullptr;   // none: the system's
        // The colour dialog; tests give the answer.
        std::function<std::optional<QColor>(const QColor &current)> pickColor;
    };

    explicit CPanelDlg(Environment environment);
    ~CPanelDlg() override;

    // Reads the settings, places the still hidden window, opens a vocabulary
    // and draws the first pair. The caller shows the window (showAtStart).
    void OnInitDialog();
    void showAtStart();

    // Writes section BPanel and the vocabulary's showcount, within the wait.
    void SaveSettings(const platform::LockWait &wait = platform::LockWait());
    // The closing steps, then the program ends. Writes that another program's
    // lock or the disk kept out until then are said: in a message box after the
    // menu's Exit, in one line on standard error after an end from outside (a
    // quit signal, the session's end, the window destroyed).
    enum class ExitBy { Menu, Signal };
    void OnAppExit(ExitBy by = ExitBy::Menu);
    // What the closing steps could not write, one item per file.
    const QStringList &unwrittenAtExit() const { return m_unwritten; }

    void OnCommand(int id);
    void OnSelectVocabulary(int index);

    // Shown state, for tests and the benchmark.
    const panel::PanelVocabulary &vocabulary() const { return m_vocabulary; }
    const QImage &picture() const { return m_picture.image(); }
    int interval() const { return m_nInterval; }
    bool autoRun() const { return m_bAutoRun; }
    bool wordTimerActive() const { return m_wordTimer.isActive(); }
    int openVocabulary() const { return m_openVocabulary; }
    panel::PanelMenu &panelMenu() { return m_menu; }
    panel::MenuInputs menuInputs() const;
    bool isHiddenInTray() const { return m_hiddenInTray; }

Q_SIGNALS:
    // The closing steps have run.
    void finished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void InitPanel();
    void afterFirstPaint();
    void RenderWords();
    void ShowNextWord();
    void showNextWordNow();   // as a tick of the word timer
    void startWordTimer();
    void OnRButtonUp(const QPoint &globalPos);
    void OnLearned();
    void OnHideInTray();
    void OnTrayActivated(int reason);
    void restoreFromTray();
    void OnFullWindow();
    void maximize();
    void OnColor(bool text);
    void OnAutoRun();
    void OnAbout();
    void OnDestroy();
    void keepTryingKeptWrites();
    void applyColors();

    Environment m_env;
    std::unique_ptr<panel::RandomSource> m_ownRandom;
    panel::RandomSource &m_random;
    panel::PanelVocabulary m_vocabulary;
    panel::QtTextMeasurer m_measurer;
    panel::WordPicture m_picture;
    panel::PanelLaunches m_launches;
    panel::PanelMenu m_menu;
    panel::PanelSpeech m_speech;
    CIconToolBar *m_toolBar = nullptr;
    QSystemTrayIcon *m_tray = nullptr;

    QString m_configIni;
    QStringList m_entries;
    int m_openVocabulary = -1;
    QColor m_crText;
    QColor m_crBk;
    int m_nInterval = 3000;
    bool m_bAutoRun = false;
    bool m_maximizedAtStart = false;
    QRect m_normalRect;   // the place and size to restore from full window
    bool m_hiddenInTray = false;
    bool m_finished = false;
    bool m_lastBoxUp = false;   // the box of the writes lost at Exit
    QTimer m_wordTimer;
    QTimer m_fileRetryTimer;
    QTimer m_keptWritesTimer;
    platform::KeptIniChanges m_keptSettings;
    QStringList m_unwritten;
    QTimer m_trayWatch;   // while hidden: whether the notification area is still there
    panel::FramelessGrip m_grip;
    panel::DestroyedWindowWatch m_destroyedWatch;
};
