#pragma once
// Operation - registers the monthly dormitory charge (80) of resident workers for one
// charge period, by department or for a list of employees. Staff are never charged.

#include <QWidget>

#include "shell/shapes/EmployeePicker.h"

class QPushButton;

namespace dormitory {

class OPT_DeductMoney_Room : public QWidget {
    Q_OBJECT
public:
    explicit OPT_DeductMoney_Room(QWidget* parent = nullptr);

    shell::EmployeePicker* frmHeader;
    QPushButton* cmdGenerate;
    QPushButton* cmdExit;

    // The fixed charge of a registration.
    static constexpr int kCharge = 80;

public slots:
    void cmdGenerate_Click();
    void cmdExit_Click();

private:
    void GenerateDeductMoney();
    // False when the run stopped with its own message (nothing of it written).
    bool GenerateForListedEmployees();
};

}  // namespace dormitory
