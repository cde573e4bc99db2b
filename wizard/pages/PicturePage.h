#pragma once

#include "wizard/pages/WizardPage.h"

#include <functional>

class QLabel;
class QLineEdit;

namespace wizard {

// The screen saver, its hot keys, and the picture folder (PathToPic of
// themes.ini), read on every activation and written on Next.
class CMyPropertyPage3 : public WizardPage
{
public:
    explicit CMyPropertyPage3(const WizardFolders &folders, QWidget *parent = nullptr);

    // The folder browser: answers the chosen folder, or an empty text when the
    // user cancelled. Tests replace it.
    using FolderChooser = std::function<QString(QWidget *owner, const QString &start)>;
    void setFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }

    const QString &picturePath() const { return m_strPicPath; }

    void OnBrowsePicFolder();
    void OnOpenPicFolder();

protected:
    void OnSetActive() override;
    bool OnWizardNext() override;

private:
    QString themesIni() const;

    QString m_strPicPath;
    FolderChooser m_chooseFolder;
    QLabel *m_title;
    QList<QLabel *> m_textLabels;
    QLabel *m_pictures;   // its text is set on every activation
    QLineEdit *m_path;
};

} // namespace wizard
