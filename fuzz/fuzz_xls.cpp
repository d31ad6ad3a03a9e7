// The workbook reader of the imports: a workbook chosen by the user.
#include <algorithm>

#include "FuzzSupport.h"
#include "platform/SpreadsheetReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::writeFile(QStringLiteral("book.xls"), data, size);
    try {
        const auto sheet = spreadsheet::openFirstSheet(path);
        // The imports walk rows from the top until an empty key cell.
        const int rows = std::min(sheet->rowCount(), 500);
        const int cols = std::min(sheet->columnCount(), 32);
        for (int r = 0; r <= rows + 1; ++r)
            for (int c = 0; c <= cols + 1; ++c) (void)sheet->text(r, c);
    } catch (const spreadsheet::Error&) {
        // A refusal of the reader's own is the sound outcome.
    }
    return 0;
}
