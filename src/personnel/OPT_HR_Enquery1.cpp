/*
 * Builds a personnel enquiry window. An employee picker chooses either a department or a list of
 * job numbers or names, Search queries hrt_employee accordingly, and the rows found fill the
 * MsfgInfo grid under the headers of kColumns. Search collects every recordset first and only then
 * clears and refills the grid, so a failed query or an empty result leaves the previous listing on
 * screen.
 */
#include "personnel/OPT_HR_Enquery1.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ScreenKit.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shell::FormatFlexGrid;
using shell::StripeGridRow;
using shell::twipsToPixels;

namespace personnel {

namespace {

// Geometry is given in twips, and each of the four values is converted to pixels.
void place(QWidget* w, int x, int y, int width, int height) {
    w->setGeometry(twipsToPixels(x), twipsToPixels(y), twipsToPixels(width), twipsToPixels(height));
}

// Every search appends its where clause, and sometimes an order by, to this query.
const QString kSelect = QStringLiteral(
    "SELECT rno,empno,rname,sex,depname,checkdate,duty,photo,native,birthday,outreson,outdate,staus,c1,c13,c14 "
    "FROM hrt_employee");

// The grid's columns: header, width (twips) and the field shown.
struct Column {
    const char16_t* head;
    int width;
    const char* field;
};
// Column order here is the grid's column order, and fill looks each field up by name. Column 0
// carries rno with zero width.
const Column kColumns[] = {
    {u"", 0, "rno"},          {u"工号", 1100, "empno"},         {u"姓名", 1200, "rname"},
    {u"性别", 1350, "sex"},   {u"类型", 1250, "c14"},           {u"组别", 1400, "depname"},
    {u"职务", 1350, "duty"},  {u"入职日期", 1350, "checkdate"}, {u"LI职日期", 1350, "outdate"},
    {u"在职", 1600, "staus"}, {u"部门", 1350, "c13"},           {u"离职原因", 1600, "outreson"},
};

}  // namespace

OPT_HR_Enquery1::OPT_HR_Enquery1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OPT_HR_Enquery1"));
    setWindowTitle(QStringLiteral("Operation - Lot Incoming"));
    setFixedSize(twipsToPixels(12444), twipsToPixels(8628));

    frmItem = new QWidget(this);
    frmItem->setObjectName(QStringLiteral("frmItem"));
    QPalette p = frmItem->palette();
    p.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    frmItem->setPalette(p);
    frmItem->setAutoFillBackground(true);
    place(frmItem, 90, 90, 12270, 3345);
    // The picker's widgets are copied into this window's own members after the picker builds them.
    picker = new shell::EmployeePicker({shell::EmployeePicker::Departments::Name, false}, frmItem);
    picker->placeInPanel(3360, 3315, 1308);
    optDept = picker->optDept;
    cboDept = picker->cboDept;
    optEmpno = picker->optEmpno;
    txtEmpno = picker->txtEmpno;
    txtName1 = picker->txtName1;
    frmFood = picker->frmFood;
    optNumber = picker->optNumber;
    optName = picker->optName;
    lstSN = picker->lstSN;

    auto button = [this](const char* name, const QString& caption, int x) {
        auto* b = new QPushButton(caption, frmItem);
        b->setObjectName(QLatin1String(name));
        b->setFont(shell::makeFont(QStringLiteral("Arial"), 9, true));
        place(b, x, 2760, 1335, 455);
        return b;
    };
    cmdGenerate = button("cmdGenerate", QStringLiteral("Search"), 840);
    cmdExit = button("cmdExit", QStringLiteral("Exit"), 2760);

    auto* Shape1 = new QWidget(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral("#Shape1 { background: #A5C5E5; border: 1px solid #7595B5; }"));
    Shape1->setAttribute(Qt::WA_StyledBackground);
    place(Shape1, 120, 3480, 12270, 4995);
    MsfgInfo = new FlexGrid(QStringLiteral("MsfgInfo"), this);
    MsfgInfo->setAccessibleName(QStringLiteral("Personnel list"));
    place(MsfgInfo, 120, 3600, 12105, 4815);

