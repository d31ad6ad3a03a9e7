#pragma once
// Enquiry - Process Yield Chart: the chart window of the process yield report. It
// collects the process ids of the shown rows of the report's result grid
// (QY_PROC_YIELD) and draws nothing; the chart is drawn by the export.

#include "shell/shapes/ChartWindow.h"

namespace shopfloor::reports {

class QY_PROCYIELD_CHART : public shell::ChartWindow {
    Q_OBJECT
public:
    explicit QY_PROCYIELD_CHART(QWidget* parent = nullptr);

protected:
    // Column 0 of every shown row from row 2.
    QStringList labelsOf(shell::FlexGrid* result) override;
};

}  // namespace shopfloor::reports
