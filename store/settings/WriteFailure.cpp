#include "store/settings/WriteFailure.h"

namespace store {

QString writeFailureText(const QString &file, const platform::IniWriteResult &result)
{
    if (result.status == platform::IniWriteResult::Status::ValueNotHeld)
        return QStringLiteral("Unable to write %1 to %2: the file cannot hold its text.").arg(result.key, file);
    return QStringLiteral("Unable to write to %1").arg(file);
}

} // namespace store
