#pragma once

#include "panel/toolbar/ToolBarLogic.h"

#include <QIcon>
#include <QWidget>

#include <vector>

// A strip of 16x16 icon buttons drawn by the control itself. The button under
// the pointer gets a thin frame; a release over a button sends its command.
// The control knows nothing of the panel.
class CIconToolBar : public QWidget
{
    Q_OBJECT

public:
    explicit CIconToolBar(QWidget *parent = nullptr);

    void SetCellSize(int width, int height);
    void SetBkColor(const QColor &color);
    void AddButton(const QIcon &icon, quint32 id, const QString &toolTip);

    const panel::ToolBarLogic &logic() const { return m_logic; }

Q_SIGNALS:
    // Sent at once, before the release returns.
    void command(quint32 id);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void setCursorShape(panel::ToolBarLogic::Cursor cursor);

    panel::ToolBarLogic m_logic;
    std::vector<QIcon> m_icons;
    QColor m_background = Qt::white;
};