    connect(cmdGenerate, &QPushButton::clicked, this, &OPT_HR_Enquery1::SearchByDepartment);
    connect(cmdExit, &QPushButton::clicked, this, &OPT_HR_Enquery1::cmdExit_Click);
    // Row 0 is the header, so a click selects a row only when data rows exist and the click fell
    // on one of them.
    connect(MsfgInfo, &FlexGrid::clicked, this, [this] {
        const int r = MsfgInfo->mouseRow();
        if (MsfgInfo->rows() > 1 && r >= 1) MsfgInfo->setRowSel(r);
    });

    // InitForm formats the grid before picker->init runs, and a grid error is shown without
    // stopping construction.
    shell::PlaceChildForm(this);
    InitForm();
    picker->init();
}

void OPT_HR_Enquery1::InitForm() {
    try {
        InitGrid();
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

void OPT_HR_Enquery1::InitGrid() {
    FormatFlexGrid(MsfgInfo, true);
    MsfgInfo->view()->setSelectionBehavior(QAbstractItemView::SelectItems);
    // One fixed header row with Rows set to 1 means an empty list; fill grows the grid from there.
    MsfgInfo->setFixedRows(1);
    MsfgInfo->setRows(1);
    MsfgInfo->setCols(int(std::size(kColumns)));
    MsfgInfo->setMergeCells(FlexGrid::MergeMode::RestrictColumns);
    // Merging is enabled for these columns only.
    for (int c : {1, 2, 3, 4, 5, 8, 9}) MsfgInfo->setMergeCol(c, true);
    for (int c = 0; c < int(std::size(kColumns)); ++c) {
        MsfgInfo->setTextMatrix(0, c, QString::fromUtf16(kColumns[c].head));
        MsfgInfo->setColWidth(c, kColumns[c].width);
        // Column 0 (rno) and column 8 (outdate) are left-aligned; all others are centred.
        const bool left = c == 0 || c == 8;
        MsfgInfo->setColAlignment(c, left ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    }
}

void OPT_HR_Enquery1::SearchByDepartment() {
    QVector<db::Recordset> results;
    try {
        if (picker->departmentMode()) {
            const QString d = cboDept->currentText().trimmed();
            // <ALL> queries the whole table with no order; any other department filters on
            // depname.
            results << (d == QStringLiteral("<ALL>")
                            ? Module::personnel().query(kSelect)
                            : Module::personnel().query(kSelect + QStringLiteral(" where depname=?  order by depname "),
                                                        {d}));
        } else {
            // The listed employees, in list order, by the input method chosen now.
            if (lstSN->count() == 0) {
                ui::msgBox(QStringLiteral("Please input the rname/empno."));
                lstSN->setFocus();
                return;
            }
            // Both forms order by empno. The input method is read at search time, so switching it
            // after filling the list reinterprets every entry: entries A01 and Li under byNumber
            // look up empno A01 and empno Li.
            const QString sql = kSelect + (picker->byNumber() ? QStringLiteral(" where empno=? order by empno ")
                                                              : QStringLiteral(" where rname=? order by empno "));
            // One query runs per entry, in list order; a repeated entry lists its rows twice, and
            // any failing query aborts the whole search.
            for (const QString& e : picker->entries()) results << Module::personnel().query(sql, {e.trimmed()});
        }
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return;
    }
    int found = 0;
    for (const auto& rs : results) found += rs.RecordCount();
    // When nothing is found, the grid stays as it was.
    if (found == 0) {
        ui::msgBox(QStringLiteral("No data found."));
        return;
    }
    fill(results);
}

void OPT_HR_Enquery1::fill(const QVector<db::Recordset>& results) {
    // Redraw is off while rows are added and back on after; setRows(1) drops the previous rows but
    // keeps the header.
    MsfgInfo->setRedraw(false);
    MsfgInfo->setRows(1);
    for (const auto& rs : results) {
        for (int r = 0; r < rs.RecordCount(); ++r) {
            const int row = MsfgInfo->rows();
            MsfgInfo->setRows(row + 1);
            // Each row is striped by its index as it is added.
            StripeGridRow(MsfgInfo, row);
            for (int c = 0; c < int(std::size(kColumns)); ++c)
                MsfgInfo->setTextMatrix(row, c, rs.textAt(r, rs.fieldIndex(QLatin1String(kColumns[c].field))));
        }
    }
    MsfgInfo->setRedraw(true);
}

void OPT_HR_Enquery1::cmdExit_Click() { shell::ExitClosingSharedRs(this); }

}  // namespace personnel
