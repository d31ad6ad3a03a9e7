/*
 * Exports a FlexGrid's text into a spreadsheet through ExportSheet. ExportSheet is given an
 * ExportFrame that carries the empty-grid and confirmation settings, and a callback that fills the
 * sheet. The callback sets the sheet's formats first and then writes every cell, row by row. While
 * it writes, a scoped ExportProgress drives the shared progress bar and stops it when the scope
 * ends, including when a write throws.
 */
#include "shell/grid/GridExport.h"

#include <algorithm>
#include <array>
#include <exception>

#include "platform/SpreadsheetRange.h"
#include "platform/SpreadsheetWriter.h"
#include "shell/frame/Shell.h"
#include "shell/grid/ExportFrame.h"
#include "shell/grid/FlexGrid.h"

namespace shell {

namespace {

// Keeps the shared bar in step with the rows written, and hides it on every way out.
class ExportProgress {
public:
    // The step is chosen once. EveryRow reports every row. WhenLong with 5000 rows gives every_ =
    // 50, so rows 0, 50, 100 and so on report. Below kLongExportRows, every_ stays 0 and the bar
    // never starts.
    ExportProgress(ExportChoices::Progress mode, int rows) {
        if (mode == ExportChoices::Progress::EveryRow) {
            every_ = 1;
        } else if (rows >= kLongExportRows) {
            every_ = rows / 100;
        }
        if (every_ > 0) ProgressStart(rows);
    }
    // ProgressEnd runs only if ProgressStart did, so every_ pairs the two calls.
    ~ExportProgress() {
        if (every_ > 0) ProgressEnd();
    }
    void rowDone(int r) {
        // The every_ > 0 test comes first, so the modulo never divides by zero.
        if (every_ > 0 && (r % every_ == 0)) ProgressStep(r);
    }

private:
    int every_ = 0;
};

}  // namespace

void ExportGridToExcel(FlexGrid* grid, const ExportChoices& choices) {
    if (!grid) return;
    const int rows = grid->rows();
    const int cols = grid->cols();

    ExportFrame frame;
    // Only the title row (rows <= 1) counts as empty, unless the choice is GoOn. With GoOn the
    // callback still runs and takes its else branch.
    frame.empty = rows <= 1 && choices.emptyGrid != ExportChoices::EmptyGrid::GoOn;
    // With Silent, the frame's empty-grid text is cleared, so there is no text to show for an
    // empty grid.
    if (choices.emptyGrid == ExportChoices::EmptyGrid::Silent) frame.emptyText.clear();
    frame.confirmText = choices.confirmText;

    ExportSheet(frame, [&](spreadsheet::SpreadsheetWriter& sheet) {
        // Formats first, then the rows top to bottom: a grid of any length goes out
        // row by row.
        sheet.streamRows();
        // If fromColumn0 is false, grid columns 1 to cols-1 land on the same sheet columns. If it
        // is true, grid column 0 goes to sheet column 1 (A) and column c goes to c+1.
        const int firstCol = choices.fromColumn0 ? 0 : 1;
        const int shift = choices.fromColumn0 ? 1 : 0;  // grid column -> sheet column
        const int lastSheetCol = (cols - 1) + shift;

        if (rows > 1) {
            if (choices.titleFontSize > 0) sheet.setFontSize(spreadsheet::Range(1, 1, 1, cols), choices.titleFontSize);
            sheet.freezePanes(2, 1);
            if (choices.alignColumnA)
                sheet.setHorizontalAlignment(spreadsheet::Range(1, 1, rows, 1), spreadsheet::HAlign::Left);
            // With cols = 1 and no shift, lastSheetCol is 0: no cell is written, autofit is
            // skipped and the wrap range still uses column 1.
            if (lastSheetCol >= 1) sheet.autofitColumns(spreadsheet::Range(1, 1, rows, lastSheetCol));
            sheet.setWrapText(spreadsheet::Range(1, 1, rows, std::max(lastSheetCol, 1)), false);

            // Declared inside this branch so the bar stops when the branch ends, whether it ends
            // normally or by exception.
            ExportProgress progress(choices.progress, rows);
            // The buffer and view are created once and reused for every cell. When textMatrixUtf8
            // returns true, the cell goes out as UTF-8 bytes; otherwise it goes out as its QString
            // text.
            std::array<char, 24> number{};
            QByteArrayView utf8;
            for (int r = 0; r < rows; ++r) {
                for (int c = firstCol; c < cols; ++c) {
                    // Only data rows are wrapped, never the title row. For example, key A12
                    // becomes *A12*.
                    if (choices.barcodeKey && r >= 1 && c == firstCol)
                        sheet.setValue(r + 1, c + shift, QLatin1Char('*') + grid->textMatrix(r, c) + QLatin1Char('*'));
                    else if (grid->textMatrixUtf8(r, c, number, &utf8))
                        sheet.setValueUtf8(r + 1, c + shift, utf8.data(), utf8.size());
                    else sheet.setValue(r + 1, c + shift, grid->textMatrix(r, c));
                }
                progress.rowDone(r);
            }
        } else {
            // Reached only for an empty grid under GoOn: just turns wrapping off over the used
            // range.
            sheet.setWrapText(sheet.usedRange(), false);
        }
    });
}

}  // namespace shell
