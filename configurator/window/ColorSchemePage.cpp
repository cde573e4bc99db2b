/*
 * Runs the Color Scheme page: a preview made of three labels, a combo of scheme names, and buttons
 * that change the selected scheme through the ColorSchemeList the page owns. Every edit goes to
 * ColorSchemes first; refillSchemeList then rebuilds the combo from it, and cbSchemeChange
 * repaints the preview and the transparency spin from the selected scheme. Colours are stored as
 * Windows colour values and converted to and from QColor at each read and write. load fills the
 * controls and the list from the stored themes, and saved reads them back; the questions go
 * through the Dialogs given at construction.
 */
#include "configurator/window/ColorSchemePage.h"

#include "configurator/settings/GeneralSettings.h"
#include "configurator/window/FixedPlaces.h"

#include "platform/MessageBox.h"
#include "platform/WinColor.h"
#include "widgets/plaintext/PlainLabel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace configurator {

namespace {

// Labels serve as colour swatches: the style fixes the fill, the text colour and a grey 1-pixel
// border, so (black, black) gives a solid black box.
QString colorStyle(const QColor &background, const QColor &text)
{
    return QStringLiteral("QLabel { background-color: %1; color: %2; border: 1px solid #808080; }")
        .arg(background.name(), text.name());
}

} // namespace

ColorSchemePage::ColorSchemePage(Dialogs dialogs, QWidget *parent)
    : QWidget(parent)
    , m_dialogs(std::move(dialogs))
{
    // The screen preview stays black until a scheme is shown; both frames sit inside its bounds.
    pScreen = place(new widgets::PlainLabel(this), 7, 7, 201, 185);
    pScreen->setStyleSheet(colorStyle(Qt::black, Qt::black));
    QFont frameFont(QStringLiteral("Verdana"));
    frameFont.setBold(true);
    frameFont.setItalic(true);
    frameFont.setPixelSize(29);
    pFrame1 = place(new widgets::PlainLabel(QStringLiteral("Text 1"), this), 21, 21, 130, 65);
    pFrame2 = place(new widgets::PlainLabel(QStringLiteral("Text 2"), this), 66, 112, 130, 65);
    for (QLabel *frame : {pFrame1, pFrame2}) {
        frame->setFont(frameFont);
        frame->setAlignment(Qt::AlignCenter);
    }
    pFrame1->setStyleSheet(colorStyle(QColor(128, 0, 0), Qt::black));
    // Until a scheme is shown, Text 2 takes the page's own window colour.
    pFrame2->setStyleSheet(colorStyle(palette().color(QPalette::Window), Qt::black));

    cbScheme = place(new QComboBox(this), 222, 14, 170, 21);
    bAddScheme = button(this, QStringLiteral("&New"), 399, 14, 75, 23);
    bDeleteSceme = button(this, QStringLiteral("&Delete"), 478, 14, 75, 23);
    label(this, QStringLiteral("Text 1"), 291, 47, true);
    label(this, QStringLiteral("Text 2"), 430, 47, true);
    bSetTextColor1 = button(this, QStringLiteral("&Text color"), 259, 67, 100, 23);
    bSetBGColor1 = button(this, QStringLiteral("&Background color"), 259, 94, 100, 23);
    bSetTextColor2 = button(this, QStringLiteral("Te&xt color"), 407, 67, 100, 23);
    bSetBGColor2 = button(this, QStringLiteral("B&ackground color"), 407, 94, 100, 23);
    label(this, QStringLiteral("Layer Transparency: "), 222, 135);
    seLayerTransparency = place(spin(this, AlfaMin, AlfaMax, 60), 324, 131, 50, 22);
    // The arrows move the value in steps of 5 within AlfaMin..AlfaMax.
    seLayerTransparency->setSingleStep(5);
    // Changed by its arrows only.
    if (auto *edit = seLayerTransparency->findChild<QLineEdit *>())
        edit->setReadOnly(true);
    bScreenColor = button(this, QStringLiteral("&Screen color"), 407, 131, 100, 23);
    place(new widgets::PlainLabel(QStringLiteral("Change  background image every "), this), 222, 175, 164, 14);
    seChangeBGI = place(spin(this, 0, 100, 2), 390, 170, 42, 22);
    label(this, QStringLiteral("slide(s)"), 436, 175);

    // A radio group: three choices in a frame without a caption.
    auto *modes = place(new QGroupBox(this), 7, 199, 546, 36);
    // Ids 0 to 2 follow the order of modeTexts; load checks buttons by id and saved stores
    // checkedId, so this order is the stored number.
    rgUseSchemeMode = new QButtonGroup(this);
    const QString modeTexts[] = {QStringLiteral("Use &only selected scheme"), QStringLiteral("Use &random scheme"),
                                 QStringLiteral("&Change scheme for each slide")};
    for (int i = 0; i < 3; ++i) {
        auto *radio = place(new QRadioButton(modeTexts[i], modes), 8 + i * 182, 9, 178, 18);
        rgUseSchemeMode->addButton(radio, i);
    }
    cbShowImage = place(new QCheckBox(QStringLiteral("Show &images on the background from following directory:"), this),
                        7, 242, 304, 17);
    cbShowImage->setChecked(true);
    ePathToPic = place(new QLineEdit(this), 7, 263, 467, 21);
    ePathToPic->setReadOnly(true);
    Button3 = button(this, QStringLiteral("Bro&wse..."), 478, 263, 75, 23);

    // Brings the sample frames to the top of the page's children.
    pFrame1->raise();
    pFrame2->raise();

    // activated fires only on a user's pick, not on the combo's own refills; the list's selection
    // changes first, then the preview is repainted from it.
    connect(cbScheme, &QComboBox::activated, this, [this](int index) {
        ColorSchemes.select(index);
        cbSchemeChange();
    });
    connect(bAddScheme, &QPushButton::clicked, this, &ColorSchemePage::bAddSchemeClick);
    connect(bDeleteSceme, &QPushButton::clicked, this, &ColorSchemePage::bDeleteScemeClick);
    // Each colour button is paired with the scheme field it edits.
    const std::pair<QPushButton *, ColorSchemeList::Field> colorButtons[] = {
        {bSetTextColor1, ColorSchemeList::Field::TextColor1}, {bSetBGColor1, ColorSchemeList::Field::BgColor1},
        {bSetTextColor2, ColorSchemeList::Field::TextColor2}, {bSetBGColor2, ColorSchemeList::Field::BgColor2},
        {bScreenColor, ColorSchemeList::Field::ScreenColor}};
    for (const auto &[b, field] : colorButtons)
        connect(b, &QPushButton::clicked, this, [this, field = field] { chooseSchemeColor(field); });
    connect(seLayerTransparency, &QSpinBox::valueChanged, this, &ColorSchemePage::seLayerTransparencyChange);
    connect(Button3, &QPushButton::clicked, this, &ColorSchemePage::Button3Click);
}

