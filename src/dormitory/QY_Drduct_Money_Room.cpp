/*
 * Queries room_deduct_money through an employee picker, either for one department or all
 * departments, or for a list of employee numbers or names. Each Generate appends matching rows
 * below any already in the grid, numbering them in column 0. Reset rebuilds the empty grid, and
 * Export sends it to Excel.
 */
#include "dormitory/QY_Drduct_Money_Room.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dormitory/DormLook.h"
#include "platform/NumberedError.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "shell/frame/Module.h"
#include "shell/frame/ScreenFrame.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridExport.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ScreenKit.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shell::FormatFlexGrid;
using shell::StripeGridRow;
using shell::twipsToPixels;

namespace dormitory {

namespace {

// The text ends in "where", so each caller appends a condition that starts with a space. The 18
// selected fields fill grid columns 1 to 18 in this order.
const QString kBase = QStringLiteral("SELECT periodname,rno,empno,rname,") + "depno,depname,checkdate,go_date, " +
                      "duty,staus,outdate, " + "C14,C13,house_code,room_code,Deduct_Money,UPDATE_USER,UPDATE_TIME " +
                      "FROM room_deduct_money where";

struct Column {
    const char* heading;
    int width;
};
// The index is the grid column, and there are 19 entries, one per grid column.
const Column kColumns[] = {
    {"Seq", 500},       {"期间", 950},      {"编号", 1250},     {"工号", 1200},     {"姓名", 1000},
    {"部门编号", 1000}, {"部门名称", 1950}, {"入职日期", 1950}, {"入住日期", 1350}, {"职位", 1350},
    {"状态", 1350},     {"离职日期", 1350}, {"雇员类型", 1350}, {"部门编号", 1350}, {"房栋编号", 1350},
    {"房间编号", 1350}, {"扣钱数目", 1350}, {"操作人名", 1350}, {"操作日期", 1350},
};

}  // namespace

QY_Drduct_Money_Room::QY_Drduct_Money_Room(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QY_Drduct_Money_Room"));
    setWindowTitle(QString::fromUtf8("Enquiry - 员工住宿扣钱登记查询"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    resize(twipsToPixels(13128), twipsToPixels(8892));

    frmHeader = new shell::EmployeePicker({shell::EmployeePicker::Departments::Group, true}, this);
    frmHeader->layOutAsPanel(QStringLiteral("Room Deduct Money by Operators"));
    cmdGenerate = makeButton(QStringLiteral("cmdGenerate"), QStringLiteral("Generate"), frmHeader);
    cmdReset = makeButton(QStringLiteral("cmdReset"), QStringLiteral("Reset"), frmHeader);
    cmdExport = makeButton(QStringLiteral("cmdExport"), QStringLiteral("Export"), frmHeader);
    cmdExit = makeButton(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), frmHeader);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdGenerate, cmdReset, cmdExport, cmdExit}) buttons->addWidget(b);
    buttons->addStretch();
    // The buttons join the picker's panel in column 4 across four rows, but only when the panel
    // has a grid layout.
    if (QGridLayout* grid = frmHeader->panelGrid()) grid->addLayout(buttons, 0, 4, 4, 1);

    msfgResult = new FlexGrid(QStringLiteral("msfgResult"), this);
    msfgResult->setAccessibleName(shell::CaptionSubject(windowTitle()));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frmHeader);
    layout->addWidget(msfgResult, 1);

    connect(cmdGenerate, &QPushButton::clicked, this, &QY_Drduct_Money_Room::cmdGenerate_Click);
    connect(cmdReset, &QPushButton::clicked, this, &QY_Drduct_Money_Room::cmdReset_Click);
    connect(cmdExport, &QPushButton::clicked, this, &QY_Drduct_Money_Room::cmdExport_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QY_Drduct_Money_Room::cmdExit_Click);

    shell::PlaceChildForm(this);
    // The grid is reset before the picker is initialised.
    ResetScreen();
    frmHeader->init();
}

void QY_Drduct_Money_Room::ResetScreen() { InitGrids(); }

