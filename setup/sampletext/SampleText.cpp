/*
 * Parses a UTF-8 sample vocabulary into a SampleText, or returns std::nullopt with a message.
 * parseSampleText decodes the text, drops a leading byte-order mark and walks the lines, skipping
 * those that begin with '#'. Lines up to the first blank one are "Name: value" headers read by
 * readHeaderLine; later lines are word-TAB-translation pairs read by readPairLine. The first bad
 * line stops the parse and is reported through fail as "line N: …". Afterwards Description, Short
 * description and Author must be set, and at least one pair must exist.
 */
#include "setup/sampletext/SampleText.h"

#include <QStringDecoder>

namespace setup {

namespace {

// Returns false so callers can write return fail(...). error may be null, in which case the
// message is dropped.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

bool fail(QString *error, qsizetype lineNumber, const QString &message)
{
    return fail(error, QStringLiteral("line %1: %2").arg(lineNumber).arg(message));
}

// The vocabulary format drops an apostrophe at either end of a stored text, so
// such a sample would not read back as written.
bool hasOuterApostrophe(const QString &text)
{
    return text.startsWith(u'\'') || text.endsWith(u'\'');
}

bool readHeaderLine(const QString &line, qsizetype lineNumber, SampleText &sample, QString *error)
{
    // Only the first colon splits, so a value such as a URL may contain more colons.
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0)
        return fail(error, lineNumber, QStringLiteral("expected \"Name: value\" in the header"));
    const QString name = line.left(colon).trimmed();
    const QString value = line.mid(colon + 1).trimmed();
    QString *field = nullptr;
    if (name == QLatin1String("Description"))
        field = &sample.description;
    else if (name == QLatin1String("Short description"))
        field = &sample.shortDescription;
    else if (name == QLatin1String("Author"))
        field = &sample.author;
    else if (name == QLatin1String("E-mail"))
        field = &sample.email;
    else if (name == QLatin1String("Url"))
        field = &sample.url;
    else
        return fail(error, lineNumber, QStringLiteral("unknown header name \"%1\"").arg(name));
    // A field counts as given only once it is non-empty, so a header with an empty value may
    // appear again.
    if (!field->isEmpty())
        return fail(error, lineNumber, QStringLiteral("\"%1\" given twice").arg(name));
    *field = value;
    return true;
}

bool readPairLine(const QString &line, qsizetype lineNumber, SampleText &sample, QString *error)
{
    // Exactly one tab is allowed: "cat\tKatze\tx" splits into three parts and is rejected.
    const QStringList parts = line.split(u'\t');
    if (parts.size() != 2)
        return fail(error, lineNumber, QStringLiteral("expected a word, one TAB and its translation"));
    const QString word = parts[0].trimmed();
    const QString translation = parts[1].trimmed();
    if (word.isEmpty() || translation.isEmpty())
        return fail(error, lineNumber, QStringLiteral("empty word or translation"));
    if (hasOuterApostrophe(word) || hasOuterApostrophe(translation))
        return fail(error, lineNumber, QStringLiteral("a text may not begin or end with an apostrophe"));
    sample.pairs.append({word, translation});
    return true;
}

} // namespace

std::optional<SampleText> parseSampleText(const QByteArray &utf8, QString *error)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(utf8);
    if (decoder.hasError()) {
        fail(error, QStringLiteral("the file is not UTF-8"));
        return std::nullopt;
    }
    // Removed after decoding, so a marker at the start does not end up in the first header name.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    SampleText sample;
    bool inHeader = true;
    const QStringList lines = text.split(u'\n');
    // Line numbers are i + 1 over all lines, comments and blanks included, so they match what an
    // editor shows.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Only a '#' in the first column marks a comment; an indented one is read as data.
        if (line.startsWith(u'#'))
            continue;
        if (line.trimmed().isEmpty()) {
            // The first blank line ends the header. Later blank lines are skipped with no further
            // effect.
            inHeader = false;
            continue;
        }
        const bool ok = inHeader ? readHeaderLine(line, i + 1, sample, error)
                                 : readPairLine(line, i + 1, sample, error);
        if (!ok)
            return std::nullopt;
    }

    if (sample.description.isEmpty() || sample.shortDescription.isEmpty() || sample.author.isEmpty()) {
        fail(error, QStringLiteral("the header must give Description, Short description and Author"));
        return std::nullopt;
    }
    if (sample.pairs.isEmpty()) {
        fail(error, QStringLiteral("no word pairs"));
        return std::nullopt;
    }
    return sample;
}

} // namespace setup
