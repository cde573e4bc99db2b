/*
 * Tests panel::FramelessGrip. The static helpers edgesAt, cursorFor and resized are checked
 * through case tables. The press, move and release handlers are checked on a shown frameless
 * QWidget. With no window manager taking the move, the grip moves and resizes the window itself,
 * so the window's geometry can be checked directly. Each test builds its own window and grip.
 */
#include "panel/window/FramelessGrip.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using panel::FramelessGrip;

namespace {

TEST(FramelessGripTest, EdgesAndTheirCursors)
{
    struct Case
    {
        QPoint point;
        Qt::Edges edges;
        Qt::CursorShape cursor;
    };
    // A default Qt::Edges is the empty set: the point is on the surface, not on an edge.
    const Qt::Edges none;
    // A window of 100 x 50: the four pixels within each edge belong to it.
    const Case cases[] = {
        {{50, 25}, none, Qt::ArrowCursor},
        {{4, 4}, none, Qt::ArrowCursor},
        {{95, 45}, none, Qt::ArrowCursor},
        {{3, 25}, Qt::LeftEdge, Qt::SizeHorCursor},
        {{96, 25}, Qt::RightEdge, Qt::SizeHorCursor},
        {{50, 0}, Qt::TopEdge, Qt::SizeVerCursor},
        {{50, 46}, Qt::BottomEdge, Qt::SizeVerCursor},
        {{0, 0}, Qt::LeftEdge | Qt::TopEdge, Qt::SizeFDiagCursor},
        {{99, 49}, Qt::RightEdge | Qt::BottomEdge, Qt::SizeFDiagCursor},
        {{99, 3}, Qt::RightEdge | Qt::TopEdge, Qt::SizeBDiagCursor},
        {{2, 47}, Qt::LeftEdge | Qt::BottomEdge, Qt::SizeBDiagCursor},
    };
    // Points 4 pixels in from an edge are surface ({4,4}, {95,45}), while points 3 in are edge
    // ({3,25}, {96,25}). A corner combines two edges and gets the diagonal cursor of its
    // direction.
    for (const Case &c : cases) {
        const Qt::Edges edges = FramelessGrip::edgesAt(c.point, QSize(100, 50));
        EXPECT_EQ(edges, c.edges) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(FramelessGrip::cursorFor(edges), c.cursor) << c.point.x() << "," << c.point.y();
    }
    // A window too small for its margins is all edges.
    EXPECT_EQ(FramelessGrip::edgesAt({3, 3}, QSize(6, 6)),
              Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge | Qt::BottomEdge);
}

TEST(FramelessGripTest, ResizingMovesTheTakenEdgesWithinTheLimits)
{
    struct Case
    {
        const char *name;
        Qt::Edges edges;
        QPoint delta;
        QRect result;
    };
    // A 200x80 window at 100,100, with the panel's least size and a 1280x800 desktop as the
    // largest size.
    const QRect start(100, 100, 200, 80);
    const QSize minimum(80, 64);
    const QSize desktop(1280, 800);
    // Only the taken edges move, and the opposite edge stays fixed. The left edge dragged 500 to
    // the right would give a width of -300, so the width stops at 80 and the left edge at
    // 300-80=220. Dragged 5000 to the left, the width stops at the desktop's 1280, and the left
    // edge at 300-1280=-980.
    const Case cases[] = {
        {"nothing taken", {}, {30, 30}, start},
        {"right wider", Qt::RightEdge, {50, 99}, QRect(100, 100, 250, 80)},
        {"left narrower", Qt::LeftEdge, {50, 0}, QRect(150, 100, 150, 80)},
        {"top higher", Qt::TopEdge, {0, -30}, QRect(100, 70, 200, 110)},
        {"left past the right edge", Qt::LeftEdge, {500, 0}, QRect(220, 100, 80, 80)},
        {"right past the left edge", Qt::RightEdge, {-500, 0}, QRect(100, 100, 80, 80)},
        {"bottom past the top edge", Qt::BottomEdge, {0, -500}, QRect(100, 100, 200, 64)},
        {"top past the bottom edge", Qt::TopEdge, {0, 500}, QRect(100, 116, 200, 64)},
        {"bottom past the desktop's height", Qt::BottomEdge, {0, 10000}, QRect(100, 100, 200, 800)},
        {"left past the desktop's width", Qt::LeftEdge, {-5000, 0}, QRect(-980, 100, 1280, 80)},
        {"top past the desktop's height", Qt::TopEdge, {0, -5000}, QRect(100, -620, 200, 800)},
        {"bottom right corner", Qt::RightEdge | Qt::BottomEdge, {10, 20}, QRect(100, 100, 210, 100)},
        {"top left corner", Qt::LeftEdge | Qt::TopEdge, {-10, -20}, QRect(90, 80, 210, 100)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FramelessGrip::resized(start, c.edges, c.delta, minimum, desktop), c.result) << c.name;
}

// The global position is the window's own mapping of local. The left button counts as held in
// every event but a release.
QMouseEvent mouse(QEvent::Type type, const QWidget &window, QPoint local, Qt::MouseButton button)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    return QMouseEvent(type, QPointF(local), QPointF(window.mapToGlobal(local)), button, held, Qt::NoModifier);
}

// Without a window manager the grip itself follows the pointer.
TEST(FramelessGripTest, TheSurfaceMovesTheWindowAndAnEdgeResizesIt)
{
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(100, 100, 200, 80);
    window.show();
    FramelessGrip grip(&window);

    // A move of 10,5 from the press goes past the drag distance, so the window follows by the same
    // offset: 100,100 becomes 110,105.
    grip.press(mouse(QEvent::MouseButtonPress, window, {50, 40}, Qt::LeftButton));
    grip.move(mouse(QEvent::MouseMove, window, {60, 45}, Qt::NoButton));
    EXPECT_EQ(window.pos(), QPoint(110, 105));
    grip.release(mouse(QEvent::MouseButtonRelease, window, {50, 40}, Qt::LeftButton));
    // After the release, a move changes nothing, even though the pointer has gone on.
    grip.move(mouse(QEvent::MouseMove, window, {70, 50}, Qt::NoButton));
    EXPECT_EQ(window.pos(), QPoint(110, 105)) << "released";

    // Local x 199 lies within the right edge of a 200-wide window, so this press takes the right
    // edge. A 30-pixel move then widens the window to 230 without moving it.
    grip.press(mouse(QEvent::MouseButtonPress, window, {199, 40}, Qt::LeftButton));
    grip.move(mouse(QEvent::MouseMove, window, {229, 40}, Qt::NoButton));
    EXPECT_EQ(window.geometry(), QRect(110, 105, 230, 80));
    grip.release(mouse(QEvent::MouseButtonRelease, window, {229, 40}, Qt::LeftButton));

    // With no press, a move over the left edge only sets the cursor.
    grip.move(mouse(QEvent::MouseMove, window, {1, 40}, Qt::NoButton));
    EXPECT_EQ(window.cursor().shape(), Qt::SizeHorCursor);
    window.showMaximized();
    grip.move(mouse(QEvent::MouseMove, window, {1, 40}, Qt::NoButton));
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor) << "a maximised window has no edges";
}

