/*
 * Tests parseSampleText on one text that uses every tolerated extra, and on a table of texts it
 * must reject. The extras are a byte order mark, CRLF endings, comment and blank lines, and
 * padding around the tab. Each rejected text is checked for the line number or topic its error
 * names. Header supplies the three required header values that both tests build on.
 */
#include "setup/sampletext/SampleText.h"

#include <gtest/gtest.h>

namespace {

const QByteArray Header = "Description: Words, \"quoted\" and it's fine\n"
                          "Short description: Short\n"
                          "Author: Someone\n";

TEST(SampleText, ReadsHeaderAndPairs)
{
    // The header's quotes and apostrophe stay verbatim in the description, and the absent Email
    // reads as an empty QString. The padding around the tab is trimmed from both sides, so "  das
    // Haus \t the house, the home" gives "das Haus" and "the house, the home". An apostrophe
    // inside a word, as in "aujourd'hui", is accepted.
    const QByteArray text = "\xEF\xBB\xBF# a comment\r\n" + Header + "Url: https://example.org/\r\n"
                            "\r\n"
                            "  das Haus \t the house, the home\r\n"
                            "# between pairs\n"
                            "\n"
                            "aujourd'hui\ttoday\n";
    QString error;
    const auto sample = setup::parseSampleText(text, &error);
    ASSERT_TRUE(sample) << error.toStdString();
    EXPECT_EQ(sample->description, QStringLiteral("Words, \"quoted\" and it's fine"));
    EXPECT_EQ(sample->shortDescription, QStringLiteral("Short"));
    EXPECT_EQ(sample->author, QStringLiteral("Someone"));
    EXPECT_EQ(sample->email, QString());
    EXPECT_EQ(sample->url, QStringLiteral("https://example.org/"));
    ASSERT_EQ(sample->pairs.size(), 2);
    EXPECT_EQ(sample->pairs[0], std::make_pair(QStringLiteral("das Haus"), QStringLiteral("the house, the home")));
    EXPECT_EQ(sample->pairs[1], std::make_pair(QStringLiteral("aujourd'hui"), QStringLiteral("today")));
}

TEST(SampleText, RejectsWhatWouldNotReadBackAsWritten)
{
    const struct
    {
        const char *name;
        QByteArray text;
        const char *error;
    } cases[] = {
        {"pair without a tab", Header + "\nHaus house\n", "line 5: "},
        {"pair with two tabs", Header + "\nHaus\thouse\thome\n", "line 5: "},
        {"empty translation", Header + "\nHaus\t \n", "line 5: "},
        {"leading apostrophe", Header + "\n'tis\tit is\n", "line 5: "},
        {"trailing apostrophe", Header + "\ndogs\tHunde'\n", "line 5: "},
        {"no empty line after the header", Header + "Haus\thouse\n", "line 4: "},
        {"unknown header name", "Title: x\n" + Header + "\nHaus\thouse\n", "line 1: "},
        {"header name twice", Header + "Author: Another\n\nHaus\thouse\n", "line 4: "},
        {"no author", "Description: d\nShort description: s\n\nHaus\thouse\n", "Author"},
        {"no pairs", Header + "\n", "no word pairs"},
        {"not UTF-8", Header + "\nHaus\t\xFF\xFE\n", "UTF-8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(setup::parseSampleText(c.text, &error));
        // Only a substring is required, so the wording after the line prefix or topic may change
        // freely.
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
    }
}

} // namespace
