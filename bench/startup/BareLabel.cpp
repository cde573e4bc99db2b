// The baseline of the start-up benchmark: the least a Qt Widgets program does
// to show something, one label in a window of its own.
#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Lexamore Tutor"));
    label.show();
    return QApplication::exec();
}
