#pragma once
// Enquiry - Process Yield Chart: the chart window of the process yield report. It
// collects the process ids of the steps the report (QY_PROC_YIELD) shows and draws
// nothing; the chart is drawn by the export.

#include "shell/shapes/ChartWindow.h"

namespace shopfloor::reports {

class QY_PROCYIELD_CHART : public shell::ChartWindow {
    Q_OBJECT
public:
    explicit QY_PROCYIELD_CHART(QWidget* parent = nullptr);

protected:
    // The process of every step the report shows, from its result.
    QStringList labelsOf(shell::FlexGrid* result) override;
};

}  // namespace shopfloor::reports
