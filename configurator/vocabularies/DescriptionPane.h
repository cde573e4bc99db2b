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

// What the pane shows for a folder or the root.
DescriptionTexts promptTexts();

// What the pane shows for the vocabulary file: its description (the pieces
// joined before decoding, so a character cut between two pieces is whole),
// author, mail and web site, the short description and the stored counts.
// Values that cannot be read show "Not Available" (counts "0"). The file is
// opened read-only and only when it exists, so a file deleted since the scan
// is never created.
DescriptionTexts readDescriptionTexts(const QString &file);

} // namespace configurator
