/*
 * Exports a grid to a spreadsheet: an empty frame only shows its message, otherwise the ready hook
 * and the user must agree, then the layout fills a new writer under a busy cursor.
 */
#include "shell/grid/ExportFrame.h"

#include "platform/BusyCursor.h"
#include "platform/Prompt.h"
#include "platform/SpreadsheetWriter.h"
#include "shell/frame/Shell.h"

namespace shell {

void ExportSheet(const ExportFrame& frame, const SheetLayout& layout) {
    if (frame.empty) {
        if (!frame.emptyText.isEmpty()) ui::msgBox(frame.emptyText, ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    if (frame.ready && !frame.ready()) return;
    if (!ui::confirm(frame.confirmText)) return;

    // The hourglass ends before an error box shows.
    const auto failure = ui::CaptureError([&] {
        ui::BusyCursor busy;
        auto sheet = spreadsheet::createWriter();
        layout(*sheet);
        sheet->show();
    });
    // Runs whether or not the export failed, so the progress bar is closed before any error box
    // shows.
    if (frame.progress) ProgressEnd();
    if (failure) ui::ShowError(*failure);
}

}  // namespace shell
