#pragma once

#include "builder/document/BackgroundWork.h"
#include "builder/document/VocabularyReader.h"
#include "builder/grid/VocabularyGrid.h"
#include "store/vocabulary/VocabularyFile.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace builder {

inline constexpr char ProgramTitle[] = "Lexamore Tutor Vocabulary Builder";

// The description fields of a new vocabulary.
store::VocabularyDescription newDescription();

// The editor behind the main window: which file the grid and the description
// belong to, and the open, new, save and close steps over the store. Questions
// and warnings go through the platform's message box; the window supplies the
// description fields and the vocabulary save dialog.
class VocabularyEditor : public QObject
{
    Q_OBJECT

public:
    // dataFolder ends in '/'.
    VocabularyEditor(VocabularyGrid &grid, QString dataFolder, QObject *parent = nullptr);

    // The description fields as the window shows them; without a window the
    // editor keeps them itself.
    std::function<store::VocabularyDescription()> readDescription;
    std::function<void(const store::VocabularyDescription &)> showDescription;
    // The vocabulary save dialog opened in a folder; none when cancelled.
    std::function<std::optional<QString>(const QString &initialFolder)> askSavePath;
    std::function<QDateTime()> utcClock = [] { return QDateTime::currentDateTimeUtc(); };

    VocabularyGrid &grid() { return m_grid; }
    const QString &fileName() const { return m_fileName; }
    QString vocabularyFolder() const;
    // The folder of the file being edited, else the vocabulary folder.
    QString saveDialogFolder() const;

    // A new vocabulary that has no file; writes nothing.
    void newVoc();
    // Loads the file and makes its full path the file name; on failure says so and changes nothing.
    bool openVoc(const QString &path);
    // Rewrites fileName() from the editor; reports its failures itself and
    // answers whether the file was saved. When another program changed the
    // file since it was opened or last saved here, asks first (No, the
    // default, saves nothing and keeps everything as it is).
    bool saveVoc();
    // Save: to fileName(), or Save As when there is none.
    bool save();
    // Save As: asks a path. A failed save keeps the old file name, and a file
    // that did not exist before is not left behind.
    bool saveAs();
    // The save dialog, then a question before another existing file is replaced.
    std::optional<QString> chooseSavePath();

    // Whether the current vocabulary may be dropped: asks to save anything but a
    // pristine new vocabulary and resets to a new one when it may. A save that
    // fails keeps everything as it was and answers false.
    bool closeStep();
    // One empty active row, no file, and the description of a new vocabulary.
    bool isPristine() const;

    // Whether a save, an open or other long work is running; the window takes
    // no command meanwhile.
    bool busy() const { return m_busy; }
    // Runs long work (an import, an export) as saves and opens run: on a
    // thread of its own from workStarted to workEnded, the window painting
    // and its input waiting meanwhile.
    void runLongWork(WorkProgress &progress, const std::function<void()> &work);

Q_SIGNALS:
    // A save or an open runs off the window's thread from started to ended;
    // the progress stays valid in between.
    void workStarted(const builder::WorkProgress *progress);
    void workEnded();
    void captionChanged(const QString &caption);
    void pathShown(const QString &path);   // the status bar's path panel
    void currentCellRequested(int row, int column);

private:
    store::VocabularyDescription description() const;
    void setDescription(const store::VocabularyDescription &description);
    void showFileCaption();
    // Runs work off the window's thread when the store can (it reports a
    // missing library through message boxes, which need the window's thread).
    void runWork(WorkProgress &progress, const std::function<void()> &work);

    VocabularyGrid &m_grid;
    QString m_dataFolder;
    QString m_fileName;
    store::VocabularyDescription m_description = newDescription();
    bool m_busy = false;
    // The file as this editor last read or wrote it, to see another program's writes.
    QString m_stampedPath;
    std::optional<FileStamp> m_stamp;
};

inline constexpr char ChangedByAnotherProgram[] =
    "The vocabulary was changed by another program since you opened it. Save over those changes?";

// Asks before an existing file is replaced (Enter and Esc answer No); true to go on.
bool confirmReplacing(const QString &path);

// The message of a save that kept only the first 25,000 bytes of a description of bytes.
QString descriptionCutText(qsizetype bytes);

// The warnings of a save report, in the order they are shown.
QStringList saveWarnings(const store::VocabularySaveReport &report);

} // namespace builder
