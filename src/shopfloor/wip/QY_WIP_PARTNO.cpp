/*
 * Shows the work-in-progress history of one lot chosen by part number: the part list with each
 * part's type, the lots of the chosen part, the panel or packed-lot list, a step-history grid with
 * yield and last material change, defect and remark pop-ups, and a spreadsheet export. Picking a
 * part fills the lot box, and SelectPartType clears earlier results, looks the part's type up in
 * PartTable, switches the headings between the LTCC and the packing layout, and records
 * CurrentPartType. Search then reads that type in LoadHistory to list panels or packed lots and
 * keeps steps_ aligned with the grid rows for the pop-ups, and the export reads the grid and panel
 * list back as they are shown.
 */
#include "shopfloor/wip/QY_WIP_PARTNO.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

#include "platform/BusyCursor.h"
#include "platform/DbError.h"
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
#include "shopfloor/wip/HistoryPopup.h"

namespace Module = shell::Module;
using shell::AddListColumn;
using shell::AddListItem;
using shell::FlexGrid;
using shell::FormatFlexGrid;
using shell::FormatListView;
using shell::InitListView;
using shell::StripeGridRow;
using shell::twipsToPixels;
using shopfloor::common::CellText;
using shopfloor::common::GeneralDateText;
using shopfloor::common::ProcessText;

