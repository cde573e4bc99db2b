#pragma once

#include <QString>

// What the panel starts and opens: the configurator and the builder from the
// install folder, the help, the web pages and mail links of links.ini, and its
// autostart entry. Failures of starts and links are silent, as the desktop
// reports them itself.
namespace panel {

class PanelLaunches
{
public:
    // installFolder ends in '/'.
    explicit PanelLaunches(QString installFolder);

    void runConfigurator() const;
    // The vocabulary path is one argument, also when empty.
    void runBuilder(const QString &vocabularyPath) const;
    void openHelp() const;
    void openHomePage() const;
    void sendFeedback() const;
    void subscribe() const;

    const QString &installFolder() const { return m_installFolder; }

private:
    QString m_installFolder;
};

// The autostart value LxBPanel: whether it exists, and turning it on (the
// quoted program path) or off. False when the change could not be written.
bool autostartEnabled();
bool setAutostart(bool on, const QString &programPath);

} // namespace panel