void QY_Drduct_Money_Room::InitGrids() {
    FlexGrid* g = msfgResult;
    g->clear();
    g->setRows(1);
    g->setCols(19);
    FormatFlexGrid(g, true);
    // Rows of one period, record and employee show one cell for each.
    g->setMergeCells(FlexGrid::MergeMode::RestrictColumns);
    for (int c = 1; c <= 3; ++c) g->setMergeCol(c, true);
    for (int c = 0; c < 19; ++c) {
        g->setTextMatrix(0, c, QString::fromUtf8(kColumns[c].heading));
        g->setColWidth(c, kColumns[c].width);
        // Columns 0 to 10 are centred; the rest keep the grid's default alignment.
        if (c <= 10) g->setColAlignment(c, Qt::AlignCenter);
    }
}

void QY_Drduct_Money_Room::cmdGenerate_Click() { GenerateResult(); }
void QY_Drduct_Money_Room::cmdReset_Click() { ResetScreen(); }
void QY_Drduct_Money_Room::cmdExit_Click() { shell::ExitClosingSharedRs(this); }

void QY_Drduct_Money_Room::cmdExport_Click() {
    shell::ExportGridToExcel(msfgResult, shell::ExportChoices::list(shell::ExportChoices::EmptyGrid::GoOn,
                                                                    QStringLiteral("Confirm to Export?"), 14, false));
}

// In department mode a specific department is matched against C13, while <ALL> drops that
// condition. Both forms keep only C14 = '员工' and sort by empno. Query errors are shown, and any
// rows already in the grid remain.
void QY_Drduct_Money_Room::GenerateResult() {
    if (!frmHeader->departmentMode()) {
        GenerateByEmployee();
        return;
    }
    const QString d = frmHeader->department();
    try {
        if (d != QLatin1String("<ALL>"))
            appendRows(kBase + " C13=? " + QString::fromUtf8(" and C14='员工' order by empno "), {d});
        else appendRows(kBase + QString::fromUtf8(" C14='员工' ") + "order by empno ", {});
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

// With no entries, a message is shown and focus returns to the list. A number is matched against
// empno with the C14 filter, and a name against rname without it. The first entry that matches
// nothing stops the loop, and rows from earlier entries stay.
void QY_Drduct_Money_Room::GenerateByEmployee() {
    const QStringList entries = frmHeader->entries();
    if (entries.isEmpty()) {
        ui::msgBox(QStringLiteral("Please input the rname/empno."));
        frmHeader->lstSN->setFocus();
        return;
    }
    const bool number = frmHeader->byNumber();
    try {
        for (const QString& entry : entries) {
            const QString e = entry.trimmed();
            const bool found =
                number ? appendRows(kBase + " empno=? " + QString::fromUtf8("and C14='员工' order by empno "), {e})
                       : appendRows(kBase + " rname=? " + "order by empno ", {e});
            if (!found) return;
        }
    } catch (const platform::NumberedError& err) {
        // The search only reads, so no failure of it is a key taken twice: a locked
        // database, a missing table or a lost connection is shown as what it is.
        ui::ShowError(err, ui::ErrorForm::Spaced);
    }
}

// Query errors pass to the caller. The sequence is the new row's index, so numbering continues
// across Generates. For example, after 3 data rows the next row is numbered 4. Recordset fields 0
// to 17 go to grid columns 1 to 18.
bool QY_Drduct_Money_Room::appendRows(const QString& sql, const QVariantList& params) {
    const db::Recordset rs = Module::personnel().query(sql, params);
    if (rs.isEmpty()) {
        ui::msgBox(QStringLiteral("No data found."));
        return false;
    }
    FlexGrid* g = msfgResult;
    g->setRedraw(false);
    for (int r = 0; r < rs.RecordCount(); ++r) {
        g->setRows(g->rows() + 1);
        const int n = g->rows() - 1;
        StripeGridRow(g, n);
        g->setTextMatrix(n, 0, QString::number(n));
        for (int c = 0; c < 18; ++c) g->setTextMatrix(n, c + 1, rs.textAt(r, c));
    }
    g->setRedraw(true);
    return true;
}

}  // namespace dormitory
