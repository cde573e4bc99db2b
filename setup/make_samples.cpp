// Turns one sample vocabulary from its text form into a vocabulary file with the
// store's own writer:
//   make_samples <SQLite library> <sample.txt> <vocabulary.lxdb>
#include "setup/sampletext/SampleText.h"

#include "store/vocabulary/SqliteStore.h"
#include "store/vocabulary/VocabularyFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Every sample pair is stored with its third field set to true. The five description fields are
// passed in the order the store's description takes them.
store::VocabularyContent contentOf(const setup::SampleText &sample)
{
    store::VocabularyContent content;
    for (const auto &[word, translation] : sample.pairs)
        content.pairs.append({word, translation, true});
    content.description = {sample.description, sample.shortDescription, sample.author, sample.email, sample.url};
    return content;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = app.arguments();
    // Exit status 2 means wrong usage; 1 means any later failure.
    if (arguments.size() != 4) {
        err << "usage: make_samples <SQLite library> <sample.txt> <vocabulary.lxdb>\n";
        return 2;
    }
    const QString &library = arguments[1];
    const QString &source = arguments[2];
    const QString &target = arguments[3];

    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        err << source << ": cannot read\n";
        return 1;
    }
    QString error;
    // The text is checked before the SQLite library is loaded, so a bad sample is reported even
    // without a usable library.
    const std::optional<setup::SampleText> sample = setup::parseSampleText(file.readAll(), &error);
    if (!sample) {
        err << source << ": " << error << '\n';
        return 1;
    }

    store::InitSqliteStore(library);
    if (!store::SqliteLoaded) {
        err << library << ": cannot load the SQLite library\n";
        return 1;
    }
    // The writer fills an existing file in place; a sample is always made new.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::remove(target);
    const bool written = store::writeVocabularyFile(target, contentOf(*sample));
    // Released before the result is checked, so both outcomes free the store.
    store::ReleaseSqliteStore();
    if (!written) {
        // Leaves no partial vocabulary at the target path.
        QFile::remove(target);
        err << target << ": cannot write the vocabulary\n";
        return 1;
    }
    return 0;
}