void ColorSchemePage::load(const store::ConfiguratorThemes &themes)
{
    cbShowImage->setChecked(themes.showPict);
    ePathToPic->setText(themes.pathToPic);
    // A negative mode leaves no radio ticked. An exclusive group refuses to untick its checked
    // button, so exclusivity is lifted while clearing and restored afterwards.
    if (themes.useSchemeMode < 0) {
        rgUseSchemeMode->setExclusive(false);
        for (QAbstractButton *b : rgUseSchemeMode->buttons())
            b->setChecked(false);
        rgUseSchemeMode->setExclusive(true);
    } else {
        // Modes above 2 select the last radio, so 5 ticks the third choice.
        rgUseSchemeMode->button(std::min(themes.useSchemeMode, 2))->setChecked(true);
    }
    seChangeBGI->setValue(boundedValue(themes.changePictAfter, 0, 100));
    // The list is loaded before the combo is refilled from it, and the preview is drawn only when
    // the list has a selected scheme.
    ColorSchemes.load(themes.schemeNames, themes.schemes, themes.curScheme);
    refillSchemeList();
    if (ColorSchemes.hasSelection())
        cbSchemeChange();
    if (const QString text = sameSectionText(themes.sameSectionNames); !text.isEmpty())
        platform::showMessage(text, windowCaption(), platform::MessageIcon::Warning);
}

store::ConfiguratorThemesSave ColorSchemePage::saved() const
{
    store::ConfiguratorThemesSave themes;
    themes.showPict = cbShowImage->isChecked();
    themes.changePictAfter = spinValue(seChangeBGI->cleanText(), 0, 100);
    themes.pathToPic = ePathToPic->text();
    // -1 when no radio is ticked, which load turns back into an empty group.
    themes.useSchemeMode = rgUseSchemeMode->checkedId();
    // The scheme name is taken from the combo's text, which refillSchemeList sets from the list's
    // selection.
    themes.curScheme = cbScheme->currentText();
    themes.schemeNames = ColorSchemes.names();
    themes.schemes = ColorSchemes.schemes();
    return themes;
}

