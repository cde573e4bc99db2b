#pragma once

#include <functional>

class QWidget;

namespace widgets {

// Runs step once, from the event loop, after the widget's first paint has
// been drawn: what the first picture does not need waits until it shows.
// Nothing runs once the widget is gone.
void afterFirstPaint(QWidget *widget, std::function<void()> step);

} // namespace widgets
