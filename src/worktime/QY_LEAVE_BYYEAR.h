#pragma once
// Enquiry - Annual Leave by Year: the leave records of the employee whose number or
// name is typed, period by period.

#include "shell/shapes/Enquiry.h"

class QLineEdit;

namespace worktime {

class QY_LEAVE_BYYEAR : public shell::Enquiry {
    Q_OBJECT
public:
    explicit QY_LEAVE_BYYEAR(QWidget* parent = nullptr);

    QLineEdit* txtEmployeeNo;

protected:
    std::optional<Statement> checkStatement() override;
    QWidget* checkFocus() override;
    Statement resultStatement() override;
    QList<shell::KeyCell> exportKeyCells() const override;
};

}  // namespace worktime
