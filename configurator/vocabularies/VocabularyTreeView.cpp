/*
 * A read-only, single-selection check tree in the configurator's three check colours. It signals
 * when the left button is released over an item's check picture.
 */
#include "configurator/vocabularies/VocabularyTreeView.h"

#include <QMouseEvent>

namespace configurator {

VocabularyTreeView::VocabularyTreeView(QWidget *parent)
    : CheckTree({QColor(132, 132, 132), QColor(198, 198, 198), QColor(Qt::black)}, parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    setIndentation(19);
    setUniformRowHeights(true);
}

void VocabularyTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    // The base handler runs first, so selection and expansion happen as in any tree before the
    // signal is sent.
    CheckTree::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (QTreeWidgetItem *item = checkPictureAt(event->position().toPoint()))
        Q_EMIT checkPictureClicked(item);
}

} // namespace configurator
