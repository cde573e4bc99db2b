/*
 * Splits ActiveBDList into the entries that the Vocabulary submenu lists, picks one of them with
 * the given random source, and turns an entry into its vocabulary file path.
 */
#include "panel/window/VocabularyChoice.h"

#include "store/settings/ActiveVocabularyList.h"

namespace panel {

VocabularyChoice pickVocabulary(const QString &activeBDList, RandomSource &random)
{
    VocabularyChoice choice;
    choice.entries = store::splitActiveList(activeBDList);
    if (choice.entries.isEmpty())
        return choice;
    // The list is non-empty here, so the bound is at least 1. An empty entry can be chosen, as
    // with ";;\A;".
    choice.chosen = int(random.bounded(quint32(choice.entries.size())));
    choice.entry = choice.entries.at(choice.chosen);
    return choice;
}

QString vocabularyPathFor(const QString &dataFolder, const QString &entry)
{
    if (entry.isEmpty())
        return {};
    return store::vocabularyFilePath(dataFolder, entry);
}

} // namespace panel
