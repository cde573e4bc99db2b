#pragma once

#include <QSize>

class QWidget;

namespace builder {

// Keeps a top-level window's outer size (title bar and borders included) at
// least minimum: its own minimum is that less the window manager's frame,
// which is known only once the window shows and may change while it does.
void keepMinimumOuterSize(QWidget *window, QSize minimum);

} // namespace builder
