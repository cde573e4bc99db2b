#include "builder/document/VocabularyReader.h"

#include "store/vocabulary/SqlLiteral.h"
#include "store/vocabulary/TSQLite.h"

#include <QFileInfo>

namespace builder {

namespace {

// Stored texts never begin or end with an apostrophe nor hold two in a row, so
// only a value with an apostrophe (or a NUL to drop) needs undoing.
QByteArrayView storedText(const QByteArray &value, QByteArray &undone)
{
    const bool apostrophe = value.contains('\'');
    const bool nul = value.contains('\0');
    if (!apostrophe && !nul)
        return value;
    undone = nul ? store::ShownBytes(value) : value;
    if (apostrophe)
        undone = store::SqlLiteralToText(undone);
    return undone;
}

QString valueOrNotAvailable(store::TSQLite &db, const QByteArray &name)
{
    return store::readDescriptionValue(db, name).value_or(QString::fromLatin1(NotAvailable));
}

} // namespace

std::optional<LoadedVocabulary> readVocabulary(const QString &path, WorkProgress *progress)
{
    store::TSQLite db(path, store::TSQLite::OpenMode::ReadOnly);
    if (!db.IsOpen)
        return std::nullopt;

    LoadedVocabulary loaded;
    // The rows are read once, in order: a small page cache (which also bounds
    // the sort's memory before it spills) is enough and keeps the peak low.
    db.RunQuery("PRAGMA cache_size=-256");
    // Room for every row and their texts (which take less than the file) at
    // once: the pages not written stay free, and nothing is copied to grow.
    QStringList count;
    if (!db.RunQuery("SELECT count(*) FROM Data", &count) && count.size() == 2) {
        loaded.rows.reserve(count.at(1).toLongLong(), QFileInfo(path).size());
        if (progress)
            progress->total = count.at(1).toLongLong();
    }
    // The rows are taken as the library hands them over, without a list of
    // result lines in between.
    QByteArray undoneText;
    QByteArray undoneTranslation;
    const QByteArray empty;
    db.OnRow = [&](store::TSQLite &sender, int, const QByteArray &, const QByteArray &) {
        const QByteArrayList &fields = sender.ColumnValues;
        const Mark mark = fields.size() > 2 && fields.at(2) == "1" ? Mark::Yes : Mark::No;
        loaded.rows.append(mark, storedText(fields.size() > 0 ? fields.at(0) : empty, undoneText),
                           storedText(fields.size() > 1 ? fields.at(1) : empty, undoneTranslation));
        if (progress)
            progress->done.store(loaded.rows.size(), std::memory_order_relaxed);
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
