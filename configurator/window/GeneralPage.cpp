/*
 * Runs the General page: the display delay, two font choices and the speech engine controls. load
 * sets the delay and fonts and then calls LoadSpeechSettings, which asks the speech layer for an
 * enumerator. With none, NoSpeechEngine is set and the voice and test-text controls are neither
 * loaded nor saved. Choosing an engine in the combo replaces SpeechEngine, which the red play
 * button uses to speak the test text. saveInto writes the shown values back into the config.
 */
#include "configurator/window/GeneralPage.h"

#include "configurator/settings/GeneralSettings.h"
#include "configurator/window/FixedPlaces.h"

#include "platform/MessageBox.h"
#include "store/settings/LinksIni.h"
#include "store/speech/Speech.h"
#include "widgets/plaintext/PlainLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>

namespace configurator {

namespace {

// Between a control and the label beside it, as between the spin edit and "sec.".
constexpr int LabelGap = 4;

// Draws a 12x12 red triangle pointing right on a transparent pixmap for the speak button;
// antialiasing smooths its slanted edges.
QIcon redTriangle()
{
    QPixmap picture(12, 12);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 0, 0));
    painter.drawPolygon(QPolygonF({QPointF(3, 1), QPointF(11, 6), QPointF(3, 11)}));
    return QIcon(picture);
}

} // namespace

GeneralPage::GeneralPage(QString installFolder, QWidget *parent)
    : QWidget(parent)
    , m_installFolder(std::move(installFolder))
{
    auto *GroupBox1 = place(new QGroupBox(QStringLiteral("Time interval"), this), 7, 14, 274, 90);
    // In a face wider than the one the places were measured for, the spin
    // edit and its unit move right rather than touch the label.
    QLabel *delayLabel = label(GroupBox1, QStringLiteral("Display text on screen:"), 18, 38);
    // geometry().right() is the label's last pixel, so +1 gives its edge. A label ending at pixel
    // 110 gives 115 and the spin stays at 129; one ending at 140 moves the spin to 145.
    const int delayLeft = qMax(129, delayLabel->geometry().right() + 1 + LabelGap);
    seDelay = place(spin(GroupBox1, DelayMin, DelayMax, 2), delayLeft, 34, 46, 22);
    // The unit follows the spin's right edge (46 wide) by the same gap.
    label(GroupBox1, QStringLiteral("sec."), delayLeft + 46 + LabelGap, 38);

    auto *GroupBox2 = place(new QGroupBox(QStringLiteral("Speech engine"), this), 7, 112, 553, 167);
    cbSayText = place(new QCheckBox(QStringLiteral("&Say text"), GroupBox2), 140, 36, 73, 20);
    cbEngine = place(new QComboBox(GroupBox2), 140, 70, 273, 21);
    eTestText = place(new QLineEdit(QLatin1String(DefaultTestText), GroupBox2), 140, 105, 241, 21);
    BitBtn1 = place(new QToolButton(GroupBox2), 388, 105, 25, 22);
    BitBtn1->setIcon(redTriangle());
    BitBtn1->setToolTip(QStringLiteral("Speak the test text"));

    auto *Fonts = place(new QGroupBox(QStringLiteral("Fonts"), this), 285, 14, 275, 90);
    place(new widgets::PlainLabel(QStringLiteral("For Text1:"), Fonts), 16, 24, 51, 14);
    place(new widgets::PlainLabel(QStringLiteral("For Text2:"), Fonts), 16, 56, 51, 14);
    cbFont1 = place(new QComboBox(Fonts), 72, 20, 193, 21);
    cbFont2 = place(new QComboBox(Fonts), 72, 52, 193, 21);

    connect(cbSayText, &QCheckBox::clicked, this, &GeneralPage::cbSayTextClick);
    connect(cbEngine, &QComboBox::currentIndexChanged, this, &GeneralPage::cbEngineChange);
    connect(BitBtn1, &QToolButton::clicked, this, &GeneralPage::BitBtn1Click);
}

