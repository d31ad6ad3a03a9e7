#pragma once
// Enquiry - Man-Hour Summary by Time: a period report over ticked departments. It lays
// out the merged man-hour entries of the departments and one column per day; it fills
// in no figures of its own.

#include "shell/shapes/Report.h"

namespace worktime {

class QY_TURN_OUT_FOR_SUM_WORKTIME : public shell::ReportWindow {
    Q_OBJECT
public:
    explicit QY_TURN_OUT_FOR_SUM_WORKTIME(QWidget* parent = nullptr);

    // The report's names for the framework's controls.
    QCheckBox* chkALL() const { return chkBox; }
    shell::FlexGrid* msfgDepartment() const { return tickGrid; }
    QComboBox* cboGroup() const { return filterCombo; }
    QTreeWidget* lstGroup() const { return markingList; }

    void ResetResult() { ResetOutputResult(); }
    void LoadDepartmentList();
    bool GenerateManHourSummary();

protected:
    void loadSelections() override { LoadDepartmentList(); }
    void finishLoad() override;
    void setUpResultHeaders() override;
    bool buildLayout() override { return GenerateManHourSummary(); }
};

}  // namespace worktime
