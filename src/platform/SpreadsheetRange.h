#pragma once
// Cells and ranges of a worksheet, numbered as the spreadsheet numbers them: rows and
// columns are 1-based, cell (1, 1) is A1.

#include <QString>

namespace spreadsheet {

inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;
inline constexpr int kMaxTextLength = 32767;  // a cell's longer texts are cut here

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

}  // namespace spreadsheet
