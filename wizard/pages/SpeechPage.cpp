#include "wizard/pages/SpeechPage.h"

#include <QLabel>

namespace wizard {

CMyPropertyPage6::CMyPropertyPage6(const WizardFolders &folders, QWidget *parent)
    : WizardPage(folders, 342, 193, parent)
{
    m_title = addLabel(QStringLiteral("Text-To-Speech Technology"), units(123, 7, 163, 18), Qt::AlignHCenter);
}

void CMyPropertyPage6::OnSetActive()
{
    m_title->setFont(titleFont());
}

} // namespace wizard
