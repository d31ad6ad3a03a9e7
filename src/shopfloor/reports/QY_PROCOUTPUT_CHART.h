#pragma once
// The process output chart window: labels from the process output report's result
// grid (QY_PROC_OUTPUT), also when the man-hour summary opens it.

#include "shell/shapes/ChartWindow.h"

namespace shopfloor::reports {

class QY_PROCOUTPUT_CHART : public shell::ChartWindow {
    Q_OBJECT
public:
    explicit QY_PROCOUTPUT_CHART(QWidget* parent = nullptr);

protected:
    // Column 2 of every visible data row with a value above 0 in a column from 3 to
    // Cols - 2.
    QStringList labelsOf(shell::FlexGrid* result) override;
};

}  // namespace shopfloor::reports
