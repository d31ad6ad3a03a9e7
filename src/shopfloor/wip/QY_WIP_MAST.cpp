/*
 * Shows the WIP history of the lots of a master lot, or of one lot. cboMast lists master lots with
 * an incoming step, optionally only those that came in within a date period; choosing one fills
 * cboLot with "<ALL>" and its lots. Search then fills the panel (or packing) list lvPanel, the
 * step grid Msfginfo and the defect and remark pop-ups. Shared state ties these together: steps_
 * holds one entry per grid row below the heading, lotListMaster_ names the master lot whose lots
 * cboLot lists, and packingResult_ records whether the last heading was a packing one. ClearResult
 * runs before every new list or search so the grid, steps_ and panel list start empty together.
 */
#include "shopfloor/wip/QY_WIP_MAST.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>
#include <optional>

#include "platform/BusyCursor.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "platform/SpreadsheetRange.h"
#include "platform/SpreadsheetWriter.h"
#include "shell/controls/ListViews.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/grid/ExportFrame.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ScreenKit.h"
#include "shopfloor/common/History.h"
#include "shopfloor/wip/ChildWindow.h"
#include "shopfloor/wip/HistoryPopup.h"

namespace Module = shell::Module;
using shell::AddListColumn;
using shell::AddListItem;
using shell::FlexGrid;
using shell::FormatFlexGrid;
using shell::FormatListView;
using shell::InitListView;
using shell::twipsToPixels;
using shopfloor::common::CellText;
using shopfloor::common::GeneralDateText;
using shopfloor::common::ProcessText;

