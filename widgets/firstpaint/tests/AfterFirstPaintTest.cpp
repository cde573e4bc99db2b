/*
 * Checks afterFirstPaint against a widget that logs each paint: the step must wait while the
 * widget is hidden, run only after the first logged paint, and never run again on later repaints.
 */
#include "widgets/firstpaint/AfterFirstPaint.h"

#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PaintLog : public QWidget
{
public:
    explicit PaintLog(QStringList &log) : m_log(log) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        m_log.append(QStringLiteral("paint"));
    }

private:
    QStringList &m_log;
};

} // namespace

TEST(AfterFirstPaintTest, TheStepRunsOnceAndAfterTheFirstPaint)
{
    QStringList log;
    auto widget = std::make_unique<PaintLog>(log);
    widget->resize(100, 50);
    widgets::afterFirstPaint(widget.get(), [&log] { log.append(QStringLiteral("step")); });
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.isEmpty()) << "nothing runs before the widget is drawn";

    widget->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains(QStringLiteral("step")); }, 5000));
    EXPECT_EQ(log.first(), QStringLiteral("paint"));
    // Two synchronous repaints deliver paint events again; a second "step" would mean the watch
    // was still installed.
    widget->repaint();
    widget->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(log.count(QStringLiteral("step")), 1);
}
