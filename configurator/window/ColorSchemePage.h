#pragma once

#include "configurator/schemes/ColorSchemeList.h"

#include "store/settings/ThemesIni.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace configurator {

// The Color Scheme page: the schemes with their preview, the ways the saver
// picks a scheme, and the background pictures.
class ColorSchemePage : public QWidget
{
    Q_OBJECT

public:
    // The dialogs the page asks its questions with; tests give answers.
    struct Dialogs
    {
        // The name of a new scheme; none when cancelled.
        std::function<std::optional<QString>(QWidget *parent)> schemeName;
        // The colour chosen starting from the given one; none when cancelled.
        std::function<std::optional<QColor>(QWidget *parent, const QColor &initial)> color;
        // A folder; none when cancelled.
        std::function<std::optional<QString>(QWidget *parent)> folder;
    };

    explicit ColorSchemePage(Dialogs dialogs, QWidget *parent = nullptr);

    // Shows the stored choices within the controls' ranges and selects the
    // stored scheme.
    void load(const store::ConfiguratorThemes &themes);
    // The page's keys of themes.ini as shown.
    store::ConfiguratorThemesSave saved() const;

    const ColorSchemeList &colorSchemes() const { return ColorSchemes; }

    QLabel *pScreen = nullptr;
    QLabel *pFrame1 = nullptr;
    QLabel *pFrame2 = nullptr;
    QComboBox *cbScheme = nullptr;
    QPushButton *bAddScheme = nullptr;
    QPushButton *bDeleteSceme = nullptr;
    QPushButton *bSetTextColor1 = nullptr;
    QPushButton *bSetBGColor1 = nullptr;
    QPushButton *bSetTextColor2 = nullptr;
    QPushButton *bSetBGColor2 = nullptr;
    QSpinBox *seLayerTransparency = nullptr;
    QPushButton *bScreenColor = nullptr;
    QSpinBox *seChangeBGI = nullptr;
    QButtonGroup *rgUseSchemeMode = nullptr;
    QCheckBox *cbShowImage = nullptr;
    QLineEdit *ePathToPic = nullptr;
    QPushButton *Button3 = nullptr;

private:
    void cbSchemeChange();
    void refillSchemeList();
    void chooseSchemeColor(ColorSchemeList::Field field);
    void seLayerTransparencyChange(int value);
    void Button3Click();
    void bAddSchemeClick();
    void bDeleteScemeClick();

    Dialogs m_dialogs;
    ColorSchemeList ColorSchemes;
};

} // namespace configurator
