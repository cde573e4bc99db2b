#pragma once

#include "wizard/pages/WizardPage.h"

#include <QList>

#include <functional>

class LinkLabel;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace wizard {

// Text-to-speech: finds out whether the speech engine and a voice are there,
// lists the voices with the stored one selected, offers the download links, and
// on Next writes SayText and, when a voice is listed, CurVoice.
class CMyPropertyPage6 : public WizardPage
{
public:
    // The installed voices' names, read anew on every call; empty when there
    // is no engine or no voice. Tests replace it.
    using VoiceLister = std::function<QStringList()>;

    explicit CMyPropertyPage6(const WizardFolders &folders, QWidget *parent = nullptr);

    void setVoiceLister(VoiceLister lister) { m_listVoices = std::move(lister); }

    void OnRefresh();

    QComboBox *voiceList() const { return m_cbVoice; }
    QCheckBox *sayTextBox() const { return m_sayText; }
    QLabel *statusLabel() const { return m_status; }
    LinkLabel *runtimeLink() const { return m_runtimeLink; }
    const QList<LinkLabel *> &voiceLinks() const { return m_voiceLinks; }

    static const char *const FoundText;
    static const char *const NotFoundText;

protected:
    void OnSetActive() override;
    bool OnWizardNext() override;

private:
    bool FillVoiceList();
    QString configIni() const;

    QString m_strCurVoice;
    VoiceLister m_listVoices;
    QLabel *m_title;
    QLabel *m_status;
    QList<LinkLabel *> m_voiceLinks;
    QList<QString> m_installers;   // one per voice link
    LinkLabel *m_runtimeLink;
    QComboBox *m_cbVoice;
    QCheckBox *m_sayText;
    QPushButton *m_refresh;
};

} // namespace wizard
