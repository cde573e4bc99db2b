/*
 * Builds the description pane's texts. readDescriptionTexts reads a vocabulary database's
 * description and named values, putting "Not Available" (or "0" for counts) in place of any value
 * it cannot read. Every text then goes through shownText, which cuts long lines and long texts
 * with a mark counting what was left out.
 */
#include "configurator/vocabularies/DescriptionPane.h"

#include "store/vocabulary/TSQLite.h"
#include "store/vocabulary/VocabularyFile.h"

#include <QFileInfo>

#include <algorithm>

#include <memory>
#include <optional>

namespace configurator {

namespace {

const QString NotAvailable = QStringLiteral("Not Available");

QString cutMark(qsizetype left)
{
    return QStringLiteral("[… %1 more characters not shown]").arg(left);
}

} // namespace

QString shownText(const QString &text, qsizetype limit)
{
    // The per-line cut never exceeds the whole limit, so labels, with a limit of 1000, cut lines
    // at 1000 too. A text no longer than that is returned as it is, without a scan.
    const qsizetype maxLine = std::min(MaxShownLine, limit);
    if (text.size() <= maxLine)
        return text;
    QString shown;
    for (qsizetype start = 0; start < text.size();) {
        // The limit is checked only before each line, so the line that crosses it is still kept
        // (cut at maxLine if longer). For example, 100-character lines reach exactly 200000 after
        // 2000 lines, and the mark then counts 800000.
        if (shown.size() >= limit) {
            shown += cutMark(text.size() - start);
            break;
        }
        const qsizetype newline = text.indexOf(u'\n', start);
        const qsizetype end = newline < 0 ? text.size() : newline;
        // A line of 10001 characters keeps 10000 and gets the mark 1; start then jumps past the
        // line's end, skipping its rest.
        if (end - start > maxLine) {
            shown += QStringView(text).mid(start, maxLine);
            shown += cutMark(end - start - maxLine);
        } else {
            shown += QStringView(text).mid(start, end - start);
        }
        if (newline >= 0)
            shown += u'\n';
        start = end + 1;
    }
    return shown;
}

DescriptionTexts promptTexts()
{
    DescriptionTexts texts;
    texts.description = QString(5, u'\n') + QString(18, u' ') + QStringLiteral("Select a Vocabulary in the tree!");
    return texts;
}

DescriptionTexts readDescriptionTexts(const QString &file)
{
    std::unique_ptr<store::TSQLite> db;
    // Only an existing file is opened, so a missing path is never created; with no database every
    // value reads as nullopt.
    if (QFileInfo(file).isFile())
        db = std::make_unique<store::TSQLite>(file, store::TSQLite::OpenMode::ReadOnly);
    const auto value = [&](const char *name) -> std::optional<QString> {
        if (!db)
            return std::nullopt;
        return store::readDescriptionValue(*db, name);
    };

    DescriptionTexts texts;
    texts.description = db ? store::readVocabularyDescription(*db) : QString();
    texts.description += QString(27, u'-') + u'\n';
    const std::pair<const char *, const char *> lines[] = {
        {"Autor: ", "author"}, {"E-mail: ", "E-mail"}, {"web site: ", "Url"}};
    for (const auto &[label, name] : lines)
        texts.description += QLatin1String(label) + value(name).value_or(NotAvailable) + u'\n';
    texts.description = shownText(texts.description);
    texts.shortDescription = shownText(value("shortdesc").value_or(NotAvailable), MaxShownLabel);
    texts.counts = shownText(QStringLiteral("Common words: ") + value("count").value_or(QStringLiteral("0"))
                                 + QStringLiteral("      Active words: ")
                                 + value("showcount").value_or(QStringLiteral("0")),
                             MaxShownLabel);
    return texts;
}

} // namespace configurator
