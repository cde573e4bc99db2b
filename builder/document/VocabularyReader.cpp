#include "builder/document/VocabularyReader.h"

#include "store/vocabulary/SqlLiteral.h"
#include "store/vocabulary/TSQLite.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cstring>

namespace builder {

namespace {

bool holds(QByteArrayView bytes, char c)
{
    return !bytes.isEmpty() && std::memchr(bytes.data(), c, size_t(bytes.size()));
}

// Stored texts never begin or end with an apostrophe nor hold two in a row, so
// only a value with an apostrophe (or a NUL to drop) needs undoing.
QByteArrayView storedText(QByteArrayView value, QByteArray &undone)
{
    const bool apostrophe = holds(value, '\'');
    const bool nul = holds(value, '\0');
    if (!apostrophe && !nul)
        return value;
    undone = nul ? store::ShownBytes(value.toByteArray()) : value.toByteArray();
    if (apostrophe)
        undone = store::SqlLiteralToText(undone);
    return undone;
}

QString valueOrNotAvailable(store::TSQLite &db, const QByteArray &name)
{
    return store::readDescriptionValue(db, name).value_or(QString::fromLatin1(NotAvailable));
}

} // namespace

std::optional<FileStamp> fileStamp(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileStamp{quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
                     qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

std::optional<LoadedVocabulary> readVocabulary(const QString &path, WorkProgress *progress,
                                               const std::function<void()> &afterRows)
{
    store::TSQLite db(path, store::TSQLite::OpenMode::ReadOnly);
    if (!db.IsOpen)
        return std::nullopt;

    LoadedVocabulary loaded;
    // The rows are read once, in order: a small page cache (which also bounds
    // the sort's memory before it spills) is enough and keeps the peak low.
    db.RunQuery("PRAGMA cache_size=-256");
    // The first read takes the file's shared lock and keeps it to the end, so
    // no writer can change the file in between; a lock already held by a
    // writer makes the first read fail at once.
    if (db.RunQuery("BEGIN"))
        return std::nullopt;
    // Room for every row and their texts (which take less than the file) at
    // once: the pages not written stay free, and nothing is copied to grow.
    QStringList count;
    if (!db.RunQuery("SELECT count(*) FROM Data", &count) && count.size() == 2) {
        loaded.rows.reserve(count.at(1).toLongLong(), QFileInfo(path).size());
        if (progress)
            progress->total = count.at(1).toLongLong();
    }
    QByteArray undoneText;
    QByteArray undoneTranslation;
    const bool failed = db.RunQueryRows(ReadAllRows, [&](const QByteArrayView *values, int columns) {
        const Mark mark = columns > 2 && values[2] == "1" ? Mark::Yes : Mark::No;
        loaded.rows.append(mark, storedText(columns > 0 ? values[0] : QByteArrayView(), undoneText),
                           storedText(columns > 1 ? values[1] : QByteArrayView(), undoneTranslation));
        if (progress)
            progress->done.store(loaded.rows.size(), std::memory_order_relaxed);
    });
    if (failed || loaded.rows.empty())
        return std::nullopt;
    if (afterRows)
        afterRows();

    // A missing piece or value reads as missing; only a read that met a lock
    // (which the transaction should have kept out) makes the open fail.
    store::VocabularyDescription &d = loaded.description;
    d.description = store::readVocabularyDescription(db);
    if (db.Busy())
        return std::nullopt;
    QString *fields[] = {&d.author, &d.email, &d.url, &d.shortDescription};
    const char *names[] = {"author", "E-mail", "Url", "shortdesc"};
    for (int i = 0; i < 4; ++i) {
        *fields[i] = valueOrNotAvailable(db, names[i]);
        if (db.Busy())
            return std::nullopt;
    }
    // Taken while the shared lock keeps every writer out.
    loaded.stamp = fileStamp(path);
    db.RunQuery("COMMIT");
    return loaded;
}

} // namespace builder
