/*
 * Tests the order in which programIcon looks up icons. The fixture points Qt's icon theme at a
 * temporary folder and restores the earlier search paths and theme after each test. Helpers write
 * one-colour SVG squares, so the centre pixel tells which source an icon came from. Counting
 * non-transparent pixels checks that the built icons actually draw. The built icons' folder comes
 * from the LEXAMORE_BIN_DIR environment variable.
 */
#include "widgets/programicon/ProgramIcon.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString builtIconFolder()
{
    // With the variable unset, qEnvironmentVariable gives an empty string and this yields
    // "/icons/".
    return qEnvironmentVariable("LEXAMORE_BIN_DIR") + QStringLiteral("/icons/");
}

bool writeFile(const QString &path, const QByteArray &content)
{
    // Parent folders are made first. The write only counts if every byte was written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray squareSvg(const char *colour)
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
                      "<rect width=\"16\" height=\"16\" fill=\"")
        + colour + "\"/></svg>";
}

QRgb centrePixel(const QIcon &icon)
{
    // Rendered at 32 by 32, so (16, 16) lies in the middle of the square.
    return icon.pixmap(32, 32).toImage().pixel(16, 16);
}

int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

// Theme look-ups see only the folder each test sets up.
class ProgramIconTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedPaths = QIcon::themeSearchPaths();
        m_savedTheme = QIcon::themeName();
        // Only the temporary root is searched, so no installed theme can answer a test's name.
        QIcon::setThemeSearchPaths({themeRoot()});
        // hicolor is the theme whose index.theme the tests write.
        QIcon::setThemeName(QStringLiteral("hicolor"));
    }
    void TearDown() override
    {
        QIcon::setThemeSearchPaths(m_savedPaths);
        QIcon::setThemeName(m_savedTheme);
    }
    QString themeRoot() const { return m_dir.path() + QStringLiteral("/icons"); }
    QString fallbackFolder() const { return m_dir.path() + QStringLiteral("/beside/"); }

    QTemporaryDir m_dir;
    QStringList m_savedPaths;
    QString m_savedTheme;
};

// Every program's own icon, as the build puts it beside the programs, draws
// (a broken file or a missing SVG plugin gives an empty picture).
TEST_F(ProgramIconTest, EachProgramIconDrawsFromBesideThePrograms)
{
    for (const char *name : {"lexamore-screensaver", "lexamore-panel", "lexamore-configurator",
                             "lexamore-builder", "lexamore-wizard"}) {
        SCOPED_TRACE(name);
        const QIcon icon = widgets::programIcon(QString::fromLatin1(name), builtIconFolder());
        ASSERT_FALSE(icon.isNull());
        const QImage image = icon.pixmap(48, 48).toImage();
        ASSERT_FALSE(image.isNull());
        // More than a tenth of the 48 by 48 pixels, that is over 230, must be drawn, so a blank
        // picture fails.
        EXPECT_GT(opaquePixels(image), 48 * 48 / 10);
    }
}

TEST_F(ProgramIconTest, ThemeIconComesBeforeTheFileBesideThePrograms)
{
    // A minimal index.theme with one scalable folder, enough for Qt to find the red SVG by its
    // name.
    ASSERT_TRUE(writeFile(themeRoot() + QStringLiteral("/hicolor/index.theme"),
                          "[Icon Theme]\nName=Hicolor\nDirectories=scalable/apps\n\n"
                          "[scalable/apps]\nSize=48\nMinSize=1\nMaxSize=512\nType=Scalable\n"));
    ASSERT_TRUE(writeFile(themeRoot() + QStringLiteral("/hicolor/scalable/apps/lexamore-test.svg"),
                          squareSvg("#ff0000")));
    // The same name sits beside the programs in blue. A red centre therefore proves that the theme
    // won.
    ASSERT_TRUE(writeFile(fallbackFolder() + QStringLiteral("lexamore-test.svg"), squareSvg("#0000ff")));

    EXPECT_EQ(centrePixel(widgets::programIcon(QStringLiteral("lexamore-test"), fallbackFolder())),
              qRgb(255, 0, 0));
    // A name the theme lacks comes from beside the programs.
    ASSERT_TRUE(writeFile(fallbackFolder() + QStringLiteral("lexamore-other.svg"), squareSvg("#0000ff")));
    EXPECT_EQ(centrePixel(widgets::programIcon(QStringLiteral("lexamore-other"), fallbackFolder())),
              qRgb(0, 0, 255));
}

TEST_F(ProgramIconTest, NoThemeIconAndNoFileGiveANullIcon)
{
    EXPECT_TRUE(widgets::programIcon(QStringLiteral("lexamore-missing"), fallbackFolder()).isNull());
    // A folder of that name is no icon.
    ASSERT_TRUE(QDir().mkpath(fallbackFolder() + QStringLiteral("lexamore-folder.svg")));
    EXPECT_TRUE(widgets::programIcon(QStringLiteral("lexamore-folder"), fallbackFolder()).isNull());
}

} // namespace
