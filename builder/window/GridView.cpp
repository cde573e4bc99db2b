/*
 * The word grid's QTableView. The constructor fixes selection, editing and header behaviour.
 * isEditor and endEditing find the in-place editor by climbing from a widget to the viewport's
 * direct child. selectedRowRange folds the selection into one span of rows, and selectionCommand
 * strips a lone Ctrl from mouse events so that they select as plain ones do. The key and
 * double-click handlers turn Enter or a double-click in the mark column into markToggleRequested,
 * and swallow typing there.
 */
#include "builder/window/GridView.h"

#include "builder/grid/VocabularyGrid.h"
#include "builder/window/TextEntry.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace builder {

GridView::GridView(QWidget *parent)
    : QTableView(parent)
{
    // ContiguousSelection keeps the selection to one rectangle, which selectedRowRange relies on.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // With AnyKeyPressed, typing in a text cell opens its editor; keyPressEvent holds that back in
    // the mark column.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setMinimumSectionSize(10);
    // Every row has the same height: no measuring of 100,000 rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    // The delegate is parented to the view, which deletes it.
    setItemDelegate(new CellDelegate(this));
}

// Outside the editing state nothing counts as the editor. Otherwise the widget is climbed to the
// ancestor whose parent is the viewport, and it counts if such an ancestor exists; a widget
// outside the viewport climbs to null.
bool GridView::isEditor(const QWidget *widget) const
{
    if (state() != QAbstractItemView::EditingState)
        return false;
    while (widget && widget->parentWidget() != viewport())
        widget = widget->parentWidget();
    return widget != nullptr;
}

void GridView::endEditing()
{
    // Without an open editor, or when the focus lies outside the viewport's children, nothing is
    // committed.
    if (state() != QAbstractItemView::EditingState)
        return;
    // The delegate's editor is a child of the viewport; the focus may sit in it or below it.
    QWidget *editor = QApplication::focusWidget();
    while (editor && editor->parentWidget() != viewport())
        editor = editor->parentWidget();
    if (!editor)
        return;
    // The data is committed before the editor closes, because closing first would drop what was
    // typed. NoHint keeps the current cell where it is.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

std::pair<int, int> GridView::selectedRowRange() const
{
    // A view without a selection model counts as having an empty selection. With nothing selected,
    // the current row is returned twice, which is -1 when there is no current cell; callers check
    // for that.
    const QItemSelection selection = selectionModel() ? selectionModel()->selection() : QItemSelection();
    if (selection.isEmpty()) {
        const int row = currentIndex().row();
        return {row, row};
    }
    int top = selection.front().top();
    int bottom = selection.front().bottom();
    // With several ranges, the outer bounds are taken: rows 3 to 5 and 8 to 9 give (3, 9).
    for (const QItemSelectionRange &range : selection) {
        top = std::min(top, range.top());
        bottom = std::max(bottom, range.bottom());
    }
    return {top, bottom};
}

QItemSelectionModel::SelectionFlags GridView::selectionCommand(const QModelIndex &index, const QEvent *event) const
{
    // Ctrl adds no second rectangle and, unlike Shift, extends none: a Ctrl
    // click or drag selects as a plain one does.
    const auto type = event ? event->type() : QEvent::None;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        // Only Ctrl without Shift is rewritten; with Shift added, the event passes unchanged and
        // extends as Shift does. The copy clears Ctrl and keeps every other field, so the base
        // class treats it as a plain press, move or release.
        if ((mouse->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) == Qt::ControlModifier) {
            const QMouseEvent plain(mouse->type(), mouse->position(), mouse->scenePosition(), mouse->globalPosition(),
                                    mouse->button(), mouse->buttons(), mouse->modifiers() & ~Qt::ControlModifier,
                                    mouse->pointingDevice());
            return QTableView::selectionCommand(index, &plain);
        }
    }
    return QTableView::selectionCommand(index, event);
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    // The mark column is handled only while no editor is open, so an editor's keys are never taken
    // here.
    if (current.isValid() && current.column() == VocabularyGrid::MarkColumn && state() != EditingState) {
        const int key = event->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Q_EMIT markToggleRequested(current.row());
            event->accept();
            return;
        }
        // Delete, Backspace and any printable text are swallowed, so no editor opens in the mark
        // column. Arrows, Tab and the other keys go on to the base class.
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace
            || (!event->text().isEmpty() && event->text().front().isPrint())) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double-click in the mark column moves the current cell there and toggles the mark instead
    // of opening an editor; other cells keep the base behaviour.
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (cell.isValid() && cell.column() == VocabularyGrid::MarkColumn) {
        setCurrentIndex(cell);
        Q_EMIT markToggleRequested(cell.row());
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

} // namespace builder
