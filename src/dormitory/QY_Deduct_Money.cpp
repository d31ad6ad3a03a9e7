/*
 * Builds an enquiry screen over registered room charges. It holds a department grid with tick
 * cells, a charge-period combo, an employee-type list and a result grid with 19 columns. The
 * constructor sets up headings and the period list. Clicking the department check box rebuilds the
 * form and loads the departments and types. A hidden text box counts the ticked departments as
 * cells are toggled. View Chart and Export are enabled only while the result grid holds more than
 * two rows.
 */
#include "dormitory/QY_Deduct_Money.h"

#include "shell/controls/Look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "dormitory/DormLook.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "shell/controls/ListViews.h"
#include "shell/frame/Module.h"
#include "shell/frame/ScreenFrame.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ScreenKit.h"

namespace Module = shell::Module;
using shell::AddListColumn;
using shell::AddListItem;
using shell::FlexGrid;
using shell::FormatFlexGrid;
using shell::InitListView;
using shell::StripeGridRow;
using shell::ToggleGridCheck;
using shell::twipsToPixels;

namespace dormitory {

namespace {

// Makes a bold Arial 8.4-point caption painted in the shell's caption blue.
QLabel* darkBlueLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.4);
    f.setBold(true);
    l->setFont(f);
    shell::paintCaptionBlue(l);
    return l;
}

}  // namespace

// Ends by placing the form as a child of the shell and filling its headings and the period list.
QY_Deduct_Money::QY_Deduct_Money(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QY_Deduct_Money"));
    setWindowTitle(QStringLiteral("Enquiry - Room Deduct Money by Operators"));
    QFont font(QStringLiteral("Arial"), 9);
    font.setBold(true);
    setFont(font);
    resize(twipsToPixels(13032), twipsToPixels(8016));

    auto* frame1 = new QWidget(this);
    frame1->setObjectName(QStringLiteral("frame1"));
    frame1->setAutoFillBackground(true);
    QPalette pal = frame1->palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    frame1->setPalette(pal);
    auto* grid = new QGridLayout(frame1);

    // Any click, whether it checks or unchecks the box, reloads the department and type lists
    // through chkDept_Click.
    chkDept = new QCheckBox(QStringLiteral("Click and will be showen Dept No."), frame1);
    chkDept->setObjectName(QStringLiteral("chkDept"));
    QLabel* label1 = darkBlueLabel(QStringLiteral("Dept.No (Click A to select/de-select all)"), frame1);
    msfgDeptNo = new FlexGrid(QStringLiteral("msfgDeptNo"), frame1);
    msfgDeptNo->setAccessibleName(QStringLiteral("Dept.No (Click A to select/de-select all)"));
    label1->setBuddy(msfgDeptNo);

    auto* pickers = new QWidget(frame1);
    // The style rule is keyed to the object name Shape1, which is set on the next line.
    // WA_StyledBackground lets a plain QWidget paint that background.
    pickers->setStyleSheet(QStringLiteral("QWidget#Shape1 { background: #EDEBE4; border: 1px solid #C8C8B8; }"));
    pickers->setObjectName(QStringLiteral("Shape1"));
    pickers->setAttribute(Qt::WA_StyledBackground);
    auto* pl = new QGridLayout(pickers);
    QLabel* label2 = darkBlueLabel(QStringLiteral("Period"), pickers);
    cboPeriodname = new QComboBox(pickers);
    cboPeriodname->setObjectName(QStringLiteral("cboPeriodname"));
    cboPeriodname->setFont(QFont(QStringLiteral("Arial"), 9));
    label2->setBuddy(cboPeriodname);
    lstType = new QTreeWidget(pickers);
    lstType->setObjectName(QStringLiteral("lstType"));
    lstType->setAccessibleName(QStringLiteral("Employee types"));
    pl->addWidget(label2, 0, 0);
    pl->addWidget(cboPeriodname, 0, 1);
    pl->addWidget(lstType, 1, 0, 1, 2);

    txtChoose = new QLineEdit(frame1);
    txtChoose->setObjectName(QStringLiteral("txtChoose"));
    txtChoose->setAlignment(Qt::AlignCenter);
    // Kept hidden, it holds the running count of ticked departments as text.
    txtChoose->hide();

    cmdGenerate = makeButton(QStringLiteral("cmdGenerate"), QStringLiteral("Generate"), frame1);
    cmdViewChart = makeButton(QStringLiteral("cmdViewChart"), QStringLiteral("View Chart"), frame1);
    cmdExport = makeButton(QStringLiteral("cmdExport"), QStringLiteral("Export"), frame1);
    cmdExit = makeButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), frame1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdGenerate, cmdViewChart, cmdExport, cmdExit}) buttons->addWidget(b);

    grid->addWidget(chkDept, 0, 0);
    grid->addWidget(label1, 1, 0);
    grid->addWidget(msfgDeptNo, 2, 0);
    grid->addWidget(pickers, 0, 1, 3, 1);
    grid->addLayout(buttons, 0, 2, 3, 1);
    grid->setColumnStretch(0, 1);

    msfgResult = new FlexGrid(QStringLiteral("msfgResult"), this);
    msfgResult->setAccessibleName(shell::CaptionSubject(windowTitle()));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame1);
    layout->addWidget(msfgResult, 1);

    connect(chkDept, &QCheckBox::clicked, this, &QY_Deduct_Money::chkDept_Click);
    connect(msfgDeptNo, &FlexGrid::clicked, this, &QY_Deduct_Money::msfgDeptNo_Click);
    // Clicks on the type list's header go to lstType_ColumnClick, which acts only on the column
    // titled A.
    connect(lstType->header(), &QHeaderView::sectionClicked, this, &QY_Deduct_Money::lstType_ColumnClick);
    // Every check change on a type refreshes the buttons, except changes made while the list's
    // signals are blocked.
    connect(lstType, &QTreeWidget::itemChanged, this, [this] { RefreshButtons(); });
    connect(cmdGenerate, &QPushButton::clicked, this, &QY_Deduct_Money::cmdGenerate_Click);
    connect(cmdViewChart, &QPushButton::clicked, this, &QY_Deduct_Money::cmdViewChart_Click);
    connect(cmdExport, &QPushButton::clicked, this, &QY_Deduct_Money::cmdExport_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QY_Deduct_Money::cmdExit_Click);

    shell::PlaceChildForm(this);
    InitDeductMoneyForm();
}

