#pragma once

#include "wizard/pages/WizardPage.h"

#include <functional>

class QCheckBox;
class QLabel;

namespace wizard {

// "Good Luck!" with the two boxes that say what starts at Finish.
class CMyPropertyPage8 : public WizardPage
{
public:
    explicit CMyPropertyPage8(const WizardFolders &folders, QWidget *parent = nullptr);

    // At Finish: the Configurator first, then the panel, each if ticked.
    void startTicked(const std::function<void(const QString &program)> &start) const;

    QCheckBox *runConfiguratorBox() const { return m_runConfigurator; }
    QCheckBox *runPanelBox() const { return m_runPanel; }

protected:
    void OnSetActive() override;

private:
    QLabel *m_title;
    QLabel *m_text;
    QCheckBox *m_runConfigurator;
    QCheckBox *m_runPanel;
};

} // namespace wizard
