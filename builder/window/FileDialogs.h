#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace builder {

// The desktop's file dialogs (platform::fileDialogOptions).
// Filters are in Qt's form ("Text files (*.txt *.TXT)"); the default suffix is
// added to a name typed without one. The save dialog asks nothing about an
// existing file: the callers ask their own question.
std::optional<QString> askOpenFile(QWidget *parent, const QString &folder, const QStringList &filters,
                                   const QString &defaultSuffix);
std::optional<QString> askSaveFile(QWidget *parent, const QString &folder, const QStringList &filters,
                                   const QString &defaultSuffix);

} // namespace builder
