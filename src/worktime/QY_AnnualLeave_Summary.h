#pragma once
// Enquiry - Annual Leave by Summary: the employees who have leave records, one row per
// employee, looked up by department code, group or employee number or name.

#include "shell/shapes/Enquiry.h"

class QComboBox;
class QLineEdit;

namespace worktime {

class QY_AnnualLeave_Summary : public shell::Enquiry {
    Q_OBJECT
public:
    explicit QY_AnnualLeave_Summary(QWidget* parent = nullptr);

    QComboBox* cboDeptNo;
    QComboBox* cboGroupNo;
    QLineEdit* txtEmployeeNo;

    // The department codes, "<ALL>" first and chosen (which fills the group list).
    void LoadDeptList();
    // The group list for the chosen department code: "<ALL>" and its department names.
    void cboDeptNo_Click();

protected:
    void setUp() override { LoadDeptList(); }
    std::optional<Statement> checkStatement() override;
    Statement resultStatement() override;
    void resultRead(const db::Recordset& rs) override;
    QList<shell::KeyCell> exportKeyCells() const override;
};

}  // namespace worktime
