/*
 * Keeps the colour schemes being edited as two parallel lists, names and records, plus a selected
 * index, and checks new names against the rules of the themes file. load fills both lists and pads
 * or cuts the records to the number of names. add and removeSelected change both lists at the same
 * index, so current(), field and the setters can reach the record through the selection. A field
 * is reached through a pointer to member chosen per Field. Two free functions turn a refused add,
 * and the names left out for sharing a section, into the page's text.
 */
#include "configurator/schemes/ColorSchemeList.h"

#include "platform/IniFile.h"

namespace configurator {

namespace {

// Walks in from both ends past any character at or below U+0020 or counted as space by Qt, so "
// Ocean\t" gives "Ocean" and " \n " gives an empty name.
QString trimmedName(const QString &name)
{
    // Control characters, as the input box's text is trimmed, and every
    // white space the file's section lookup drops.
    const auto dropped = [](QChar c) { return c.unicode() <= 0x20 || c.isSpace(); };
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && dropped(name.at(begin)))
        ++begin;
    while (end > begin && dropped(name.at(end - 1)))
        --end;
    return name.mid(begin, end - begin);
}

// Maps a Field to its TColorScheme member so that field and setField share one switch; an enum
// value outside the listed ones falls back to ScreenColor.
int store::TColorScheme::*member(ColorSchemeList::Field field)
{
    switch (field) {
    case ColorSchemeList::Field::ScreenColor:
        return &store::TColorScheme::ScreenColor;
    case ColorSchemeList::Field::BgColor1:
        return &store::TColorScheme::BgColor1;
    case ColorSchemeList::Field::BgColor2:
        return &store::TColorScheme::BgColor2;
    case ColorSchemeList::Field::TextColor1:
        return &store::TColorScheme::TextColor1;
    case ColorSchemeList::Field::TextColor2:
        return &store::TColorScheme::TextColor2;
    }
    return &store::TColorScheme::ScreenColor;
}

} // namespace

void ColorSchemeList::load(const QStringList &names, const QList<store::TColorScheme> &schemes,
                           const QString &curScheme)
{
    m_names = names;
    m_schemes = schemes;
    // resize pads missing records with the new-scheme defaults and drops extra ones, so a listed
    // name without a section still has a record and both lists have the same length.
    m_schemes.resize(m_names.size(), store::ConfiguratorSchemeDefaults);
    // The tests show this match ignoring case, giving the first scheme when no name matches and no
    // selection for an empty list.
    m_selected = store::configuratorSchemeIndex(m_names, curScheme);
}

void ColorSchemeList::select(int index)
{
    // Any index out of range, such as -1, clears the selection.
    m_selected = index >= 0 && index < m_names.size() ? index : -1;
}

ColorSchemeList::AddResult ColorSchemeList::add(const QString &name)
{
    const QString trimmed = trimmedName(name);
    if (trimmed.isEmpty())
        return AddResult::Empty;
    if (store::isOwnSectionName(trimmed))
        return AddResult::FileOwnSection;
    if (!store::canHoldSchemeName(trimmed))
        return AddResult::ForbiddenCharacter;
    const QString section = platform::iniSectionKey(trimmed);
    for (const QString &listed : std::as_const(m_names)) {
        if (platform::iniSectionKey(listed) == section)
            return AddResult::Duplicate;
    }
    m_names.append(trimmed);
    m_schemes.append(store::ConfiguratorSchemeDefaults);
    // The new name goes last and is selected: with two schemes listed, the selection becomes 2.
    m_selected = int(m_names.size()) - 1;
    return AddResult::Added;
}

ColorSchemeList::DeleteCheck ColorSchemeList::canDelete() const
{
    if (m_names.isEmpty())
        return DeleteCheck::NothingToDelete;
    // No names means nothing to delete, one name is the last scheme and must stay, two or more
    // allow a delete.
    return m_names.size() == 1 ? DeleteCheck::LastScheme : DeleteCheck::Allowed;
}

void ColorSchemeList::removeSelected()
{
    // Nothing happens unless at least two schemes remain and one is selected, so this call never
    // empties the list.
    if (canDelete() != DeleteCheck::Allowed || !hasSelection())
        return;
    // Name and record go at the same index to keep the lists parallel; the records behind move up
    // with their names.
    m_names.removeAt(m_selected);
    m_schemes.removeAt(m_selected);
    // Index 0 is valid afterwards because at least one scheme remains.
    m_selected = 0;
}

int ColorSchemeList::field(Field field) const
{
    // Without a selection 0 is returned and no record is read.
    return hasSelection() ? current().*member(field) : 0;
}

void ColorSchemeList::setField(Field field, int value)
{
    if (hasSelection())
        m_schemes[m_selected].*member(field) = value;
}

// The value is stored as given; no range is applied here.
void ColorSchemeList::setAlfa(int value)
{
    if (hasSelection())
        m_schemes[m_selected].Alfa = value;
}

QString addRefusalText(ColorSchemeList::AddResult result, const QString &name)
{
    switch (result) {
    case ColorSchemeList::AddResult::Duplicate:
        // The name is quoted as QString::trimmed leaves it.
        return QStringLiteral("A color scheme named \"%1\" already exists.").arg(name.trimmed());
    case ColorSchemeList::AddResult::ForbiddenCharacter:
        return QStringLiteral("The name of a color scheme cannot hold \";\", \"[\", \"]\" or a line break.");
    case ColorSchemeList::AddResult::FileOwnSection:
        return QStringLiteral("\"%1\" is the name of the settings' own section: choose another name.")
            .arg(name.trimmed());
    case ColorSchemeList::AddResult::Added:
    case ColorSchemeList::AddResult::Empty:
        break;
    }
    return {};
}

QString sameSectionText(const QStringList &leftOut)
{
    if (leftOut.isEmpty())
        return {};
    QStringList quoted;
    for (const QString &name : leftOut)
        quoted << u'"' + name + u'"';
    // For {"night", "Day "} the text ends with: left out: "night", "Day ".
    return QStringLiteral("themes.ini lists color schemes whose names differ only in letter case or in blanks at "
                          "an end, which share one section of colors. Only the first of each is shown; left out: %1.")
        .arg(quoted.join(QStringLiteral(", ")));
}

} // namespace configurator
