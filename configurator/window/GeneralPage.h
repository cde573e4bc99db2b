#pragma once

#include "store/settings/ConfigIni.h"

#include <QString>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace store {
class SpeechEngine;
class SpeechEnumerator;
} // namespace store

namespace configurator {

// The General page: display time, fonts and the voice with its test.
class GeneralPage : public QWidget
{
    Q_OBJECT

public:
    // The install folder gives the page that offers a speech engine.
    explicit GeneralPage(QString installFolder, QWidget *parent = nullptr);
    ~GeneralPage() override;

    // Lists the fonts and the voices and shows the stored choices; starts the
    // engine of the voice shown. The speech keys of config count only where
    // an engine turns up.
    void load(const store::ConfiguratorConfig &config);
    // The page's keys of config.ini as shown.
    void saveInto(store::ConfiguratorConfigSave &config) const;

    bool noSpeechEngine() const { return NoSpeechEngine; }
    const store::SpeechEngine *speechEngine() const { return SpeechEngine.get(); }

    QSpinBox *seDelay = nullptr;
    QCheckBox *cbSayText = nullptr;
    QComboBox *cbEngine = nullptr;
    QLineEdit *eTestText = nullptr;
    QToolButton *BitBtn1 = nullptr;
    QComboBox *cbFont1 = nullptr;
    QComboBox *cbFont2 = nullptr;

private:
    void LoadSpeechSettings(const store::ConfiguratorConfig &config);
    void cbEngineChange();
    void BitBtn1Click();
    void cbSayTextClick(bool checked);

    QString m_installFolder;
    bool NoSpeechEngine = false;
    std::unique_ptr<store::SpeechEnumerator> ModeEnumerator;
    std::unique_ptr<store::SpeechEngine> SpeechEngine;
};

} // namespace configurator
