#pragma once

#include "wizard/pages/WizardPage.h"

#include <QSet>
#include <QWizard>

#include <functional>

namespace wizard {

class CMyPropertyPage1;
class CMyPropertyPage2;
class CMyPropertyPage3;
class CMyPropertyPage4;
class CMyPropertyPage6;
class CMyPropertyPage7;
class CMyPropertyPage8;

// The wizard sheet: seven pages with Back, Next (Finish on the last), Cancel
// and Help, black on white. Esc, the close box and Cancel all ask before the
// wizard closes; a confirmed Cancel starts the Configurator and the panel,
// Finish starts what the last page has ticked, and neither program is ever
// started twice.
class CWizard : public QWizard
{
public:
    // Starts a program by its full path; tests record instead.
    using ProgramStarter = std::function<bool(const QString &program)>;

    explicit CWizard(const WizardFolders &folders, ProgramStarter starter = {}, QWidget *parent = nullptr);
    ~CWizard() override;

    void OnCancelWizard();
    void WinHelp();

    WizardPage *pageAt(int index) const { return m_pages.value(index); }
    CMyPropertyPage3 *picturePage() const { return m_page3; }
    CMyPropertyPage8 *finishPage() const { return m_page8; }

    void setVisible(bool visible) override;
    void reject() override;
    void done(int result) override;

protected:
    // The session's end arrives as the application's quit.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startOnce(const QString &program);

    const WizardFolders m_folders;
    ProgramStarter m_start;
    QSet<QString> m_started;
    bool m_sized = false;
    bool m_sessionEnds = false;
    QList<WizardPage *> m_pages;
    CMyPropertyPage3 *m_page3;
    CMyPropertyPage8 *m_page8;
};

// RunWizard: the sheet, modal, until it closes.
void RunWizard(const WizardFolders &folders);

} // namespace wizard
