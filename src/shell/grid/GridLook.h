#pragma once
// The common look of the list grids and the row helpers every grid screen uses.

class QLineEdit;

namespace shell {

class FlexGrid;

// The common grid look: blue fixed row with white text, light blue cells, green
// selection of whole rows, Arial 8, rows at least 380 twips high, no fixed column.
// showGridLines draws light grey lines between the cells.
void FormatFlexGrid(FlexGrid* grid, bool showGridLines);

// Odd data rows get a white background (even rows keep the grid's light blue).
// An odd row becomes the current row; in every case the current column ends as 0.
void StripeGridRow(FlexGrid* grid, int row);

// Ticks or unticks a data row: column 0 holds "P" in "Wingdings 2" 12 pt (drawn as a
// check mark), or nothing. A row is ticked when its column 0 is not empty.
// Nothing happens on row 0 or on a grid with only its header row.
void ToggleGridCheck(FlexGrid* grid, int row);

// Lays a borderless text box over the grid's current cell, with the cell's text all
// selected, and gives it the focus. Writing the text back is the caller's work.
void ShowCellEditor(FlexGrid* grid, QLineEdit* editor);

}  // namespace shell
