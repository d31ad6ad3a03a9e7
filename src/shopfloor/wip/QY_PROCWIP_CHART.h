#pragma once
// Enquiry - Process WIP Chart: the chart window of the process loading analysis. It
// collects the part numbers whose columns hold work in progress from the analysis's
// result grid (QY_WIP_QUEUE) and draws nothing; the chart is drawn by the export.

#include "shell/ChartWindow.h"

class QY_PROCWIP_CHART : public shell::ChartWindow {
    Q_OBJECT
public:
    explicit QY_PROCWIP_CHART(QWidget* parent = nullptr);

protected:
    // Row 0 of every column from 2 with a value above 0 in a row from 2 to the last
    // (the TOTAL row included); empty cells and "--" are passed over.
    QStringList labelsOf(FlexGrid* result) override;
};
