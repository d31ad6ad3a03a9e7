#include "shopfloor/reports/QY_PROCYIELD_CHART.h"

#include "shell/grid/FlexGrid.h"

using shell::FlexGrid;

namespace shopfloor::reports {

QY_PROCYIELD_CHART::QY_PROCYIELD_CHART(QWidget* parent)
    : shell::ChartWindow(QStringLiteral("QY_PROCYIELD_CHART"), QStringLiteral("Enquiry - Process Yield Chart"),
                         QSize(12300, 7584), QPoint(10935, 320), QStringLiteral("QY_PROC_YIELD"), parent) {
    InitChartForm();
}

QStringList QY_PROCYIELD_CHART::labelsOf(FlexGrid* g) {
    QStringList labels;
    for (int r = 2; r < g->rows(); ++r)
        if (!g->rowHidden(r)) labels << g->textMatrix(r, 0);
    return labels;
}

}  // namespace shopfloor::reports
