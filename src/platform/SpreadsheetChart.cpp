/*
 * Turns a selected range into chart series, one for each row or column after the first, with the
 * first row and column supplying names and categories.
 */
#include "platform/SpreadsheetChart.h"

namespace spreadsheet {

QList<ChartSeries> seriesFromRange(const Range& range, PlotBy plotBy) {
    QList<ChartSeries> out;
    if (!range.isValid() || range.rowCount() < 2 || range.columnCount() < 2) return out;
    if (plotBy == PlotBy::Rows) {
        // By rows, C5:F7 gives two series named C6 and C7, each with categories D5:F5 and values
        // D6:F6 or D7:F7.
        for (int r = range.row1 + 1; r <= range.row2; ++r)
            out.append({Range::cell(r, range.col1), Range(range.row1, range.col1 + 1, range.row1, range.col2),
                        Range(r, range.col1 + 1, r, range.col2)});
    } else {
        for (int c = range.col1 + 1; c <= range.col2; ++c)
            out.append({Range::cell(range.row1, c), Range(range.row1 + 1, range.col1, range.row2, range.col1),
                        Range(range.row1 + 1, c, range.row2, c)});
    }
    return out;
}

}  // namespace spreadsheet
