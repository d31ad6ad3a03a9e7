#pragma once
// The export of an enquiry's result grid: a title row of search texts over the grid.

#include <QList>
#include <QString>

namespace shell {

class FlexGrid;

// One cell of the export's title row: a label and the text of a search box, untrimmed.
struct KeyCell {
    int column;  // 2 for B1, ...
    QString text;
};

// The layout of an enquiry export: the title row's cells (row 1), the grid from row 3
// with its header there, from grid column firstColumn on in sheet column A onwards,
// panes frozen below row 3; widths fitted from the cell (fitRow, fitColumn) to the
// grid's last row and column.
struct EnquiryExport {
    QList<KeyCell> titleCells;
    int firstColumn = 0;
    int fitRow = 3;
    int fitColumn = 3;  // A and B keep the sheet's width
    bool leftAlignColumnA = false;
};

// The enquiry export. An empty grid is announced; every failure (writer, database or
// other) shows the error box.
void ExportEnquiryGrid(FlexGrid* grid, const EnquiryExport& layout);

}  // namespace shell
