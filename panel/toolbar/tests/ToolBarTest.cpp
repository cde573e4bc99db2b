/*
 * Google Test cases for the logic's layout, placeholder hits, hover, press and release state and
 * duplicate ids, plus one widget test that drives real mouse events and counts command signals
 * with QSignalSpy. panelStrip builds three buttons in 22x20 cells. The widget test repaints before
 * clicking, so hits use laid-out rects and not the placeholder.
 */
#include "panel/toolbar/CIconToolBar.h"
#include "panel/toolbar/ToolBarLogic.h"

#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using panel::ToolBarLogic;

namespace {

ToolBarLogic panelStrip()
{
    ToolBarLogic logic;
    logic.setCellSize({22, 20});
    logic.addButton(300, QStringLiteral("I have learned this Word."));
    logic.addButton(301, QStringLiteral("Next Word."));
    logic.addButton(302, QStringLiteral("Say It."));
    return logic;
}

TEST(ToolBarLogicTest, NarrowStripsStackTheIconsOnePerRow)
{
    // A width of 22 fits exactly one cell and a width of 10 fits none, yet each row still takes
    // one cell; top steps by the 20-pixel cell height, giving y = 2, 22, 42.
    for (int width : {22, 10}) {
        SCOPED_TRACE(width);
        ToolBarLogic logic = panelStrip();
        const std::vector<QRect> rects = logic.layOut(width);
        ASSERT_EQ(rects.size(), 3u);
        EXPECT_EQ(rects[0], QRect(3, 2, 16, 16));
        EXPECT_EQ(rects[1], QRect(3, 22, 16, 16));
        EXPECT_EQ(rects[2], QRect(3, 42, 16, 16));
    }
    ToolBarLogic wide = panelStrip();
    // 22 + 22 = 44 is not past 44, so the second icon stays on row one at x = 22 + 3; the third
    // wraps.
    const std::vector<QRect> rects = wide.layOut(44);   // two cells end exactly at the edge
    EXPECT_EQ(rects[1], QRect(25, 2, 16, 16));
    EXPECT_EQ(rects[2], QRect(3, 22, 16, 16));
}

TEST(ToolBarLogicTest, BeforeTheFirstPaintEveryToolHasThePlaceholder)
{
    ToolBarLogic logic = panelStrip();
    // The placeholder spans (10, 10) to (29, 29) inclusive, and all three buttons share it, so the
    // first button's id, 300, wins.
    EXPECT_EQ(logic.hitTest({10, 10}), 300u);
    EXPECT_EQ(logic.hitTest({29, 29}), 300u);
    EXPECT_EQ(logic.hitTest({30, 30}), std::nullopt);
    EXPECT_EQ(logic.hitTest({5, 45}), std::nullopt);
    logic.layOut(22);
    // After layOut(22) the third icon is QRect(3, 42, 16, 16), which holds (5, 45).
    EXPECT_EQ(logic.hitTest({5, 45}), 302u);
    EXPECT_EQ(logic.toolTipAt({5, 25}), QStringLiteral("Next Word."));
}

TEST(ToolBarLogicTest, HoverPressAndReleaseFollowThePointer)
{
    ToolBarLogic logic = panelStrip();
    logic.layOut(22);
    // x = 1 lies left of every icon, since each one starts at x = 3.
    const QPoint first(10, 10), second(10, 30), betweenIcons(1, 20);

    EXPECT_EQ(logic.mouseMove(first), ToolBarLogic::Cursor::Hand);
    EXPECT_EQ(logic.hover(), 0);
    EXPECT_EQ(logic.frameColor(0), QColor(0, 0, 255));
    EXPECT_EQ(logic.frameColor(1), std::nullopt);

    logic.press(first);
    EXPECT_EQ(logic.frameColor(0), QColor(255, 0, 0));
    logic.mouseMove(second);
    // Pressed stays at index 0 while hover moves to 1, so index 1 gets blue, not red.
    EXPECT_EQ(logic.frameColor(1), QColor(0, 0, 255)) << "hovered, pressed elsewhere";
    const ToolBarLogic::Release release = logic.release(second);
    EXPECT_EQ(release.commands, std::vector<quint32>{301});
    EXPECT_EQ(logic.pressed(), -1);

    EXPECT_EQ(logic.mouseMove(betweenIcons), ToolBarLogic::Cursor::Arrow);
    EXPECT_EQ(logic.hover(), -1);
    EXPECT_TRUE(logic.release(betweenIcons).commands.empty());

    // A press outside every icon, released on one, sends that command.
    logic.press(betweenIcons);
    // (10, 50) lies in the third icon, (3, 42) to (18, 57); the press at betweenIcons changes
    // nothing.
    EXPECT_EQ(logic.release({10, 50}).commands, std::vector<quint32>{302});
}

TEST(ToolBarLogicTest, DuplicateIdsSendOnePerButtonAndTheLastOneHovers)
{
    ToolBarLogic logic;
    logic.setCellSize({22, 20});
    logic.addButton(7, QStringLiteral("a"));
    logic.addButton(7, QStringLiteral("b"));
    logic.layOut(22);
    // Only the second rect holds (10, 30), and hitTest returns id 7; track then takes the last
    // enabled button with id 7, index 1.
    logic.mouseMove({10, 30});   // the second icon: its tool id is that of the first
    EXPECT_EQ(logic.hover(), 1);
    // (10, 10) hits the first icon, id 7, and both buttons carry id 7, so two commands go out.
    EXPECT_EQ(logic.release({10, 10}).commands, (std::vector<quint32>{7, 7}));
}

TEST(CIconToolBarTest, ClicksSendCommandsAndADoubleClickSendsTwo)
{
    CIconToolBar bar;
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    bar.SetCellSize(22, 20);
    bar.AddButton(QIcon(pixmap), 300, QStringLiteral("I have learned this Word."));
    bar.AddButton(QIcon(pixmap), 301, QStringLiteral("Next Word."));
    // A width of 22 gives one column: icons at y = 2 and 22, each 16 high.
    bar.setGeometry(0, 0, 22, 70);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    // A synchronous paint runs layOut, replacing the placeholder before any click.
    bar.repaint();

    QSignalSpy spy(&bar, &CIconToolBar::command);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(10, 30));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toUInt(), 301u);
    // What a double-click delivers: press, release, double-click press, release.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseDClick(&bar, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(10, 10));
    // The count is 301 from the first click, 300 from the second click and 300 from the final
    // release; the double-click's press sends nothing.
    EXPECT_EQ(spy.count(), 3);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(10, 60));
    // (10, 60) is below the second icon, which ends at y = 37.
    EXPECT_EQ(spy.count(), 3) << "no button there";
}

} // namespace
