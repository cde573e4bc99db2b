#pragma once

#include <QPoint>

class QWidget;

namespace panel {

// Where a top-level window's client area really is on the screen. Under a
// reparenting window manager Qt can keep a place it was told while the window
// manager was still putting the window into its frame (0,0 in the frame) and
// then hear of no move: its idea of the place, and all it derives from it
// (the saved rectangle, the start of a move the window manager is asked to
// take), is then wrong. The X server's answer is not.
QPoint screenOrigin(const QWidget &window);

// Brings Qt's idea of the window's place in line with the X server's; where
// both agree, nothing is asked of the window manager.
void syncOrigin(QWidget &window);

} // namespace panel
