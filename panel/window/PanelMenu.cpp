/*
 * Builds the panel's context menu once and stores each action under its command id in m_actions. A
 * trigger then emits command(id), and apply can find the action again. menuState turns the
 * window's state into checks and enablement as a plain function, and apply pushes that onto the
 * actions. setVocabularies rebuilds only the items below the Vocabulary submenu's separator, and
 * the style is attached on the first popup.
 */
#include "panel/window/PanelMenu.h"

#include "panel/window/PanelIcons.h"
#include "store/settings/ActiveVocabularyList.h"

#include <QProxyStyle>
#include <QStyleOption>

namespace panel {

namespace {

// The menu draws a mark beside a checked item only (no empty box beside the
// others), and a menu longer than the screen scrolls instead of running off
// in columns. Everything else is the application's style.
class MenuStyle : public QProxyStyle
{
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        // The box is skipped only in menus and only for unchecked items, so check boxes elsewhere
        // and the checked mark keep the base style's drawing.
        if (element == PE_IndicatorCheckBox && qobject_cast<const QMenu *>(widget) && !(option->state & State_On))
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_Menu_Scrollable)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

int intervalForCommand(int id)
{
    // Ids FirstInterval to LastInterval map to 1 to 12, and the last two stand for 30 and 60
    // seconds, so 32786 gives 30000 ms.
    const int seconds = id - command::FirstInterval + 1;
    if (seconds == 11)
        return 30000;
    if (seconds == 12)
        return 60000;
    return seconds * 1000;
}

int intervalCommandFor(int intervalMs)
{
    // Integer division drops the milliseconds, so 2500 checks the 2 sec item, while 45000 or 500
    // checks none.
    const int seconds = intervalMs / 1000;
    if (seconds >= 1 && seconds <= 10)
        return command::FirstInterval + seconds - 1;
    if (seconds == 30)
        return command::LastInterval - 1;
    if (seconds == 60)
        return command::LastInterval;
    return -1;
}

MenuState menuState(const MenuInputs &inputs)
{
    MenuState state;
    // Marking a word as learned needs an opened vocabulary with active rows.
    state.learnedEnabled = !inputs.vocabularyFailed && inputs.hasActiveRows;
    state.fullWindowChecked = inputs.maximized;
    state.checkedInterval = intervalCommandFor(inputs.intervalMs);
    state.autoRunChecked = inputs.autoRun;
    // Index k maps to FirstVocabulary + k, the same id setVocabularies gives that entry.
    state.checkedVocabulary = inputs.openVocabulary >= 0 ? command::FirstVocabulary + inputs.openVocabulary : -1;
    return state;
}

PanelMenu::PanelMenu(QObject *parent)
    : QObject(parent)
    , m_menu(std::make_unique<QMenu>())
{
    QMenu *top = m_menu.get();
    add(top, command::Learned, QStringLiteral("I have &learned this word"), icons::learned());
    add(top, command::HideInTray, QStringLiteral("&Hide in tray"));
    add(top, command::FullWindow, QStringLiteral("&Full window"))->setCheckable(true);
    top->addSeparator();

    QMenu *options = top->addMenu(QStringLiteral("&Options"));
    QMenu *intervals = options->addMenu(QStringLiteral("Time Interval"));
    // The labels come from intervalForCommand, so each item's text matches the interval its
    // command sets.
    for (int id = command::FirstInterval; id <= command::LastInterval; ++id)
        add(intervals, id, QStringLiteral("%1 sec").arg(intervalForCommand(id) / 1000))->setCheckable(true);
    add(options, command::TextColor, QStringLiteral("Text Color ..."));
    add(options, command::BkColor, QStringLiteral("Background  Color ..."), icons::colors());
    add(options, command::AutoRun, QStringLiteral("Run on Windows startup"))->setCheckable(true);

    m_vocabularyMenu = top->addMenu(QStringLiteral("Vocabulary"));
    add(m_vocabularyMenu, command::SelectVocabularies, QStringLiteral("Select Vocabularies ..."));
    m_vocabularyMenu->addSeparator();

    add(top, command::RunConfigurator, QStringLiteral("Run &Configurator"), icons::configurator());
    add(top, command::RunBuilder, QStringLiteral("Run &Vocabulary Builder"), icons::builder());
    top->addSeparator();

    QMenu *help = top->addMenu(QStringLiteral("Help"));
    add(help, command::HomePage, QStringLiteral("Home Page"), icons::homePage());
    add(help, command::Feedback, QStringLiteral("Send Feedback"), icons::mail());
    add(help, command::Subscribe, QStringLiteral("Subscribe to Newsletter"));
    help->addSeparator();
    add(help, command::Help, QStringLiteral("Help"));
    add(help, command::About, QStringLiteral("About"), icons::about());
    add(top, command::Exit, QStringLiteral("&Exit"), icons::exit());
}

void PanelMenu::popup(const QPoint &globalPos)
{
    // The style is made at the first popup: its base style costs the panel's
    // start a few milliseconds before its first picture.
    if (!m_style) {
        m_style = std::make_unique<MenuStyle>();
        m_menu->setStyle(m_style.get());
        // The submenus are children of the top menu, and setting a widget's style does not reach
        // its children, so each submenu gets the style itself.
        for (QMenu *submenu : m_menu->findChildren<QMenu *>())
            submenu->setStyle(m_style.get());
    }
    m_menu->popup(globalPos);
}

PanelMenu::~PanelMenu() = default;

QAction *PanelMenu::add(QMenu *menu, int id, const QString &text, const QIcon &icon)
{
    QAction *action = menu->addAction(icon, text);
    action->setIconVisibleInMenu(true);
    m_actions.insert(id, action);
    // The id is captured by value, so each action reports its own command; the connection ends
    // when this object is destroyed.
    connect(action, &QAction::triggered, this, [this, id] { Q_EMIT command(id); });
    return action;
}

void PanelMenu::setVocabularies(const QStringList &entries)
{
    for (QAction *action : std::as_const(m_vocabularyActions)) {
        // The id is looked up from the action so that the hash drops the entry before the action
        // is deleted.
        m_actions.remove(m_actions.key(action));
        m_vocabularyMenu->removeAction(action);
        delete action;
    }
    m_vocabularyActions.clear();
    for (int k = 0; k < entries.size(); ++k) {
        // An "&" in a file name is shown, not taken as a mnemonic.
        QString name = store::activeEntryName(entries.at(k));
        // The ampersand is doubled so that the menu shows one literal ampersand.
        name.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction *action = add(m_vocabularyMenu, command::FirstVocabulary + k, name);
        action->setCheckable(true);
        m_vocabularyActions.append(action);
    }
}

void PanelMenu::apply(const MenuState &state)
{
    // Every id looked up here was added in the constructor, so value() returns an action for each.
    m_actions.value(command::Learned)->setEnabled(state.learnedEnabled);
    m_actions.value(command::FullWindow)->setChecked(state.fullWindowChecked);
    for (int id = command::FirstInterval; id <= command::LastInterval; ++id)
        m_actions.value(id)->setChecked(id == state.checkedInterval);
    m_actions.value(command::AutoRun)->setChecked(state.autoRunChecked);
    for (int k = 0; k < m_vocabularyActions.size(); ++k)
        m_vocabularyActions.at(k)->setChecked(command::FirstVocabulary + k == state.checkedVocabulary);
}

} // namespace panel
