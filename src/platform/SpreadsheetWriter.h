#pragma once
// The spreadsheet writer: what the exports ask of a spreadsheet program, as one small
// interface. A writer is one new workbook with its first worksheet ("Sheet1"); the export
// fills it in any order and finally shows it in the desktop's spreadsheet program as a
// new, unsaved document. Nothing is visible before show().
//
// Rows and columns are 1-based, as the spreadsheet numbers them: cell (1, 1) is A1.
//
// Formatting works on ranges, as in the spreadsheet: a font or alignment set on a range
// holds for the cells in it whether their values are written before or after, and a
// later setting of the same property wins.
//
// Every failure is thrown as spreadsheet::Error (number and description); the caller
// reports it with ui::ShowError(e).

#include <QColor>
#include <QString>
#include <memory>

#include "platform/SpreadsheetChart.h"
#include "platform/SpreadsheetError.h"
#include "platform/SpreadsheetRange.h"

namespace spreadsheet {

inline constexpr double kDefaultFontSize = 11;

enum class HAlign { General, Left, Center, Right };

// One new workbook. The public calls check their arguments (Error kErrWriter on a cell
// outside the sheet, an invalid range, a bad font size or chart) and pass them on.
class SpreadsheetWriter {
public:
    virtual ~SpreadsheetWriter() = default;

    // A text exactly as given (cut at kMaxTextLength characters).
    void setText(int row, int col, const QString& text);
    void setNumber(int row, int col, double value);
    // As if typed into the cell: a plain decimal number ("12", "-3.5", "0.25") becomes a
    // number, anything else stays text. Keys with leading zeros ("007") and numbers of more
    // than 15 digits stay text, so that nothing of them is lost.
    void setValue(int row, int col, const QString& text);
    // setValue() of a text given as UTF-8 (a fetched field read where it is kept): the
    // same cell as setValue(QString::fromUtf8(utf8, size)), without the round trip.
    void setValueUtf8(int row, int col, const char* utf8, qsizetype size);

    void setFontName(const Range& range, const QString& name);
    void setFontSize(const Range& range, double points);
    void setBold(const Range& range, bool bold);
    void setHorizontalAlignment(const Range& range, HAlign align);
    void setWrapText(const Range& range, bool wrap);
    // Text colour of the cells; an invalid colour is the automatic (black) text.
    void setFontColor(const Range& range, const QColor& color);
    // A solid background fill of the cells; an invalid colour removes it.
    void setFillColor(const Range& range, const QColor& color);

    // Freezes the panes at a cell: the rows above it and the columns left of it stay in
    // view. freezePanes(2, 1) keeps row 1; freezePanes(6, 1) keeps rows 1 to 5.
    void freezePanes(int row, int col);
    // Fits the width of each column of the range to the contents of its cells within the
    // range, as they are now (fonts counted, East Asian wide characters count double).
    // When the rows stream: to the cells written into the range from now on.
    void autofitColumns(const Range& range);
    void addChart(const Chart& chart);

    // Streams the rows, for sheets written top to bottom (a grid of any length): from
    // now on the cells come row by row, downwards (any order within a row), and every
    // format and autofit is set before the first row it covers is written. Each row is
    // then written out as it comes instead of kept, so the workbook's memory stays the
    // same however many rows it gets. Only before the first cell; a cell above a row
    // already written, or a format or autofit over one, throws Error(kErrWriter).
    // Layouts that revisit cells keep the default, where anything comes in any order.
    void streamRows();
    bool streamsRows() const { return streaming_; }

    // The smallest range holding every written cell; A1 for an empty sheet.
    virtual Range usedRange() const = 0;

    // Hands the workbook to the desktop's spreadsheet program as a new, unsaved document.
    // Throws noProgramError() when no program can be opened.
    virtual void show() = 0;

protected:
    virtual void doSetText(int row, int col, const QString& text) = 0;
    // A text of valid UTF-8 without NUL, at most kMaxTextLength bytes.
    virtual void doSetTextUtf8(int row, int col, const char* utf8, qsizetype size);
    virtual void doSetNumber(int row, int col, double value) = 0;
    virtual void doSetFontName(const Range& range, const QString& name) = 0;
    virtual void doSetFontSize(const Range& range, double points) = 0;
    virtual void doSetBold(const Range& range, bool bold) = 0;
    virtual void doSetHorizontalAlignment(const Range& range, HAlign align) = 0;
    virtual void doSetWrapText(const Range& range, bool wrap) = 0;
    virtual void doSetFontColor(const Range& range, const QColor& color) = 0;
    virtual void doSetFillColor(const Range& range, const QColor& color) = 0;
    virtual void doFreezePanes(int row, int col) = 0;
    virtual void doAutofitColumns(const Range& range) = 0;
    virtual void doAddChart(const Chart& chart) = 0;
    virtual void doStreamRows() {}

private:
    void rowWritten(int row);
    void formatting(const Range& range);
    bool streaming_ = false;
    int lastRow_ = 0;  // the lowest row written so far
};

// A new workbook from the writer in use: libxlsxwriter, unless a test installed its double.
std::unique_ptr<SpreadsheetWriter> createWriter();

}  // namespace spreadsheet
