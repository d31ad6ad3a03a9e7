#pragma once
// The upper panel of the dormitory charge windows: a charge period, then a department
// or a hand-made list of employees. It reads and writes nothing else.

#include <QStringList>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

class EmployeePicker : public QWidget {
    Q_OBJECT
public:
    enum class Variant {
        Registration,  // departments from hrt_employee.depno
        Enquiry        // departments from hrt_employee.C13
    };
    EmployeePicker(Variant variant, const QString& caption, QWidget* parent = nullptr);

    QComboBox* cboPeriod;
    QRadioButton* optDept;
    QComboBox* cboDept;
    QRadioButton* optEmpno;
    QLineEdit* txtEmpno;
    QLineEdit* txtName1;  // stands in txtEmpno's place in department mode
    QGroupBox* frmFood;
    QRadioButton* optNumber;
    QRadioButton* optName;
    QListWidget* lstSN;

    // The opening sequence's panel part: period list, employee mode, entry by number.
    void init();
    void LoadPeriodList();
    void SelectDepartmentMode();
    void SelectEmployeeMode();
    // Enter in the employee box: looks the typed text up and lists the employee.
    void AddEmployeeToList();

    bool departmentMode() const;
    bool byNumber() const;
    QString period() const;
    QString department() const;  // trimmed; "<ALL>" for every department
    QStringList entries() const;

private:
    Variant variant_;
};
