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
    // The part number of every shown row with a quantity above 0 on some day of the
    // period (the TOTAL column is not looked at).
    QStringList labelsOf(shell::FlexGrid* result) override;
};

}  // namespace shopfloor::reports
