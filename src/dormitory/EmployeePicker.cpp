/*
 * A panel for dormitory windows that picks a period and either a department or a list of
 * employees. The constructor lays out the controls and wires Enter in the employee box and clicks
 * on the two mode buttons. init must then be called to load the periods and start in employee mode
 * with entry by number. Department mode fills the department box from hrt_employee, by depno or by
 * C13 depending on the variant. Employee mode looks up one typed number or name at a time and adds
 * the match to the list, and the owning window reads the choice back through the getters at the
 * end.
 */
#include "dormitory/EmployeePicker.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dormitory/DormLook.h"
#include "platform/Prompt.h"
#include "shell/Module.h"
#include "shell/ScreenServices.h"

namespace {

// The radio buttons are not made through makeLabel, so they get bold Arial 9 in blue here.
void makeBlueBold(QWidget* w) {
    QFont f(QStringLiteral("Arial"), 9);
    f.setBold(true);
    w->setFont(f);
    w->setStyleSheet(QStringLiteral("color: blue;"));
}

}  // namespace

EmployeePicker::EmployeePicker(Variant variant, const QString& caption, QWidget* parent)
    : QWidget(parent), variant_(variant) {
    setObjectName(QStringLiteral("frmHeader"));
    // autoFillBackground must be on for the grey palette Window color below to be painted.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(pal);
    setFont(QFont(QStringLiteral("Arial"), 9));

    auto* grid = new QGridLayout(this);

    auto* lblPeriod = dorm::makeLabel(QString::fromUtf8("期间选择:"), this);
    cboPeriod = new QComboBox(this);
    cboPeriod->setObjectName(QStringLiteral("cboPeriod"));
    cboPeriod->setMinimumWidth(128);
    lblPeriod->setBuddy(cboPeriod);

    optDept = new QRadioButton(QString::fromUtf8("部门选择:"), this);
    optDept->setObjectName(QStringLiteral("optDept"));
    makeBlueBold(optDept);
    cboDept = new QComboBox(this);
    cboDept->setObjectName(QStringLiteral("cboDept"));
    cboDept->setAccessibleName(QString::fromUtf8("部门选择:"));
    cboDept->setMinimumWidth(176);

    optEmpno = new QRadioButton(QString::fromUtf8("雇员选择:"), this);
    optEmpno->setObjectName(QStringLiteral("optEmpno"));
    makeBlueBold(optEmpno);
    txtEmpno = new QLineEdit(this);
    txtEmpno->setObjectName(QStringLiteral("txtEmpno"));
    txtEmpno->setAccessibleName(QString::fromUtf8("雇员选择:"));
    txtName1 = new QLineEdit(this);
    txtName1->setObjectName(QStringLiteral("txtName1"));
    txtName1->setEnabled(false);
    txtName1->setAccessibleName(QString::fromUtf8("雇员选择:"));

    frmFood = new QGroupBox(QString::fromUtf8("录入方式"), this);
    frmFood->setObjectName(QStringLiteral("frmFood"));
    optNumber = new QRadioButton(QString::fromUtf8("编号"), frmFood);
    optNumber->setObjectName(QStringLiteral("optNumber"));
    optName = new QRadioButton(QString::fromUtf8("姓名"), frmFood);
    optName->setObjectName(QStringLiteral("optName"));
    makeBlueBold(optNumber);
    makeBlueBold(optName);
    auto* foodLayout = new QVBoxLayout(frmFood);
    foodLayout->addWidget(optNumber);
    foodLayout->addWidget(optName);
    foodLayout->addStretch();

    lstSN = new QListWidget(this);
    lstSN->setObjectName(QStringLiteral("lstSN"));
    lstSN->setAccessibleName(QStringLiteral("lstSN"));
    // With sorting off, entries() returns names in the order they were added.
    lstSN->setSortingEnabled(false);

    auto* boxes = new QWidget(this);
    auto* boxLayout = new QHBoxLayout(boxes);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(txtEmpno);
    boxLayout->addWidget(txtName1);

    grid->addWidget(lblPeriod, 0, 0);
    grid->addWidget(cboPeriod, 0, 1);
    grid->addWidget(optDept, 0, 2);
    grid->addWidget(cboDept, 0, 3);
    grid->addWidget(optEmpno, 1, 2);
    grid->addWidget(boxes, 1, 3);
    grid->addWidget(frmFood, 2, 2);
    grid->addWidget(lstSN, 2, 3);
    auto* captionLine = new QWidget(this);
    auto* capLayout = new QHBoxLayout(captionLine);
    capLayout->setContentsMargins(0, 0, 0, 0);
    auto* mark = new QLabel(captionLine);
    mark->setFixedSize(10, 10);
    mark->setStyleSheet(QStringLiteral("background: red; border-radius: 3px;"));
    capLayout->addWidget(mark);
    capLayout->addWidget(dorm::makeLabel(caption, captionLine));
    capLayout->addStretch();
    grid->addWidget(captionLine, 3, 0, 1, 4);

    KeyAsciiFilter* filter = KeyAsciiFilter::install(txtEmpno, false, true);
    connect(filter, &KeyAsciiFilter::keyPress, this, [this](int key) {
        // Key code 13 (carriage return) in the number box adds the typed employee.
        if (key == 13) AddEmployeeToList();
    });
    // Only the user's choice switches the mode; init() calls the handler itself.
    connect(optDept, &QRadioButton::clicked, this, [this] { SelectDepartmentMode(); });
    connect(optEmpno, &QRadioButton::clicked, this, [this] { SelectEmployeeMode(); });
}