// A press is a click until the pointer has gone the drag distance with the
// button held; a tap, a double-click and a move after the release stay where
// they are.
TEST(FramelessGripTest, OnlyAMovePastTheDragDistanceWithTheButtonHeldDrags)
{
    // The drag distance is read at run time, so the cases hold for whatever value the style hints
    // give.
    const int distance = QGuiApplication::styleHints()->startDragDistance();
    struct Case
    {
        const char *name;
        std::vector<QPoint> moves;   // from a press at (50, 40)
        Qt::MouseButtons held;
        QPoint pos;
    };
    // The steps case shows that the distance is measured from the press, not from the previous
    // move. Moves of 2,1 each stay below it, yet the last one reaches it and the window jumps by
    // the whole offset.
    const Case cases[] = {
        {"a tap", {}, Qt::LeftButton, {100, 100}},
        {"short of the distance", {{50 + distance - 1, 40}}, Qt::LeftButton, {100, 100}},
        {"the distance", {{50 + distance, 40}}, Qt::LeftButton, {100 + distance, 100}},
        {"on by steps below it", {{52, 41}, {54, 42}, {50 + distance, 40 + distance}}, Qt::LeftButton,
         {100 + distance, 100 + distance}},
        {"after the release went elsewhere", {{90, 80}}, Qt::NoButton, {100, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window(nullptr, Qt::FramelessWindowHint);
        window.setGeometry(100, 100, 200, 80);
        window.show();
        FramelessGrip grip(&window);
        const QPoint pressAt(50, 40);
        // The window's global origin at the press. Every move's global point is computed from it,
        // so it stays fixed while the window moves.
        const QPoint origin = window.mapToGlobal(pressAt) - pressAt;
        grip.press(mouse(QEvent::MouseButtonPress, window, pressAt, Qt::LeftButton));
        // The local position is corrected by how far the window has already moved, as a real
        // pointer over a moving window would report it.
        for (const QPoint &to : c.moves)
            grip.move(QMouseEvent(QEvent::MouseMove, QPointF(to - (window.pos() - QPoint(100, 100))),
                                  QPointF(origin + to), Qt::NoButton, c.held, Qt::NoModifier));
        EXPECT_EQ(window.pos(), c.pos);
        grip.release(mouse(QEvent::MouseButtonRelease, window, pressAt, Qt::LeftButton));
        // The second press of a double-click starts nothing either.
        grip.press(mouse(QEvent::MouseButtonPress, window, pressAt, Qt::LeftButton));
        grip.release(mouse(QEvent::MouseButtonRelease, window, pressAt, Qt::LeftButton));
        // The second press and release must leave the window where the first drag put it.
        EXPECT_EQ(window.pos(), c.pos);
    }
}

// A window's least size holds for the grip too.
TEST(FramelessGripTest, ACornerDraggedInwardsStopsAtTheLeastSize)
{
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setMinimumSize(80, 64);
    window.setGeometry(100, 100, 200, 80);
    window.show();
    FramelessGrip grip(&window);
    // The grip honours the window's own minimumSize. The bottom right corner, dragged far up and
    // left, leaves the top-left at 100,100 and the size at 80x64.
    grip.press(mouse(QEvent::MouseButtonPress, window, {199, 79}, Qt::LeftButton));
    grip.move(mouse(QEvent::MouseMove, window, {-300, -300}, Qt::NoButton));
    EXPECT_EQ(window.geometry(), QRect(100, 100, 80, 64));
}

} // namespace
