/*
 * Supplies the process output chart with its labels: the part number of each result row that is
 * still visible and has output. The constructor passes the base chart window its name, caption,
 * size, position and report name, then runs InitChartForm. labelsOf first looks for the output
 * report among the grid's ancestors and reads that report's table. When no such report is found,
 * it reads the grid's own texts instead.
 */
#include "shopfloor/reports/QY_PROCOUTPUT_CHART.h"

#include "shell/grid/FlexGrid.h"
#include "shopfloor/reports/QY_PROC_OUTPUT.h"

using shell::FlexGrid;

namespace shopfloor::reports {

QY_PROCOUTPUT_CHART::QY_PROCOUTPUT_CHART(QWidget* parent)
    : shell::ChartWindow(QStringLiteral("QY_PROCOUTPUT_CHART"), QStringLiteral("Enquiry - Process Output Chart"),
                         QSize(12312, 7584), QPoint(10935, 320), QStringLiteral("QY_PROC_OUTPUT"), parent) {
    InitChartForm();
}

QStringList QY_PROCOUTPUT_CHART::labelsOf(FlexGrid* g) {
    // The report's table gives the quantities; its grid tells which rows the filter shows.
    const QY_PROC_OUTPUT* report = nullptr;
    // The search starts at the grid's parent and climbs until a QY_PROC_OUTPUT is found; when none
    // is found, report stays null and the text scan below is used.
    for (QWidget* w = g->parentWidget(); w && !report; w = w->parentWidget()) report = qobject_cast<QY_PROC_OUTPUT*>(w);
    QStringList labels;
    if (report) {
        const shopfloor::common::OutputTable& table = report->outputTable();
        // Table row r is grid row r + 2, below the two heading rows, so hidden-row checks use the
        // shifted index.
        for (int r = 0; r < table.rows.size(); ++r)
            if (!g->rowHidden(r + 2) && table.hasOutput(r)) labels << table.rows[r].part;
        return labels;
    }
    // Another window standing in for the report: its grid's texts.
    for (int r = 2; r < g->rows(); ++r) {
        if (g->rowHidden(r)) continue;
        // Columns 3 up to cols() - 2 are the day columns. With five days the grid has 9 columns
        // (three fixed, five days, TOTAL), so c runs 3 to 7 and TOTAL is skipped.
        for (int c = 3; c <= g->cols() - 2; ++c) {
            bool ok = false;
            const double v = g->textMatrix(r, c).trimmed().toDouble(&ok);
            if (ok && v > 0) {
                labels << g->textMatrix(r, 2);
                break;
            }
        }
    }
    return labels;
}

}  // namespace shopfloor::reports
