/*
 * Builds the last wizard page: a title, a text, the logo and two check boxes that choose which
 * programs start when the wizard finishes. Geometry is given in the page's units, and fonts are
 * set again on each activation. startTicked is called at Finish with a way to start a program. It
 * hands over the full path of the Configurator, then of the panel, each only if its box is ticked.
 */
#include "wizard/pages/FinishPage.h"

#include "wizard/pages/WizardPictures.h"
#include "store/folders/DataFolders.h"

#include <QCheckBox>
#include <QLabel>

namespace wizard {

CMyPropertyPage8::CMyPropertyPage8(const WizardFolders &folders, QWidget *parent)
    : WizardPage(folders, 343, 198, parent)
{
    m_title = addLabel(QStringLiteral("Good Luck!"), units(88, 13, 153, 15), Qt::AlignHCenter);
    m_text = addLabel(QStringLiteral("Now you are ready to work with Lexamore Tutor Screensaver. I wish you good luck "
                                     "and hope that our tools will become a reliable and good assistants to you."),
                      units(35, 38, 286, 26));
    addPicture(logoPicture(), units(3, 77, 121, 77));
    m_runConfigurator = new QCheckBox(QStringLiteral("Run Configurator"), this);
    m_runConfigurator->setGeometry(units(143, 103, 174, 15));
    m_runPanel = new QCheckBox(QStringLiteral("Run Lexamore Tutor Background Panel"), this);
    m_runPanel->setGeometry(units(143, 124, 174, 15));
    setFinalPage(true);
}

// Both boxes are ticked again on every activation, whatever was set before Back.
void CMyPropertyPage8::OnSetActive()
{
    m_title->setFont(titleFont());
    for (QWidget *control : std::initializer_list<QWidget *>{m_text, m_runConfigurator, m_runPanel})
        control->setFont(textFont());
    m_runConfigurator->setChecked(true);
    m_runPanel->setChecked(true);
}

void CMyPropertyPage8::startTicked(const std::function<void(const QString &program)> &start) const
{
    if (m_runConfigurator->isChecked())
        start(m_folders.appDir + QLatin1String(store::names::Configurator));
    if (m_runPanel->isChecked())
        start(m_folders.appDir + QLatin1String(store::names::Panel));
}

} // namespace wizard