void EmployeePicker::init() {
    LoadPeriodList();
    txtName1->hide();
    cboDept->setEnabled(false);
    // optEmpno is checked before the handler runs, so departmentMode() already reads false.
    optEmpno->setChecked(true);
    SelectEmployeeMode();
    optNumber->setChecked(true);
}

void EmployeePicker::LoadPeriodList() {
    cboPeriod->clear();
    try {
        // Grouping yields each non-empty period name once.
        const db::Recordset rs = Module::personnel().query(QStringLiteral("SELECT periodname ") + "FROM room_period " +
                                                 "where periodname<>''" + "group by periodname");
        for (int r = 0; r < rs.RecordCount(); ++r) cboPeriod->addItem(rs.textAt(r, 0));
    } catch (const db::DbError& e) {
        ui::ShowErrorBox(e.number(), e.description());
    }
    // After loading, no period is selected until the user picks one; if the query fails, the box
    // stays empty.
    cboPeriod->setCurrentIndex(-1);
}

void EmployeePicker::SelectDepartmentMode() {
    txtEmpno->hide();
    cboDept->setEnabled(true);
    txtName1->show();
    lstSN->clear();
    txtEmpno->clear();
    cboDept->clear();
    // "<ALL>" is always the first entry and is selected by default at the end; if the query fails,
    // it is the only entry.
    cboDept->addItem(QStringLiteral("<ALL>"));
    try {
        // Registration reads depno and every other variant reads C13, both in descending order.
        const db::Recordset rs =
            variant_ == Variant::Registration
                ? Module::personnel().query(QStringLiteral("SELECT depno ") + "FROM hrt_employee " + "where depno<>'' " +
                                  "group by depno " + "ORDER BY depno desc")
                : Module::personnel().query(QStringLiteral("SELECT C13 ") + "FROM hrt_employee " + "where C13<>'' " +
                                  "group by C13 " + "ORDER BY C13 desc");
        for (int r = 0; r < rs.RecordCount(); ++r) cboDept->addItem(rs.textAt(r, 0));
    } catch (const db::DbError& e) {
        ui::ShowErrorBox(e.number(), e.description());
    }
    cboDept->setCurrentIndex(0);
}

void EmployeePicker::SelectEmployeeMode() {
    // The employee list is kept when switching back; only the department box is emptied and
    // disabled.
    cboDept->clear();
    cboDept->setEnabled(false);
    txtEmpno->show();
    txtName1->hide();
}

void EmployeePicker::AddEmployeeToList() {
    const QString t = txtEmpno->text().trimmed();
    if (t.isEmpty()) {
        ui::msgBox(QString::fromUtf8("请输入员工工号!"));
        txtEmpno->setFocus();
        return;
    }
    const bool number = optNumber->isChecked();
    db::Recordset rs;
    try {
        rs = number ? Module::personnel().query(QStringLiteral("SELECT rno, empno, rname ") + " FROM employee_all " +
                                          "WHERE rno = ? or empno = ?",
                                      {t, t})
                    : Module::personnel().query(QStringLiteral("SELECT rno, empno, rname ") + " FROM employee_all " +
                                          "WHERE rname = ?",
                                      {t});
    } catch (const db::DbError& e) {
        ui::ShowErrorBox(e.number(), e.description());
        return;
    }
    // A lookup with no match clears the box for the next entry instead of adding anything.
    if (rs.isEmpty()) {
        ui::msgBox(QStringLiteral("The operator ") + t + " not exist...");
        txtEmpno->clear();
        txtEmpno->setFocus();
        return;
    }
    // Any earlier entry equal to the typed text is removed first, so typing E01 twice leaves one
    // E01, now at the end.
    for (int i = lstSN->count() - 1; i >= 0; --i)
        if (lstSN->item(i)->text() == t) delete lstSN->takeItem(i);
    // In number mode the list shows the empno even when the match was on rno.
    lstSN->addItem(rs.text(number ? QStringLiteral("empno") : QStringLiteral("rname")));
    txtEmpno->clear();
    txtEmpno->setFocus();
}

bool EmployeePicker::departmentMode() const { return optDept->isChecked(); }
bool EmployeePicker::byNumber() const { return optNumber->isChecked(); }
QString EmployeePicker::period() const { return cboPeriod->currentText(); }
// Trimmed, so a padded department name comes back clean; in employee mode the box is empty and
// this returns an empty string.
QString EmployeePicker::department() const { return cboDept->currentText().trimmed(); }

QStringList EmployeePicker::entries() const {
    QStringList out;
    for (int i = 0; i < lstSN->count(); ++i) out << lstSN->item(i)->text();
    return out;
}
