#include "builder/document/VocabularyReader.h"

#include "store/vocabulary/SqlLiteral.h"
#include "store/vocabulary/TSQLite.h"

namespace builder {

namespace {

// Stored texts never begin or end with an apostrophe nor hold two in a row, so
// only a value with an apostrophe needs undoing.
QString storedText(const QByteArray &value)
{
    if (value.contains('\''))
        return QString::fromUtf8(store::SqlLiteralToText(value));
    return QString::fromUtf8(value);
}

QString valueOrNotAvailable(store::TSQLite &db, const QByteArray &name)
{
    return store::readDescriptionValue(db, name).value_or(QString::fromLatin1(NotAvailable));
}

} // namespace

std::optional<LoadedVocabulary> readVocabulary(const QString &path)
{
    store::TSQLite db(path, store::TSQLite::OpenMode::ReadOnly);
    if (!db.IsOpen)
        return std::nullopt;

    LoadedVocabulary loaded;
    // The rows are taken as the library hands them over, without a list of
    // result lines in between.
    db.OnRow = [&loaded](store::TSQLite &sender, int, const QByteArray &, const QByteArray &) {
        const QByteArrayList &fields = sender.ColumnValues;
        GridRow row;
        row.text = fields.size() > 0 ? storedText(fields.at(0)) : QString();
        row.translation = fields.size() > 1 ? storedText(fields.at(1)) : QString();
        row.mark = fields.size() > 2 && fields.at(2) == "1" ? Mark::Yes : Mark::No;
        loaded.rows.push_back(std::move(row));
    };
    const bool failed = db.RunQuery(ReadAllRows);
    db.OnRow = nullptr;
    if (failed || loaded.rows.empty())
        return std::nullopt;

    store::VocabularyDescription &d = loaded.description;
    d.description = store::readVocabularyDescription(db);
    d.author = valueOrNotAvailable(db, "author");
    d.email = valueOrNotAvailable(db, "E-mail");
    d.url = valueOrNotAvailable(db, "Url");
    d.shortDescription = valueOrNotAvailable(db, "shortdesc");
    return loaded;
}

} // namespace builder
