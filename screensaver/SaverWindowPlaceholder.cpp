// TEMPORARY: a bare black screen standing in for the saver window until the
// word display takes its place. It only shows that saver mode starts and ends.
#include "SaverWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

#include <optional>

namespace saver {

namespace {

class PlaceholderWindow : public QWidget
{
public:
    PlaceholderWindow()
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
        setAttribute(Qt::WA_DeleteOnClose, false);
        setAutoFillBackground(true);
        QPalette shade = palette();
        shade.setColor(QPalette::Window, Qt::black);
        setPalette(shade);
        setMouseTracking(true);
        setCursor(Qt::BlankCursor);
    }

protected:
    void keyPressEvent(QKeyEvent *) override { close(); }
    void mousePressEvent(QMouseEvent *) override { close(); }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        const QPoint at = event->globalPosition().toPoint();
        if (!m_origin)
            m_origin = at;
        else if (qAbs(at.x() - m_origin->x()) > 5 || qAbs(at.y() - m_origin->y()) > 5)
            close();
    }

private:
    std::optional<QPoint> m_origin;
};

} // namespace

int runSaverWindow(const SaverContext &)
{
    PlaceholderWindow window;
    // Without a window manager showFullScreen alone gives a small window.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->geometry());
    window.showFullScreen();
    return QApplication::exec();
}

} // namespace saver
