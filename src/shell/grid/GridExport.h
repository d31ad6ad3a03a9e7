#pragma once
// The list export: a grid's titles and rows copied into a new, unsaved workbook that
// opens in the desktop's spreadsheet program. Each exporting screen states its choices.

#include <QString>
#include <functional>
#include <optional>

namespace shell {

class FlexGrid;

struct ExportChoices {
    // What an empty grid (titles only) does.
    enum class EmptyGrid {
        Announce,  // "No data can be found", then stop
        Silent,    // stop without a word
        GoOn       // open an empty sheet
    };
    // When the shared progress bar moves.
    enum class Progress {
        WhenLong,  // only for long grids, in coarse steps
        EveryRow   // from the first row, one step per grid row
    };

    EmptyGrid emptyGrid = EmptyGrid::GoOn;
    QString confirmText = QStringLiteral("Confirm to export?");
    double titleFontSize = 14;  // font size of sheet row 1; 0 keeps the sheet's default
    bool barcodeKey = false;    // first exported column of the data rows as "*" + key + "*"
    Progress progress = Progress::WhenLong;
    bool fromColumn0 = false;  // export grid column 0 too (into column A)
    bool alignColumnA = true;  // left-align column A over the written rows

    // The usual choices of the list screens, with the confirmation they spell.
    static ExportChoices list(EmptyGrid empty, const QString& confirmText, double titleFontSize, bool barcodeKey) {
        ExportChoices c;
        c.emptyGrid = empty;
        c.confirmText = confirmText;
        c.titleFontSize = titleFontSize;
        c.barcodeKey = barcodeKey;
        return c;
    }
};

// Grids at least this long move the progress bar under Progress::WhenLong.
inline constexpr int kLongExportRows = 2000;

// Exports the grid: grid row r goes to sheet row r + 1, grid column c (from 1) to sheet
// column c, every cell as its text; hidden rows and columns are exported too. Failures
// show the error box; nothing is saved and no file name is asked for.
void ExportGridToExcel(FlexGrid* grid, const ExportChoices& choices);

}  // namespace shell
