/*
 * Writes an enquiry's result grid to a spreadsheet through ExportSheet. The title cells go in row
 * 1 and the grid, header included, starts at row 3, shifted so grid column firstColumn lands in
 * column A. A grid holding only its header is flagged as empty, and ExportFrame gets the text to
 * show instead.
 */
#include "shell/shapes/EnquiryExport.h"

#include <QByteArrayView>
#include <algorithm>
#include <array>

#include "platform/SpreadsheetRange.h"
#include "platform/SpreadsheetWriter.h"
#include "shell/grid/ExportFrame.h"
#include "shell/grid/FlexGrid.h"

namespace shell {

void ExportEnquiryGrid(FlexGrid* grid, const EnquiryExport& layout) {
    if (!grid) return;
    const int rows = grid->rows();
    const int cols = grid->cols();
    ExportFrame frame;
    // One row means only the header, so there is nothing to export.
    frame.empty = rows <= 1;
    frame.emptyText = QStringLiteral("No data can be found to export");
    ExportSheet(frame, [&](spreadsheet::SpreadsheetWriter& sheet) {
        // Formats first, then the rows top to bottom: a grid of any length goes out
        // row by row.
        sheet.streamRows();
        // With firstColumn 0 the shift is 1, so grid column 0 goes to A. With firstColumn 1 the
        // shift is 0, so grid column 1 goes to A.
        const int shift = 1 - layout.firstColumn;  // grid column -> sheet column
        // At least column A, widened to reach any title cell, so turning wrap off also covers
        // title cells past the grid.
        int lastCol = std::max(cols - 1 + shift, 1);
        for (const KeyCell& k : layout.titleCells) lastCol = std::max(lastCol, k.column);
        sheet.freezePanes(4, 1);
        if (layout.leftAlignColumnA)
            sheet.setHorizontalAlignment(spreadsheet::Range(1, 1, rows + 2, 1), spreadsheet::HAlign::Left);
        // Widths are fitted only when the grid reaches fitColumn. For example, 12 grid columns
        // with shift 1 end at sheet column 12, which is 3 or more.
        if (cols - 1 + shift >= layout.fitColumn)
            sheet.autofitColumns(spreadsheet::Range(layout.fitRow, layout.fitColumn, rows + 2, cols - 1 + shift));
        sheet.setWrapText(spreadsheet::Range(1, 1, rows + 2, lastCol), false);
        for (const KeyCell& k : layout.titleCells) sheet.setValue(1, k.column, k.text);
        std::array<char, 24> number{};
        QByteArrayView utf8;
        for (int r = 0; r < rows; ++r)
            for (int c = layout.firstColumn; c < cols; ++c) {
                // When the grid hands the cell over as UTF-8 bytes, using the small buffer as
                // scratch, those bytes are written directly; otherwise the cell's text is written.
                // Grid row 0 lands on sheet row 3.
                if (grid->textMatrixUtf8(r, c, number, &utf8))
                    sheet.setValueUtf8(r + 3, c + shift, utf8.data(), utf8.size());
                else sheet.setValue(r + 3, c + shift, grid->textMatrix(r, c));
            }
    });
}

}  // namespace shell
