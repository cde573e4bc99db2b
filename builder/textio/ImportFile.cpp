/*
 * Reads the file within a size bound and decodes it for import; on refusal, *message names the
 * path and the reason.
 */
#include "builder/textio/ImportFile.h"

#include "builder/textio/ImportText.h"
#include "platform/RegularFile.h"

namespace builder {

std::optional<QString> readImportFile(const QString &path, QString *message)
{
    const platform::WholeFile file = platform::readRegularFile(path, ImportSizeLimit);
    if (file.ok())
        return decodeImportText(file.bytes);
    // ImportSizeLimit >> 20 gives the bound in MiB, 256.
    const QString reason = file.tooLarge
        ? QStringLiteral("It is larger than %1 MiB, more than any word list").arg(ImportSizeLimit >> 20)
        : file.error;
    *message = QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason);
    return std::nullopt;
}

} // namespace builder
