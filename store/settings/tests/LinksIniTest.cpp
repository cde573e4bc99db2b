#include "store/settings/LinksIni.h"

#include "tests/support/TempEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using store::LinksIni;

namespace {

struct InstallFolder
{
    // nullptr writes no links.ini, so the folder holds only the empty install/ directory.
    explicit InstallFolder(const char *linksIni = nullptr)
        : path(env.makeDataFolder() + QLatin1String("install/"))
    {
        QDir().mkpath(path);
        if (linksIni) {
            QFile file(path + QLatin1String("links.ini"));
            if (file.open(QIODevice::WriteOnly))
                file.write(linksIni);
        }
    }

    // env is declared before path, so it is constructed first and the path's initializer can call
    // makeDataFolder on it.
    TempEnvironment env;
    QString path;
};

} // namespace

TEST(LinksIni, WithoutAddressesWebPagesOpenTheInstalledHelpAndMailHasNoRecipient)
{
    const InstallFolder folder;   // no links.ini at all
    const LinksIni links(folder.path);

    // The help folder is help/ under the install path, and the page name from the call is appended
    // to it.
    const QString help = QLatin1String("file://") + folder.path + QLatin1String("help/");
    EXPECT_EQ(links.webPage(LinksIni::Site::Home, QStringLiteral("/?s=bpa"), QStringLiteral("panel.html")),
              help + QLatin1String("panel.html"));
    EXPECT_EQ(links.webPage(LinksIni::Site::Download, QStringLiteral("/?s=bpa"), QStringLiteral("index.html")),
              help + QLatin1String("index.html"));
    EXPECT_EQ(links.mail(QStringLiteral("?subject=Lexamore%20Subscribe")),
              QStringLiteral("mailto:?subject=Lexamore%20Subscribe"));
    EXPECT_EQ(links.helpPage(QStringLiteral("index.html")), help + QLatin1String("index.html"));
}

TEST(LinksIni, SuffixGoesOnlyOntoWebAddresses)
{
    // ContactMail is padded with spaces on both sides; the mail address checked at the end has
    // them trimmed.
    const InstallFolder folder("[links]\n"
                               "HomePage=https://example.org/\n"
                               "DownloadSite=ftp://files.example.org/lexamore\n"
                               "ContactMail= team@example.org \n");
    const LinksIni links(folder.path);

    // "slash not doubled": the base ends in '/' and the suffix starts with '/', so only one slash
    // remains. "path below the site": a suffix with no leading slash is appended after the base's
    // own slash. For ftp the suffix is dropped.
    struct Case { const char *name; LinksIni::Site site; const char *suffix; const char *expected; };
    const Case cases[] = {
        {"slash not doubled", LinksIni::Site::Home, "/?s=bpa", "https://example.org/?s=bpa"},
        {"path below the site", LinksIni::Site::Home, "rus/feedback.php?s=cf", "https://example.org/rus/feedback.php?s=cf"},
        {"query only", LinksIni::Site::Home, "?s=sub", "https://example.org/?s=sub"},
        {"not http: kept as it stands", LinksIni::Site::Download, "/?s=bpa", "ftp://files.example.org/lexamore"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(links.webPage(c.site, QLatin1String(c.suffix), QStringLiteral("index.html")),
                  QLatin1String(c.expected)) << c.name;
    EXPECT_EQ(links.mail(QStringLiteral("?subject=x")), QStringLiteral("mailto:team@example.org?subject=x"));
}