// Resets the tick count to 0 and sets the headings of the type list and both grids. It then lists
// each distinct charge period after <ALL>.
void QY_Deduct_Money::InitDeductMoneyForm() {
    txtChoose->setText(QStringLiteral("0"));
    txtChoose->setReadOnly(true);
    {
        // Signals are blocked while the list is set up, so no itemChanged refresh runs midway.
        const QSignalBlocker quiet(lstType);
        InitListView(lstType, true);
        AddListColumn(lstType, QStringLiteral("A"), 300);
        AddListColumn(lstType, QStringLiteral("Type"), 2100);
        // Makes the header clickable, so that sectionClicked reaches lstType_ColumnClick.
        lstType->header()->setSectionsClickable(true);
    }

    FlexGrid* d = msfgDeptNo;
    d->clear();
    d->setRows(1);
    d->setCols(4);
    FormatFlexGrid(d, true);
    const char* deptHeads[] = {"A", "Dept. No", "Description", ""};
    // The fourth department column has width 0, so it is not visible.
    const int deptWidths[] = {300, 1800, 3600, 0};
    for (int c = 0; c < 4; ++c) {
        d->setTextMatrix(0, c, QLatin1String(deptHeads[c]));
        d->setColWidth(c, deptWidths[c]);
    }
    d->setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    d->setColAlignment(2, Qt::AlignLeft | Qt::AlignVCenter);

    FlexGrid* r = msfgResult;
    r->clear();
    r->setRows(1);
    r->setCols(19);
    FormatFlexGrid(r, true);
    const char* heads[] = {"A",          "Periodname", "Rno",          "Empno",       "Rname",      "Depno", "Depname",
                           "Checkdate",  "Go_date",    "Duty",         "Staus",       "Outdate",    "C14",   "C13",
                           "House_code", "Room_code",  "Deduct_Money", "UPDATE_USER", "UPDATE_TIME"};
    for (int c = 0; c < 19; ++c) {
        r->setTextMatrix(0, c, QLatin1String(heads[c]));
        // The tick column is 300 wide and every data column is 1200.
        r->setColWidth(c, c == 0 ? 300 : 1200);
    }
    r->setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    r->setColAlignment(2, Qt::AlignLeft | Qt::AlignVCenter);

    cboPeriodname->clear();
    try {
        const db::Recordset rs =
            Module::personnel().query(QStringLiteral("SELECT periodname ") + " FROM room_deduct_money " +
                                      " Group by periodname " + "ORDER BY periodname");
        cboPeriodname->clear();
        cboPeriodname->addItem(QStringLiteral("<ALL>"));
        for (int i = 0; i < rs.RecordCount(); ++i) cboPeriodname->addItem(rs.textAt(i, 0));
        cboPeriodname->setCurrentIndex(0);
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e, ui::ErrorForm::Report);
        // When the period query fails, the error is reported and RefreshButtons is skipped.
        return;
    }
    RefreshButtons();
}

