#pragma once

#include "widgets/plaintext/PlainLabel.h"

// A label shown as a hyperlink: link colour, underline while the pointer is
// over it, a hand cursor, the target as its tooltip. A click (or Space or Enter
// with the focus on it) opens the target through the desktop (xdg-open), marks
// the link visited and emits clicked(). Its caption and target may come from
// the links file, so both are shown as written.
class LinkLabel : public widgets::PlainLabel
{
    Q_OBJECT

public:
    explicit LinkLabel(const QString &text = {}, QWidget *parent = nullptr);

    void setTarget(const QString &target);
    const QString &target() const { return m_target; }

    bool isVisited() const { return m_visited; }

Q_SIGNALS:
    void clicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void activate();
    void updateLook();

    QString m_target;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_visited = false;
};
