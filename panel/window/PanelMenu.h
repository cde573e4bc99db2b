#pragma once

#include <QHash>
#include <QMenu>
#include <QObject>
#include <QStringList>

// The panel's context menu: its commands, images, checks and the Vocabulary
// submenu of the active list.
namespace panel {

namespace command {
inline constexpr int HideInTray = 32771;
inline constexpr int Learned = 32772;
inline constexpr int FullWindow = 32773;
inline constexpr int FirstInterval = 32776;   // "1 sec" ... "60 sec": twelve ids
inline constexpr int LastInterval = 32787;
inline constexpr int RunConfigurator = 32788;
inline constexpr int AutoRun = 32789;
inline constexpr int RunBuilder = 32790;
inline constexpr int TextColor = 32791;
inline constexpr int BkColor = 32792;
inline constexpr int HomePage = 32793;
inline constexpr int Feedback = 32794;
inline constexpr int Subscribe = 32795;
inline constexpr int About = 32796;
inline constexpr int SelectVocabularies = 32797;
inline constexpr int Help = 32798;
inline constexpr int Exit = 57665;
inline constexpr int FirstVocabulary = 5000;   // one id per entry of the active list
// The tool bar's buttons.
inline constexpr int ToolLearned = 300;
inline constexpr int ToolNext = 301;
inline constexpr int ToolSay = 302;
} // namespace command

// Milliseconds of an interval command: 1 to 10 seconds, then 30 and 60.
int intervalForCommand(int id);
// The interval command checked for an interval (whole seconds), or -1.
int intervalCommandFor(int intervalMs);

struct MenuInputs
{
    bool vocabularyFailed = true;
    bool hasActiveRows = false;
    bool maximized = false;
    int intervalMs = 3000;
    bool autoRun = false;
    int openVocabulary = -1;   // index in the active list; -1: none checked
};

struct MenuState
{
    bool learnedEnabled = false;
    bool fullWindowChecked = false;
    int checkedInterval = -1;     // command id
    bool autoRunChecked = false;
    int checkedVocabulary = -1;   // command id
};

MenuState menuState(const MenuInputs &inputs);

class PanelMenu : public QObject
{
    Q_OBJECT

public:
    explicit PanelMenu(QObject *parent = nullptr);
    ~PanelMenu() override;

    // Replaces the vocabulary items: one per entry, named after the file.
    void setVocabularies(const QStringList &entries);
    void apply(const MenuState &state);
    void popup(const QPoint &globalPos);

    QMenu *menu() { return m_menu.get(); }
    QAction *action(int id) const { return m_actions.value(id); }

Q_SIGNALS:
    void command(int id);

private:
    QAction *add(QMenu *menu, int id, const QString &text, const QIcon &icon = {});

    // Declared before the menus, which draw with it until they are gone.
    std::unique_ptr<QStyle> m_style;
    std::unique_ptr<QMenu> m_menu;
    QMenu *m_vocabularyMenu = nullptr;
    QHash<int, QAction *> m_actions;
    QList<QAction *> m_vocabularyActions;
};

} // namespace panel
