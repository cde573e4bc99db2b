#include "store/settings/WriteFailure.h"

namespace store {

QString writeFailureText(const QString &file, const platform::IniWriteResult &result)
{
    if (result.status == platform::IniWriteResult::Status::ValueNotHeld)
        return QStringLiteral("Unable to write %1 to %2: the file cannot hold its text.").arg(result.key, file);
    return QStringLiteral("Unable to write to %1").arg(file);
}

QString lostWritesMessage(const QStringList &items)
{
    return QStringLiteral("These changes could not be written, as another program held their files until the "
                          "end, and are lost:\n\n")
           + items.join(u'\n');
}

QString lostWritesLine(const QString &program, const QStringList &items)
{
    return program + QStringLiteral(": changes lost, another program held their files: ") + items.join(QStringLiteral("; "));
}

QString lostSettingsItem(const QString &file, const QStringList &keys)
{
    return file + QStringLiteral(": ") + keys.join(QStringLiteral(", ")) + QStringLiteral(" (another program holds the file)");
}

} // namespace store
