#pragma once

#include "wizard/pages/WizardPage.h"

class QLabel;

namespace wizard {

// The vocabularies to learn, ticked in a tree of the vocabulary folder.
class CMyPropertyPage7 : public WizardPage
{
public:
    explicit CMyPropertyPage7(const WizardFolders &folders, QWidget *parent = nullptr);

protected:
    void OnSetActive() override;

private:
    QLabel *m_title;
};

} // namespace wizard
