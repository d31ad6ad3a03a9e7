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
#include <QList>
#include <QString>
#include <memory>
#include <stdexcept>

#include "platform/NumberedError.h"

namespace spreadsheet {

inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;
inline constexpr int kMaxTextLength = 32767;  // longer texts are cut here
inline constexpr double kDefaultFontSize = 11;
inline constexpr int kMaxChartSeries = 255;  // what spreadsheet programs draw in one chart

// No spreadsheet program could be opened to show the workbook.
inline constexpr int kErrNoProgram = 429;
// Any other failure: a bad argument, or the workbook could not be written.
inline constexpr int kErrWriter = 1004;

class Error : public platform::NumberedError {
public:
    using NumberedError::NumberedError;
};

// Error(kErrNoProgram, "Cannot open the spreadsheet program"): the one the writers throw
// from show() when the desktop has no program for the workbook.
Error noProgramError();

// "A" for 1, "Z" for 26, "AA" for 27 ... "XFD" for 16384; empty when out of range.
QString columnName(int col);
// The reverse: 0 when the text is not a column name.
int columnNumber(const QString& name);

// A rectangle of cells, corners included. Default-constructed: invalid.
struct Range {
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;

    Range() = default;
    Range(int r1, int c1, int r2, int c2);  // any two opposite corners
    static Range cell(int row, int col) { return Range(row, col, row, col); }
    static Range rows(int first, int last) { return Range(first, 1, last, kMaxColumns); }
    static Range columns(int first, int last) { return Range(1, first, kMaxRows, last); }
    // "C5:F9", "A2", "A:A", "1:1" (case-insensitive, '$' ignored); invalid on anything else.
    static Range fromA1(const QString& text);

    bool isValid() const;
    bool contains(int row, int col) const { return row >= row1 && row <= row2 && col >= col1 && col <= col2; }
    int rowCount() const { return row2 - row1 + 1; }
    int columnCount() const { return col2 - col1 + 1; }
    QString toA1() const;  // "C5:F9", or "A2" for one cell

    friend bool operator==(const Range&, const Range&) = default;
};

enum class HAlign { General, Left, Center, Right };

enum class ChartType { Line, ColumnClustered };
enum class LegendPosition { None, Right, Left, Top, Bottom };
enum class PlotBy { Rows, Columns };

struct ChartSeries {
    Range name;        // one cell holding the series name; invalid: no name
    Range categories;  // invalid: 1, 2, 3 ...
    Range values;      // one row or one column

    friend bool operator==(const ChartSeries&, const ChartSeries&) = default;
};

struct ChartAxis {
    QString title;         // empty: none
    QString numberFormat;  // of the tick labels, e.g. "m/d/yy"; empty: the cells' own
    QString fontName;      // of the tick labels; empty: the chart's default
    double fontSize = 0;   // of the tick labels; 0: the chart's default

    friend bool operator==(const ChartAxis&, const ChartAxis&) = default;
};

struct Chart {
    ChartType type = ChartType::ColumnClustered;
    QList<ChartSeries> series;
    QString title;  // empty: none
    LegendPosition legend = LegendPosition::Right;
    ChartAxis categoryAxis;
    ChartAxis valueAxis;
    QColor borderColor;         // chart-area border; invalid: the program's default
    double borderWidth = 0.75;  // points, when borderColor is set

    // Placement: a chart sheet of its own (named sheetName, or "Chart1" ... when empty),
    // which becomes the active sheet; or floating over the worksheet from a cell.
    bool onChartSheet = true;
    QString sheetName;
    int anchorRow = 1, anchorCol = 1;
    int widthPx = 480, heightPx = 288;

    friend bool operator==(const Chart&, const Chart&) = default;
};

// The series a chart built from a selection gets: the first row and the first column of
// the range hold the labels. By rows, each further row is a series named by its first
// cell, with the first row's cells (after the first) as categories; by columns the same
// turned through a right angle. Empty when the range has fewer than two rows and columns.
QList<ChartSeries> seriesFromRange(const Range& range, PlotBy plotBy);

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

class WriterFactory {
public:
    virtual ~WriterFactory() = default;
    virtual std::unique_ptr<SpreadsheetWriter> create() = 0;
};

// A new workbook from the writer in use: libxlsxwriter, unless a test installed its double.
std::unique_ptr<SpreadsheetWriter> createWriter();
// Installs another factory; returns the previous one. Null restores libxlsxwriter.
WriterFactory* setWriterFactory(WriterFactory* factory);

}  // namespace spreadsheet