namespace shopfloor::wip {

namespace {

const QString kAll = QStringLiteral("<ALL>");

// Blocks dateTimeChanged while setting, so clamping or defaulting a picker does not re-enter
// dtpFr_Change or dtpTo_Change and reload the master lot list again.
void setQuietly(QDateTimeEdit* p, const QDateTime& t) {
    const QSignalBlocker block(p);
    p->setDateTime(t);
}

}  // namespace

QY_WIP_MAST::QY_WIP_MAST(QWidget* parent)
    : shopfloor::wip::ChildWindow(QStringLiteral("QY_WIP_MAST"),
                                  QStringLiteral("Enquiry - WIP Information by Master Lot"), 13236, 7932, parent) {
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(6, 4, 6, 4);
    main->setSpacing(4);

    auto* top = new QGridLayout;
    top->setHorizontalSpacing(8);
    top->setVerticalSpacing(2);
    chkInDate = new QCheckBox(QStringLiteral("By Incoming Date"), this);
    chkInDate->setObjectName(QStringLiteral("chkInDate"));
    chkInDate->setFont(shell::makeFont(QStringLiteral("Arial"), 9, true));
    // Both pickers share the format, calendar pop-up and a width given in twips.
    auto makePicker = [this](const QString& name) {
        auto* d = new QDateTimeEdit(this);
        d->setObjectName(name);
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
        d->setCalendarPopup(true);
        d->setFixedWidth(twipsToPixels(2200));
        return d;
    };
    dtpFr = makePicker(QStringLiteral("dtpFr"));
    dtpFr->setAccessibleName(QStringLiteral("By Incoming Date From"));
    dtpTo = makePicker(QStringLiteral("dtpTo"));
    cboMast = new QComboBox(this);
    cboMast->setObjectName(QStringLiteral("cboMast"));
    cboMast->setFixedWidth(twipsToPixels(1800));
    cboLot = new QComboBox(this);
    cboLot->setObjectName(QStringLiteral("cboLot"));
    cboLot->setFixedWidth(twipsToPixels(1800));

    top->addWidget(chkInDate, 0, 0, 1, 3);
    top->addWidget(boldLabel(QStringLiteral("Master Lot"), cboMast, this), 0, 3);
    top->addWidget(boldLabel(QStringLiteral("LTCC Lot No"), cboLot, this), 0, 4);
    top->addWidget(dtpFr, 1, 0);
    top->addWidget(boldLabel(QStringLiteral("To"), dtpTo, this), 1, 1);
    top->addWidget(dtpTo, 1, 2);
    top->addWidget(cboMast, 1, 3);
    top->addWidget(cboLot, 1, 4);

    // The four button members are connected below, after this call places them in column 5 across
    // both rows.
    top->addLayout(shopfloor::wip::historyButtons(this, cmdSearch, cmdReset, cmdExport, cmdExit), 0, 5, 2, 1);
    top->setColumnStretch(6, 1);
    main->addLayout(top);

    // The part number and marking of the panel loaded last, hidden.
    txtPN = new QLineEdit(this);
    txtPN->setObjectName(QStringLiteral("txtPN"));
    txtMarking = new QLineEdit(this);
    txtMarking->setObjectName(QStringLiteral("txtMarking"));
    // Captions for the hidden fields; the fields still carry the part and marking into the export.
    lblPN_ = boldLabel(QStringLiteral("Part No"), txtPN, this);
    lblMarking_ = boldLabel(QStringLiteral("Marking"), txtMarking, this);
    for (QWidget* w : std::initializer_list<QWidget*>{txtPN, txtMarking, lblPN_, lblMarking_}) {
        w->setEnabled(false);
        w->hide();
    }

    lvPanel = new QTreeWidget(this);
    lvPanel->setObjectName(QStringLiteral("lvPanel"));
    lvPanel->setAccessibleName(QStringLiteral("Panel info"));
    lvPanel->setFixedHeight(twipsToPixels(1500));
    main->addWidget(lvPanel);

    Msfginfo = new FlexGrid(QStringLiteral("Msfginfo"), this);
    Msfginfo->setAccessibleName(QStringLiteral("WIP history"));
    main->addWidget(Msfginfo, 1);

    // Both pop-ups share DragStart and are bounded by Msfginfo; their grids and OK buttons are
    // taken as members for formatting, filling and export.
    frameDefect = new shopfloor::wip::HistoryPopup(QStringLiteral("frameDefect"), QStringLiteral("Defect Info"),
                                                   QStringLiteral("msfgDefect"), QStringLiteral("cmdOk"), 5700, 3600,
                                                   &DragStart, this);
    frmRemark = new shopfloor::wip::HistoryPopup(QStringLiteral("frmRemark"), QStringLiteral("Process Remark"),
                                                 QStringLiteral("msfgRemark"), QStringLiteral("cmdRemarkOk"), 11600,
                                                 3600, &DragStart, this);
    frameDefect->setBoundingGrid(Msfginfo);
    frmRemark->setBoundingGrid(Msfginfo);
    msfgDefect = frameDefect->grid;
    msfgRemark = frmRemark->grid;
    cmdOk = frameDefect->ok;
    cmdRemarkOk = frmRemark->ok;

    connect(chkInDate, &QCheckBox::clicked, this, &QY_WIP_MAST::chkInDate_Click);
    connect(dtpFr, &QDateTimeEdit::dateTimeChanged, this, &QY_WIP_MAST::dtpFr_Change);
    connect(dtpTo, &QDateTimeEdit::dateTimeChanged, this, &QY_WIP_MAST::dtpTo_Change);
    shopfloor::wip::onListClick(cboMast, this, [this] { cboMast_Click(); });
    shopfloor::wip::onListClick(cboLot, this, [this] { cboLot_Click(); });
    connect(cmdSearch, &QPushButton::clicked, this, &QY_WIP_MAST::cmdSearch_Click);
    connect(cmdReset, &QPushButton::clicked, this, &QY_WIP_MAST::cmdReset_Click);
    connect(cmdExport, &QPushButton::clicked, this, &QY_WIP_MAST::cmdexport_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QY_WIP_MAST::cmdExit_Click);
    connect(Msfginfo, &FlexGrid::doubleClicked, this, &QY_WIP_MAST::msfginfo_DblClick);
    connect(cmdOk, &QPushButton::clicked, this, &QY_WIP_MAST::cmdOK_Click);
    connect(cmdRemarkOk, &QPushButton::clicked, this, &QY_WIP_MAST::cmdRemarkOk_Click);

    // Form_Load
    shell::PlaceChildForm(this);
    // InitGrids must come first: it sets the grid's column count, which ClearResult needs when it
    // writes the ColLot heading, and it sets the default period.
    trapped([this] { InitGrids(); });
    trapped([this] { LoadMasterLotListByCheck(); });
}

db::Session QY_WIP_MAST::session() const { return Module::shopFloor(); }

// ---- set-up ----

void QY_WIP_MAST::InitGrids() {
    FlexGrid* g = Msfginfo;
    FormatFlexGrid(g, true);
    // Single cells are selected rather than whole rows.
    g->view()->setSelectionBehavior(QAbstractItemView::SelectItems);
    g->setRows(1);
    steps_.clear();
    // The last two of the heading columns have width 0, so they hold values that do not show and
    // are dropped from the export.
    g->setCols(HistoryCols);
    g->setMergeCells(FlexGrid::MergeMode::RestrictColumns);
    // Only lot no, operator, data terminal and status merge equal neighbouring cells.
    for (int c : {0, 14, 15, 16}) g->setMergeCol(c, true);
    shopfloor::wip::setHeadings(
        g,
        {QStringLiteral("Lot No"), QStringLiteral("Seq"), QStringLiteral("Process"), QStringLiteral("IN Qty"),
         QStringLiteral("NG Qty"), QStringLiteral("Yield"), QStringLiteral("Machine"),
         QStringLiteral("Material Change Code"), QStringLiteral("Change Time"), QStringLiteral("Change User"),
         QStringLiteral("Vendor"), QStringLiteral("Vendor Lot No"), QStringLiteral("In Time"),
         QStringLiteral("Out Time"), QStringLiteral("Operator"), QStringLiteral("Data Terminal"),
         QStringLiteral("Status"), QString(), QString()},
        {1220, 500, 950, 690, 900, 900, 1220, 1800, 1700, 1250, 1500, 1400, 1700, 1700, 1250, 1500, 1300, 0, 0});
    for (int c = 0; c <= 16; ++c) g->setColAlignment(c, Qt::AlignCenter);

    shopfloor::wip::formatDefectGrid(msfgDefect, {1120, 1000, 1300, 900, 800});

    shopfloor::wip::formatRemarkGrid(msfgRemark);

    frameDefect->hide();
    frmRemark->hide();
    setDefaultPeriod();
}

void QY_WIP_MAST::setDefaultPeriod() {
    const db::Session s = session();
    const db::Recordset rs =
        s.query(QStringLiteral("SELECT %1 AS now_time%2").arg(s.dialect().now(), s.dialect().fromDual()));
    const QDate today = rs.isEmpty() ? QDate::currentDate() : rs.dateTime(0).date();
    // The seven production days, 07:00:00 to 06:59:59, that end on the database's date.
    setQuietly(dtpFr, QDateTime(today.addDays(-7), QTime(7, 0, 0)));
    setQuietly(dtpTo, QDateTime(today, QTime(6, 59, 59)));
}

void QY_WIP_MAST::LoadMasterLotListByCheck() { LoadMasterLotList(); }

void QY_WIP_MAST::LoadMasterLotList() {
    // Any shown result is discarded whenever the master lot list is rebuilt.
    ClearResult();
    // The pickers are usable only while the date box is ticked, and the period is bound only then.
    dtpFr->setEnabled(chkInDate->isChecked());
    dtpTo->setEnabled(dtpFr->isEnabled());
    const db::Session s = session();
    const db::Recordset rs =
        chkInDate->isChecked()
            ? s.query(QStringLiteral("SELECT DISTINCT master_lot FROM wip_info "
                                     "WHERE proc_id = '00000' AND master_lot IS NOT NULL "
                                     "AND in_time BETWEEN ? AND ? ORDER BY master_lot"),
                      {dtpFr->dateTime(), dtpTo->dateTime()})
            : s.query(QStringLiteral("SELECT DISTINCT master_lot FROM wip_info "
                                     "WHERE proc_id = '00000' AND master_lot IS NOT NULL ORDER BY master_lot"));
    // Blocks every signal of cboMast while it is refilled, so the handler wired through
    // onListClick does not run.
    const QSignalBlocker quiet(cboMast);
    cboMast->clear();
    // The empty first item means "no master lot": cboMast_Click then lists every lot instead.
    // Index -1 leaves nothing chosen.
    cboMast->addItem(QString());
    for (int i = 0; i < rs.RecordCount(); ++i) cboMast->addItem(rs.textAt(i, 0).trimmed());
    cboMast->setCurrentIndex(-1);
}

// Lists the incoming lot of every master lot, by incoming time, without an "<ALL>" item, so a
// search over this list handles one lot. lotListMaster_ is cleared because the list belongs to no
// single master lot.
void QY_WIP_MAST::LoadAllLotList() {
    const db::Session s = session();
    const db::Recordset rs =
        chkInDate->isChecked()
            ? s.query(QStringLiteral("SELECT lot_no FROM wip_info "
                                     "WHERE proc_id = '00000' AND master_lot IS NOT NULL "
                                     "AND in_time BETWEEN ? AND ? ORDER BY in_time, master_lot, lot_no"),
                      {dtpFr->dateTime(), dtpTo->dateTime()})
            : s.query(QStringLiteral("SELECT lot_no FROM wip_info "
                                     "WHERE proc_id = '00000' AND master_lot IS NOT NULL "
                                     "ORDER BY in_time, master_lot, lot_no"));
    const QSignalBlocker quiet(cboLot);
    cboLot->clear();
    cboLot->addItem(QString());
    for (int i = 0; i < rs.RecordCount(); ++i) cboLot->addItem(rs.textAt(i, 0));
    cboLot->setCurrentIndex(-1);
    lotListMaster_.clear();
}

void QY_WIP_MAST::ClearResult() {
    // The grid rows and steps_ are cleared together, keeping steps_[r - 1] aligned with grid row
    // r.
    txtPN->clear();
    txtMarking->clear();
    Msfginfo->setRows(1);
    steps_.clear();
    InitPanelList();
}

void QY_WIP_MAST::InitPanelList() {
    // Rebuilds the panel columns, which sRetrydata may have replaced with packing ones, and resets
    // the lot heading and packingResult_ to match.
    lvPanel->clear();
    InitListView(lvPanel, false);
    FormatListView(lvPanel);
    for (auto [caption, width] : {std::pair{"Panel No", 1380},
                                  {"Incoming Qty", 1150},
                                  {"LTCC Lot No", 1150},
                                  {"LTCC Part No", 1800},
                                  {"Marking", 1400}})
        AddListColumn(lvPanel, QString::fromLatin1(caption), width);
    Msfginfo->setTextMatrix(0, ColLot, QStringLiteral("Lot No"));
    packingResult_ = false;
}

// ---- lists and period ----

void QY_WIP_MAST::chkInDate_Click() {
    // The period counts from the next date change or Reset.
    dtpFr->setEnabled(chkInDate->isChecked());
    dtpTo->setEnabled(dtpFr->isEnabled());
}

// A From later than now is clamped to now, and a To before From is raised to meet it; e.g. From
// moved past To pulls To to the same time. The master list then reloads under trapped.
void QY_WIP_MAST::dtpFr_Change() {
    const QDateTime now = QDateTime::currentDateTime();
    if (dtpFr->dateTime() > now) setQuietly(dtpFr, now);
    if (dtpFr->dateTime() > dtpTo->dateTime()) setQuietly(dtpTo, dtpFr->dateTime());
    trapped([this] { LoadMasterLotList(); });
}

void QY_WIP_MAST::dtpTo_Change() {
    const QDateTime now = QDateTime::currentDateTime();
    if (dtpTo->dateTime() > now) setQuietly(dtpTo, now);
    // A To before From is raised to From, so the period never runs backwards.
    if (dtpTo->dateTime() < dtpFr->dateTime()) setQuietly(dtpTo, dtpFr->dateTime());
    trapped([this] { LoadMasterLotList(); });
}

void QY_WIP_MAST::cboMast_Click() {
    trapped([this] {
        // An empty master lot lists all lots; a master lot with no lots shows a message and leaves
        // cboLot as it was.
        ClearResult();
        if (cboMast->currentText().isEmpty()) {
            LoadAllLotList();
            return;
        }
        const db::Recordset rs = session().query(
            QStringLiteral("SELECT DISTINCT lot_no FROM lot_master WHERE master_lot = ? ORDER BY lot_no"),
            {cboMast->currentText()});
        if (rs.isEmpty()) {
            ui::msgBox(QStringLiteral("Lot No cannot be found in this Master Lot"));
            return;
        }
        {
            const QSignalBlocker quiet(cboLot);
            cboLot->clear();
            cboLot->addItem(kAll);
            for (int i = 0; i < rs.RecordCount(); ++i) cboLot->addItem(rs.textAt(i, 0));
            // The signal blocker keeps the refill from reaching cboLot_Click; "<ALL>" is left
            // chosen.
            cboLot->setCurrentIndex(0);
        }
        // Set before the search, because an "<ALL>" search loads defects and remarks by this
        // master lot rather than by any lot in the list.
        lotListMaster_ = cboMast->currentText();
        cboLot_Click();
    });
}

// Changing the lot only discards the shown result; Search loads the new one.
void QY_WIP_MAST::cboLot_Click() { ClearResult(); }

void QY_WIP_MAST::cmdReset_Click() {
    trapped([this] { LoadMasterLotListByCheck(); });
}

// ---- search ----

void QY_WIP_MAST::cmdSearch_Click() {
    ClearResult();
    // No lot list is loaded until a master lot, or the empty item, has been chosen.
    if (cboLot->count() == 0) {
        ui::msgBox(QStringLiteral("WIP information cannot be found"));
        return;
    }
    if (cboLot->currentText().isEmpty() && cboMast->currentText().isEmpty()) {
        ui::msgBox(QStringLiteral("Please choose a Master Lot or Lot No."));
        cboMast->setFocus();
        return;
    }
    ui::BusyCursor busy;
    // For "<ALL>", items from index 1 are searched, skipping the "<ALL>" item at 0. Each
    // sRetrydata call appends its rows and panels to the previous lot's.
    const bool all = cboLot->currentText() == kAll;
    if (!all) {
        sRetrydata(cboLot->currentText());
        Msfginfo->setRedraw(true);
    } else {
        shell::ProgressStart(cboLot->count());
        Msfginfo->setRedraw(false);
        for (int i = 1; i < cboLot->count(); ++i) {
            sRetrydata(cboLot->itemText(i));
            shell::ProgressStep(i);
        }
        Msfginfo->setRedraw(true);
    }
    // Defects and remarks are loaded once, after all lots, each in its own trapped call.
    trapped([&] { loadDefects(all); });
    trapped([&] { loadRemarks(all); });
    shell::ProgressEnd();
}

void QY_WIP_MAST::sRetrydata(const QString& lotNo) {
    // Skips the empty list item.
    if (lotNo.isEmpty()) return;
    trapped([&] {
        const db::Session s = session();
        // Panels of an LTCC lot, or the lots packed into a packing lot.
        const db::Recordset panels = shopfloor::common::LotPanels(s, lotNo);
        QString part;
        bool packingRecord = false;
        // Every panel is listed, but txtPN, txtMarking and part end up holding the last panel's
        // values.
        for (int i = 0; i < panels.RecordCount(); ++i) {
            const QString pn = panels.textAt(i, panels.fieldIndex(QStringLiteral("ltcc_pn")));
            const QString marking = panels.textAt(i, panels.fieldIndex(QStringLiteral("marking_desc")));
            AddListItem(lvPanel, {panels.textAt(i, panels.fieldIndex(QStringLiteral("panel_no"))),
                                  CellText(panels.at(i, panels.fieldIndex(QStringLiteral("chips_qty")))),
                                  panels.textAt(i, panels.fieldIndex(QStringLiteral("lot_no"))), pn, marking});
            txtPN->setText(pn);
            txtMarking->setText(marking);
            part = pn;
        }
        // Only a lot with no panels is looked up as a packing lot; its rows replace the panel
        // columns and leave the marking blank.
        if (panels.isEmpty()) {
            const db::Recordset packed = shopfloor::common::PackedLots(s, lotNo);
            if (!packed.isEmpty()) {
                packingRecord = true;
                lvPanel->clear();
                InitListView(lvPanel, false);
                FormatListView(lvPanel);
                for (auto [caption, width] : {std::pair{"Packing Lot", 1380},
                                              {"LTCC Lot", 1150},
                                              {"Packed Qty", 1150},
                                              {"Packing Part No", 1800},
                                              {"Marking", 1400}})
                    AddListColumn(lvPanel, QString::fromLatin1(caption), width);
                for (int i = 0; i < packed.RecordCount(); ++i) {
                    const QString pn = packed.textAt(i, packed.fieldIndex(QStringLiteral("ltcc_pn")));
                    AddListItem(lvPanel, {packed.textAt(i, packed.fieldIndex(QStringLiteral("pt_no"))),
                                          packed.textAt(i, packed.fieldIndex(QStringLiteral("lot_no"))),
                                          CellText(packed.at(i, packed.fieldIndex(QStringLiteral("chips_qty")))), pn,
                                          QString()});
                    txtPN->setText(pn);
                    part = pn;
                }
            }
        }

        const db::Recordset history = shopfloor::common::LotStepHistory(s, lotNo);
        // A lot without panels or packing record still shows its steps, under its part.
        if (part.isEmpty() && !history.isEmpty()) {
            part = history.textAt(0, history.fieldIndex(QStringLiteral("ltcc_pn")));
            if (txtPN->text().isEmpty()) txtPN->setText(part);
        }
        Msfginfo->setRedraw(false);
        // The heading follows the part's type, not whether the first panel has a marking.
        const std::optional<QString> type = part.isEmpty() ? std::nullopt : shopfloor::common::PartType(s, part);
        // With a known part type, a non-empty type means a packing heading; with no part, or no
        // type found, the heading follows whether a packing record was found.
        const bool packing = type ? !type->isEmpty() : packingRecord;
        Msfginfo->setTextMatrix(0, ColLot, packing ? QStringLiteral("Packing Lot") : QStringLiteral("LTCC Lot"));
        // Kept for the export, which labels the lot and list sections by it.
        packingResult_ = packing;
        addHistoryRows(history, lotNo, part);

        // Remark marks, by process id: the incoming and completion rows get theirs too.
        shopfloor::wip::markRemarkedSteps(Msfginfo, steps_, shopfloor::common::RemarkMarks(s, lotNo), ColProcess);
    });
}

void QY_WIP_MAST::addHistoryRows(const db::Recordset& result, const QString& lotNo, const QString& lotPart) {
    // A non-const local, because setPosition is called on it below.
    db::Recordset rs = result;
    const db::Session s = session();
    FlexGrid* g = Msfginfo;
    // Field positions are looked up once, outside the loop.
    const int fSeq = rs.fieldIndex(QStringLiteral("proc_seq"));
    const int fPart = rs.fieldIndex(QStringLiteral("ltcc_pn"));
    const int fProc = rs.fieldIndex(QStringLiteral("proc_id"));
    const int fIn = rs.fieldIndex(QStringLiteral("in_time"));
    const int fInQty = rs.fieldIndex(QStringLiteral("in_qty"));
    const int fOut = rs.fieldIndex(QStringLiteral("out_time"));
    const int fOutQty = rs.fieldIndex(QStringLiteral("out_qty"));
    const int fMc = rs.fieldIndex(QStringLiteral("mc_id"));
    const int fUser = rs.fieldIndex(QStringLiteral("user_name"));
    const int fStatus = rs.fieldIndex(QStringLiteral("status_desc"));
    const int fCnt = rs.fieldIndex(QStringLiteral("cnt"));
    const int fIp = rs.fieldIndex(QStringLiteral("gw21_ip"));
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const int r = g->rows();
        g->setRows(r + 1);
        const QString procId = rs.textAt(i, fProc);
        // Rows are appended one at a time, so steps_ keeps one entry per row below the heading.
        // The last field is true when the record has an NG count.
        steps_.resize(r);
        steps_[r - 1] = {lotNo, procId, false, !CellText(rs.at(i, fCnt)).isEmpty()};
        g->setTextMatrix(r, ColLot, lotNo);
        g->setTextMatrix(r, ColSeq, CellText(rs.at(i, fSeq)));
        g->setTextMatrix(r, ColProcess, ProcessText(procId));
        g->setTextMatrix(r, ColInQty, CellText(rs.at(i, fInQty)));
        g->setTextMatrix(r, ColNgQty, CellText(rs.at(i, fCnt)));
        g->setTextMatrix(r, ColOutQty, CellText(rs.at(i, fOutQty)));
        g->setTextMatrix(r, ColYield, shopfloor::common::YieldOf(rs.at(i, fInQty), rs.at(i, fOutQty)));
        // dateTime(field) reads the current record, so the position must be set before the in and
        // out times are read.
        rs.setPosition(i);
        const QDateTime in = rs.dateTime(fIn);
        const QDateTime out = rs.dateTime(fOut);
        const QString mc = rs.textAt(i, fMc);
        g->setTextMatrix(r, ColMachine, mc);
        g->setTextMatrix(r, ColInTime, GeneralDateText(in));
        g->setTextMatrix(r, ColOutTime, GeneralDateText(out));
        g->setTextMatrix(r, ColOperator, rs.textAt(i, fUser));
        g->setTextMatrix(r, ColTerminal, rs.textAt(i, fIp));
        g->setTextMatrix(r, ColStatus, rs.textAt(i, fStatus));

        // The material last changed on the machine, looked up by the process id and the
        // lot's own part: in an "<ALL>" search txtPN may still hold the lot before's.
        const QString part = lotPart.isEmpty() ? rs.textAt(i, fPart) : lotPart;
        // Looked up at the step's out time, or at its in time while it has no valid out time.
        db::Recordset chg = shopfloor::common::LastMaterialChange(s, procId, part, mc, out.isValid() ? out : in);
        if (!chg.isEmpty()) {
            g->setTextMatrix(r, ColCompCode, chg.text(QStringLiteral("comp_code")));
            g->setTextMatrix(r, ColChgTime, GeneralDateText(chg.dateTime(QStringLiteral("chg_time"))));
            g->setTextMatrix(r, ColChgUser, chg.text(QStringLiteral("user_name")));
            g->setTextMatrix(r, ColVendor, chg.text(QStringLiteral("vendor_id")));
            g->setTextMatrix(r, ColVendorLot, chg.text(QStringLiteral("vendor_lot_no")));
            g->setTextMatrix(r, ColCompId, chg.text(QStringLiteral("comp_id")));
        }
    }
}

