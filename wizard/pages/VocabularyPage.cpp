#include "wizard/pages/VocabularyPage.h"

#include <QLabel>

namespace wizard {

CMyPropertyPage7::CMyPropertyPage7(const WizardFolders &folders, QWidget *parent)
    : WizardPage(folders, 343, 190, parent)
{
    m_title = addLabel(QStringLiteral("Vocabularyes."), units(192, 7, 121, 14));
}

void CMyPropertyPage7::OnSetActive()
{
    m_title->setFont(titleFont());
}

} // namespace wizard
