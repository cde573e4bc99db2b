/*
 * Turns a stored voice name into a combo-box index by scanning the list twice.
 */
#include "wizard/pages/VoiceMatch.h"

namespace wizard {

int wizardVoiceIndex(const QStringList &voices, const QString &stored)
{
    if (voices.isEmpty())
        return -1;
    for (qsizetype i = 0; i < voices.size(); ++i)
        if (voices[i].compare(stored, Qt::CaseInsensitive) == 0)
            return int(i);
    // An empty stored name stops at index 0 here.
    for (qsizetype i = 0; i < voices.size(); ++i)
        if (voices[i].startsWith(stored, Qt::CaseInsensitive))
            return int(i);
    return 0;
}

} // namespace wizard
