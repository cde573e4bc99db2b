#pragma once

#include "platform/IniFile.h"

#include <QString>

namespace store {

// What a program says when a settings file was not written: "Unable to write
// to <full path>" when the file itself could not be written; for a value the
// file cannot hold, which key it was (the file can be written, so the user
// must not be sent to look at its rights).
QString writeFailureText(const QString &file, const platform::IniWriteResult &result);

} // namespace store
