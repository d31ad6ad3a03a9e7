#pragma once
// A chart of a worksheet's cells, as the spreadsheet writer adds it.

#include <QColor>
#include <QList>
#include <QString>

#include "platform/SpreadsheetRange.h"

namespace spreadsheet {

inline constexpr int kMaxChartSeries = 255;  // what spreadsheet programs draw in one chart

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

}  // namespace spreadsheet
