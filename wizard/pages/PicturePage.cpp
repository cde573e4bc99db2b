/*
 * Builds the page about the screensaver and the folder its background pictures come from. The path
 * is read from the themes ini on each activation and kept in m_strPicPath. The browse button can
 * replace it with a folder the user picks, and the open button hands it to the desktop. Next
 * writes it back to the same ini and reports how the write went. Folders are picked through the
 * m_chooseFolder function object, which returns the choice as a string.
 */
#include "wizard/pages/PicturePage.h"

#include "platform/FileDialog.h"
#include "platform/Launch.h"
#include "store/settings/ThemesIni.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

namespace wizard {

CMyPropertyPage3::CMyPropertyPage3(const WizardFolders &folders, QWidget *parent)
    : WizardPage(folders, 344, 196, parent)
    , m_chooseFolder([](QWidget *owner, const QString &start) {
        return QFileDialog::getExistingDirectory(owner, QStringLiteral("Select folder"), start,
                                                 QFileDialog::ShowDirsOnly | platform::fileDialogOptions());
    })
{
    m_title = addLabel(QStringLiteral("Lexamore Tutor Screensaver."), units(63, 5, 223, 12), Qt::AlignHCenter);
    // m_textLabels collects the labels that get the body font on activation. Labels added without
    // being stored keep their creation font.
    m_textLabels << addLabel(QStringLiteral("Lx Screensaver itself is a program that runs automatically when you stop "
                                            "working. Lexamore Tutor Screensaver shows you foreign words when you are "
                                            "occupied with something not related to your computer."),
                             units(21, 19, 310, 29));
    addLabel(QStringLiteral(" When the screensaver is on, you can use the following hot keys:"), units(32, 47, 274, 8));
    // Each doubled backslash shows as one, as in "on\off".
    m_textLabels << addLabel(QStringLiteral("- F4 - turn on\\off pronounce mode. "), units(58, 59, 184, 8))
                 << addLabel(QStringLiteral("- F8 - Mark the word as read - the word will not be displayed on the "
                                            "screen any more."),
                             units(58, 75, 230, 20))
                 << addLabel(QStringLiteral("- Pause - turn on\\off pause mode."), units(58, 97, 184, 8));
    addLabel(QStringLiteral("To display words on the screen the program uses color schemes; you can create your own "
                            "schemes using the Configurator."),
             units(21, 108, 310, 18));
    // Short caption at first; OnSetActive replaces it with the full text.
    m_pictures = addLabel(QStringLiteral("To make the process"), units(21, 129, 310, 34));
    m_textLabels << addLabel(QStringLiteral("Path to Pictures:"), units(21, 167, 95, 9));

    m_path = new QLineEdit(this);
    // Read-only, so the path changes only through the browse button or the reload on activation.
    m_path->setReadOnly(true);
    m_path->setGeometry(units(21, 178, 268, 12));
    auto *browse = new QPushButton(QStringLiteral("..."), this);
    browse->setGeometry(units(292, 178, 13, 12));
    auto *open = new QPushButton(QStringLiteral("Open"), this);
    open->setGeometry(units(322, 178, 22, 12));
    for (QPushButton *button : {browse, open})
        button->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &CMyPropertyPage3::OnBrowsePicFolder);
    connect(open, &QPushButton::clicked, this, &CMyPropertyPage3::OnOpenPicFolder);
}

QString CMyPropertyPage3::themesIni() const
{
    // The ini path is derived from the data folder, so reading on activation and writing on Next
    // use one file.
    return store::themesIniPath(m_folders.dataDir);
}

// Read on every activation: a folder chosen but not confirmed with Next gives
// way to the stored one when the user comes back.
void CMyPropertyPage3::OnSetActive()
{
    m_title->setFont(titleFont());
    for (QLabel *label : m_textLabels)
        label->setFont(textFont());
    m_pictures->setText(QStringLiteral(
        "To make the process of studying a foreign language more pleasant for you, we taught Lexamore Tutor "
        "Screensaver to show words against the background of beautiful pictures. The distribution package includes "
        "3 pictures. You can add your own photos to the picture folder or specify where the program should take "
        "background pictures."));
    m_strPicPath = store::readWizardPicturePath(themesIni(), m_folders.appDir);
    m_path->setText(m_strPicPath);
    // The cursor goes back to the start, so a long path shows its beginning.
    m_path->setCursorPosition(0);
}

void CMyPropertyPage3::OnBrowsePicFolder()
{
    // The browser starts at the desktop, not at the stored folder.
    const QString chosen = m_chooseFolder(this, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    // A cancelled dialog leaves the path as it was.
    if (chosen.isEmpty())
        return;
    m_strPicPath = chosen;
    m_path->setText(m_strPicPath);
    m_path->setCursorPosition(0);
}

void CMyPropertyPage3::OnOpenPicFolder()
{
    // Opens the path as shown, which may be one browsed but not yet saved.
    platform::openWithDesktop(m_strPicPath);
}

bool CMyPropertyPage3::OnWizardNext()
{
    // The ini path and the write's result go to reportWrite, and the page returns whatever it
    // gives.
    return reportWrite(themesIni(), store::writePathToPic(themesIni(), m_strPicPath));
}

} // namespace wizard
