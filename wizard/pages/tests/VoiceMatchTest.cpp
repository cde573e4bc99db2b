#include "wizard/pages/VoiceMatch.h"

#include <gtest/gtest.h>

TEST(WizardVoiceMatch, WholeNameThenPrefixThenFirst)
{
    const QStringList voices = {QStringLiteral("Voice A (variant)"), QStringLiteral("Voice A"),
                                QStringLiteral("English (Great Britain)"), QStringLiteral("english")};
    const struct
    {
        const char *stored;
        int expected;
    } rows[] = {
        {"Voice A", 1},                  // not the longer name listed before it
        {"voice a", 1},                  // without regard to case
        {"VOICE A (VARIANT)", 0},
        {"english", 3},                  // whole name before the earlier prefix match
        {"Engl", 2},                     // the first name that begins with it
        {"", 0},                         // empty: the first voice
        {"Voice B", 0},                  // no match: the first voice
        {"Voice A (variant) longer", 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.stored);
        EXPECT_EQ(wizard::wizardVoiceIndex(voices, QString::fromUtf8(row.stored)), row.expected);
    }
    EXPECT_EQ(wizard::wizardVoiceIndex({}, QStringLiteral("Voice A")), -1);
}
