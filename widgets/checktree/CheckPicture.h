#pragma once

#include <QColor>
#include <QPixmap>

#include <optional>

// The 16 x 16 check pictures of the vocabulary trees: a 12 x 12 box with
// rounded corners and a one-pixel outline, its top left at column 2, row 2,
// on a transparent ground, with or without a tick stroked from the lower left
// (rows 7 to 11) up to the upper right (row 4). Each tree chooses its own
// outline and tick colours.
namespace widgets {

inline constexpr int CheckPictureSize = 16;

QPixmap checkPicture(const QColor &outline, std::optional<QColor> tick);

} // namespace widgets
