#pragma once
// Personnel enquiry: lists hrt_employee records of one department (or all) or of a
// list of employees built up entry by entry, shows one employee's details with the
// photo in a movable frame, and exports the list.

#include <QWidget>

#include "personnel/InfoFrame.h"
#include "platform/Recordset.h"
#include "shell/shapes/EmployeePicker.h"

namespace shell {
class FlexGrid;
}

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace personnel {

class QY_HR_Enquery : public QWidget {
    Q_OBJECT
public:
    explicit QY_HR_Enquery(QWidget* parent = nullptr);

    QWidget* frmHeader;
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
    QPushButton* cmdReset;
    QPushButton* cmdExport;
    QPushButton* cmdExit;
    QLabel* Label7;
    shell::FlexGrid* msfgResult;

    InfoFrame* frameInfo;
    QLabel* Label5;
    QWidget* Picture1;
    QLineEdit* txtRNo;
    QLineEdit* txtTitle;
    QLineEdit* txtName;
    QLineEdit* txtDept;
    QLineEdit* txtJG;
    QLineEdit* txtBarths;
    QLineEdit* txtAddress;
    QLabel* Image1;
    shell::FlexGrid* msfgPhoto;
    QPushButton* cmdClose;

    // Pointer position at the last mouse-down on the frame (twips).
    double DragStartX = 0;
    double DragStartY = 0;

public slots:
    void GenerateResult();
    void ResetScreen();
    void ShowDetail();
    void CloseInfoFrame();
    void HideInfoOnScroll();
    void cmdExport_Click();
    void cmdExit_Click();
    void RememberDragStart(double x, double y);
    void DragFrame(Qt::MouseButtons buttons, double x, double y);
    void KeepFrameInside();

private:
    void InitGrids();
    void HideInfoFrame();
    void GenerateByEmployee();
    void appendRows(const db::Recordset& rs);
    void setPickerEnabled(bool on);
};

}  // namespace personnel
