#pragma once
// The employee picker of the personnel enquiries and the dormitory charge windows: a
// department (or every one) or a hand-made list of employees, typed in by number or by
// name; the charge windows add a period combo above it. It reads and writes nothing else.

#include <QStringList>
#include <QWidget>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace shell {

class EmployeePicker : public QWidget {
    Q_OBJECT
public:
    // Where the department list comes from.
    enum class Departments {
        Number,  // hrt_employee.depno, descending
        Group,   // hrt_employee.C13, descending
        Name     // hrt_employee.depname, in order of depno
    };
    struct Options {
        Departments departments = Departments::Number;
        // The charge period combo (periods of room_period).
        bool periodCombo = false;
    };
    explicit EmployeePicker(const Options& options, QWidget* parent = nullptr);

    QComboBox* cboPeriod = nullptr;  // null without the period combo
    QRadioButton* optDept;
    QComboBox* cboDept;
    QRadioButton* optEmpno;
    QLineEdit* txtEmpno;
    QLineEdit* txtName1;  // stands in txtEmpno's place in department mode
    QGroupBox* frmFood;
    QRadioButton* optNumber;
    QRadioButton* optName;
    QListWidget* lstSN;

    // The grey panel of the charge windows: the controls in a grid with a caption line
    // under them. The grid is the picker's layout; windows may add to it.
    void layOutAsPanel(const QString& caption);
    // The controls at twip places inside a panel of the window (the picker covers the
    // panel's top-left corner and paints nothing of its own).
    void placeInPanel(int listWidthTwips, int boxWidthTwips, int listHeightTwips);
    QGridLayout* panelGrid() const;

    // The opening state: period list (with the combo), employee-list mode, input by number.
    void init();
    void LoadPeriodList();
    void SelectDepartmentMode();
    void SelectEmployeeMode();
    // Enter in the employee box: looks the typed text up and lists the employee.
    void AddEmployeeToList();

    const Options& options() const { return options_; }
    bool departmentMode() const;
    bool byNumber() const;
    QString period() const;
    QString department() const;  // trimmed; "<ALL>" for every department
    // The list's entries, in the order added.
    QStringList entries() const;

private:
    Options options_;
    QLabel* lblPeriod_ = nullptr;
    QLabel* lblDept_ = nullptr;
};

}  // namespace shell
