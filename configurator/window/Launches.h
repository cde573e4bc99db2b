#pragma once

#include <QString>
#include <QStringList>

class QTreeWidgetItem;

// What the configurator's buttons start, and with which arguments.
namespace configurator {

// The screen saver of the install folder, which plays the system folder.
QString previewProgram(const QString &installFolder);
QStringList previewArguments();

// The builder gets the selected vocabulary's full path as one argument; a
// folder, the root or no selection starts it without a file.
QStringList builderArguments(const QString &dataFolder, const QTreeWidgetItem *selected);

} // namespace configurator
