#pragma once

#include <QIcon>
#include <QPixmap>

// The wizard's own artwork, painted when it is first needed: the product's
// logo of the welcome, overview and finish pages, the picture of the panel
// showing a word pair and its three tool-bar buttons, and the window icon.
namespace wizard {

QPixmap logoPicture();    // 181 x 125
QPixmap panelPicture();   // 499 x 99
QIcon wizardIcon();

} // namespace wizard
