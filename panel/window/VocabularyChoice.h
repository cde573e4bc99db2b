#pragma once

#include "panel/vocabulary/RandomSource.h"

#include <QString>
#include <QStringList>

// The vocabulary of the start: one entry of ActiveBDList at random.
namespace panel {

struct VocabularyChoice
{
    QStringList entries;   // what the Vocabulary submenu lists, in list order
    int chosen = -1;       // -1: no entry
    QString entry;         // "\English\Verbs"; empty when none
};

VocabularyChoice pickVocabulary(const QString &activeBDList, RandomSource &random);

// DataFolder + "Voc" + entry + ".lxdb"; empty for an empty entry.
QString vocabularyPathFor(const QString &dataFolder, const QString &entry);

} // namespace panel
