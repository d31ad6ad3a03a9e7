#pragma once
// Operation - Lot Incoming: the earlier personnel enquiry by department name, with the
// employee picker panel; each search replaces the grid's rows.

#include <QWidget>

#include "platform/Recordset.h"
#include "shell/shapes/EmployeePicker.h"

namespace shell {
class FlexGrid;
}

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace personnel {

class OPT_HR_Enquery1 : public QWidget {
    Q_OBJECT
public:
    explicit OPT_HR_Enquery1(QWidget* parent = nullptr);

    QWidget* frmItem;
    shell::EmployeePicker* picker;
    // The picker's controls, as the window names them.
    QRadioButton* optDept;
    QComboBox* cboDept;
    QRadioButton* optEmpno;
    QLineEdit* txtEmpno;
    QLineEdit* txtName1;
    QGroupBox* frmFood;
    QRadioButton* optNumber;
    QRadioButton* optName;
    QListWidget* lstSN;
    QPushButton* cmdGenerate;
    QPushButton* cmdExit;
    shell::FlexGrid* MsfgInfo;

public slots:
    void SearchByDepartment();
    void cmdExit_Click();

private:
    void InitForm();
    void InitGrid();
    void fill(const QVector<db::Recordset>& results);
};

}  // namespace personnel