namespace shopfloor::wip {

namespace {

// Wraps the shared bold-label helper and also sets the object name, so each label can be found by
// name like the other controls.
QLabel* boldLabel(const QString& name, const QString& text, QWidget* buddy, QWidget* parent) {
    QLabel* l = shopfloor::wip::boldLabel(text, buddy, parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

QY_WIP_PARTNO::QY_WIP_PARTNO(QWidget* parent)
    : shopfloor::wip::ChildWindow(QStringLiteral("QY_WIP_PARTNO"),
                                  QStringLiteral("Enquiry - WIP Information by Part no"), 13020, 7896, parent) {
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(6, 4, 6, 4);
    main->setSpacing(4);

    auto* top = new QGridLayout;
    top->setHorizontalSpacing(8);
    top->setVerticalSpacing(2);
    cboPartNo = new QComboBox(this);
    cboPartNo->setObjectName(QStringLiteral("cboPartNo"));
    cboPartNo->setFixedWidth(twipsToPixels(2200));
    cboLot = new QComboBox(this);
    cboLot->setObjectName(QStringLiteral("cboLot"));
    cboLot->setFixedWidth(twipsToPixels(1800));
    lblPartNo = boldLabel(QStringLiteral("lblPartNo"), QStringLiteral("Part No"), cboPartNo, this);
    lblLotNo = boldLabel(QStringLiteral("lblLotNo"), QStringLiteral("Lot No"), cboLot, this);
    top->addWidget(lblPartNo, 0, 0);
    top->addWidget(lblLotNo, 0, 1);
    top->addWidget(cboPartNo, 1, 0);
    top->addWidget(cboLot, 1, 1);
    // The button column spans both grid rows, beside the labels and the boxes; the four button
    // members it fills are connected further down.
    top->addLayout(shopfloor::wip::historyButtons(this, cmdSearch, cmdReset, cmdExport, cmdExit), 0, 2, 2, 1);
    // The empty fourth column takes the spare width, so the boxes and buttons stay packed to the
    // left.
    top->setColumnStretch(3, 1);
    main->addLayout(top);

    lvPanel = new QTreeWidget(this);
    lvPanel->setObjectName(QStringLiteral("lvPanel"));
    lvPanel->setAccessibleName(QStringLiteral("Panel info"));
    lvPanel->setFixedHeight(twipsToPixels(1500));
    main->addWidget(lvPanel);

    Msfginfo = new FlexGrid(QStringLiteral("Msfginfo"), this);
    Msfginfo->setAccessibleName(QStringLiteral("WIP history"));
    main->addWidget(Msfginfo, 1);
    auto* hint = new QLabel(QStringLiteral("# With process remark"), this);
    hint->setFont(shell::makeFont(QStringLiteral("Arial"), 9, true));
    main->addWidget(hint);

    // Both pop-ups are given the address of the same DragStart, so one press position serves
    // whichever frame is being dragged.
    frameDefect = new shopfloor::wip::HistoryPopup(QStringLiteral("frameDefect"), QStringLiteral("Defect Info"),
                                                   QStringLiteral("msfgDefect"), QStringLiteral("cmdOk"), 5500, 3600,
                                                   &DragStart, this);
    frmRemark = new shopfloor::wip::HistoryPopup(QStringLiteral("frmRemark"), QStringLiteral("Process Remark"),
                                                 QStringLiteral("msfgRemark"), QStringLiteral("cmdRemarkOk"), 11400,
                                                 3600, &DragStart, this);
    // Both pop-ups are bounded by the history grid; the defect and remark grids and their OK
    // buttons are then reached through these member aliases.
    frameDefect->setBoundingGrid(Msfginfo);
    frmRemark->setBoundingGrid(Msfginfo);
    msfgDefect = frameDefect->grid;
    msfgRemark = frmRemark->grid;
    cmdOk = frameDefect->ok;
    cmdRemarkOk = frmRemark->ok;

    shopfloor::wip::onListClick(cboPartNo, this, [this] { cboPartNo_Click(); });
    shopfloor::wip::onListClick(cboLot, this, [this] { cboLot_Click(); });
    connect(cmdSearch, &QPushButton::clicked, this, &QY_WIP_PARTNO::cmdSearch_Click);
    connect(cmdReset, &QPushButton::clicked, this, &QY_WIP_PARTNO::cmdReset_Click);
    connect(cmdExport, &QPushButton::clicked, this, &QY_WIP_PARTNO::cmdexport_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QY_WIP_PARTNO::cmdExit_Click);
    connect(Msfginfo, &FlexGrid::doubleClicked, this, &QY_WIP_PARTNO::msfginfo_DblClick);
    connect(cmdOk, &QPushButton::clicked, this, &QY_WIP_PARTNO::cmdOK_Click);
    connect(cmdRemarkOk, &QPushButton::clicked, this, &QY_WIP_PARTNO::cmdRemarkOk_Click);

    // InitGrids must run before LoadPartList: loading the parts ends in SelectPartType, which
    // resets the history grid's rows and writes its Lot No heading in row 0 and column ColLot, so
    // the grid needs its columns first.
    shell::PlaceChildForm(this);
    InitGrids();
    trapped([this] { LoadPartList(); });
}

db::Session QY_WIP_PARTNO::session() const { return Module::shopFloor(); }

void QY_WIP_PARTNO::InitGrids() {
    FlexGrid* g = Msfginfo;
    FormatFlexGrid(g, true);
    // Cells are selected one at a time rather than as whole rows.
    g->view()->setSelectionBehavior(QAbstractItemView::SelectItems);
    g->setRows(1);
    g->setCols(HistoryCols);
    g->setMergeCells(FlexGrid::MergeMode::RestrictColumns);
    // Merging is limited to the listed columns; by the heading order below they are Lot No,
    // Operator, Status, Link ID, Change User and Data Terminal.
    for (int c : {0, 7, 10, 12, 14, 18}) g->setMergeCol(c, true);
    shopfloor::wip::setHeadings(
        g,
        {QStringLiteral("Lot No"), QStringLiteral("Seq"), QStringLiteral("Process"), QStringLiteral("In Time"),
         QStringLiteral("In Qty"), QStringLiteral("Out Time"), QStringLiteral("Out Qty"), QStringLiteral("Operator"),
         QStringLiteral("Defect Qty"), QStringLiteral("Yield"), QStringLiteral("Status"), QStringLiteral("Machine"),
         QStringLiteral("Link ID"), QStringLiteral("Change Time"), QStringLiteral("Change User"),
         QStringLiteral("Component Code"), QStringLiteral("Vendor"), QStringLiteral("Vendor Lot No"),
         QStringLiteral("Data Terminal")},
        {1220, 500, 950, 1700, 690, 1700, 700, 1250, 900, 900, 1300, 1220, 1100, 1700, 1250, 1400, 1200, 1400, 1500});
    for (int c = 0; c < HistoryCols; ++c) g->setColAlignment(c, Qt::AlignCenter);

    shopfloor::wip::formatDefectGrid(msfgDefect, {1100, 1000, 1000, 900, 800});

    shopfloor::wip::formatRemarkGrid(msfgRemark);

    // The pop-ups stay hidden until a double-click on the history grid opens one.
    frameDefect->hide();
    frmRemark->hide();
}

// ---- parts and lots ----

void QY_WIP_PARTNO::LoadPartList() {
    // Only parts that also appear in ltcc_master are listed, each with its pn_type, which decides
    // the layout.
    const db::Recordset rs = session().query(QStringLiteral(
        "SELECT a.ltcc_pn, b.pn_type FROM part_info a JOIN ltcc_master b ON a.ltcc_pn = b.ltcc_pn ORDER BY a.ltcc_pn"));
    // With no parts, PartTable and both boxes keep whatever they held before.
    if (rs.isEmpty()) {
        ui::msgBox(QStringLiteral("No Part No. can be found, this function cannot be used..."));
        return;
    }
    PartTable.clear();
    // The blockers stop the clearing and refilling below from firing the part and lot click
    // handlers.
    const QSignalBlocker quietParts(cboPartNo);
    const QSignalBlocker quietLots(cboLot);
    cboPartNo->clear();
    for (int i = 0; i < rs.RecordCount(); ++i) {
        PartTable.append({rs.textAt(i, 0), rs.textAt(i, 1)});
        cboPartNo->addItem(rs.textAt(i, 0));
    }
    // No part is left selected, so the SelectPartType below takes the empty-part branch and shows
    // the LTCC layout.
    cboPartNo->setCurrentIndex(-1);
    cboLot->clear();
    SelectPartType();
}

void QY_WIP_PARTNO::cboPartNo_Click() {
    trapped([this] {
        // The blocker keeps cboLot_Click from running while the lot box is cleared and refilled;
        // it is lifted only for the single-lot case.
        QSignalBlocker quiet(cboLot);
        cboLot->clear();
        const db::Session s = session();
        const QString part = cboPartNo->currentText();
        db::Recordset rs =
            s.query(QStringLiteral("SELECT lot_no FROM lot_info WHERE ltcc_pn = ? ORDER BY lot_no"), {part});
        // A part with no rows in lot_info falls back to its pt_no entries from pt_list.
        if (rs.isEmpty())
            rs = s.query(QStringLiteral("SELECT pt_no FROM pt_list WHERE ltcc_pn = ? ORDER BY pt_no"), {part});
        for (int i = 0; i < rs.RecordCount(); ++i) cboLot->addItem(rs.textAt(i, 0));
        // A single lot is selected and handled at once; with several lots none is chosen, so
        // Search asks for one.
        if (cboLot->count() == 1) {
            cboLot->setCurrentIndex(0);
            quiet.unblock();
            cboLot_Click();
        } else {
            cboLot->setCurrentIndex(-1);
        }
        SelectPartType();
    });
}

void QY_WIP_PARTNO::cboLot_Click() { SelectPartType(); }

void QY_WIP_PARTNO::SelectPartType() {
    // Cuts the grid back to its heading row and empties steps_ together, keeping row r matched to
    // steps_[r - 1].
    Msfginfo->setRows(1);
    steps_.clear();
    const QString part = cboPartNo->currentText();
    // An empty part shows the LTCC layout and leaves CurrentPartType unchanged.
    if (part.isEmpty()) {
        InitPanelList(QString());
        return;
    }
    // The first PartTable entry with the same part number decides the type; a part number not in
    // the table changes neither the panel list nor CurrentPartType.
    for (const auto& [pn, type] : PartTable) {
        if (pn == part) {
            InitPanelList(type);
            CurrentPartType = type;
            return;
        }
    }
}

// An empty type gives the LTCC layout (panel, chips and marking columns); any other type gives the
// packing layout (LTCC lot and packed quantity), with the labels and the grid's Lot No heading
// renamed to match.
void QY_WIP_PARTNO::InitPanelList(const QString& partType) {
    lvPanel->clear();
    InitListView(lvPanel, false);
    FormatListView(lvPanel);
    if (partType.isEmpty()) {
        AddListColumn(lvPanel, QStringLiteral("Panel No"), 2500);
        AddListColumn(lvPanel, QStringLiteral("Chips Qty"), 2000);
        AddListColumn(lvPanel, QStringLiteral("Marking"), 2000);
        lblLotNo->setText(QStringLiteral("LTCC Lot No"));
        lblPartNo->setText(QStringLiteral("LTCC Part No"));
        Msfginfo->setTextMatrix(0, ColLot, QStringLiteral("LTCC Lot No"));
    } else {
        AddListColumn(lvPanel, QStringLiteral("LTCC Lot No"), 3600);
        AddListColumn(lvPanel, QStringLiteral("Packed Qty"), 2700);
        lblLotNo->setText(QStringLiteral("Packing Lot No"));
        lblPartNo->setText(QStringLiteral("Packing Part No"));
        Msfginfo->setTextMatrix(0, ColLot, QStringLiteral("Packing Lot No"));
    }
    // The boxes' accessible names follow the label texts just set.
    cboPartNo->setAccessibleName(lblPartNo->text());
    cboLot->setAccessibleName(lblLotNo->text());
}

void QY_WIP_PARTNO::cmdReset_Click() {
    trapped([this] {
        // The part list is reloaded first; the second SelectPartType then clears the results
        // again, including when the reload found no parts and returned early.
        LoadPartList();
        SelectPartType();
    });
}

// ---- search ----

void QY_WIP_PARTNO::cmdSearch_Click() {
    // Clears the previous result first, so a second Search does not add its rows below the first.
    SelectPartType();
    if (cboLot->count() == 0) {
        ui::msgBox(QStringLiteral("No data can be found"));
        return;
    }
    if (cboLot->currentText().isEmpty()) {
        ui::msgBox(QStringLiteral("Please choose Lot No. first"));
        cboLot->setFocus();
        return;
    }
    // The busy cursor lives in an optional so the error path can drop it before the error message
    // is shown.
    std::optional<ui::BusyCursor> busy;
    busy.emplace();
    try {
        const db::Session s = session();
        LoadHistory(cboLot->currentText());
        // LoadHistory turns painting off while it fills the grid; painting is turned back on here.
        Msfginfo->setRedraw(true);

        shopfloor::wip::fillDefectGrid(frameDefect, shopfloor::common::LotDefects(s, cboLot->currentText()), true,
                                       false);
        shopfloor::wip::fillRemarkGrid(frmRemark, shopfloor::common::LotRemarks(s, cboLot->currentText()), true);
    } catch (const platform::NumberedError& e) {
        Msfginfo->setRedraw(true);
        msfgDefect->setRedraw(true);
        msfgRemark->setRedraw(true);
        busy.reset();
        ui::ShowError(e);
    }
}

void QY_WIP_PARTNO::LoadHistory(const QString& lotNo) {
    const db::Session s = session();
    const QString part = cboPartNo->currentText();
    // A non-empty part type lists the lots packed into this lot, showing chips_qty under Packed
    // Qty; otherwise the lot's panels with their marking.
    if (!CurrentPartType.isEmpty()) {
        const db::Recordset packed = shopfloor::common::PackedLots(s, lotNo);
        for (int i = 0; i < packed.RecordCount(); ++i)
            AddListItem(lvPanel, {packed.textAt(i, packed.fieldIndex(QStringLiteral("lot_no"))),
                                  CellText(packed.at(i, packed.fieldIndex(QStringLiteral("chips_qty"))))});
    } else {
        const db::Recordset panels = shopfloor::common::LotPanels(s, lotNo);
        for (int i = 0; i < panels.RecordCount(); ++i)
            AddListItem(lvPanel, {panels.textAt(i, panels.fieldIndex(QStringLiteral("panel_no"))),
                                  CellText(panels.at(i, panels.fieldIndex(QStringLiteral("chips_qty")))),
                                  panels.textAt(i, panels.fieldIndex(QStringLiteral("marking_desc")))});
    }

    db::Recordset rs = shopfloor::common::LotStepHistory(s, lotNo);
    FlexGrid* g = Msfginfo;
    g->setRedraw(false);
    for (int i = 0; i < rs.RecordCount(); ++i) {
        rs.setPosition(i);
        // The current row count is the new row's index, since row 0 holds the headings: the first
        // step has rows 1, so r = 1 and it goes to steps_[0].
        const int r = g->rows();
        g->setRows(r + 1);
        StripeGridRow(g, r);
        const QString procId = rs.text(QStringLiteral("proc_id"));
        const QDateTime in = rs.dateTime(QStringLiteral("in_time"));
        const QDateTime out = rs.dateTime(QStringLiteral("out_time"));
        const QString mc = rs.text(QStringLiteral("mc_id"));
        steps_.resize(r);
        // The last flag is set when the step's cnt renders non-empty, the same value shown as its
        // defect quantity.
        steps_[r - 1] = {lotNo, procId, false, !CellText(rs.value(QStringLiteral("cnt"))).isEmpty()};
        g->setTextMatrix(r, ColLot, lotNo);
        g->setTextMatrix(r, ColSeq, CellText(rs.value(QStringLiteral("proc_seq"))));
        g->setTextMatrix(r, ColProcess, ProcessText(procId));
        g->setTextMatrix(r, ColInTime, GeneralDateText(in));
        g->setTextMatrix(r, ColInQty, CellText(rs.value(QStringLiteral("in_qty"))));
        g->setTextMatrix(r, ColOutTime, GeneralDateText(out));
        g->setTextMatrix(r, ColOutQty, CellText(rs.value(QStringLiteral("out_qty"))));
        g->setTextMatrix(r, ColOperator, rs.text(QStringLiteral("user_name")));
        g->setTextMatrix(r, ColDefectQty, CellText(rs.value(QStringLiteral("cnt"))));
        g->setTextMatrix(r, ColStatus, rs.text(QStringLiteral("status_desc")));
        g->setTextMatrix(r, ColMachine, mc);
        g->setTextMatrix(r, ColTerminal, rs.text(QStringLiteral("gw21_ip")));
        // The yield and the material change as the master-lot window shows them; a
        // quantity that is not a number leaves the yield empty here.
        try {
            g->setTextMatrix(
                r, ColYield,
                shopfloor::common::YieldOf(rs.value(QStringLiteral("in_qty")), rs.value(QStringLiteral("out_qty"))));
        } catch (const db::DbError&) {
        }
        // The material change is looked up at the step's out time, or at its in time when the step
        // has no valid out time yet.
        db::Recordset chg = shopfloor::common::LastMaterialChange(s, procId, part, mc, out.isValid() ? out : in);
        if (!chg.isEmpty()) {
            g->setTextMatrix(r, ColLinkId, chg.text(QStringLiteral("comp_id")));
            g->setTextMatrix(r, ColChgTime, GeneralDateText(chg.dateTime(QStringLiteral("chg_time"))));
            g->setTextMatrix(r, ColChgUser, chg.text(QStringLiteral("user_name")));
            g->setTextMatrix(r, ColCompCode, chg.text(QStringLiteral("comp_code")));
            g->setTextMatrix(r, ColVendor, chg.text(QStringLiteral("vendor_id")));
            g->setTextMatrix(r, ColVendorLot, chg.text(QStringLiteral("vendor_lot_no")));
        }
    }

    // Remark marks by process id, so the incoming and completion steps carry theirs.
    shopfloor::wip::markRemarkedSteps(g, steps_, shopfloor::common::RemarkMarks(s, lotNo), ColProcess);
}

// ---- pop-ups ----

void QY_WIP_PARTNO::msfginfo_DblClick() {
    trapped([this] {
        // The pop-up is chosen from the double-clicked row through steps_ and the process and
        // defect-quantity columns; the callback locks the window while a pop-up is open.
        shopfloor::wip::openHistoryPopup(Msfginfo, steps_, ColProcess, ColDefectQty, frmRemark, frameDefect,
                                         [this](bool locked) { lockForPopup(locked); });
    });
}

// Disables or re-enables everything a pop-up should block; each pop-up's OK handler calls it again
// to unlock.
void QY_WIP_PARTNO::lockForPopup(bool locked) {
    // The part box stays usable behind a pop-up.
    for (QWidget* w :
         std::initializer_list<QWidget*>{cmdSearch, cmdReset, cmdExport, cmdExit, cboLot, lvPanel, Msfginfo})
        w->setEnabled(!locked);
}

void QY_WIP_PARTNO::cmdRemarkOk_Click() {
    // Both OK buttons close their own pop-up through the same helper and unlock the window.
    shopfloor::wip::closeHistoryPopup(frmRemark, Msfginfo, [this](bool locked) { lockForPopup(locked); });
}

void QY_WIP_PARTNO::cmdOK_Click() {
    shopfloor::wip::closeHistoryPopup(frameDefect, Msfginfo, [this](bool locked) { lockForPopup(locked); });
}

// ---- export ----

void QY_WIP_PARTNO::cmdexport_Click() {
    using spreadsheet::Range;
    FlexGrid* g = Msfginfo;
    // H counts the heading row, so a grid that holds only headings is exported as empty.
    const int H = g->rows();
    const bool packing = !CurrentPartType.isEmpty();
    const int N = lvPanel->topLevelItemCount();
    shell::ExportSheet({.empty = H <= 1, .progress = true}, [&](spreadsheet::SpreadsheetWriter& sheet) {
        sheet.setValue(1, 1, QStringLiteral("WIP info"));
        // The lot label reads LTCC or Packing Lot No, following the layout.
        sheet.setValue(1, 4, lblLotNo->text() + QStringLiteral(": ") + cboLot->currentText());
        sheet.setValue(2, 1, QStringLiteral("Part No: ") + cboPartNo->currentText());
        // An LTCC lot without panels has no marking: written empty, as the master-lot
        // window writes it.
        if (!packing)
            sheet.setValue(2, 4, QStringLiteral("Marking: ") + (N > 0 ? lvPanel->topLevelItem(0)->text(2) : QString()));
        // Progress runs over the H grid rows here, then restarts over the N list rows.
        shell::ProgressStart(H);
        sheet.freezePanes(5, 1);
        for (int r = 0; r < H; ++r) {
            // Grid row r goes to sheet row r + 4 and column c to c + 1: the headings land on row
            // 4, and with H = 3 the two steps land on rows 5 and 6.
            for (int c = 0; c < HistoryCols; ++c) sheet.setValue(r + 4, c + 1, g->textMatrix(r, c));
            shell::ProgressStep(r);
        }
        // The autofit range runs from the heading row 4 to the last grid row, H + 3.
        sheet.autofitColumns(Range(4, 3, H + 3, 19));
        if (N >= 1) {
            // The list section begins one blank row after the grid: with H = 3 its title is on row
            // 8, its headings on row 9 and its items from row 10.
            sheet.setValue(H + 5, 1, packing ? QStringLiteral("Packing info") : QStringLiteral("Panel info"));
            const QStringList heads = packing ? QStringList{QStringLiteral("LTCC Lot No"), QStringLiteral("Packed Qty")}
                                              : QStringList{QStringLiteral("Panel No"), QStringLiteral("Chips Qty"),
                                                            QStringLiteral("Marking")};
            for (int c = 0; c < heads.size(); ++c) sheet.setValue(H + 6, c + 1, heads[c]);
            shell::ProgressStart(N);
            for (int k = 1; k <= N; ++k) {
                const QTreeWidgetItem* it = lvPanel->topLevelItem(k - 1);
                sheet.setValue(H + 6 + k, 1, it->text(0));
                sheet.setValue(H + 6 + k, 2, it->text(1));
                if (!packing) sheet.setValue(H + 6 + k, 3, it->text(2));
                shell::ProgressStep(k);
            }
            // With H = 3 and N = 2, the items fill rows 10 and 11, so the defect and remark lists
            // start at row 13, one blank row below them.
            shopfloor::wip::exportPopupLists(sheet, H + N + 8, msfgDefect, msfgRemark, 19);
        }
        // Wrapping is switched off over every written cell.
        sheet.setWrapText(sheet.usedRange(), false);
    });
}

void QY_WIP_PARTNO::cmdExit_Click() { shell::ExitClosingSharedRs(this); }

}  // namespace shopfloor::wip
