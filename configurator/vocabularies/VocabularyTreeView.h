#pragma once

#include "widgets/checktree/CheckTree.h"

namespace configurator {

// The tree widget of the Vocabularies page, in the configurator's colours: a
// left-button release over an item's check picture reports the item; a release
// anywhere else on the row, other buttons and keys only do what a tree does
// (select, expand).
class VocabularyTreeView : public widgets::CheckTree
{
    Q_OBJECT

public:
    explicit VocabularyTreeView(QWidget *parent = nullptr);

Q_SIGNALS:
    void checkPictureClicked(QTreeWidgetItem *item);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace configurator