// Fills the department grid from row 1, one row per distinct non-empty department number and name
// pair, with the tick cell left empty. It then adds one checked type item per distinct C14 value,
// numbered from 1 in column A. If either query fails, the error is reported and the remaining
// loading stops.
void QY_Deduct_Money::LoadDeptAndTypeLists() {
    try {
        const db::Recordset depts = Module::personnel().query(
            QStringLiteral("SELECT depno,depname ") + " FROM employee_all " + " where depno<>'' and depname<>'' " +
            " group by depno,depname " + " ORDER BY depno,depname ");
        FlexGrid* d = msfgDeptNo;
        d->setRows(1);
        for (int i = 0; i < depts.RecordCount(); ++i) {
            d->setRows(d->rows() + 1);
            const int n = d->rows() - 1;
            StripeGridRow(d, n);
            d->setTextMatrix(n, 1, depts.textAt(i, 0));
            d->setTextMatrix(n, 2, depts.textAt(i, 1));
        }
        const db::Recordset types = Module::personnel().query(QStringLiteral("SELECT C14") + " FROM hrt_employee " +
                                                              " Group By C14 " + "ORDER BY C14");
        // Blocked here, the bulk check changes do not call RefreshButtons once per item.
        const QSignalBlocker quiet(lstType);
        for (int i = 0; i < types.RecordCount(); ++i) {
            // Short types are padded to two characters; longer ones are shown whole.
            QTreeWidgetItem* it =
                AddListItem(lstType, {QString::number(i + 1), types.textAt(i, 0).leftJustified(2, QLatin1Char(' '))});
            it->setCheckState(0, Qt::Checked);
        }
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e, ui::ErrorForm::Report);
    }
}

void QY_Deduct_Money::chkDept_Click() {
    InitDeductMoneyForm();
    LoadDeptAndTypeLists();
}

// With only the header row there is nothing to toggle. A click on the header's A cell inverts
// every row's tick rather than setting all of them. A click in column 0 of a data row inverts that
// row alone. After each toggle the count goes down by 1 if the tick cell is now empty, and up by 1
// otherwise. For example, with three rows and one ticked, a header click turns that tick off and
// the other two on, so the count goes 1, 0, 1, 2.
void QY_Deduct_Money::msfgDeptNo_Click() {
    FlexGrid* g = msfgDeptNo;
    if (g->rows() <= 1) return;
    auto toggle = [this, g](int r) {
        ToggleGridCheck(g, r);
        int n = txtChoose->text().toInt();
        n += g->textMatrix(r, 0).isEmpty() ? -1 : 1;
        txtChoose->setText(QString::number(n));
    };
    if (g->mouseRow() == 0 && g->mouseCol() == 0) {
        for (int r = 1; r < g->rows(); ++r) {
            // The current row moves to each row as it is toggled and is set back to row 1 at the
            // end.
            g->setRow(r);
            toggle(r);
        }
        g->setRow(1);
    } else if (g->mouseRow() > 0 && g->mouseCol() == 0) {
        toggle(g->row());
    }
}

// Only the column titled A inverts every item's check. The buttons are refreshed after any header
// click.
void QY_Deduct_Money::lstType_ColumnClick(int column) {
    if (lstType->headerItem()->text(column) == QLatin1String("A")) {
        const QSignalBlocker quiet(lstType);
        for (int i = 0; i < lstType->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = lstType->topLevelItem(i);
            it->setCheckState(0, it->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
    }
    RefreshButtons();
}

// More than two rows means the header plus at least two result rows. Export is enabled exactly
// when View Chart is.
void QY_Deduct_Money::RefreshButtons() {
    cmdViewChart->setEnabled(msfgResult->rows() > 2);
    cmdExport->setEnabled(cmdViewChart->isEnabled());
}

// First unloads any open screen named QY_PROCWIP_CHART. HasChartData, as declared, returns false,
// so the message appears on every click.
void QY_Deduct_Money::cmdViewChart_Click() {
    shell::unloadScreen(QStringLiteral("QY_PROCWIP_CHART"));
    if (msfgResult->rows() <= 2 || !HasChartData()) ui::msgBox(QStringLiteral("No data can be found..."));
}

// With fewer than three rows, an information box with an OK button is shown. Otherwise the same
// chart-data check runs as in View Chart.
void QY_Deduct_Money::cmdExport_Click() {
    if (msfgResult->rows() < 3) {
        ui::msgBox(QStringLiteral("No data can be found"), ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    if (!HasChartData()) ui::msgBox(QStringLiteral("No data can be found..."));
}

void QY_Deduct_Money::cmdExit_Click() { shell::ExitClosingSharedRs(this); }

}  // namespace dormitory
