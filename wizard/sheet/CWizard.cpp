#include "wizard/sheet/CWizard.h"

#include "wizard/pages/FinishPage.h"
#include "wizard/pages/InformationPages.h"
#include "wizard/pages/PicturePage.h"
#include "wizard/pages/SpeechPage.h"
#include "wizard/pages/VocabularyPage.h"
#include "wizard/pages/WizardPictures.h"

#include "platform/Launch.h"
#include "platform/MessageBox.h"
#include "store/folders/DataFolders.h"
#include "store/settings/LinksIni.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QShortcut>

namespace wizard {

CWizard::CWizard(const WizardFolders &folders, ProgramStarter starter, QWidget *parent)
    : QWizard(parent)
    , m_folders(folders)
    , m_start(starter ? std::move(starter) : ProgramStarter([](const QString &program) {
                           return platform::startProgram(program);
                       }))
{
    qApp->installEventFilter(this);
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::HaveHelpButton);
    setWindowTitle(QLatin1String(PageCaption));
    setWindowIcon(wizardIcon());

    QPalette white = palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base})
        white.setColor(role, Qt::white);
    // Black text only where a control is enabled: a disabled one keeps the
    // style's grey, so that it looks disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        white.setColor(group, QPalette::WindowText, Qt::black);
        white.setColor(group, QPalette::Text, Qt::black);
    }
    setPalette(white);
    setAutoFillBackground(true);

    m_page3 = new CMyPropertyPage3(folders);
    m_page8 = new CMyPropertyPage8(folders);
    m_pages = {new CMyPropertyPage1(folders), new CMyPropertyPage2(folders), m_page3, new CMyPropertyPage4(folders),
               new CMyPropertyPage6(folders), new CMyPropertyPage7(folders), m_page8};
    for (WizardPage *page : m_pages)
        addPage(page);

    // Every activation, also coming Back, reads the page's settings anew.
    connect(this, &QWizard::currentIdChanged, this, [this](int id) {
        if (auto *page = dynamic_cast<WizardPage *>(this->page(id)))
            page->activate();
    });
    connect(this, &QWizard::helpRequested, this, &CWizard::WinHelp);
    auto *f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this, &CWizard::WinHelp);
}

CWizard::~CWizard() = default;

// The pages' controls stand at fixed places, so the sheet never gets smaller
// than its largest page needs; the sheet only learns a page's size once the
// page shows, after the window took its first size.
void CWizard::setVisible(bool visible)
{
    QWizard::setVisible(visible);
    if (!visible || m_sized)
        return;
    m_sized = true;
    QSize largest;
    for (WizardPage *page : m_pages)
        largest = largest.expandedTo(page->minimumSizeHint());
    currentPage()->setMinimumSize(largest);
    const QSize size = sizeHint().expandedTo(minimumSizeHint());
    setMinimumSize(size);
    QRect place(QPoint(), size);
    place.moveCenter(geometry().center());
    if (const QScreen *screen = this->screen())
        place.moveCenter(screen->availableGeometry().center());
    setGeometry(place);
}

void CWizard::reject()
{
    // The session's end closes the sheet without the question and starts
    // nothing: only Next writes settings, so nothing is lost.
    if (m_sessionEnds) {
        QDialog::done(QDialog::Rejected);
        return;
    }
    OnCancelWizard();
}

bool CWizard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::Quit)
        m_sessionEnds = true;
    return QWizard::eventFilter(watched, event);
}

void CWizard::OnCancelWizard()
{
    if (platform::showMessage(QStringLiteral("Do you want to close this Wizard?"), QLatin1String(ApplicationName),
                              platform::MessageIcon::Warning, platform::MessageButtons::YesNo)
        != platform::MessageAnswer::Yes)
        return;
    // Both start whatever the last page shows and whether it was reached.
    startOnce(m_folders.appDir + QLatin1String(store::names::Configurator));
    startOnce(m_folders.appDir + QLatin1String(store::names::Panel));
    QDialog::done(QDialog::Rejected);
}

void CWizard::done(int result)
{
    if (result == QDialog::Accepted) {
        if (!validateCurrentPage())
            return;
        m_page8->startTicked([this](const QString &program) { startOnce(program); });
    }
    QDialog::done(result);
}

// Every help request opens the wizard's page of the help, whatever page it comes from.
void CWizard::WinHelp()
{
    store::openHelpPage(m_folders.appDir, QStringLiteral("wizard.html"));
}

// A program that cannot be started is not reported.
void CWizard::startOnce(const QString &program)
{
    if (m_started.contains(program))
        return;
    m_started.insert(program);
    m_start(program);
}

void RunWizard(const WizardFolders &folders)
{
    CWizard wizard(folders);
    wizard.exec();
}

} // namespace wizard
