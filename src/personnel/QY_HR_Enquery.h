#pragma once
// Personnel enquiry: lists hrt_employee records of one department (or all) or of a
// list of employees built up entry by entry, shows one employee's details with the
// photo in a movable frame, and exports the list.
//
// PersonnelPicker is the employee picker panel shared with the earlier department
// enquiry: a department mode and an employee-list mode with its input method.

#include <QFrame>
#include <QWidget>

#include "platform/Db.h"

class FlexGrid;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class PersonnelPicker : public QWidget {
    Q_OBJECT
public:
    explicit PersonnelPicker(QWidget* parent = nullptr);

    QRadioButton* optDept;
    QComboBox* cboDept;
    QRadioButton* optEmpno;
    QLineEdit* txtEmpno;
    QLineEdit* txtName1;
    QGroupBox* frmFood;
    QRadioButton* optNumber;
    QRadioButton* optName;
    QListWidget* lstSN;

    bool departmentMode() const;
    bool numberInput() const;
    // The list's entries, in the order added.
    QStringList entries() const;

public slots:
    void SelectDepartmentMode();
    void SelectEmployeeMode();
    void AddEmployeeToList();

protected:
    // Builds the picker's controls inside panel (twip positions of the window).
    void buildPicker(QWidget* panel, int listWidthTwips, int boxWidthTwips, int listHeightTwips);
    // Load: employee-list mode with number input.
    void InitEmployeePickerForm();
    // The department list's statement and the field shown.
    virtual QString departmentListSql() const = 0;
    virtual QString departmentListField() const = 0;
};

// The detail frame: its own mouse events, in twips relative to the frame.
class InfoFrame : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;
signals:
    void mouseDown(Qt::MouseButton button, double x, double y);
    void mouseMove(Qt::MouseButtons buttons, double x, double y);
    void mouseUp(Qt::MouseButton button, double x, double y);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class QY_HR_Enquery : public PersonnelPicker {
    Q_OBJECT
public:
    explicit QY_HR_Enquery(QWidget* parent = nullptr);

    QWidget* frmHeader;
    QPushButton* cmdGenerate;
    QPushButton* cmdReset;
    QPushButton* cmdExport;
    QPushButton* cmdExit;
    QLabel* Label7;
    FlexGrid* msfgResult;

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
    FlexGrid* msfgPhoto;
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

protected:
    QString departmentListSql() const override;
    QString departmentListField() const override;

private:
    void InitGrids();
    void HideInfoFrame();
    void GenerateByEmployee();
    void appendRows(const db::Recordset& rs);
    void setPickerEnabled(bool on);
};
