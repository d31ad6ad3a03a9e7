#pragma once
// Enquiry - the registered dormitory charges of a department's workers or of a list of
// employees. Each Generate appends to the grid; Reset empties it.

#include <QWidget>

#include "shell/shapes/EmployeePicker.h"

namespace shell {
class FlexGrid;
}

class QPushButton;

namespace dormitory {

class QY_Drduct_Money_Room : public QWidget {
    Q_OBJECT
public:
    explicit QY_Drduct_Money_Room(QWidget* parent = nullptr);

    shell::EmployeePicker* frmHeader;
    QPushButton* cmdGenerate;
    QPushButton* cmdReset;
    QPushButton* cmdExport;
    QPushButton* cmdExit;
    shell::FlexGrid* msfgResult;

public slots:
    void cmdGenerate_Click();
    void cmdReset_Click();
    void cmdExport_Click();
    void cmdExit_Click();

private:
    void ResetScreen();
    void InitGrids();
    void GenerateResult();
    void GenerateByEmployee();
    // Appends the statement's rows; false when it found none ("No data found.").
    bool appendRows(const QString& sql, const QVariantList& params);
};

}  // namespace dormitory
