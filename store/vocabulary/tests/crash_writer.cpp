// Rewrites a vocabulary with a generated content through the store's writer;
// the crash-safety test kills it part way. Prints "writing" just before the
// save starts and "done" after it.
// Usage: crash_writer FILE SEED PAIRS
#include "store/vocabulary/SqliteStore.h"
#include "store/vocabulary/VocabularyFile.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    const int seed = std::atoi(argv[2]);
    const int pairs = std::atoi(argv[3]);

    store::VocabularyContent content;
    content.pairs.reserve(pairs);
    const QString word = QStringLiteral("word %1 it's #").arg(seed);
    const QString translation = QString::fromUtf8("\xc3\xbc" "bersetzung %1 \"").arg(seed);
    for (int i = 0; i < pairs; ++i) {
        const QString n = QString::number(i);
        content.pairs.append({word + n, translation + n + u'"', i % 7 != 0});
    }
    content.description.description = QStringLiteral("Generated vocabulary %1. ").arg(seed).repeated(40);
    content.description.author = QStringLiteral("Seed %1").arg(seed);

    store::InitSqliteStore();
    std::puts("writing");
    std::fflush(stdout);
    const bool saved = store::writeVocabularyFile(file, content, QDateTime(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC));
    std::puts(saved ? "done" : "failed");
    std::fflush(stdout);
    store::ReleaseSqliteStore();
    return saved ? 0 : 1;
}
