#pragma once

#include <QTreeWidget>

namespace configurator {

// The tree widget of the Vocabularies page: a left-button release over an
// item's check picture reports the item; a release anywhere else on the row,
// other buttons and keys only do what a tree does (select, expand).
class VocabularyTreeView : public QTreeWidget
{
    Q_OBJECT

public:
    explicit VocabularyTreeView(QWidget *parent = nullptr);

    // Where the item's check picture is drawn, in viewport coordinates.
    QRect checkPictureRect(const QTreeWidgetItem *item) const;

Q_SIGNALS:
    void checkPictureClicked(QTreeWidgetItem *item);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace configurator
