#pragma once

#include "wizard/pages/WizardPage.h"

class QLabel;

namespace wizard {

// Text-to-speech: the engine, its voices and the speech choice.
class CMyPropertyPage6 : public WizardPage
{
public:
    explicit CMyPropertyPage6(const WizardFolders &folders, QWidget *parent = nullptr);

protected:
    void OnSetActive() override;

private:
    QLabel *m_title;
};

} // namespace wizard
