#pragma once
// The spreadsheet reader: the first worksheet of a workbook as texts per cell, for the
// imports. .xls workbooks are read with freexl, .xlsx with minizip and QXmlStreamReader.
//
// Rows and columns are 1-based, as the spreadsheet numbers them: cell (1, 1) is A1.
// Failures are thrown as spreadsheet::Error (number and description).

#include <QString>
#include <memory>

#include "platform/SpreadsheetError.h"

namespace spreadsheet {

// The workbook cannot be opened or read.
inline constexpr int kErrCannotOpen = 1004;
// What a workbook may declare: cells of its largest worksheet, and its file size.
// The imports' workbooks hold a few thousand rows of a few columns.
inline constexpr qint64 kMaxCells = 2'000'000;
inline constexpr qint64 kMaxWorkbookBytes = 64LL * 1024 * 1024;

class SheetReader {
public:
    virtual ~SheetReader() = default;
    // Rows and columns that hold cells (0 for an empty sheet).
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    // A cell's value as text: a text as it stands, a whole number without decimals,
    // other numbers in up to 15 significant digits, a date as "yyyy-MM-dd", a date and
    // time as "yyyy-MM-dd hh:mm:ss". An empty or missing cell is "".
    virtual QString text(int row, int col) const = 0;
};

// The first worksheet of the workbook at path: an .xls (freexl) or an .xlsx, told
// apart by their contents. Throws Error when it cannot be read, or when it declares or
// holds more than kMaxCells cells. .xls cells are read when asked; an .xlsx sheet is
// read whole (its numbers come as numbers, dates included).
std::unique_ptr<SheetReader> openFirstSheet(const QString& path);
// The .xlsx reader alone.
std::unique_ptr<SheetReader> openXlsxFirstSheet(const QString& path);

}  // namespace spreadsheet
