/*
 * Gives the process yield chart its labels: the process of each step in the yield report's table
 * that the report's process list leaves shown. The search starts at the grid itself and climbs its
 * parents. With no yield report among them, the list is empty.
 */
#include "shopfloor/reports/QY_PROCYIELD_CHART.h"

#include "shell/grid/FlexGrid.h"
#include "shopfloor/reports/QY_PROC_YIELD.h"

using shell::FlexGrid;

namespace shopfloor::reports {

QY_PROCYIELD_CHART::QY_PROCYIELD_CHART(QWidget* parent)
    : shell::ChartWindow(QStringLiteral("QY_PROCYIELD_CHART"), QStringLiteral("Enquiry - Process Yield Chart"),
                         QSize(12300, 7584), QPoint(10935, 320), QStringLiteral("QY_PROC_YIELD"), parent) {
    InitChartForm();
}

QStringList QY_PROCYIELD_CHART::labelsOf(FlexGrid* g) {
    QStringList labels;
    const QY_PROC_YIELD* report = nullptr;
    for (QWidget* w = g; w && !report; w = w->parentWidget()) report = qobject_cast<const QY_PROC_YIELD*>(w);
    if (!report) return labels;
    const shopfloor::common::YieldTable& t = report->yieldTable();
    for (int s = 0; s < t.steps.size(); ++s)
        if (report->stepShown(s)) labels << t.steps[s].process;
    return labels;
}

}  // namespace shopfloor::reports
