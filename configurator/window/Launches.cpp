/*
 * Builds the command lines for the preview and builder buttons: the screen saver gets "/s", and
 * the builder gets a vocabulary's path only when the selected node is a vocabulary.
 */
#include "configurator/window/Launches.h"

#include "configurator/vocabularies/VocabularyTree.h"

#include "store/folders/DataFolders.h"

namespace configurator {

QString previewProgram(const QString &installFolder)
{
    return installFolder + QLatin1String(store::names::ScreenSaver);
}

QStringList previewArguments()
{
    return {QStringLiteral("/s")};
}

QStringList builderArguments(const QString &dataFolder, const QTreeWidgetItem *selected)
{
    if (!isVocabulary(selected))
        return {};
    return {vocabularyFile(dataFolder + QLatin1String(store::names::VocabularyFolder), selected)};
}

} // namespace configurator
