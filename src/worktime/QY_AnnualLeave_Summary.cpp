/*
 * Builds the annual-leave summary enquiry: a department-code list, a group list of department
 * names and an employee box, placed above a period picker and a result grid. Choosing a code, by
 * the user or by code, refills the group list through the currentIndexChanged connection.
 * LoadDeptList, run from setUp, fills the code list and through it the group list once.
 * resultStatement turns the three controls into a bound SQL condition whose placeholders follow
 * the order in which the parameters are appended.
 */
#include "worktime/QY_AnnualLeave_Summary.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QSignalBlocker>

#include "platform/Prompt.h"
#include "shell/frame/Module.h"

namespace Module = shell::Module;
using shell::Enquiry;

namespace worktime {

namespace {
// The first entry of both lists; a list that shows it adds no condition.
const QString kAll = QStringLiteral("<ALL>");
}  // namespace

QY_AnnualLeave_Summary::QY_AnnualLeave_Summary(QWidget* parent)
    : Enquiry(QStringLiteral("QY_AnnualLeave_Summary"), QStringLiteral("Enquiry - Annual  Leave by Summary"), 14712,
              7656, parent) {
    cboDeptNo = addSearchList(QStringLiteral("cboDeptNo"), QStringLiteral("Dept. No"), 0, 2145);
    cboGroupNo = addSearchList(QStringLiteral("cboGroupNo"), QStringLiteral("Group No"), 1, 2145);
    txtEmployeeNo = addSearchTextBox(QStringLiteral("txtEmployeeNo"), QStringLiteral("Employee No"), 2, 9, 2085);
    panelLayout()->setColumnStretch(3, 1);
    addPeriodPickers(4, QDateTime(QDate(2004, 11, 12), QTime(19, 59, 59)), QStringLiteral("xj_empinit"),
                     QStringLiteral("checkdate"));
    setColumns({{"Seq", 500, {}},
                {"Employee No", 1050, "empno"},
                {"IC No", 1500, "rno"},
                {"Employee Name", 1300, "rname"},
                {"Group No", 1000, "C13"},
                {"Dept. No", 1000, "depno"},
                {"Dept. Name", 2000, "depname"},
                {"Title", 2500, "duty"},
                {"Join Date", 1100, "comedate"},
                {{}, 0, {}},
                {{}, 0, {}},
                {{}, 0, {}}},
               {1, 2, 3});

    // A choice by the user or by code refills the group list.
    connect(cboDeptNo, &QComboBox::currentIndexChanged, this, [this] { ui::Trapped([this] { cboDeptNo_Click(); }); });
    Form_Load();
}

void QY_AnnualLeave_Summary::LoadDeptList() {
    InitGrid();
    const db::Recordset rs =
        Module::personnel().query("SELECT DISTINCT C13 " + QStringLiteral(" FROM hrt_employee ") + "ORDER BY C13 DESC");
    {
        // Blocks currentIndexChanged while the list is refilled, so clearing and adding items do
        // not query the group list once per step.
        const QSignalBlocker quiet(cboDeptNo);
        cboDeptNo->clear();
        cboDeptNo->addItem(kAll);
        for (int i = 0; i < rs.RecordCount(); ++i) cboDeptNo->addItem(rs.textAt(i, 0));
        // Adding the first item makes index 0 current. Resetting to -1 here makes the
        // setCurrentIndex(0) below a real change, so the signal fires once after the blocker is
        // gone.
        cboDeptNo->setCurrentIndex(-1);
    }
    // Choosing "<ALL>" fills the group list once.
    cboDeptNo->setCurrentIndex(0);
}

void QY_AnnualLeave_Summary::cboDeptNo_Click() {
    // The chosen code's text, "<ALL>" included, is bound as it stands to the C13 condition.
    const db::Recordset rs = Module::personnel().query(
        "SELECT DISTINCT depname " + QStringLiteral(" FROM hrt_employee ") + " WHERE C13=? " + "ORDER BY depname DESC",
        {cboDeptNo->currentText()});
    cboGroupNo->clear();
    cboGroupNo->addItem(kAll);
    for (int i = 0; i < rs.RecordCount(); ++i) cboGroupNo->addItem(rs.textAt(i, 0));
    cboGroupNo->setCurrentIndex(0);
}

std::optional<shell::Enquiry::Statement> QY_AnnualLeave_Summary::checkStatement() {
    // "<ALL>" names no department: there is nothing to check.
    const QString name = cboGroupNo->currentText().trimmed();
    if (name == kAll) return std::nullopt;
    return Statement{"SELECT DISTINCT depno, depname " + QStringLiteral("  FROM HRT_EMPLOYEE ") + " WHERE depname= ?",
                     {name}};
}

shell::Enquiry::Statement QY_AnnualLeave_Summary::resultStatement() {
    const QString name = cboGroupNo->currentText().trimmed();
    const QString code = cboDeptNo->currentText().trimmed();
    const QString emp = txtEmployeeNo->text().trimmed();
    // A list at "<ALL>" adds no condition on the department; with no list chosen and
    // no employee typed, every employee is listed.
    QStringList either;
    // Parameters are appended in the placeholders' order: department name, then code, then the
    // employee text twice. For example, group "Sales", code "<ALL>" and an empty employee box give
    // WHERE (hrt_employee.depname= ?) or xj_empinit.empno= ? or xj_empinit.rname= ? with
    // parameters Sales, "", "".
    QVariantList params;
    if (name != kAll) {
        either << QStringLiteral("hrt_employee.depname= ?");
        params << name;
    }
    if (code != kAll) {
        either << QStringLiteral("hrt_employee.C13= ?");
        params << code;
    }
    QString where;
    if (!either.isEmpty())
        where = " WHERE (" + either.join(QStringLiteral("  OR ")) + ") or xj_empinit.empno= ? or xj_empinit.rname= ? ";
    else if (!emp.isEmpty()) where = QStringLiteral(" WHERE xj_empinit.empno= ? or xj_empinit.rname= ? ");
    // Both WHERE forms end in the two employee placeholders, and the same text fills both, so it
    // matches a number or a name. With no WHERE, nothing is bound.
    if (!where.isEmpty()) params << emp << emp;
    return {"SELECT DISTINCT  xj_empinit.empno, xj_empinit.rno, xj_empinit.rname, hrt_employee.depno, "
            " hrt_employee.C13,hrt_employee.depname, hrt_employee.duty, xj_empinit.comedate " +
                QStringLiteral(" FROM xj_empinit INNER JOIN  hrt_employee ON xj_empinit.rno = hrt_employee.rno ") +
                where + " ORDER BY xj_empinit.empno",
            params};
}

void QY_AnnualLeave_Summary::resultRead(const db::Recordset& rs) {
    // An empty result only raises a message here.
    if (rs.isEmpty()) ui::msgBox(QStringLiteral("No data found."));
}

QList<shell::KeyCell> QY_AnnualLeave_Summary::exportKeyCells() const {
    // Column 2 of the export's key row carries the typed employee text.
    return {{2, QStringLiteral("EmployeeNo No: ") + txtEmployeeNo->text()}};
}

}  // namespace worktime
