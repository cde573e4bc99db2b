#pragma once

#include "platform/IniFile.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <QWizardPage>

class QLabel;

namespace wizard {

// g_strAppDir and g_strDataDir: the install folder and the data folder, both
// ending in '/'.
struct WizardFolders
{
    QString appDir;
    QString dataDir;
};

// The caption every page gives the window while it is shown, and the message
// boxes' caption (the program file's name).
inline constexpr char PageCaption[] = "Configuration Wizard for Lexamore Tutor Screensaver";
inline constexpr char ApplicationName[] = "LxWizard";

// The sheet's fonts: no face, so the system's is used, both bold; the dialog
// font of every other control.
QFont titleFont();
QFont textFont();
QFont dialogFont();

// Dialog units to pixels by the dialog font's base units, as dialog templates
// are laid out.
class DialogUnits
{
public:
    explicit DialogUnits(const QFont &font);
    QRect rect(int x, int y, int width, int height) const;

private:
    double m_x = 1.5;   // pixels per horizontal unit
    double m_y = 1.625;
};

// One page of the sheet. The sheet calls activate() each time the page becomes
// the current one (also when the user comes Back to it); Next asks
// OnWizardNext(), which may refuse.
class WizardPage : public QWizardPage
{
public:
    WizardPage(const WizardFolders &folders, int widthUnits, int heightUnits, QWidget *parent = nullptr);

    // OnInitDialog on the first activation, then OnSetActive every time.
    void activate();

    bool validatePage() override { return OnWizardNext(); }

protected:
    virtual void OnInitDialog() {}
    virtual void OnSetActive() {}
    virtual bool OnWizardNext() { return true; }

    QRect units(int x, int y, int width, int height) const { return m_units.rect(x, y, width, height); }
    // A plain static text at a place given in dialog units.
    QLabel *addLabel(const QString &text, QRect place, Qt::Alignment alignment = Qt::AlignLeft);
    QLabel *addPicture(const QPixmap &picture, QRect place);
    // Next goes on only when its write went through: otherwise the page says
    // which file could not be written and stays.
    bool reportWrite(const QString &file, const platform::IniWriteResult &result);

    const WizardFolders m_folders;

private:
    DialogUnits m_units;
    bool m_initialised = false;
};

} // namespace wizard
