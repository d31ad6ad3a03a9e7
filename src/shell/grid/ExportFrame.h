#pragma once
// The frame of every export: the empty check, the confirmation, the hourglass, the
// writer, the opener and the error box, written once around a screen's layout of the
// sheet. The screen gives only what differs: its words, its checks, its layout.

#include <QString>
#include <functional>

namespace spreadsheet {
class SpreadsheetWriter;
}

namespace shell {

struct ExportFrame {
    // Nothing to export: emptyText is said (an information box; an empty text says
    // nothing) and the export stops.
    bool empty = false;
    QString emptyText = QStringLiteral("No data can be found");
    // The screen's further checks, after the empty one and before the confirmation:
    // false stops the export, the check having said why.
    std::function<bool()> ready = {};
    QString confirmText = QStringLiteral("Confirm to export?");
    // The layout moves the shared progress bar; the frame hides it on every way out.
    bool progress = false;
};

// Layouts fill the new workbook; the frame opens it afterwards.
using SheetLayout = std::function<void(spreadsheet::SpreadsheetWriter&)>;

// Runs the export: after the checks and a Yes, lays the sheet out in a new workbook
// under the hourglass and hands it to the desktop's spreadsheet program. A failure of
// the writer, the database or the opener shows the error box once the hourglass is
// gone; nothing is saved and no file name is asked for.
void ExportSheet(const ExportFrame& frame, const SheetLayout& layout);

}  // namespace shell
