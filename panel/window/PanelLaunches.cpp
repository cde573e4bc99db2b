/*
 * Starts the companion programs from the install folder and opens the help and web pages through
 * the store's helpers. It also opens the mail links read from links.ini, and reads or writes the
 * panel's autostart value under the platform's run key.
 */
#include "panel/window/PanelLaunches.h"

#include "platform/Launch.h"
#include "platform/Registry.h"
#include "store/folders/DataFolders.h"
#include "store/settings/LinksIni.h"

namespace panel {

namespace {

// This is the value's name under the run key; its presence alone means autostart is on.
constexpr char AutostartValue[] = "LxBPanel";
// The panel's page of the installed help: its Help, and the stand-in for the home page.
constexpr char PanelHelpPage[] = "panel.html";

} // namespace

PanelLaunches::PanelLaunches(QString installFolder)
    : m_installFolder(std::move(installFolder))
{
}

void PanelLaunches::runConfigurator() const
{
    // The install folder ends in '/', so plain concatenation gives the program's path.
    platform::startProgram(m_installFolder + QLatin1String(store::names::Configurator));
}

void PanelLaunches::runBuilder(const QString &vocabularyPath) const
{
    platform::startProgram(m_installFolder + QLatin1String(store::names::Builder), {vocabularyPath});
}

void PanelLaunches::openHelp() const
{
    store::openHelpPage(m_installFolder, QLatin1String(PanelHelpPage));
}

void PanelLaunches::openHomePage() const
{
    store::openWebPage(m_installFolder, store::LinksIni::Site::Home, QStringLiteral("/?s=bptm"),
                       QLatin1String(PanelHelpPage));
}

void PanelLaunches::sendFeedback() const
{
    platform::openWithDesktop(
        store::LinksIni(m_installFolder).mail(QStringLiteral("?subject=LxBackgroundPanel%20support")));
}

void PanelLaunches::subscribe() const
{
    platform::openWithDesktop(store::LinksIni(m_installFolder).mail(QStringLiteral("?subject=Lexamore%20Subscribe")));
}

bool autostartEnabled()
{
    const std::optional<platform::RegistryKey> key = platform::RegistryKey::openForRead(QLatin1String(platform::RunKey));
    // Returns false both when the key cannot be opened and when the value is absent; the stored
    // path is not compared with the running program.
    return key && key->readString(QLatin1String(AutostartValue)).has_value();
}

bool setAutostart(bool on, const QString &programPath)
{
    if (on) {
        // The path is quoted so that a path with spaces stays one program path in the run entry.
        return platform::writeRegistryString(QLatin1String(platform::RunKey), QLatin1String(AutostartValue),
                                             QLatin1Char('"') + programPath + QLatin1Char('"'));
    }
    return platform::deleteRegistryValue(QLatin1String(platform::RunKey), QLatin1String(AutostartValue));
}

} // namespace panel
