#pragma once

#include <QString>

// The texts of the description pane beside the vocabulary tree.
namespace configurator {

struct DescriptionTexts
{
    QString shortDescription;
    QString description;   // the multi-line pane
    QString counts;
};

// A vocabulary's values may be of any length, and the pane's controls lay out
// a very long line slowly (a 1 MB line keeps the window from repainting for
// many seconds): what they show is cut with a mark telling how much was left
// out. Lines longer than MaxShownLine characters (or than the limit) are cut
// there, and the text ends after the line that reaches the limit. The labels,
// which show two lines at most, take less.
inline constexpr qsizetype MaxShownLine = 10000;
inline constexpr qsizetype MaxShownText = 200000;
inline constexpr qsizetype MaxShownLabel = 1000;
QString shownText(const QString &text, qsizetype limit = MaxShownText);

// What the pane shows for a folder or the root.
DescriptionTexts promptTexts();

// What the pane shows for the vocabulary file: its description (the pieces
// joined before decoding, so a character cut between two pieces is whole),
// author, mail and web site, the short description and the stored counts.
// Values that cannot be read show "Not Available" (counts "0"); every text is
// cut as shownText() cuts it. The file is
// opened read-only and only when it exists, so a file deleted since the scan
// is never created.
DescriptionTexts readDescriptionTexts(const QString &file);

} // namespace configurator
