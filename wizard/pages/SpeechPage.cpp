#include "wizard/pages/SpeechPage.h"

#include "wizard/pages/VoiceMatch.h"

#include "store/settings/ConfigIni.h"
#include "store/settings/LinksIni.h"
#include "store/speech/Speech.h"
#include "widgets/linklabel/LinkLabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace wizard {

namespace {

struct VoiceDownload
{
    const char *text;
    int y;
    const char *installer;
};

// Six of the texts end in a no-break space.
const VoiceDownload VoiceDownloads[] = {
    {"English (US) (1 Mb)", 31, "tv_enua.exe"},
    {"English (UK) (2.5 Mb)", 48, "lhttseng.exe"},
    {"Russian (2.9 Mb)\u00a0", 65, "lhttsrur.exe"},
    {"French (2.2 Mb)\u00a0", 82, "lhttsfrf.exe"},
    {"German (2.6 Mb)\u00a0", 98, "lhttsged.exe"},
    {"Spanish (2.4 Mb)\u00a0", 116, "lhttsspe.exe"},
    {"Italian (2 Mb)\u00a0", 133, "lhttsiti.exe"},
    {"Portuguese (2.4 Mb)", 150, "lhttsptb.exe"},
    {"Japanese (3.1 Mb)\u00a0", 167, "lhttsjpj.exe"},
};
const char RuntimeInstaller[] = "spchapi.EXE";
// Without download addresses the links open the installed help's page on
// getting voices.
const char SpeechHelpPage[] = "speech.html";

QStringList installedVoices()
{
    const auto enumerator = store::SpeechEnumerator::create(store::defaultSpeechSetup(), store::VoiceListing::ReadAgain);
    return enumerator ? enumerator->modeNames() : QStringList();
}

} // namespace

const char *const CMyPropertyPage6::FoundText =
    "\nCongratulations! We have found the necessary libraries in your system.\nNow you can select a voice which you "
    "want or download a new voice (see links at the left column).";
const char *const CMyPropertyPage6::NotFoundText =
    "Oops, we can't find the necessary libraries in your system. You should download them manually. First of all, "
    "download and install Microsoft Spchapi.exe (see a link below). Then select and install a voice (see links at "
    "the left column). Then hit \"Refresh\" button.";

CMyPropertyPage6::CMyPropertyPage6(const WizardFolders &folders, QWidget *parent)
    : WizardPage(folders, 342, 193, parent)
    , m_listVoices(&installedVoices)
{
    m_title = addLabel(QStringLiteral("Text-To-Speech Technology"), units(123, 7, 163, 18), Qt::AlignHCenter);
    addLabel(QStringLiteral("Both Lexamore Tutor Screensaver and Lx Background Panel can pronounce foreign words and "
                            "phrases. All you have to do is to download and install additional libraries."),
             units(109, 33, 232, 26));
    // The voice list takes the focus first when the page shows, so that Return
    // goes on to the next page instead of opening a link.
    m_cbVoice = new QComboBox(this);
    m_cbVoice->setGeometry(units(115, 134, 200, 12));
    m_cbVoice->setMaxVisibleItems(10);
    m_sayText = new QCheckBox(QStringLiteral("I want that Lexamore Tutor Screensaver spoke words"), this);
    m_sayText->setGeometry(units(118, 158, 201, 10));
    m_refresh = new QPushButton(QStringLiteral("Refresh"), this);
    m_refresh->setGeometry(units(273, 178, 59, 14));
    m_refresh->setAutoDefault(false);
    connect(m_refresh, &QPushButton::clicked, this, &CMyPropertyPage6::OnRefresh);
    auto *engines = new QGroupBox(QStringLiteral("Speech Engines:"), this);
    engines->setAlignment(Qt::AlignHCenter);
    engines->setGeometry(units(5, 7, 93, 179));
    for (const VoiceDownload &download : VoiceDownloads) {
        auto *link = new LinkLabel(QString::fromUtf8(download.text), this);
        link->setGeometry(units(17, download.y, 70, 11));
        m_voiceLinks.append(link);
        m_installers.append(QString::fromLatin1(download.installer));
    }
    m_status = addLabel(QString::fromLatin1(FoundText), units(109, 64, 226, 45));
    m_runtimeLink = new LinkLabel(QStringLiteral("Microsoft Spchapi.exe (848 Kb)."), this);
    m_runtimeLink->setGeometry(units(217, 116, 117, 9));
    engines->lower();
}

QString CMyPropertyPage6::configIni() const
{
    return store::configIniPath(m_folders.dataDir);
}

// The stored choice is read again on every activation: what was not confirmed
// with Next is gone when the user comes back.
void CMyPropertyPage6::OnSetActive()
{
    m_title->setFont(titleFont());
    m_status->setFont(textFont());
    const store::LinksIni links(m_folders.appDir);
    for (qsizetype i = 0; i < m_voiceLinks.size(); ++i)
        m_voiceLinks[i]->setTarget(links.webPage(store::LinksIni::Site::Download, u'/' + m_installers[i],
                                                 QLatin1String(SpeechHelpPage)));
    m_runtimeLink->setTarget(links.webPage(store::LinksIni::Site::Download,
                                           u'/' + QLatin1String(RuntimeInstaller), QLatin1String(SpeechHelpPage)));
    const store::WizardConfig config = store::readWizardConfig(configIni());
    m_strCurVoice = config.curVoice;
    m_sayText->setChecked(config.sayText);
    OnRefresh();
}

// The box keeps its state through a refresh.
void CMyPropertyPage6::OnRefresh()
{
    m_cbVoice->clear();
    const bool found = FillVoiceList();
    m_sayText->setEnabled(found);
    m_cbVoice->setEnabled(found);
    m_status->setText(QString::fromLatin1(found ? FoundText : NotFoundText));
    m_runtimeLink->setVisible(!found);
    // With the list and the box disabled the focus must not fall to a link,
    // where Return would open it instead of going on.
    QWidget *focus = QApplication::focusWidget();
    if (focus && isAncestorOf(focus) && (!focus->isEnabled() || qobject_cast<LinkLabel *>(focus)))
        (found ? static_cast<QWidget *>(m_cbVoice) : m_refresh)->setFocus();
}

bool CMyPropertyPage6::FillVoiceList()
{
    const QStringList voices = m_listVoices();
    m_cbVoice->addItems(voices);
    m_cbVoice->setCurrentIndex(wizardVoiceIndex(voices, m_strCurVoice));
    return !voices.isEmpty();
}

// Without a listed voice CurVoice keeps its stored value.
bool CMyPropertyPage6::OnWizardNext()
{
    std::optional<QString> voice;
    if (m_cbVoice->currentIndex() >= 0) {
        m_strCurVoice = m_cbVoice->currentText();
        voice = m_strCurVoice;
    }
    return reportWrite(configIni(), store::writeWizardSpeech(configIni(), m_sayText->isChecked(), voice));
}

} // namespace wizard
