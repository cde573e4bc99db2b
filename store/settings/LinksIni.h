#pragma once

#include <QString>

// links.ini in the install folder: the product's web addresses and contact
// mail, left to a packager to fill in. Section "links":
//   HomePage       the product site's start address
//   DownloadSite   the software download site
//   ContactMail    the product's contact mail address
// A missing or empty address falls back to the installed help: a web page opens
// the help page named by the caller, a mail link opens a mail to no fixed
// recipient.
namespace store {

namespace links {
inline constexpr char FileName[] = "links.ini";
inline constexpr char Section[] = "links";
inline constexpr char HomePage[] = "HomePage";
inline constexpr char DownloadSite[] = "DownloadSite";
inline constexpr char ContactMail[] = "ContactMail";
} // namespace links

class LinksIni
{
public:
    enum class Site { Home, Download };

    // installFolder ends in '/'.
    explicit LinksIni(QString installFolder);

    // The page pathAndQuery ("rus/feedback.php?s=cf", "/?s=bpa", "?s=sub") of
    // the site. The suffix is added only to an http or https
    // address; without an address, the help page helpPage ("panel.html",
    // "speech.html") of the install folder, as a file URL.
    QString webPage(Site site, const QString &pathAndQuery, const QString &helpPage) const;

    // "mailto:" + ContactMail + query ("?subject=LxBackgroundPanel%20support").
    QString mail(const QString &query) const;

    // The file URL of a page of the installed help ("index.html" for the start).
    QString helpPage(const QString &page) const;

private:
    QString m_installFolder;
    QString m_homePage;
    QString m_downloadSite;
    QString m_contactMail;
};

// The Help and web-page commands of the programs: each opens its target on the
// desktop (xdg-open) and reports whether the opener started; nothing more is
// shown when the target is missing.
// The help page ("builder.html") of the install folder's help.
bool openHelpPage(const QString &installFolder, const QString &page);
// The site's page, or the help page that stands in for it (LinksIni::webPage).
bool openWebPage(const QString &installFolder, LinksIni::Site site, const QString &pathAndQuery,
                 const QString &helpPage);

} // namespace store
