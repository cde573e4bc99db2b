/*
 * Small helpers for the General page: keeping numbers within a range, reading spin text, and
 * looking up voices and font faces without regard to case. They keep no state, and each result
 * depends only on the arguments.
 */
#include "configurator/settings/GeneralSettings.h"

#include <algorithm>

namespace configurator {

int boundedValue(int value, int min, int max)
{
    // std::clamp needs min <= max; with 1..60, 75 gives 60 and -3 gives 1.
    return std::clamp(value, min, max);
}

int spinValue(const QString &text, int min, int max)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Text that is no number, such as "x" or "", counts as min; " 7 " is trimmed and read as 7.
    return boundedValue(ok ? value : min, min, max);
}

int indexIgnoringCase(const QStringList &items, const QString &name)
{
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int voiceIndex(const QStringList &voices, const QString &curVoice)
{
    if (voices.isEmpty())
        return -1;
    if (curVoice.isEmpty())
        return 0;
    // A stored voice that matches no name (-1) gives the first voice, 0.
    return std::max(indexIgnoringCase(voices, curVoice), 0);
}

QStringList fontFamiliesWith(const QStringList &installed, const QString &storedFace)
{
    QStringList families = installed;
    if (!storedFace.isEmpty() && indexIgnoringCase(families, storedFace) < 0) {
        // lower_bound with a case-insensitive order expects the installed list sorted that way;
        // "Gentium" lands between "DejaVu Sans" and "Liberation Serif", and "Verdana" lands at the
        // end.
        const auto place = std::lower_bound(families.begin(), families.end(), storedFace,
                                            [](const QString &a, const QString &b) {
                                                return a.compare(b, Qt::CaseInsensitive) < 0;
                                            });
        families.insert(place, storedFace);
    }
    return families;
}

} // namespace configurator
