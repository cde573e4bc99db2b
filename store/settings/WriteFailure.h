#pragma once

#include "platform/IniFile.h"

#include <QString>
#include <QStringList>

namespace store {

// What a program says when a settings file was not written: "Unable to write
// to <full path>" when the file itself could not be written; for a value the
// file cannot hold, which key it was (the file can be written, so the user
// must not be sent to look at its rights).
QString writeFailureText(const QString &file, const platform::IniWriteResult &result);

// What a program says at its end about changes another program's lock kept
// out until then (learned marks, showcount, settings), one item per file
// ("<file>: <what> (<why>)"): a message box after the user's Exit, else one
// line on standard error.
QString lostWritesMessage(const QStringList &items);
QString lostWritesLine(const QString &program, const QStringList &items);
// The item of a settings file whose kept keys are lost.
QString lostSettingsItem(const QString &file, const QStringList &keys);

} // namespace store
