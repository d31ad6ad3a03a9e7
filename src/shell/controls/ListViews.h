#pragma once
// List views (a QTreeWidget used as a report-view list): their look, columns and items.

#include <QString>
#include <QStringList>
#include <Qt>

class QTreeWidget;
class QTreeWidgetItem;

namespace shell {

// One item at a time, whole rows, grid lines, no check boxes, not editable, the
// selection kept visible without the focus. Columns and items stay.
void FormatListView(QTreeWidget* lv);
// Several items at a time, whole rows, Arial 8, check boxes when asked, no grid
// lines, not editable, no wrapping; then every column and item is removed.
void InitListView(QTreeWidget* lv, bool showCheckBoxes);
// Whether the list view's items carry check boxes (as set by the two above).
bool ListViewHasCheckBoxes(const QTreeWidget* lv);
// Lines between the items and columns of a list view, on or off.
void SetListGridLines(QTreeWidget* lv, bool on);
bool ListViewHasGridLines(const QTreeWidget* lv);
// Adds a column with its caption and width (twips).
void AddListColumn(QTreeWidget* lv, const QString& caption, int widthTwips, Qt::Alignment align = Qt::AlignLeft);
// Adds an item with one text per column; unchecked when the list has check boxes.
QTreeWidgetItem* AddListItem(QTreeWidget* lv, const QStringList& texts);

}  // namespace shell
