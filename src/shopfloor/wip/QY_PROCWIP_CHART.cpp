/*
 * The chart window of the process loading analysis. After InitChartForm, the constructor turns the
 * window's single blank label into an empty list. labelsOf walks up from the result grid's
 * parents: the first one that is a LoadingSource supplies the labels from its loading table.
 * Otherwise the labels come from scanning the grid with CollectLabels.
 */
#include "shopfloor/wip/QY_PROCWIP_CHART.h"

#include "platform/Prompt.h"
#include "shell/grid/FlexGrid.h"
#include "shopfloor/common/LoadingTable.h"

using shell::FlexGrid;

namespace shopfloor::wip {

QY_PROCWIP_CHART::QY_PROCWIP_CHART(QWidget* parent)
    : shell::ChartWindow(QStringLiteral("QY_PROCWIP_CHART"), QStringLiteral("Enquiry - Process WIP Chart"),
                         QSize(11280, 7584), QPoint(9900, 120), QStringLiteral("QY_WIP_QUEUE"), parent) {
    InitChartForm();
    // Without a part the list stays empty (the shared window keeps one blank label).
    if (ChartLabels == QStringList{QString()}) ChartLabels.clear();
}

QStringList QY_PROCWIP_CHART::CollectLabels(FlexGrid* g) {
    QStringList labels;
    // Columns before 2 and rows before 2 are headings, so a part column is read only from its
    // third row down.
    for (int c = 2; c < g->cols(); ++c) {
        for (int r = 2; r < g->rows(); ++r) {
            const QString t = g->textMatrix(r, c).trimmed();
            if (t.isEmpty() || t == QLatin1String("--")) continue;
            bool ok = false;
            const double v = t.toDouble(&ok);
            if (!ok) {
                // Error 13 is shown once and the scan ends; the labels collected so far are
                // returned.
                ui::ShowErrorBox(13, QStringLiteral("Type mismatch"));
                return labels;
            }
            // One positive cell is enough, so each column adds its row-0 label at most once, in
            // column order.
            if (v > 0) {
                labels << g->textMatrix(0, c);
                break;
            }
        }
    }
    return labels;
}

QStringList QY_PROCWIP_CHART::labelsOf(FlexGrid* result) {
    // The analysis gives its table; a window without one is read from its grid.
    for (QWidget* w = result; w; w = w->parentWidget())
        if (const auto* source = dynamic_cast<const shopfloor::common::LoadingSource*>(w))
            return shopfloor::common::loadingChartLabels(source->loadingTable());
    return CollectLabels(result);
}

}  // namespace shopfloor::wip
