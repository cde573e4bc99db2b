/*
 * Builds the texts shown for settings that could not be written: one sentence for a single
 * IniWriteResult, and the message, the standard-error line and the per-file item for changes lost
 * at a program's end.
 */
#include "store/settings/WriteFailure.h"

namespace store {

QString writeFailureText(const QString &file, const platform::IniWriteResult &result)
{
    // Only this status uses result.key; every other status names the file, with result.reason
    // added after ": " when it is not empty.
    if (result.status == platform::IniWriteResult::Status::ValueNotHeld)
        return QStringLiteral("Unable to write %1 to %2: the file cannot hold its text.").arg(result.key, file);
    QString text = QStringLiteral("Unable to write to %1").arg(file);
    if (!result.reason.isEmpty())
        text += QStringLiteral(": ") + result.reason;
    return text;
}

QString lostWritesMessage(const QStringList &items)
{
    return QStringLiteral("These changes could not be written before the end and are lost:\n\n")
           + items.join(u'\n');
}

QString lostWritesLine(const QString &program, const QStringList &items)
{
    // The items are joined with "; " on one line, while lostWritesMessage puts each on its own
    // line after a blank line.
    return program + QStringLiteral(": changes lost, their files could not be written: ") + items.join(QStringLiteral("; "));
}

QString lostSettingsItem(const QString &file, const QStringList &keys, const QString &why)
{
    return file + QStringLiteral(": ") + keys.join(QStringLiteral(", ")) + QStringLiteral(" (") + why + u')';
}

} // namespace store
