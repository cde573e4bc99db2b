#pragma once

#include "wizard/pages/WizardPage.h"

class QLabel;

// The pages that only inform: welcome, what the product is, the panel.
namespace wizard {

class CMyPropertyPage1 : public WizardPage
{
public:
    explicit CMyPropertyPage1(const WizardFolders &folders, QWidget *parent = nullptr);

protected:
    void OnSetActive() override;

private:
    QLabel *m_title;
    QLabel *m_text;
};

class CMyPropertyPage2 : public WizardPage
{
public:
    explicit CMyPropertyPage2(const WizardFolders &folders, QWidget *parent = nullptr);

protected:
    void OnSetActive() override;

private:
    QLabel *m_title;
    QLabel *m_text;
    QLabel *m_builder;   // its text is set on every activation
};

class CMyPropertyPage4 : public WizardPage
{
public:
    explicit CMyPropertyPage4(const WizardFolders &folders, QWidget *parent = nullptr);

protected:
    void OnSetActive() override;

private:
    QLabel *m_title;
    QLabel *m_text;
    QLabel *m_more;   // its text is set on every activation
};

} // namespace wizard
