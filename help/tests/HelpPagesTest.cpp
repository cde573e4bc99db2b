/*
 * Checks the built help folder, found under LEXAMORE_BIN_DIR. Each page in Pages must exist, and
 * every HTML page there must have no script tag, declare UTF-8 and use only local references whose
 * files and anchors exist. index.html must also link to every page in Pages. references() pulls
 * quoted href and src values out with a regular expression, and hasId looks for an exact id="..."
 * attribute.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The pages the programs open by name (their Help commands and the fallbacks
// of their web links).
const QStringList Pages = {
    QStringLiteral("index.html"),        QStringLiteral("screensaver.html"), QStringLiteral("panel.html"),
    QStringLiteral("configurator.html"), QStringLiteral("builder.html"),     QStringLiteral("wizard.html"),
    QStringLiteral("speech.html"),
};

QString helpFolder()
{
    // If the variable is unset this yields "/help/".
    return qEnvironmentVariable("LEXAMORE_BIN_DIR") + QStringLiteral("/help/");
}

QString textOf(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty string, so its contains checks fail and it
    // has no references.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every href and src value of a page.
QStringList references(const QString &html)
{
    // Only double-quoted values match. Single-quoted or unquoted attributes are not collected.
    static const QRegularExpression attribute(QStringLiteral(R"re((?:href|src)\s*=\s*"([^"]*)")re"),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList values;
    for (const QRegularExpressionMatch &match : attribute.globalMatch(html))
        values.append(match.captured(1));
    return values;
}

bool hasId(const QString &html, const QString &id)
{
    // A literal match, so id='x' or spaces around "=" are not found.
    return html.contains(QStringLiteral("id=\"%1\"").arg(id));
}

TEST(HelpPages, EveryPageTheProgramsOpenIsThere)
{
    for (const QString &page : Pages)
        EXPECT_TRUE(QFileInfo(helpFolder() + page).isFile()) << page.toStdString();
}

// Links to other pages, anchors, the style sheet and the pictures all resolve
// beside the pages; nothing comes from the network and nothing runs.
TEST(HelpPages, EveryLocalLinkAndPictureResolves)
{
    const QStringList files = QDir(helpFolder()).entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        const QString html = textOf(helpFolder() + file);
        EXPECT_FALSE(html.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
        EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
        for (const QString &reference : references(html)) {
            SCOPED_TRACE(reference.toStdString());
            ASSERT_FALSE(reference.isEmpty());
            // "//" catches protocol-relative references, which carry no scheme.
            EXPECT_FALSE(reference.contains(QStringLiteral("://")) || reference.startsWith(QStringLiteral("//")))
                << "fetched from elsewhere";
            // "page.html#top" splits into "page.html" and "top". A reference such as "#top" has an
            // empty path and targets the page itself.
            const QString path = reference.section(u'#', 0, 0);
            const QString anchor = reference.section(u'#', 1);
            const QString target = path.isEmpty() ? helpFolder() + file : QDir::cleanPath(helpFolder() + path);
            EXPECT_TRUE(QFileInfo(target).isFile()) << target.toStdString();
            if (!anchor.isEmpty()) {
                EXPECT_TRUE(hasId(textOf(target), anchor)) << "no anchor " << anchor.toStdString();
            }
        }
    }
}

TEST(HelpPages, ContentsPageReachesEveryPage)
{
    QSet<QString> linked;
    for (const QString &reference : references(textOf(helpFolder() + QStringLiteral("index.html"))))
        linked.insert(reference.section(u'#', 0, 0));
    for (const QString &page : Pages)
        EXPECT_TRUE(linked.contains(page)) << page.toStdString();
}

} // namespace
