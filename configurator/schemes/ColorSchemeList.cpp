#include "configurator/schemes/ColorSchemeList.h"

namespace configurator {

namespace {

QString trimmedName(const QString &name)
{
    // Blanks and control characters, as the input box's text is trimmed.
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && name.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && name.at(end - 1).unicode() <= 0x20)
        --end;
    return name.mid(begin, end - begin);
}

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
    m_schemes.resize(m_names.size(), store::ConfiguratorSchemeDefaults);
    m_selected = store::configuratorSchemeIndex(m_names, curScheme);
}

void ColorSchemeList::select(int index)
{
    m_selected = index >= 0 && index < m_names.size() ? index : -1;
}

ColorSchemeList::AddResult ColorSchemeList::add(const QString &name)
{
    const QString trimmed = trimmedName(name);
    if (trimmed.isEmpty())
        return AddResult::Empty;
    if (!store::canHoldSchemeName(trimmed))
        return AddResult::ForbiddenCharacter;
    for (const QString &listed : std::as_const(m_names)) {
        if (listed.compare(trimmed, Qt::CaseInsensitive) == 0)
            return AddResult::Duplicate;
    }
    m_names.append(trimmed);
    m_schemes.append(store::ConfiguratorSchemeDefaults);
    m_selected = int(m_names.size()) - 1;
    return AddResult::Added;
}

ColorSchemeList::DeleteCheck ColorSchemeList::canDelete() const
{
    if (m_names.isEmpty())
        return DeleteCheck::NothingToDelete;
    return m_names.size() == 1 ? DeleteCheck::LastScheme : DeleteCheck::Allowed;
}

void ColorSchemeList::removeSelected()
{
    if (canDelete() != DeleteCheck::Allowed || !hasSelection())
        return;
    m_names.removeAt(m_selected);
    m_schemes.removeAt(m_selected);
    m_selected = 0;
}

int ColorSchemeList::field(Field field) const
{
    return hasSelection() ? current().*member(field) : 0;
}

void ColorSchemeList::setField(Field field, int value)
{
    if (hasSelection())
        m_schemes[m_selected].*member(field) = value;
}

void ColorSchemeList::setAlfa(int value)
{
    if (hasSelection())
        m_schemes[m_selected].Alfa = value;
}

QString addRefusalText(ColorSchemeList::AddResult result, const QString &name)
{
    switch (result) {
    case ColorSchemeList::AddResult::Duplicate:
        return QStringLiteral("A color scheme named \"%1\" already exists.").arg(name.trimmed());
    case ColorSchemeList::AddResult::ForbiddenCharacter:
        return QStringLiteral("The name of a color scheme cannot hold \";\", \"[\", \"]\" or a line break.");
    case ColorSchemeList::AddResult::Added:
    case ColorSchemeList::AddResult::Empty:
        break;
    }
    return {};
}

} // namespace configurator