void QY_WIP_MAST::loadDefects(bool allLots) {
    const db::Session s = session();
    // An "<ALL>" search reads by lotListMaster_; a single-lot search reads by the chosen lot.
    const db::Recordset rs = allLots ? shopfloor::common::MasterLotDefects(s, lotListMaster_)
                                     : shopfloor::common::LotDefects(s, cboLot->currentText());
    shopfloor::wip::fillDefectGrid(frameDefect, rs, false, !allLots);
}

void QY_WIP_MAST::loadRemarks(bool allLots) {
    const db::Session s = session();
    const db::Recordset rs = allLots ? shopfloor::common::MasterLotRemarks(s, lotListMaster_)
                                     : shopfloor::common::LotRemarks(s, cboLot->currentText());
    shopfloor::wip::fillRemarkGrid(frmRemark, rs, false);
}

// ---- pop-ups ----

void QY_WIP_MAST::msfginfo_DblClick() {
    trapped([this] {
        // The callback lets the pop-up lock the form while it is open.
        shopfloor::wip::openHistoryPopup(Msfginfo, steps_, ColProcess, ColNgQty, frmRemark, frameDefect,
                                         [this](bool locked) { lockForPopup(locked); });
    });
}

void QY_WIP_MAST::lockForPopup(bool locked) {
    // Every control that could start a new search or list while a pop-up is open is disabled;
    // closing a pop-up calls back with false to enable them again.
    for (QWidget* w :
         std::initializer_list<QWidget*>{cmdSearch, cmdReset, cmdExport, cmdExit, cboMast, cboLot, lvPanel, Msfginfo})
        w->setEnabled(!locked);
}