GeneralPage::~GeneralPage() = default;

void GeneralPage::load(const store::ConfiguratorConfig &config)
{
    seDelay->setValue(boundedValue(config.waitInterval, DelayMin, DelayMax));

    const QStringList installed = QFontDatabase::families();
    const std::pair<QComboBox *, QString> fonts[] = {{cbFont1, config.font1}, {cbFont2, config.font2}};
    // Each font combo is filled from the installed families through fontFamiliesWith and selects
    // the stored face's index in that same list.
    for (const auto &[list, face] : fonts) {
        const QStringList families = fontFamiliesWith(installed, face);
        list->addItems(families);
        list->setCurrentIndex(indexIgnoringCase(families, face));
    }
    LoadSpeechSettings(config);
}

void GeneralPage::LoadSpeechSettings(const store::ConfiguratorConfig &config)
{
    // A null enumerator means no engine was found.
    ModeEnumerator = store::SpeechEnumerator::create();
    NoSpeechEngine = !ModeEnumerator;
    if (NoSpeechEngine) {
        // SayText, CurVoice and TestText stay unread.
        cbSayText->setChecked(false);
        return;
    }
    // config.speech is dereferenced only on this path, so it must be present whenever an engine
    // exists.
    const store::ConfiguratorConfig::Speech &speech = *config.speech;
    {
        // Signals are held while the combo is filled and its voice chosen, so cbEngineChange runs
        // once, below, for the final index.
        const QSignalBlocker block(cbEngine);
        cbEngine->addItems(ModeEnumerator->modeNames());
        cbEngine->setCurrentIndex(voiceIndex(ModeEnumerator->modeNames(), speech.curVoice));
    }
    cbSayText->setChecked(speech.sayText);
    // Selects the engine for the voice now shown, after the signal block has ended.
    cbEngineChange();
    eTestText->setText(speech.testText);
}

void GeneralPage::saveInto(store::ConfiguratorConfigSave &config) const
{
    config.waitInterval = spinValue(seDelay->cleanText(), DelayMin, DelayMax);
    // Always written; without an engine it is the false that LoadSpeechSettings and cbSayTextClick
    // force.
    config.sayText = cbSayText->isChecked();
    // Without an engine these were never read: the file keeps its own values.
    if (!NoSpeechEngine) {
        config.curVoice = cbEngine->currentText();
        config.testText = eTestText->text();
    }
    config.font1 = cbFont1->currentText();
    config.font2 = cbFont2->currentText();
}

void GeneralPage::cbEngineChange()
{
    if (!ModeEnumerator)
        return;
    // The old engine is released before the next one is selected.
    SpeechEngine.reset();
    SpeechEngine = ModeEnumerator->select(cbEngine->currentIndex());
}

void GeneralPage::BitBtn1Click()
{
    // Does nothing until an engine has been selected.
    if (SpeechEngine)
        SpeechEngine->speak(eTestText->text());
}

void GeneralPage::cbSayTextClick(bool checked)
{
    // Only a tick made while no engine exists is handled; unticking, or ticking with an engine,
    // passes unchanged.
    if (!NoSpeechEngine || !checked)
        return;
    // The tick is undone before asking, so the box stays clear whatever the answer.
    cbSayText->setChecked(false);
    const platform::MessageAnswer answer = platform::showMessage(
        QStringLiteral("Lexamore could not find any compatible speech engine installed. "
                       "Would you like to download it now?"),
        windowCaption(), platform::MessageIcon::Question, platform::MessageButtons::YesNo);
    // Yes opens the download page of the home site, with speech.html given as the help page.
    if (answer == platform::MessageAnswer::Yes)
        store::openWebPage(m_installFolder, store::LinksIni::Site::Home, QStringLiteral("/download.php?s=cge"),
                           QStringLiteral("speech.html"));
}

} // namespace configurator
