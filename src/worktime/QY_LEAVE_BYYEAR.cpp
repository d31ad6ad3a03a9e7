/*
 * Builds the yearly annual-leave enquiry for one employee: a single employee box above a period
 * picker and a twelve-column grid. Both the check and the result match the typed text against the
 * employee number or the employee name.
 */
#include "worktime/QY_LEAVE_BYYEAR.h"

#include <QGridLayout>
#include <QLineEdit>

using shell::Enquiry;

namespace worktime {

QY_LEAVE_BYYEAR::QY_LEAVE_BYYEAR(QWidget* parent)
    : Enquiry(QStringLiteral("QY_LEAVE_BYYEAR"), QStringLiteral("Enquiry - Annual  Leave by Year"), 14712, 7656,
              parent) {
    // The department and group lists of the summary window are left out: nothing here
    // would fill or read them.
    txtEmployeeNo = addSearchTextBox(QStringLiteral("txtEmployeeNo"), QStringLiteral("Employee No"), 0, 9, 2085);
    panelLayout()->setColumnStretch(1, 1);
    addPeriodPickers(2, QDateTime(QDate(2004, 11, 12), QTime(19, 59, 59)), QStringLiteral("xj_empinit"),
                     QStringLiteral("checkdate"));
    setColumns({{"Seq", 500, {}},
                {"Period", 950, "period"},
                {"Employee No", 1050, "empno"},
                {"IC No", 1500, "rno"},
                {"Employee Name", 1300, "rname"},
                {"Join Date", 1100, "comedate"},
                {"Annual Leave This month", 2000, "c1"},
                {"UpdateTime", 1100, "checkdate"},
                {"Total Annual Leave", 1600, "c2"},
                {"Valid Time", 1100, "enddate"},
                {"Annual Leave Balances", 1800, "c3"},
                {"Valid Period This Year", 1800, "sdate"}},
               {1, 2, 3});
    Form_Load();
}

std::optional<shell::Enquiry::Statement> QY_LEAVE_BYYEAR::checkStatement() {
    const QString emp = txtEmployeeNo->text().trimmed();
    // A statement is returned even when the box is empty; the same trimmed text fills both
    // placeholders.
    return Statement{
        "SELECT  rno,empno,rname " + QStringLiteral("  FROM HRT_EMPLOYEE ") + " WHERE EMPNO= ? or RNAME= ?",
        {emp, emp}};
}

// The employee box is the control this enquiry's check belongs to.
QWidget* QY_LEAVE_BYYEAR::checkFocus() { return txtEmployeeNo; }

shell::Enquiry::Statement QY_LEAVE_BYYEAR::resultStatement() {
    const QString emp = txtEmployeeNo->text().trimmed();
    // Selects the period rows from xj_empinit alone, with no join to the employee table, ordered
    // by employee number; the trimmed text is bound twice, once as a number and once as a name.
    return {"SELECT period, empno, rno, rname, comedate, c1, checkdate, c2, enddate, c3, sdate, nj_year " +
                QStringLiteral(" FROM xj_empinit ") + " WHERE EMPNO= ? or RNAME= ?" + " ORDER BY empno",
            {emp, emp}};
}

QList<shell::KeyCell> QY_LEAVE_BYYEAR::exportKeyCells() const {
    return {{2, QStringLiteral("EmployeeNo No: ") + txtEmployeeNo->text()}};
}

}  // namespace worktime