void QY_WIP_MAST::cmdRemarkOk_Click() {
    shopfloor::wip::closeHistoryPopup(frmRemark, Msfginfo, [this](bool locked) { lockForPopup(locked); });
}

void QY_WIP_MAST::cmdOK_Click() {
    shopfloor::wip::closeHistoryPopup(frameDefect, Msfginfo, [this](bool locked) { lockForPopup(locked); });
}

// ---- export ----

bool QY_WIP_MAST::isPackingResult() const { return packingResult_; }

void QY_WIP_MAST::cmdexport_Click() {
    using spreadsheet::Range;
    FlexGrid* g = Msfginfo;
    // H counts the heading row, so a grid with only its heading is empty.
    const int H = g->rows();
    const int C = g->cols();
    const bool packing = isPackingResult();
    const int P = lvPanel->topLevelItemCount();
    // Layout: lot info on rows 1 and 2, grid row r on sheet row r + 4, then the panel section.
    // E.g. H = 11 puts the grid on rows 4 to 14, the section title on 16, its headings on 17 and,
    // with P = 3, panels on 18 to 20; the pop-up lists start at 22.
    shell::ExportSheet({.empty = H <= 1, .progress = true}, [&](spreadsheet::SpreadsheetWriter& sheet) {
        sheet.setValue(1, 1, QStringLiteral("WIP info"));
        sheet.setValue(1, 2, QStringLiteral("Master Lot: ") + cboMast->currentText());
        sheet.setValue(
            1, 4, (packing ? QStringLiteral("Packing Lot: ") : QStringLiteral("LTCC Lot: ")) + cboLot->currentText());
        sheet.setValue(2, 2, QStringLiteral("LTCC Part No: ") + txtPN->text());
        sheet.setValue(2, 4, QStringLiteral("Marking: ") + txtMarking->text());

        shell::ProgressStart(H);
        sheet.freezePanes(5, 1);
        for (int r = 0; r < H; ++r) {
            // Columns up to C − 3 are written, so the two hidden last columns are left out.
            for (int c = 0; c <= C - 3; ++c) sheet.setValue(r + 4, c + 1, g->textMatrix(r, c));
            shell::ProgressStep(r);
        }
        // Only the data rows from column 3 to C − 2 are autofitted; the title rows and first two
        // columns keep their widths.
        sheet.autofitColumns(Range(4, 3, H + 3, C - 2));

        sheet.setValue(H + 5, 1, packing ? QStringLiteral("Packing info") : QStringLiteral("Panel info"));
        const QTreeWidgetItem* head = lvPanel->headerItem();
        // At most five headings are written, and no more than the list has.
        for (int c = 0; c < 5 && c < lvPanel->columnCount(); ++c) sheet.setValue(H + 6, c + 1, head->text(c));
        shell::ProgressStart(P);
        for (int k = 1; k <= P; ++k) {
            const QTreeWidgetItem* it = lvPanel->topLevelItem(k - 1);
            for (int c = 0; c < 5; ++c) sheet.setValue(H + 6 + k, c + 1, it->text(c));
            shell::ProgressStep(k);
        }

        shopfloor::wip::exportPopupLists(sheet, H + P + 8, msfgDefect, msfgRemark, C);
        sheet.setWrapText(sheet.usedRange(), false);
    });
}

void QY_WIP_MAST::cmdExit_Click() { shell::ExitClosingSharedRs(this); }

}  // namespace shopfloor::wip
