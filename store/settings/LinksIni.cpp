/*
 * Turns the addresses of links.ini into targets to open. The constructor reads the three keys
 * once, trimmed, and webPage, mail and helpPage build strings from them. openHelpPage and
 * openWebPage make a LinksIni for a single call and pass its result to platform::openWithDesktop.
 */
#include "store/settings/LinksIni.h"

#include "platform/IniFile.h"
#include "platform/Launch.h"

#include <QUrl>

namespace store {

namespace {

bool isWebAddress(const QString &address)
{
    const QString scheme = QUrl(address).scheme();
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0
        || scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

// "site/" + "/page" must not give "site//page".
QString joined(const QString &address, const QString &pathAndQuery)
{
    // At most one slash is dropped: "site/" + "/page" gives "site/page", while "site" + "page"
    // stays "sitepage".
    if (address.endsWith(QLatin1Char('/')) && pathAndQuery.startsWith(QLatin1Char('/')))
        return address + pathAndQuery.mid(1);
    return address + pathAndQuery;
}

} // namespace

LinksIni::LinksIni(QString installFolder)
    : m_installFolder(std::move(installFolder))
{
    const platform::IniFile file(m_installFolder + QLatin1String(links::FileName));
    const QString section = QLatin1String(links::Section);
    // Trimmed, so a value of blanks reads as empty and webPage falls back to the help page.
    m_homePage = file.readString(section, QLatin1String(links::HomePage), {}).trimmed();
    m_downloadSite = file.readString(section, QLatin1String(links::DownloadSite), {}).trimmed();
    m_contactMail = file.readString(section, QLatin1String(links::ContactMail), {}).trimmed();
}

QString LinksIni::webPage(Site site, const QString &pathAndQuery, const QString &helpPage) const
{
    const QString &address = site == Site::Download ? m_downloadSite : m_homePage;
    if (address.isEmpty())
        return this->helpPage(helpPage);
    // An address with any other scheme, or none, is opened as given and pathAndQuery is dropped.
    return isWebAddress(address) ? joined(address, pathAndQuery) : address;
}

QString LinksIni::mail(const QString &query) const
{
    // No fallback here: with no ContactMail the result is "mailto:" + query, which has no
    // recipient.
    return QLatin1String("mailto:") + m_contactMail + query;
}

QString LinksIni::helpPage(const QString &page) const
{
    // "help/" is appended directly, which is why m_installFolder must end in '/'.
    return QUrl::fromLocalFile(m_installFolder + QLatin1String("help/") + page).toString();
}

bool openHelpPage(const QString &installFolder, const QString &page)
{
    return platform::openWithDesktop(LinksIni(installFolder).helpPage(page));
}

bool openWebPage(const QString &installFolder, LinksIni::Site site, const QString &pathAndQuery,
                 const QString &helpPage)
{
    return platform::openWithDesktop(LinksIni(installFolder).webPage(site, pathAndQuery, helpPage));
}

} // namespace store
