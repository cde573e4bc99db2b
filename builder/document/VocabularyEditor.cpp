#include "builder/document/VocabularyEditor.h"

#include "platform/MessageBox.h"
#include "platform/RegularFile.h"
#include "store/folders/DataFolders.h"
#include "store/vocabulary/SqliteStore.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <utility>

namespace builder {

namespace {

bool sameDescription(const store::VocabularyDescription &a, const store::VocabularyDescription &b)
{
    return a.description == b.description && a.shortDescription == b.shortDescription && a.author == b.author
        && a.email == b.email && a.url == b.url;
}

void warn(const QString &text)
{
    platform::showMessage(text, QStringLiteral("Warning"), platform::MessageIcon::Warning);
}

} // namespace

store::VocabularyDescription newDescription()
{
    store::VocabularyDescription d;
    d.email = QString::fromLatin1(NotAvailable);
    d.url = QString::fromLatin1(NotAvailable);
    return d;
}

bool confirmReplacing(const QString &path)
{
    // Enter, like Esc, keeps the file.
    return platform::showMessage(QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(path),
                                 QStringLiteral("Confirm"), platform::MessageIcon::Question,
                                 platform::MessageButtons::YesNo, platform::MessageAnswer::No)
        == platform::MessageAnswer::Yes;
}

QString descriptionCutText(qsizetype bytes)
{
    const QLocale c = QLocale::c();
    return QStringLiteral("The description takes %1 bytes, more than the %2 a vocabulary keeps: "
                          "it was saved up to the last whole character within them.")
        .arg(c.toString(qlonglong(bytes)), c.toString(store::vocabulary::MaxDescriptionBytes));
}

QStringList saveWarnings(const store::VocabularySaveReport &report)
{
    using Step = store::VocabularySaveReport::Step;
    // The letter after "Cann't " is the Cyrillic es, as the program has always shown it.
    const QString createTable = QStringLiteral("Cann't \u0441reate table \"%1\". Exit");
    QStringList warnings;
    // Single values are written before the commit and reported as they fail.
    for (const QByteArray &statement : report.failedValueStatements)
        warnings.append(QString::fromUtf8(statement));
    switch (report.failedStep) {
    case Step::None:
        break;
    case Step::Begin:   // no library or no file: the first write is the Data table
    case Step::DataTable:
        warnings.append(createTable.arg(QStringLiteral("Data")));
        break;
    case Step::DataRow:
        warnings.append(QStringLiteral("Cann't insert data. Exit. Query - ") + QString::fromUtf8(report.failedStatement));
        break;
    case Step::DescTable:
        warnings.append(createTable.arg(QStringLiteral("Desc")));
        break;
    case Step::DescPiece:
        warnings.append(QStringLiteral("Cann't write descr. Exit"));
        break;
    case Step::Commit:
        warnings.append(QStringLiteral("Cann't save the changes. Exit"));
        break;
    }
    return warnings;
}

VocabularyEditor::VocabularyEditor(VocabularyGrid &grid, QString dataFolder, QObject *parent)
    : QObject(parent)
    , m_grid(grid)
    , m_dataFolder(std::move(dataFolder))
{
}

QString VocabularyEditor::vocabularyFolder() const
{
    return m_dataFolder + QLatin1String(store::names::VocabularyFolder);
}

QString VocabularyEditor::saveDialogFolder() const
{
    if (m_fileName.isEmpty())
        return vocabularyFolder();
    return QFileInfo(m_fileName).absolutePath() + QLatin1Char('/');
}

store::VocabularyDescription VocabularyEditor::description() const
{
    return readDescription ? readDescription() : m_description;
}

void VocabularyEditor::setDescription(const store::VocabularyDescription &description)
{
    m_description = description;
    if (showDescription)
        showDescription(description);
}

void VocabularyEditor::showFileCaption()
{
    Q_EMIT captionChanged(QFileInfo(m_fileName).fileName() + QLatin1String(" - ") + QLatin1String(ProgramTitle));
}

void VocabularyEditor::newVoc()
{
    m_fileName.clear();
    m_stampedPath.clear();
    m_stamp.reset();
    m_grid.reset();
    Q_EMIT currentCellRequested(m_grid.wordCount() - 1, VocabularyGrid::TextColumn);
    Q_EMIT pathShown(QString());
    setDescription(newDescription());
    Q_EMIT captionChanged(QLatin1String("New Vocabulary - ") + QLatin1String(ProgramTitle));
}

void VocabularyEditor::runWork(WorkProgress &progress, const std::function<void()> &work)
{
    if (!store::SqliteLoaded) {
        work();
        return;
    }
    runLongWork(progress, work);
}

void VocabularyEditor::runLongWork(WorkProgress &progress, const std::function<void()> &work)
{
    m_busy = true;
    Q_EMIT workStarted(&progress);
    try {
        runWithoutFreezing(work);
    } catch (...) {
        m_busy = false;
        Q_EMIT workEnded();
        throw;
    }
    m_busy = false;
    Q_EMIT workEnded();
}

bool VocabularyEditor::openVoc(const QString &path)
{
    WorkProgress progress;
    progress.label = QStringLiteral("Opening");
    std::optional<LoadedVocabulary> loaded;
    runWork(progress, [&] { loaded = readVocabulary(path, &progress); });
    if (!loaded) {
        platform::showMessage(QStringLiteral("Cannot open a database \"%1\"").arg(path), QStringLiteral("Error"),
                              platform::MessageIcon::Error);
        return false;
    }
    m_grid.replaceRows(std::move(loaded->rows));
    // The full path: a relative one given on the command line is shown and saved to as it was meant.
    m_fileName = QFileInfo(path).absoluteFilePath();
    m_stampedPath = m_fileName;
    m_stamp = loaded->stamp;
    Q_EMIT pathShown(m_fileName);
    setDescription(loaded->description);
    showFileCaption();
    return true;
}

namespace {

// The grid's rows as the store's writer walks them, without a copy.
class GridPairs : public store::VocabularyPairSource
{
public:
    GridPairs(const GridRows &rows, std::atomic<qint64> &done) : m_rows(rows), m_done(done) {}
    qsizetype pairCount() const override { return m_rows.size(); }
    void pairAt(qsizetype index, QByteArrayView &text1, QByteArrayView &text2, bool &active) const override
    {
        m_done.store(index, std::memory_order_relaxed);
        text1 = m_rows.textUtf8(index);
        text2 = m_rows.translationUtf8(index);
        active = m_rows.mark(index) == Mark::Yes;
    }

private:
    const GridRows &m_rows;
    std::atomic<qint64> &m_done;
};

} // namespace

bool VocabularyEditor::saveVoc()
{
    const bool stamped = m_stamp && m_stampedPath == m_fileName;
    // A file that is gone is simply written again, and anything but a file in
    // its place makes the save fail with its warning.
    const std::optional<FileStamp> before =
        stamped && platform::pathKind(m_fileName) == platform::PathKind::RegularFile ? fileStamp(m_fileName)
                                                                                      : std::nullopt;
    const bool changed = before && *before != *m_stamp;
    if (changed
        && platform::showMessage(QString::fromLatin1(ChangedByAnotherProgram), QStringLiteral("Confirm"),
                                 platform::MessageIcon::Question, platform::MessageButtons::YesNo,
                                 platform::MessageAnswer::No)
               != platform::MessageAnswer::Yes)
        return false;
    WorkProgress progress;
    progress.label = QStringLiteral("Saving");
    progress.total = m_grid.rows().size();
    const GridPairs pairs(m_grid.rows(), progress.done);
    const store::VocabularyDescription fields = description();
    const QDateTime savedAt = utcClock();
    store::VocabularySaveReport report;
    // The grid is only read meanwhile: the window's input waits for the save.
    runWork(progress, [&] { report = store::saveVocabularyFile(m_fileName, pairs, fields, savedAt); });
    for (const QString &warning : saveWarnings(report))
        warn(warning);
    const qsizetype descriptionBytes = fields.description.toUtf8().size();
    if (report.saved() && descriptionBytes > store::vocabulary::MaxDescriptionBytes)
        warn(descriptionCutText(descriptionBytes));
    // A failed save leaves the content as it was, though a rollback may touch
    // the file: what was seen as this editor's stays so.
    if (report.saved() || (stamped && !changed)) {
        m_stampedPath = m_fileName;
        m_stamp = fileStamp(m_fileName);
    }
    if (report.saved())
        showFileCaption();
    return report.saved();
}

bool VocabularyEditor::save()
{
    return m_fileName.isEmpty() ? saveAs() : saveVoc();
}

bool VocabularyEditor::saveAs()
{
    const std::optional<QString> path = chooseSavePath();
    if (!path)
        return false;
    // A save that failed leaves the document under its old name, so that the
    // caption, the status bar and the next Save name the same file.
    const bool existed = platform::pathKind(*path) != platform::PathKind::Missing;
    const QString previous = std::exchange(m_fileName, *path);
    const bool saved = saveVoc();
    if (!saved) {
        m_fileName = previous;
        // The library creates the file at its first write: a save that
        // failed (a full disk) must not leave an empty vocabulary behind.
        if (!existed) {
            QFile::remove(*path + QLatin1String("-journal"));
            QFile::remove(*path);
        }
    }
    Q_EMIT pathShown(m_fileName);
    return saved;
}

std::optional<QString> VocabularyEditor::chooseSavePath()
{
    if (!askSavePath)
        return std::nullopt;
    std::optional<QString> path = askSavePath(saveDialogFolder());
    if (!path || path->isEmpty())
        return std::nullopt;
    // Anything but a file in its place is refused before the question, as a
    // save to it could only fail.
    const QString notAFile = platform::notRegularReason(*path);
    if (!notAFile.isEmpty()) {
        platform::showMessage(QStringLiteral("Cannot save the vocabulary to \"%1\". %2").arg(*path, notAFile),
                              QStringLiteral("Error"), platform::MessageIcon::Error);
        return std::nullopt;
    }
    const QFileInfo chosen(*path);
    // Saving onto the file being edited is what Save does; any other file
    // that exists would be lost without a word.
    if (chosen.exists() && !(!m_fileName.isEmpty() && chosen == QFileInfo(m_fileName))) {
        if (!confirmReplacing(*path))
            return std::nullopt;
    }
    return path;
}

bool VocabularyEditor::isPristine() const
{
    return m_fileName.isEmpty() && m_grid.holdsOneEmptyActiveRow() && sameDescription(description(), newDescription());
}

bool VocabularyEditor::closeStep()
{
    if (isPristine())
        return true;
    const platform::MessageAnswer answer = platform::showMessage(
        QStringLiteral("Do you want to save the changes to the current vocabulary?"), QStringLiteral("Confirm"),
        platform::MessageIcon::Question, platform::MessageButtons::YesNoCancel);
    if (answer == platform::MessageAnswer::Cancel)
        return false;
    // A failed save keeps the vocabulary (a new one stays new): dropping it
    // would lose it.
    if (answer == platform::MessageAnswer::Yes && !save())
        return false;
    newVoc();
    return true;
}

} // namespace builder
