#pragma once

#include "platform/IniFile.h"

#include <QString>
#include <QStringList>

namespace store {

// What a program says when a settings file was not written: "Unable to write
// to <full path>" when the file itself could not be written, followed by the
// system's reason where there is one ("There is not enough space on the
// disk"); for a value the file cannot hold, which key it was (the file can be
// written, so the user must not be sent to look at its rights).
QString writeFailureText(const QString &file, const platform::IniWriteResult &result);

// What a program says at its end about changes kept out until then (another
// program's lock, a full disk; learned marks, showcount, settings), one item per file
// ("<file>: <what> (<why>)"): a message box after the user's Exit, else one
// line on standard error.
QString lostWritesMessage(const QStringList &items);
QString lostWritesLine(const QString &program, const QStringList &items);
// The item of a settings file whose kept keys are lost, and why.
QString lostSettingsItem(const QString &file, const QStringList &keys, const QString &why);

} // namespace store
