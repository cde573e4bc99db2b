#pragma once

#include "store/settings/ThemesIni.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace configurator {

inline constexpr int AlfaMin = 50;
inline constexpr int AlfaMax = 250;

// The colour schemes being edited: names in list order, one record per name,
// and the selected one. Edits stay here until the settings are saved.
class ColorSchemeList
{
public:
    enum class Field { ScreenColor, BgColor1, BgColor2, TextColor1, TextColor2 };
    enum class AddResult { Added, Empty, Duplicate, ForbiddenCharacter, FileOwnSection };
    enum class DeleteCheck { Allowed, NothingToDelete, LastScheme };

    // The names and records as read; the selection as CurScheme gives it.
    void load(const QStringList &names, const QList<store::TColorScheme> &schemes, const QString &curScheme);

    const QStringList &names() const { return m_names; }
    const QList<store::TColorScheme> &schemes() const { return m_schemes; }
    int selected() const { return m_selected; }
    bool hasSelection() const { return m_selected >= 0 && m_selected < m_names.size(); }
    const store::TColorScheme &current() const { return m_schemes[m_selected]; }
    void select(int index);

    // The name without white space and control characters at either end.
    // Refused: an empty name; one that finds a listed scheme's section (keys
    // compared as the file finds sections, so "Night" + U+3000 is "night");
    // "main", the file's own section; and one that store::canHoldSchemeName
    // refuses (";", "[", "]" or a line break would split the list or break the
    // section). An added scheme has the new-scheme defaults and becomes the
    // selection.
    AddResult add(const QString &name);

    DeleteCheck canDelete() const;
    // Removes the selected scheme and selects the first.
    void removeSelected();

    int field(Field field) const;
    // Changes the selected scheme; nothing without a selection.
    void setField(Field field, int value);
    // The transparency spin shows Alfa within 50 to 250 and stores what it shows.
    void setAlfa(int value);

private:
    QStringList m_names;
    QList<store::TColorScheme> m_schemes;
    int m_selected = -1;
};

// The text of a refused name, empty for Added and Empty (nothing to say).
QString addRefusalText(ColorSchemeList::AddResult result, const QString &name);
// What the page says when the file listed names that find the section of a
// name before them; empty when there were none.
QString sameSectionText(const QStringList &leftOut);

} // namespace configurator
