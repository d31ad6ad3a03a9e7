/*
 * Free helpers that give a FlexGrid the shared look and the row behaviours: one styling pass,
 * odd-row striping, check-mark toggling, and laying a QLineEdit over the current cell. Each one
 * returns at once on a null grid.
 */
#include "shell/grid/GridLook.h"

#include <QLineEdit>

#include "shell/grid/FlexGrid.h"

namespace shell {

void FormatFlexGrid(FlexGrid* grid, bool showGridLines) {
    if (!grid) return;
    const QColor fixedLines(214, 218, 212);
    grid->setRowHeightMin(380);
    grid->setFixedCols(0);
    grid->setFlat(true);
    grid->setGridColorFixed(fixedLines);
    grid->setBackColorFixed(QColor(21, 109, 174));
    grid->setBackColor(QColor(237, 245, 254));
    grid->setBackColorBkg(QColor(172, 205, 229));
    grid->setBackColorSel(QColor(51, 238, 51));
    grid->setForeColor(QColor(0, 0, 0));
    grid->setForeColorSel(QColor(56, 58, 244));
    grid->setForeColorFixed(QColor(255, 255, 255));
    grid->setGridColor(fixedLines);
    grid->setGridLines(showGridLines);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8);
    f.setBold(false);
    grid->setFont(f);
}

void StripeGridRow(FlexGrid* grid, int row) {
    if (!grid) return;
    // Only odd rows that lie inside the grid are whitened. For example, row 3 turns white and
    // becomes current at (3, 0); row 4, or a row out of range, only sets the current column to 0.
    if (row >= 0 && row % 2 == 1 && row < grid->rows()) {
        grid->setRowBackColor(row, Qt::white);
        grid->setCurrentCell(row, 0);
    } else {
        grid->setCol(0);
    }
}

void ToggleGridCheck(FlexGrid* grid, int row) {
    // Row 0 is the header, and a grid with rows <= 1 has no data rows, so both return without a
    // change.
    if (!grid || grid->rows() <= 1 || row <= 0 || row >= grid->rows()) return;
    // The current cell is set first because the font and text setters that follow take no row or
    // column and act on the current cell.
    grid->setCurrentCell(row, 0);
    grid->setCellFontName(QStringLiteral("Wingdings 2"));
    grid->setCellFontSize(12);
    grid->setCellFontBold(false);
    // An empty cell gets "P"; any other text is cleared, so a second call unticks the row.
    grid->setText(grid->text().isEmpty() ? QStringLiteral("P") : QString());
}

void ShowCellEditor(FlexGrid* grid, QLineEdit* editor) {
    if (!grid || !editor) return;
    const QRect cell = grid->cellRect(grid->row(), grid->col());
    editor->setFrame(false);
    QWidget* parent = editor->parentWidget();
    QPoint topLeft = cell.topLeft();
    // The cell corner is mapped into the editor parent's coordinates: through the shared window
    // when both widgets are in the same window, through screen coordinates otherwise, and left in
    // screen coordinates when the editor has no parent.
    if (parent && parent->window() == grid->window()) {
        topLeft = parent->mapFrom(grid->window(), grid->mapTo(grid->window(), topLeft));
    } else if (parent) {
        topLeft = parent->mapFromGlobal(grid->mapToGlobal(topLeft));
    } else {
        topLeft = grid->mapToGlobal(topLeft);
    }
    editor->setGeometry(QRect(topLeft, cell.size()));
    const QString t = grid->text();
    editor->setText(t);
    // All of the text is selected, so the first keystroke replaces it.
    editor->setSelection(0, t.size());
    editor->raise();
    editor->show();
    editor->setFocus();
}

}  // namespace shell
