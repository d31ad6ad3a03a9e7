/*
 * Builds the employee picker. The user either chooses a department from a combo or types employees
 * into a list, and an optional period combo sits above. The constructor creates the controls and
 * connects Enter in txtEmpno to AddEmployeeToList and the two mode buttons to their handlers. The
 * owner then picks a layout (layOutAsPanel or placeInPanel) and calls init for the opening state.
 * Lists are read through Module::personnel(), and read errors go to ui::ShowError.
 */
#include "shell/shapes/EmployeePicker.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/Prompt.h"
#include "shell/controls/KeyFilter.h"
#include "shell/controls/Look.h"
#include "shell/frame/Module.h"
#include "shell/grid/FlexGrid.h"

namespace shell {

namespace {

// Always the first entry of the department combo; department() returns it when every department is
// chosen.
const QString kAll = QStringLiteral("<ALL>");

// Takes its position and size in twips and converts each one to pixels.
void place(QWidget* w, int x, int y, int width, int height) {
    w->setGeometry(twipsToPixels(x), twipsToPixels(y), twipsToPixels(width), twipsToPixels(height));
}

// Bold Arial 9 in the caption blue, as the charge windows show their captions and choices.
void makeBlueBold(QWidget* w) {
    QFont f(QStringLiteral("Arial"), 9);
    f.setBold(true);
    w->setFont(f);
    paintCaptionBlue(w);
}

// Number and Group list distinct values in descending order; Name lists distinct depno and depname
// pairs ordered by depno. The final return covers values outside the enum.
db::Recordset departmentList(EmployeePicker::Departments d) {
    switch (d) {
    case EmployeePicker::Departments::Number:
        return Module::personnel().query(
            QStringLiteral("SELECT depno FROM hrt_employee where depno<>'' group by depno ORDER BY depno desc"));
    case EmployeePicker::Departments::Group:
        return Module::personnel().query(
            QStringLiteral("SELECT C13 FROM hrt_employee where C13<>'' group by C13 ORDER BY C13 desc"));
    case EmployeePicker::Departments::Name:
        return Module::personnel().query(QStringLiteral(
            "SELECT depno,depname FROM hrt_employee where depno<>'' group by depno,depname ORDER BY depno,depname"));
    }
    return {};
}

// Names the column read from departmentList's recordset. Name reads depname even though its query
// also returns depno.
QString departmentField(EmployeePicker::Departments d) {
    switch (d) {
    case EmployeePicker::Departments::Number: return QStringLiteral("depno");
    case EmployeePicker::Departments::Group: return QStringLiteral("C13");
    case EmployeePicker::Departments::Name: return QStringLiteral("depname");
    }
    return {};
}

}  // namespace

EmployeePicker::EmployeePicker(const Options& options, QWidget* parent) : QWidget(parent), options_(options) {
    setObjectName(QStringLiteral("EmployeePicker"));
    // Without this option, cboPeriod and lblPeriod_ stay null, and every later use checks them
    // first.
    if (options_.periodCombo) {
        cboPeriod = new QComboBox(this);
        cboPeriod->setObjectName(QStringLiteral("cboPeriod"));
        cboPeriod->setMinimumWidth(128);
        lblPeriod_ = new QLabel(QStringLiteral("期间选择:"), this);
        lblPeriod_->setBuddy(cboPeriod);
        cboPeriod->setAccessibleName(QStringLiteral("期间选择:"));
    }

    optDept = new QRadioButton(QStringLiteral("部门选择:"), this);
    optDept->setObjectName(QStringLiteral("optDept"));
    cboDept = new QComboBox(this);
    cboDept->setObjectName(QStringLiteral("cboDept"));
    cboDept->setAccessibleName(QStringLiteral("部门选择:"));
    // A combo box reads out its current entry as its name; the label it is linked to
    // names it. The option button beside it shows that caption, so the label stays hidden.
    lblDept_ = new QLabel(QStringLiteral("部门选择:"), this);
    lblDept_->setBuddy(cboDept);
    lblDept_->hide();

    optEmpno = new QRadioButton(QStringLiteral("雇员选择:"), this);
    optEmpno->setObjectName(QStringLiteral("optEmpno"));
    txtEmpno = new QLineEdit(this);
    txtEmpno->setObjectName(QStringLiteral("txtEmpno"));
    txtEmpno->setAccessibleName(QStringLiteral("雇员选择:"));
    // txtName1 is disabled and takes txtEmpno's place while the picker is in department mode.
    txtName1 = new QLineEdit(this);
    txtName1->setObjectName(QStringLiteral("txtName1"));
    txtName1->setAccessibleName(QStringLiteral("雇员选择:"));
    txtName1->setEnabled(false);

    frmFood = new QGroupBox(QStringLiteral("录入方式"), this);
    frmFood->setObjectName(QStringLiteral("frmFood"));
    optNumber = new QRadioButton(QStringLiteral("编号"), frmFood);
    optNumber->setObjectName(QStringLiteral("optNumber"));
    optName = new QRadioButton(QStringLiteral("姓名"), frmFood);
    optName->setObjectName(QStringLiteral("optName"));

    lstSN = new QListWidget(this);
    lstSN->setObjectName(QStringLiteral("lstSN"));
    lstSN->setAccessibleName(QStringLiteral("Employee list"));
    // Sorting stays off so the list keeps the order of adding, which entries() returns and which
    // moving a repeat to the end relies on.
    lstSN->setSortingEnabled(false);

    // Letters upper-cased as typed; quotes and pasting refused; Enter adds the entry.
    KeyAsciiFilter* filter = KeyAsciiFilter::install(txtEmpno, false, true);
    connect(filter, &KeyAsciiFilter::keyPress, this, [this](int key) {
        // Key 13 is the carriage return sent by Enter.
        if (key == 13) AddEmployeeToList();
    });
    // Only the user's choice switches the mode; init() calls the handler itself.
    connect(optDept, &QRadioButton::clicked, this, [this] { SelectDepartmentMode(); });
    connect(optEmpno, &QRadioButton::clicked, this, [this] { SelectEmployeeMode(); });
}

// Builds a QGridLayout on the picker. The period sits in row 0, columns 0 and 1; department and
// employee controls sit in columns 2 and 3 of rows 0 to 2; the caption line spans row 3. The two
// text boxes are moved into one inner widget so they share cell (1, 3).
void EmployeePicker::layOutAsPanel(const QString& caption) {
    setObjectName(QStringLiteral("frmHeader"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(pal);
    setFont(QFont(QStringLiteral("Arial"), 9));
    cboDept->setMinimumWidth(176);
    for (QWidget* w : {static_cast<QWidget*>(optDept), static_cast<QWidget*>(optEmpno),
                       static_cast<QWidget*>(optNumber), static_cast<QWidget*>(optName)})
        makeBlueBold(w);

    auto* grid = new QGridLayout(this);
    if (lblPeriod_) {
        makeBlueBold(lblPeriod_);
        grid->addWidget(lblPeriod_, 0, 0);
        grid->addWidget(cboPeriod, 0, 1);
    }
    auto* foodLayout = new QVBoxLayout(frmFood);
    foodLayout->addWidget(optNumber);
    foodLayout->addWidget(optName);
    foodLayout->addStretch();

    auto* boxes = new QWidget(this);
    auto* boxLayout = new QHBoxLayout(boxes);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    txtEmpno->setParent(boxes);
    txtName1->setParent(boxes);
    boxLayout->addWidget(txtEmpno);
    boxLayout->addWidget(txtName1);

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
    auto* text = new QLabel(caption, captionLine);
    makeBlueBold(text);
    capLayout->addWidget(text);
    capLayout->addStretch();
    grid->addWidget(captionLine, 3, 0, 1, 4);
}

// The panel is 1440 twips plus the wider of list and box. Its height is at least 2535 twips; for
// example, a list height of 1800 gives 2880. optNumber and optName are placed inside frmFood,
// their parent. This layout has no place for the period controls, so they are hidden.
void EmployeePicker::placeInPanel(int listWidthTwips, int boxWidthTwips, int listHeightTwips) {
    place(this, 0, 0, 1440 + std::max(listWidthTwips, boxWidthTwips), std::max(1080 + listHeightTwips, 2535));
    place(optDept, 120, 120, 1300, 360);
    place(cboDept, 1440, 120, listWidthTwips, 360);
    place(optEmpno, 120, 600, 1300, 360);
    place(txtEmpno, 1440, 600, boxWidthTwips, 360);
    place(txtName1, 1440, 600, boxWidthTwips, 375);
    place(frmFood, 120, 1080, 1215, 1455);
    place(optNumber, 120, 360, 1000, 360);
    place(optName, 120, 840, 1000, 360);
    place(lstSN, 1440, 1080, listWidthTwips, listHeightTwips);
    if (cboPeriod) cboPeriod->hide();
    if (lblPeriod_) lblPeriod_->hide();
}

// Null unless layOutAsPanel has set a grid layout on the picker.
QGridLayout* EmployeePicker::panelGrid() const { return qobject_cast<QGridLayout*>(layout()); }

// setChecked does not emit clicked, so the employee-mode handler is called here directly.
// optNumber is checked last and decides how typed text is looked up.
void EmployeePicker::init() {
    if (cboPeriod) LoadPeriodList();
    txtName1->hide();
    cboDept->setEnabled(false);
    optEmpno->setChecked(true);
    SelectEmployeeMode();
    optNumber->setChecked(true);
}

void EmployeePicker::LoadPeriodList() {
    if (!cboPeriod) return;
    cboPeriod->clear();
    try {
        const db::Recordset rs = Module::personnel().query(
            QStringLiteral("SELECT periodname FROM room_period where periodname<>'' group by periodname"));
        for (int r = 0; r < rs.RecordCount(); ++r) cboPeriod->addItem(rs.textAt(r, 0));
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
    // No period is preselected, so period() stays empty until the user picks one.
    cboPeriod->setCurrentIndex(-1);
}

// Entering department mode throws away any typed list and rebuilds the department combo from the
// database each time.
void EmployeePicker::SelectDepartmentMode() {
    txtEmpno->hide();
    txtEmpno->clear();
    txtName1->show();
    cboDept->setEnabled(true);
    lstSN->clear();
    // "<ALL>" stays a choice even when the list cannot be read.
    cboDept->clear();
    cboDept->addItem(kAll);
    try {
        const db::Recordset rs = departmentList(options_.departments);
        // The field index is looked up once by name, then used for every record.
        const int f = rs.fieldIndex(departmentField(options_.departments));
        for (int r = 0; r < rs.RecordCount(); ++r) cboDept->addItem(rs.textAt(r, f));
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
    // Index 0 is "<ALL>", added before the query.
    cboDept->setCurrentIndex(0);
}

// Clearing the combo makes department() return an empty string in employee mode.
void EmployeePicker::SelectEmployeeMode() {
    cboDept->clear();
    cboDept->setEnabled(false);
    txtEmpno->show();
    txtName1->hide();
}

void EmployeePicker::AddEmployeeToList() {
    const QString t = txtEmpno->text().trimmed();
    if (t.isEmpty()) {
        ui::msgBox(QStringLiteral("请输入员工工号!"));
        txtEmpno->setFocus();
        return;
    }
    // By number, the text matches either rno or empno; by name, it must equal rname exactly.
    const bool number = byNumber();
    db::Recordset rs;
    try {
        rs = number
                 ? Module::personnel().query(
                       QStringLiteral("SELECT rno, empno, rname  FROM employee_all WHERE rno = ? or empno = ?"), {t, t})
                 : Module::personnel().query(
                       QStringLiteral("SELECT rno, empno, rname  FROM employee_all WHERE rname = ?"), {t});
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return;
    }
    if (rs.isEmpty()) {
        ui::msgBox(QStringLiteral("The operator ") + t + QStringLiteral(" not exist..."));
        txtEmpno->clear();
        txtEmpno->setFocus();
        return;
    }
    // A job number typed again moves to the end of the list.
    for (int i = lstSN->count() - 1; i >= 0; --i)
        if (lstSN->item(i)->text() == t) delete lstSN->takeItem(i);
    // Lists the record's empno when the text was typed as a number and its rname when typed as a
    // name.
    lstSN->addItem(rs.text(number ? QStringLiteral("empno") : QStringLiteral("rname")));
    txtEmpno->clear();
    txtEmpno->setFocus();
}

// These getters read the live state of the controls on each call; nothing is cached.
bool EmployeePicker::departmentMode() const { return optDept->isChecked(); }
bool EmployeePicker::byNumber() const { return optNumber->isChecked(); }
QString EmployeePicker::period() const { return cboPeriod ? cboPeriod->currentText() : QString(); }
QString EmployeePicker::department() const { return cboDept->currentText().trimmed(); }

QStringList EmployeePicker::entries() const {
    QStringList out;
    for (int i = 0; i < lstSN->count(); ++i) out << lstSN->item(i)->text();
    return out;
}

}  // namespace shell
