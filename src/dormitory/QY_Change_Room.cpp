/*
 * Builds an enquiry over the view v_rom_changeout_dbf that lists check-outs and room changes
 * within a go_date range. The three combo boxes form a chain: choosing a hostel refills the room
 * list, and choosing a room refills the bed list, each headed by <ALL>. Search builds one
 * parameterised SELECT from the date pickers, the kind buttons, the combos and the number box,
 * then rebuilds the grid from column 1 onward. Export hands that grid to the shared enquiry
 * exporter, leaving the zero-width column 0 out.
 */
#include "dormitory/QY_Change_Room.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "dormitory/DormLook.h"
#include "platform/BusyCursor.h"
#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"

#include "shell/frame/Module.h"
#include "shell/frame/RegionalTime.h"
#include "shell/frame/ScreenFrame.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/EnquiryExport.h"
#include "shell/shapes/PeriodPickers.h"
#include "shell/shapes/ScreenKit.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shell::FormatFlexGrid;
using shell::StripeGridRow;
using shell::twipsToPixels;

namespace dormitory {

namespace {

// One grid column: the header text, the width passed to setColWidth, and the recordset field shown
// in it.
struct Column {
    const char* heading;
    int width;
    const char* field;
};
// The array index is the grid column. Entry 0 has no heading, zero width and no field, so searches
// fill only columns 1 to 16. The SELECT also reads c1 and c2, but no column maps to them, so they
// are never shown.
const Column kColumns[] = {
    {"", 0, ""},
    {"编号", 2000, "rno"},
    {"工号", 1600, "empno"},
    {"姓名", 1500, "rname"},
    {"部门编号", 1500, "depno"},
    {"部门名称", 1500, "depname"},
    {"原宿舍号", 1500, "oldhostel_code"},
    {"原房间号", 1400, "oldroom_code"},
    {"原床位号", 1200, "oldbed_code"},
    {"新宿舍号", 1400, "newhostel_code"},
    {"新房间号", 1400, "newroom_code"},
    {"新床位号", 1400, "newbed_code"},
    {"日期", 1400, "go_date"},
    {"退房换房间日期", 1400, "rdate"},
    {"备注", 1400, "Memo"},
    {"操作员", 1400, "Operator"},
    {"操作日期", 1400, "operdate"},
};
// Must equal the number of kColumns entries, because InitResultGrid and cmdSearch index the array
// from 0 to kCols - 1.
constexpr int kCols = 17;
// First entry of every combo. A filter whose text equals it is left out of the search.
const QString kAll = QStringLiteral("<ALL>");

// Replaces the list with <ALL> followed by the field's value from each record, then selects <ALL>.
// Signals are blocked during the refill, so clearing and adding emit no change signals. If the
// query fails, the error is shown and the list holds only <ALL>.
void fillList(QComboBox* cbo, const QString& sql, const QVariantList& params, const QString& field) {
    const QSignalBlocker quiet(cbo);
    cbo->clear();
    cbo->addItem(kAll);
    try {
        const db::Recordset rs = Module::personnel().query(sql, params);
        const int f = rs.fieldIndex(field);
        for (int r = 0; r < rs.RecordCount(); ++r) cbo->addItem(rs.textAt(r, f));
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
    cbo->setCurrentIndex(0);
}

}  // namespace

// The calls at the end run in a set order. The grid headings are set first. Loading the hostels
// then cascades into the room and bed lists. The pickers are set quietly, and All is chosen last,
// so the first search has no memo filter.
QY_Change_Room::QY_Change_Room(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QY_Change_Room"));
    setWindowTitle(QStringLiteral("Enquiry - Room Changing Information"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    resize(twipsToPixels(12840), twipsToPixels(6444));

    auto* panel = new QWidget(this);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    panel->setPalette(pal);
    auto* grid = new QGridLayout(panel);

    // Each label sits on an even layout row with its box just below it. For example, addBox at row
    // 1 uses layout rows 2 and 3.
    auto addBox = [&](QWidget* box, const QString& label, int row, int col) {
        QLabel* l = makeLabel(label, panel);
        l->setBuddy(box);
        grid->addWidget(l, row * 2, col);
        grid->addWidget(box, row * 2 + 1, col);
    };
    cboHostelNo = new QComboBox(panel);
    cboHostelNo->setObjectName(QStringLiteral("cboHostelNo"));
    cboRoomNo = new QComboBox(panel);
    cboRoomNo->setObjectName(QStringLiteral("cboRoomNo"));
    ComBedNo = new QComboBox(panel);
    ComBedNo->setObjectName(QStringLiteral("ComBedNo"));
    txtName = new QLineEdit(panel);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(10);
    addBox(cboHostelNo, QString::fromUtf8("宿舍编号:"), 0, 0);
    addBox(cboRoomNo, QString::fromUtf8("房间编号:"), 0, 1);
    addBox(ComBedNo, QString::fromUtf8("床位编号:"), 1, 0);
    addBox(txtName, QString::fromUtf8("雇员姓名:"), 1, 1);

    auto* kinds = new QVBoxLayout;
    optAll = new QRadioButton(QStringLiteral("All"), panel);
    optAll->setObjectName(QStringLiteral("optAll"));
    optLeaveRoom = new QRadioButton(QString::fromUtf8("退房"), panel);
    optLeaveRoom->setObjectName(QStringLiteral("optLeaveRoom"));
    optChangeRoom = new QRadioButton(QString::fromUtf8("换房"), panel);
    optChangeRoom->setObjectName(QStringLiteral("optChangeRoom"));
    for (QRadioButton* o : {optAll, optLeaveRoom, optChangeRoom}) kinds->addWidget(o);
    // The three buttons share one parent, so only one of them can be checked at a time. Their
    // column spans layout rows 0 to 3.
    grid->addLayout(kinds, 0, 2, 4, 1);

    auto makePicker = [&](const char* name) {
        auto* d = new QDateTimeEdit(panel);
        d->setObjectName(QLatin1String(name));
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
        d->setCalendarPopup(true);
        return d;
    };
    dtpFm = makePicker("dtpFm");
    dtpTo = makePicker("dtpTo");
    addBox(dtpFm, QStringLiteral("Change From"), 0, 3);
    addBox(dtpTo, QStringLiteral("To"), 1, 3);

    cmdSearch = makeButton(QStringLiteral("cmdSearch"), QStringLiteral("&Search"), panel);
    cmdExport = makeButton(QStringLiteral("cmdExport"), QStringLiteral("E&xport"), panel);
    cmdExit = makeButton(QStringLiteral("cmdExit"), QStringLiteral("&Exit"), panel);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdSearch, cmdExport, cmdExit}) buttons->addWidget(b);
    grid->addLayout(buttons, 0, 4, 4, 1);

    msfginfo = new FlexGrid(QStringLiteral("msfginfo"), this);
    msfginfo->setAccessibleName(shell::CaptionSubject(windowTitle()));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(msfginfo, 1);

    // activated fires only on a user choice, so the programmatic refills in fillList do not
    // re-enter these handlers.
    connect(cboHostelNo, &QComboBox::activated, this, [this] { cboHostelNo_Click(); });
    connect(cboRoomNo, &QComboBox::activated, this, [this] { cboRoomNo_Click(); });
    period = new shell::PeriodPickers(
        dtpFm, dtpTo, [] { return Module::personnel(); }, QStringLiteral("v_rom_changeout_dbf"),
        QStringLiteral("go_date"), shell::PeriodPickers::ToBound::Latest, this);
    // Held within the data when the user clicks a picker, not on every change.
    period->clampOnClickOnly();
    connect(cmdSearch, &QPushButton::clicked, this, &QY_Change_Room::cmdSearch_Click);
    connect(cmdExport, &QPushButton::clicked, this, &QY_Change_Room::cmdExport_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QY_Change_Room::cmdExit_Click);

    shell::PlaceChildForm(this);
    InitResultGrid();
    LoadHostelList();
    InitDateRange();
    optAll->setChecked(true);
}

// Resets the grid to its header row, with kCols columns. Every column except the hidden column 0
// is centred.
void QY_Change_Room::InitResultGrid() {
    FlexGrid* g = msfginfo;
    g->clear();
    g->setRows(1);
    g->setCols(kCols);
    FormatFlexGrid(g, true);
    for (int c = 0; c < kCols; ++c) {
        g->setTextMatrix(0, c, QString::fromUtf8(kColumns[c].heading));
        g->setColWidth(c, kColumns[c].width);
        if (c >= 1) g->setColAlignment(c, Qt::AlignCenter);
    }
}

// Lists each distinct old hostel code once, then refreshes the room list for the selection, which
// is <ALL> at this point.
void QY_Change_Room::LoadHostelList() {
    fillList(cboHostelNo,
             QStringLiteral("SELECT oldhostel_code ") + " FROM v_rom_changeout_dbf " + " Group by oldhostel_code " +
                 "ORDER BY oldhostel_code",
             {}, QStringLiteral("oldhostel_code"));
    cboHostelNo_Click();
}

// The selected text, trimmed, is passed as the hostel code even when it is <ALL>. The bed list is
// then refreshed for the new room selection.
void QY_Change_Room::cboHostelNo_Click() {
    fillList(cboRoomNo,
             QStringLiteral("SELECT oldhostel_code, oldroom_code ") + " FROM v_rom_changeout_dbf " +
                 " WHERE oldhostel_code= ?" + " Group by oldhostel_code, oldroom_code " +
                 "ORDER BY oldhostel_code, oldroom_code",
             {cboHostelNo->currentText().trimmed()}, QStringLiteral("oldroom_code"));
    cboRoomNo_Click();
}

// The beds are filtered by the old room code alone; the hostel is not part of this query.
void QY_Change_Room::cboRoomNo_Click() {
    fillList(ComBedNo,
             QStringLiteral("SELECT oldroom_code,oldbed_code ") + " FROM v_rom_changeout_dbf " +
                 " WHERE oldroom_code= ?" + " Group by oldroom_code,oldbed_code " + "ORDER BY oldroom_code,oldbed_code",
             {cboRoomNo->currentText().trimmed()}, QStringLiteral("oldbed_code"));
}

// The From picker starts 100 days before today at 00:00:01, and the To picker is the current time.
// For example, at 15:30 on some day D the range runs from D-100 at 00:00:01 to D at 15:30.
void QY_Change_Room::InitDateRange() {
    const QDateTime now = shell::nowToSecond();
    shell::setPickerQuietly(dtpFm, QDateTime(now.date().addDays(-100), QTime(0, 0, 1)));
    shell::setPickerQuietly(dtpTo, now);
}

// Only these two click slots ask the period to clamp, which matches clampOnClickOnly.
void QY_Change_Room::dtpFm_Click() { period->clamp(shell::PickerEnd::From); }

void QY_Change_Room::dtpTo_Click() { period->clamp(shell::PickerEnd::To); }

// go_date BETWEEN includes both picker ends. Leave Room and Change Room add a memo match, while
// All adds none. Each combo not on <ALL> adds its untrimmed text as a filter. A non-empty number
// box is matched against empno. Rows come back sorted by operdate.
void QY_Change_Room::cmdSearch_Click() {
    ui::BusyCursor busy;
    QString sql = QStringLiteral("select  rno,empno ,rname,depno,depname, ") +
                  " oldhostel_code,oldroom_code,oldbed_code,newhostel_code, " +
                  " newroom_code , newbed_code, go_date, rdate, Memo, c1, c2, Operator, operdate " +
                  " From v_rom_changeout_dbf " + " WHERE go_date between ? and ? ";
    QVariantList params{dtpFm->dateTime(), dtpTo->dateTime()};
    // The base text ends in a space, so this clause joins it cleanly.
    if (optLeaveRoom->isChecked()) {
        sql += QStringLiteral("and memo=?");
        params << QString::fromUtf8("退房");
    } else if (optChangeRoom->isChecked()) {
        sql += QStringLiteral("and memo=?");
        params << QString::fromUtf8("换房");
    }
    if (cboHostelNo->currentText() != kAll) {
        sql += QStringLiteral(" AND oldhostel_code=  ?  ");
        params << cboHostelNo->currentText();
    }
    if (cboRoomNo->currentText() != kAll) {
        sql += QStringLiteral(" AND oldroom_code =? ");
        params << cboRoomNo->currentText();
    }
    if (ComBedNo->currentText() != kAll) {
        sql += QStringLiteral(" AND oldbed_code  =? ");
        params << ComBedNo->currentText();
    }
    if (!txtName->text().isEmpty()) {
        sql += QStringLiteral(" AND empno = ?");
        params << txtName->text();
    }
    sql += QStringLiteral(" ORDER BY  operdate");
    db::Recordset rs;
    try {
        rs = Module::personnel().query(sql, params);
    } catch (const db::DbError&) {
        return;  // the grid stays as it was
    }
    FlexGrid* g = msfginfo;
    // Old rows are dropped before the empty check, so a search with no match leaves only the
    // header row.
    g->setRows(1);
    if (rs.isEmpty()) {
        ui::msgBox(QStringLiteral("No data can be found"));
        return;
    }
    QVector<int> fields;
    // fields[c - 1] holds the recordset index for grid column c. It is looked up once, not once
    // per cell.
    for (int c = 1; c < kCols; ++c) fields << rs.fieldIndex(QLatin1String(kColumns[c].field));
    // Redraw stays off while rows are added one at a time and striped, and is turned back on
    // afterwards.
    g->setRedraw(false);
    for (int r = 0; r < rs.RecordCount(); ++r) {
        g->setRows(g->rows() + 1);
        const int n = g->rows() - 1;
        StripeGridRow(g, n);
        for (int c = 1; c < kCols; ++c) g->setTextMatrix(n, c, rs.textAt(r, fields[c - 1]));
    }
    g->setRedraw(true);
}

void QY_Change_Room::cmdExport_Click() {
    // The title goes in cells 1 and 3, with the export time appended to the second. Fitting starts
    // at row 1 and column 1.
    shell::EnquiryExport layout;
    layout.titleCells = {{1, QStringLiteral("离换房记录:")},
                         {3, QStringLiteral("Export on:") + shell::ClientNowText()}};
    layout.firstColumn = 1;  // the hidden sequence column stays out
    layout.fitRow = 1;
    layout.fitColumn = 1;
    layout.leftAlignColumnA = true;
    shell::ExportEnquiryGrid(msfginfo, layout);
}

// Closes the screen through the shell's shared exit path.
void QY_Change_Room::cmdExit_Click() { shell::ExitClosingSharedRs(this); }

}  // namespace dormitory
