#pragma once
// The spreadsheet writer on libxlsxwriter.
//
// Cells are kept as compact records (SpreadsheetCellStore.h): a few megabytes in memory,
// the rest in sorted runs in a temporary file, so that a sheet of any size takes the same
// memory. Formats are kept as ranges, one list per property, where a format set cell by
// cell joins its neighbours. At the save the cells come back merged in the sheet's order
// and go out in one pass, in libxlsxwriter's constant-memory mode; each distinct
// combination of font and alignment becomes one format, made once. So the export may fill
// the sheet in any order and set formats before or after the values.
//
// When the rows stream (streamRows()), nothing is kept: the workbook is open on its
// file from then on and each cell goes to libxlsxwriter as it comes, with the widths of
// the autofits gathered on the way.

#include <QDateTime>
#include <memory>

#include "platform/SpreadsheetChart.h"
#include "platform/SpreadsheetRange.h"
#include "platform/SpreadsheetWriter.h"

namespace spreadsheet {

// Where exports that no program could open are kept: <data folder>/exports.
QString keptWorkbooksFolder();
// Moves a workbook there under a name of the time of its export; its path (the old one
// when it could not be moved).
QString keepWorkbook(const QString& path, const QDateTime& exported = QDateTime::currentDateTime());

class XlsxSpreadsheetWriter : public SpreadsheetWriter {
public:
    XlsxSpreadsheetWriter();
    ~XlsxSpreadsheetWriter() override;

    Range usedRange() const override;
    // Saves to a new temporary .xlsx and opens it as a new document; the file stays for
    // the spreadsheet program and is cleared away by a later export after a day. When
    // nothing opens it, it is kept in keptWorkbooksFolder() and the error names it; when
    // the program fails later, the same happens then, the error shown by ui::ShowError().
    void show() override;

    // Writes the workbook to a file (tests and benchmarks; the exports never save).
    void saveAs(const QString& path);
    // The bytes of cells kept in memory before they go to the temporary file (tests: a
    // small size, so that a few cells spill), and the sorted runs there so far.
    void setCellMemory(size_t bytes);
    size_t spilledRuns() const;

protected:
    void doSetText(int row, int col, const QString& text) override;
    void doSetTextUtf8(int row, int col, const char* utf8, qsizetype size) override;
    void doSetNumber(int row, int col, double value) override;
    void doSetFontName(const Range& range, const QString& name) override;
    void doSetFontSize(const Range& range, double points) override;
    void doSetBold(const Range& range, bool bold) override;
    void doSetHorizontalAlignment(const Range& range, HAlign align) override;
    void doSetWrapText(const Range& range, bool wrap) override;
    void doSetFontColor(const Range& range, const QColor& color) override;
    void doSetFillColor(const Range& range, const QColor& color) override;
    void doFreezePanes(int row, int col) override;
    void doAutofitColumns(const Range& range) override;
    void doAddChart(const Chart& chart) override;
    void doStreamRows() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace spreadsheet
