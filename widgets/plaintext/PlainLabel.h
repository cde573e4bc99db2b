#pragma once

#include <QLabel>
#include <QString>

// Text from a file, a file or folder name, a path or a setting, shown as it is
// written. Qt takes a text that looks like HTML as rich text: it draws "<b>x</b>"
// bold, drops the middle of "a < b and c > d", and loads the picture an <img>
// names while laying the text out, so a FIFO there blocks the window for good.
// No program writes HTML into a label, so every label of the programs is one
// of these.
namespace widgets {

class PlainLabel : public QLabel
{
    Q_OBJECT

public:
    explicit PlainLabel(const QString &text = {}, QWidget *parent = nullptr);
    explicit PlainLabel(QWidget *parent);
};

// A tool tip that shows the text as written: Qt has no plain format for tool
// tips and guesses as it does for labels, so a text it would take as rich text
// is given as HTML that says the same.
QString plainToolTip(const QString &text);

} // namespace widgets
