#pragma once
// The chart window of the process loading analysis: when it loads it collects, in
// column order, the part numbers whose columns of the analysis's result grid hold a
// positive WIP quantity. It draws nothing; the analysis draws its chart in its export.

#include <QStringList>

#include "shell/shapes/ChartWindow.h"

namespace shopfloor::wip {

class QY_PROCWIP_CHART : public shell::ChartWindow {
    Q_OBJECT
public:
    explicit QY_PROCWIP_CHART(QWidget* parent = nullptr);

    // The labels of one result grid: row 0 of every part column (from 2) that has a cell
    // in rows 2 to the last above 0; "" and "--" are passed over. A cell that is not a
    // number stops the scan with the error box; the labels found so far stay.
    static QStringList CollectLabels(shell::FlexGrid* result);

protected:
    QStringList labelsOf(shell::FlexGrid* result) override;
};

}  // namespace shopfloor::wip