void ColorSchemePage::refillSchemeList()
{
    // Signals are blocked while the combo is emptied and refilled, so no slot sees the
    // intermediate indexes.
    const QSignalBlocker block(cbScheme);
    cbScheme->clear();
    cbScheme->addItems(ColorSchemes.names());
    cbScheme->setCurrentIndex(ColorSchemes.selected());
}

void ColorSchemePage::cbSchemeChange()
{
    if (!ColorSchemes.hasSelection())
        return;
    const store::TColorScheme &s = ColorSchemes.current();
    // Both colours are the screen colour, filling the preview with a single colour.
    pScreen->setStyleSheet(colorStyle(platform::colorFromWin(s.ScreenColor), platform::colorFromWin(s.ScreenColor)));
    pFrame1->setStyleSheet(colorStyle(platform::colorFromWin(s.BgColor1), platform::colorFromWin(s.TextColor1)));
    pFrame2->setStyleSheet(colorStyle(platform::colorFromWin(s.BgColor2), platform::colorFromWin(s.TextColor2)));
    // Shows Alfa within the spin's range; a change of the shown number stores it.
    seLayerTransparency->setValue(boundedValue(s.Alfa, AlfaMin, AlfaMax));
}

// Stores into the selected scheme; setValue emits valueChanged only for a different number, so
// showing an equal Alfa stores nothing.
void ColorSchemePage::seLayerTransparencyChange(int value)
{
    ColorSchemes.setAlfa(value);
}

void ColorSchemePage::chooseSchemeColor(ColorSchemeList::Field field)
{
    if (!ColorSchemes.hasSelection())
        return;
    // The dialog opens on the field's current colour; on cancel the scheme is left as it was.
    const std::optional<QColor> chosen = m_dialogs.color(this, platform::colorFromWin(ColorSchemes.field(field)));
    if (!chosen)
        return;
    // Converted back to a Windows colour before storing, then the preview is redrawn.
    ColorSchemes.setField(field, platform::winFromColor(*chosen));
    cbSchemeChange();
}

void ColorSchemePage::Button3Click()
{
    // A cancelled dialog leaves the path unchanged.
    if (const std::optional<QString> folder = m_dialogs.folder(this))
        ePathToPic->setText(*folder);
}

void ColorSchemePage::bAddSchemeClick()
{
    const std::optional<QString> name = m_dialogs.schemeName(this);
    if (!name)
        return;
    const ColorSchemeList::AddResult result = ColorSchemes.add(*name);
    // After an add, the combo is rebuilt and the preview redrawn; an Empty result is dropped
    // without a message, and any other refusal is explained by addRefusalText.
    if (result == ColorSchemeList::AddResult::Added) {
        refillSchemeList();
        cbSchemeChange();
    } else if (result != ColorSchemeList::AddResult::Empty) {
        platform::showMessage(addRefusalText(result, *name), windowCaption(), platform::MessageIcon::Warning);
    }
}

void ColorSchemePage::bDeleteScemeClick()
{
    // ColorSchemes is asked first: with nothing selected the click is ignored silently, the last
    // scheme is refused with a notice, and only Allowed goes on to the confirmation.
    switch (ColorSchemes.canDelete()) {
    case ColorSchemeList::DeleteCheck::NothingToDelete:
        return;
    case ColorSchemeList::DeleteCheck::LastScheme:
        platform::showMessage(QStringLiteral("You can't delete the last color scheme"), windowCaption(),
                              platform::MessageIcon::Information);
        return;
    case ColorSchemeList::DeleteCheck::Allowed:
        break;
    }
    if (platform::showMessage(QStringLiteral("Are you sure want to delete the selected color scheme?"),
                              windowCaption(), platform::MessageIcon::Question, platform::MessageButtons::YesNo)
        != platform::MessageAnswer::Yes)
        return;
    // After removal the combo is rebuilt and the preview redrawn from whatever scheme the list
    // selects now.
    ColorSchemes.removeSelected();
    refillSchemeList();
    cbSchemeChange();
}

} // namespace configurator
