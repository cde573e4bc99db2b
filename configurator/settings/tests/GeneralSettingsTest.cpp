/*
 * Table tests of the General page's rules: picking the stored voice, reading spin text into its
 * range, and keeping a stored font face that is not installed.
 */
#include "configurator/settings/GeneralSettings.h"

#include <gtest/gtest.h>

using namespace configurator;

TEST(GeneralSettings, VoiceMatchesTheWholeNameWithoutRegardToCaseElseTheFirst)
{
    const QStringList voices = {QStringLiteral("English (Great Britain)"), QStringLiteral("German"),
                                QStringLiteral("German (variant)")};
    struct Row
    {
        const char *stored;
        int expected;
    };
    // Only whole names match: "Germ" and "German (variant) x" fall back to the first voice, as do
    // an empty name and an unknown one.
    const Row rows[] = {
        {"", 0}, {"german", 1}, {"GERMAN (VARIANT)", 2}, {"Germ", 0}, {"German (variant) x", 0}, {"French", 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.stored);
        EXPECT_EQ(voiceIndex(voices, QString::fromLatin1(row.stored)), row.expected);
    }
    // With no voices the result is -1, so nothing is selected.
    EXPECT_EQ(voiceIndex({}, QStringLiteral("German")), -1);
}

TEST(GeneralSettings, SpinTextsAreSavedWithinTheirRange)
{
    struct Row
    {
        const char *text;
        int min, max, expected;
    };
    // Each row gives its own range, so "0" is raised to 1 for 1..60 but kept for 0..100;
    // unreadable text gives min.
    const Row rows[] = {
        {"5", 1, 60, 5}, {"0", 1, 60, 1}, {"75", 1, 60, 60}, {"-3", 1, 60, 1}, {"", 1, 60, 1},
        {"x", 1, 60, 1}, {" 7 ", 1, 60, 7}, {"150", 0, 100, 100}, {"0", 0, 100, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(spinValue(QString::fromLatin1(row.text), row.min, row.max), row.expected);
    }
}

TEST(GeneralSettings, AStoredFaceMissingHereIsKeptInSortedPlace)
{
    const QStringList installed = {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Serif"),
                                   QStringLiteral("Noto Sans")};
    // Verdana sorts after every installed family, so it is appended.
    EXPECT_EQ(fontFamiliesWith(installed, QStringLiteral("Verdana")),
              installed + QStringList{QStringLiteral("Verdana")});
    EXPECT_EQ(fontFamiliesWith(installed, QStringLiteral("Gentium")),
              (QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("Gentium"), QStringLiteral("Liberation Serif"),
                           QStringLiteral("Noto Sans")}));
    // Present in other case, or saved empty before: nothing added.
    EXPECT_EQ(fontFamiliesWith(installed, QStringLiteral("dejavu sans")), installed);
    EXPECT_EQ(fontFamiliesWith(installed, QString()), installed);
    // A face present in other case is not added again, and it keeps its place at index 2.
    EXPECT_EQ(indexIgnoringCase(fontFamiliesWith(installed, QStringLiteral("noto SANS")), QStringLiteral("noto SANS")), 2);
}
