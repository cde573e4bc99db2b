#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;

// The window's controls stand at fixed places measured at 96 dots per inch,
// as the pages were drawn; these make and place them.
namespace configurator {

// At x, y with its size hint, or with the given bounds.
template<typename W>
W *place(W *widget, int x, int y, int width = -1, int height = -1)
{
    if (width < 0) {
        widget->adjustSize();
        widget->move(x, y);
    } else {
        widget->setGeometry(x, y, width, height);
    }
    return widget;
}

// A label of a fixed place that still shows its whole text where the face
// drawn is wider than the one the place was measured for.
QLabel *widened(QLabel *label);

QLabel *label(QWidget *parent, const QString &text, int x, int y, bool bold = false);
QPushButton *button(QWidget *parent, const QString &text, int x, int y, int width, int height);

// The range also limits what can be typed (a length limit would cut a
// value set from the file, such as 100 in a field of two characters).
QSpinBox *spin(QWidget *parent, int min, int max, int value);

// The caption of the window and of its message boxes.
QString windowCaption();

// The installed help page that stands in for the web pages.
inline constexpr char ConfiguratorHelp[] = "configurator.html";

// The web page of the links file's home site, or the installed help page
// where the file names no site.
QString webPage(const QString &installFolder, const QString &pathAndQuery, const QString &helpPage);

} // namespace configurator
