#pragma once

#include <QTableView>

namespace builder {

// The word grid. Column 0 holds the marks: there Enter and a double-click
// toggle the mark and every other character, Backspace and Delete are
// discarded (no keyboard search jumps elsewhere either); columns 1 and 2 are
// edited in place. The selection is one rectangle of cells, so that the rows
// a command takes from it are the rows shown selected.
class GridView : public QTableView
{
    Q_OBJECT

public:
    explicit GridView(QWidget *parent = nullptr);

    // Commits and closes the in-place editor, so that a command sees what was typed.
    void endEditing();
    // The rows of the selection rectangle (top, bottom); the current row when nothing is selected.
    std::pair<int, int> selectedRowRange() const;
    void keyboardSearch(const QString &) override {}
    // Whether the widget is (or lies inside) the open in-place editor.
    bool isEditor(const QWidget *widget) const;

Q_SIGNALS:
    void markToggleRequested(int row);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

} // namespace builder
