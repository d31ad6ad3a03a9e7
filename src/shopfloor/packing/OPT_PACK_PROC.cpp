/*
 * Moves a packing lot through the steps of its packing part's route. The search reads the lot's
 * header, route and step history, fills the history grid and decides whether the next move is IN
 * (to the next route process) or OUT (of the process still open). It leaves ProcID, SubItem,
 * ProcItem, ActionCode, CarriedQty and ShownLastStep behind for Continue, so a search must come
 * before any move. For an IN, leaving the machine box opens a draggable picker of the process's
 * machines and operators, and Ok keeps the marked row's machine, operator and gateway. Continue
 * checks the lot again, writes the move and then searches once more so the grid shows the new
 * step.
 */
#include "shopfloor/packing/OPT_PACK_PROC.h"

#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "shell/controls/Dragging.h"
#include "shell/controls/KeyFilter.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ScreenKit.h"
#include "shopfloor/common/Lots.h"
#include "shopfloor/common/Packing.h"
#include "shopfloor/common/Routes.h"
#include "shopfloor/packing/PackingLook.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shell::FormatFlexGrid;
using shell::KeyAsciiFilter;
using shell::ShiftControl;
using shell::StripeGridRow;
using shell::ToggleGridCheck;
using shell::twipsToPixels;

namespace shopfloor::packing {

using shopfloor::common::Move;

namespace {

// Each helper and handler here queries through the shop-floor session that Module hands out.
db::Session sf() { return Module::shopFloor(); }

// The part's route in its order: proc_id, sub_item.
db::Recordset routeOf(const QString& part) {
    // Callers take an empty result to mean the part has no route set up.
    return sf().query(
        QStringLiteral("SELECT proc_id, sub_item FROM proc_seq WHERE ltcc_pn = ? ORDER BY sub_item, proc_seq"), {part});
}

// The usage rows of a process for the machine picker.
db::Recordset usageRows(const QString& procId) {
    // The column order (mc_id, user_id, user_name, gw21_ip) is the order that the picker fill and
    // cmdOK_Click read by index. The LEFT JOIN keeps machines whose operator has no user_list row;
    // such rows carry a null name.
    return sf().query(QStringLiteral("SELECT DISTINCT a.mc_id, a.operator AS user_id, b.user_name, a.gw21_ip "
                                     "FROM equip_list a LEFT JOIN user_list b ON a.operator = b.user_id "
                                     "WHERE a.proc_id = ? ORDER BY a.mc_id, b.user_name"),
                      {procId});
}

// A null value shows as an empty cell, not "0", so the Out QTY of a step still open stays blank.
QString numberText(const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toLongLong()); }

// The move as the action box shows it.
QString actionText(Move move) { return move == Move::In ? QStringLiteral("IN") : QStringLiteral("OUT"); }

}  // namespace

// Builds the header boxes, the buttons, the history grid and the hidden machine picker, then wires
// the key and event filters and the signals. It ends with the Form_Load steps: placing the form
// and setting up both grids.
OPT_PACK_PROC::OPT_PACK_PROC(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OPT_PACK_PROC"));
    setWindowTitle(QStringLiteral("Operation - QA Packing Traveler"));
    setFont(QFont(QStringLiteral("Arial"), 9));

    frmHeader = new QFrame(this);
    frmHeader->setObjectName(QStringLiteral("frmHeader"));
    frmHeader->setStyleSheet(QStringLiteral("QFrame#frmHeader { background-color: #E0E0E0; }"));
    txtLot = shopfloor::packing::makeBox(QStringLiteral("txtLot"), 11, QString(), frmHeader);
    cmdSearch = shopfloor::packing::makeButton(QStringLiteral("cmdSearch"), QStringLiteral("Go..."), frmHeader);
    cmdSearch->setAccessibleName(QStringLiteral("Go"));
    txtQTY = shopfloor::packing::makeBox(QStringLiteral("txtQTY"), 0, QString(), frmHeader);
    txtPart_No = shopfloor::packing::makeBox(QStringLiteral("txtPart_No"), 20, QString(), frmHeader);
    txtAction = shopfloor::packing::makeBox(QStringLiteral("txtAction"), 20, QString(), frmHeader);
    txtProcID = shopfloor::packing::makeBox(QStringLiteral("txtProcID"), 20, QString(), frmHeader);
    txtMC = shopfloor::packing::makeBox(QStringLiteral("txtMC"), 10, QString(), frmHeader);
    // These four boxes only show values the search fills in. txtMC stays editable, but
    // InitTravelerGrids disables it until a search decides on an IN.
    for (QLineEdit* e : {txtQTY, txtPart_No, txtAction, txtProcID}) shopfloor::packing::makeDisplayOnly(e);
    // The two hidden labels mirror SubItem and ProcItem; showSubItem and showProcItem keep each
    // label equal to its field.
    lblSubItem = new QLabel(frmHeader);
    lblSubItem->setObjectName(QStringLiteral("lblSubItem"));
    lblSubItem->hide();
    lblProcItem = new QLabel(frmHeader);
    lblProcItem->setObjectName(QStringLiteral("lblProcItem"));
    lblProcItem->hide();
    auto* header = new QGridLayout(frmHeader);
    header->addWidget(shopfloor::packing::makeLabel(QStringLiteral("Packing Lot"), txtLot, frmHeader, true), 0, 0);
    header->addWidget(txtLot, 0, 1);
    header->addWidget(cmdSearch, 0, 2);
    header->addWidget(shopfloor::packing::makeLabel(QStringLiteral("Qty"), txtQTY, frmHeader, true), 0, 3);
    header->addWidget(txtQTY, 0, 4);
    header->addWidget(shopfloor::packing::makeLabel(QStringLiteral("Packing Part No"), txtPart_No, frmHeader, true), 0,
                      5);
    header->addWidget(txtPart_No, 0, 6);
    header->addWidget(shopfloor::packing::makeLabel(QStringLiteral("Action"), txtAction, frmHeader, true), 1, 0);
    header->addWidget(txtAction, 1, 1);
    header->addWidget(shopfloor::packing::makeLabel(QStringLiteral("Process ID"), txtProcID, frmHeader, true), 1, 3);
    header->addWidget(txtProcID, 1, 4);
    header->addWidget(shopfloor::packing::makeLabel(QStringLiteral("Machine"), txtMC, frmHeader, true), 1, 5);
    header->addWidget(txtMC, 1, 6);

    cmdRemark = shopfloor::packing::makeButton(QStringLiteral("cmdRemark"), QStringLiteral("Remark"), this);
    cmdContinue = shopfloor::packing::makeButton(QStringLiteral("cmdContinue"), QStringLiteral("Continue"), this);
    cmdExit = shopfloor::packing::makeButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), this);
    MsfgInfo = new FlexGrid(QStringLiteral("MsfgInfo"), this);
    MsfgInfo->setAccessibleName(QStringLiteral("Packing lot history"));

    // frameMC is a child of the form and is not in any layout, so it floats over the grid and is
    // placed only by move() and the dragging in eventFilter.
    frameMC = new QFrame(this);
    frameMC->setObjectName(QStringLiteral("frameMC"));
    frameMC->setAutoFillBackground(true);
    frameMC->setStyleSheet(QStringLiteral("QFrame#frameMC { background-color: #00C000; color: white; }"));
    lblMC = new QLabel(QStringLiteral("Machine"), frameMC);
    lblMC->setObjectName(QStringLiteral("lblMC"));
    lblMC->setStyleSheet(QStringLiteral("color: white;"));
    msfgMC = new FlexGrid(QStringLiteral("msfgMC"), frameMC);
    msfgMC->setAccessibleName(QStringLiteral("Machines of the process"));
    cmdOk = shopfloor::packing::makeButton(QStringLiteral("cmdOk"), QStringLiteral("Ok"), frameMC);
    cmdCancel = shopfloor::packing::makeButton(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), frameMC);
    auto* picker = new QVBoxLayout(frameMC);
    picker->addWidget(lblMC);
    picker->addWidget(msfgMC, 1);
    auto* pickerButtons = new QHBoxLayout;
    pickerButtons->addStretch();
    pickerButtons->addWidget(cmdOk);
    pickerButtons->addWidget(cmdCancel);
    picker->addLayout(pickerButtons);
    // The sizes are in twips and converted to pixels, as are the form's own size and the picker's
    // opening position.
    frameMC->resize(twipsToPixels(4200), twipsToPixels(3000));

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdRemark, cmdContinue, cmdExit}) buttons->addWidget(b);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(frmHeader, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(MsfgInfo, 1);
    resize(twipsToPixels(12600), twipsToPixels(7600));

    auto* lotKeys = KeyAsciiFilter::install(txtLot, false, true);
    connect(lotKeys, &KeyAsciiFilter::keyPress, this, [this](int k) {
        // Enter in the lot box (key code 13) runs the search at once.
        if (k == 13) cmdSearch_Click();
    });
    KeyAsciiFilter::install(txtQTY, true, true);
    KeyAsciiFilter::install(txtMC, false, true);
    // The form filters these three objects: it catches focus losses on the lot and machine boxes
    // and the mouse events that drag the picker.
    txtLot->installEventFilter(this);
    txtMC->installEventFilter(this);
    frameMC->installEventFilter(this);
    connect(txtLot, &QLineEdit::textChanged, this, &OPT_PACK_PROC::txtLot_Change);
    connect(cmdSearch, &QPushButton::clicked, this, &OPT_PACK_PROC::cmdSearch_Click);
    connect(cmdContinue, &QPushButton::clicked, this, &OPT_PACK_PROC::cmdContinue_Click);
    connect(cmdRemark, &QPushButton::clicked, this, &OPT_PACK_PROC::cmdRemark_Click);
    connect(cmdExit, &QPushButton::clicked, this, &OPT_PACK_PROC::cmdExit_Click);
    connect(cmdOk, &QPushButton::clicked, this, &OPT_PACK_PROC::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &OPT_PACK_PROC::cmdCancel_Click);
    connect(msfgMC, &FlexGrid::clicked, this, &OPT_PACK_PROC::msfgMC_Click);

    // Form_Load
    shell::PlaceChildForm(this);
    InitTravelerGrids();
}

// The control box is dropped only on the first show; the shown_ flag stops it from running again
// on later shows.
void OPT_PACK_PROC::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (shown_) return;
    shown_ = true;
    shopfloor::packing::dropControlBox(this);
}

bool OPT_PACK_PROC::eventFilter(QObject* o, QEvent* e) {
    // Only a focus-out that leftByUser accepts runs the lost-focus handlers.
    if (e->type() == QEvent::FocusOut && shopfloor::packing::leftByUser(static_cast<QFocusEvent*>(e))) {
        if (o == txtLot) txtLot_LostFocus();
        if (o == txtMC) txtMC_LostFocus();
    }
    if (o == frameMC) {
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
            // The press point is in the picker's own coordinates. ShiftControl later moves the
            // frame by the distance between this point and the current one.
            DragStartX = p.x();
            DragStartY = p.y();
            break;
        }
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(e);
            if (me->buttons() & Qt::LeftButton) {
                const QPoint p = me->position().toPoint();
                ShiftControl(frameMC, DragStartX, p.x(), DragStartY, p.y());
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            // The picker stays inside the window.
            QPoint p = frameMC->pos();
            if (p.x() < 0) p.setX(0);
            if (p.y() < 0) p.setY(0);
            if (p.x() > MsfgInfo->width() - frameMC->width()) p.setX(MsfgInfo->width() - frameMC->width());
            if (p.y() > height() - frameMC->height() - cmdOk->height())
                p.setY(height() - frameMC->height() - cmdOk->height());
            frameMC->move(p);
            break;
        }
        default: break;
        }
    }
    return QWidget::eventFilter(o, e);
}

// In the history grid, columns 1 and 8 have width 0 and so are hidden. Merging is limited to the
// operator, status and machine columns (7, 9, 10), so equal neighbouring cells there show as one.
void OPT_PACK_PROC::InitTravelerGrids() {
    FlexGrid* g = MsfgInfo;
    FormatFlexGrid(g, true);
    g->view()->setSelectionBehavior(QAbstractItemView::SelectItems);  // free selection
    g->setMergeCells(FlexGrid::MergeMode::RestrictColumns);
    for (int c : {7, 9, 10}) g->setMergeCol(c, true);
    g->setFixedRows(1);
    g->setRows(1);
    g->setCols(11);
    const QStringList heads = {QStringLiteral("Seq"),
                               QString(),
                               QStringLiteral("Process"),
                               QStringLiteral("In Time"),
                               QStringLiteral("In QTY"),
                               QStringLiteral("Out Time"),
                               QStringLiteral("Out QTY"),
                               QStringLiteral("Operator"),
                               QString(),
                               QStringLiteral("Status"),
                               QStringLiteral("Machine")};
    // Wide enough for the workstation's longer date texts.
    const QList<int> widths = {420, 0, 1000, 2100, 690, 2100, 810, 1400, 0, 1800, 1220};
    // The heads and widths lists both hold 11 entries, matching setCols(11); each index is one
    // column.
    for (int c = 0; c < 11; ++c) {
        g->setTextMatrix(0, c, heads[c]);
        g->setColWidth(c, widths[c]);
        g->setColAlignment(c, Qt::AlignCenter);
    }

    // In the picker grid, column 0 holds the mark that cmdOK_Click looks for. Columns 3 and 4 have
    // width 0 and carry the operator id and the terminal gateway.
    FlexGrid* m = msfgMC;
    FormatFlexGrid(m, true);
    m->setFixedRows(1);
    m->setRows(1);
    m->setCols(5);
    const QStringList mcHeads = {QStringLiteral("A"), QStringLiteral("Machine"), QStringLiteral("Operator Name"),
                                 QStringLiteral("Operator ID"), QString()};
    const QList<int> mcWidths = {300, 1350, 2150, 0, 0};
    for (int c = 0; c < 5; ++c) {
        m->setTextMatrix(0, c, mcHeads[c]);
        m->setColWidth(c, mcWidths[c]);
    }
    m->setColAlignment(0, Qt::AlignCenter);
    m->setColAlignment(1, Qt::AlignCenter);
    m->setColAlignment(2, Qt::AlignLeft | Qt::AlignVCenter);

    // The machine box and the picker stay off until a search finds that the next move is an IN.
    txtMC->setEnabled(false);
    frameMC->hide();
}

// Every lookup uses the trimmed lot text, so surrounding blanks do not matter.
QString OPT_PACK_PROC::lot() const { return txtLot->text().trimmed(); }

// ---- lot box ----

void OPT_PACK_PROC::txtLot_Change() {
    // Any edit to the lot clears what the last search derived. ProcID is cleared too, so Continue
    // then stops at "The Next Process cannot be found" rather than moving with stale data.
    for (QLineEdit* e : {txtAction, txtQTY, txtMC, txtPart_No}) e->clear();
    showProc(QString());
    showSubItem(QString());
    showProcItem(QString());
    MsfgInfo->setRows(1);
}

void OPT_PACK_PROC::showProc(const QString& proc) {
    ProcID = proc;
    txtProcID->setText(proc);
}

void OPT_PACK_PROC::showProcItem(const QString& item) {
    ProcItem = item;
    lblProcItem->setText(item);
}

void OPT_PACK_PROC::showSubItem(const QString& item) {
    SubItem = item;
    lblSubItem->setText(item);
}

// The search runs only while the grid holds just its heading row, so leaving the box after a
// search does not reload the grid.
void OPT_PACK_PROC::txtLot_LostFocus() {
    if (MsfgInfo->rows() <= 1 && !txtLot->text().isEmpty()) cmdSearch_Click();
}

// ---- search ----

void OPT_PACK_PROC::cmdSearch_Click() {
    try {
        txtAction->clear();
        showProc(QString());
        FlexGrid* g = MsfgInfo;
        // The scroll position and the selection are saved before the grid is emptied and put back
        // after it is refilled.
        const int topRow = g->topRow();
        const int rowSel = g->rowSel();
        g->setRows(1);

        const QString L = lot();
        if (L.isEmpty()) {
            ui::msgBox(QStringLiteral("Please enter Packing Lot"));
            txtLot->setFocus();
            return;
        }
        const db::Session s = sf();
        const db::Recordset header = shopfloor::common::packingLot(s, L);
        // An unknown lot clears all the header boxes and sends focus back to the lot box.
        if (header.isEmpty()) {
            ui::msgBox(QStringLiteral("No such Packing Lot"));
            txtQTY->clear();
            txtMC->clear();
            txtPart_No->clear();
            txtLot->clear();
            txtLot->setFocus();
            return;
        }
        // Column 1 of the packing lot header is its packing part.
        PackingPart = header.text(1);
        txtPart_No->setText(PackingPart);

        // A packing part without a route stops here, in the error box.
        const db::Recordset route = routeOf(PackingPart);
        // SubItem takes the first route row's sub_item. Continue later requires it to equal the
        // ProcItem of the process that is due.
        showSubItem(route.text(QStringLiteral("sub_item")));

        // The packing part must also exist in ltcc_master; if it does not, both action buttons
        // stay disabled.
        const db::Recordset part =
            s.query(QStringLiteral("SELECT max_chips, ltcc_pn FROM ltcc_master WHERE ltcc_pn = ?"), {PackingPart});
        if (part.isEmpty()) {
            ui::msgBox(QStringLiteral("Please check the Packing Part No setting!"));
            cmdContinue->setEnabled(false);
            cmdRemark->setEnabled(false);
            PackingPart.clear();
            return;
        }
        cmdContinue->setEnabled(true);
        cmdRemark->setEnabled(true);

        db::Recordset hist = shopfloor::common::packingLotHistory(s, L);
        // ShownLastStep is the base that movePackingIn uses to number a new IN step.
        ShownLastStep = shopfloor::common::lastStepNo(s, L);
        if (hist.isEmpty()) {
            ui::msgBox(QStringLiteral("No data can be found"));
            txtLot->setFocus();
            return;
        }
        g->setRedraw(false);
        QStringList shownProcs;
        // History columns map to grid columns as follows: 0 seq, 2 process, 3/4 in time and
        // quantity, 5/6 out time and quantity, 9 operator to 7, 10 status to 9, and 7 machine to
        // 10. shownProcs keeps the raw process ids, so the route lookup still sees "ZZZZZ" where
        // the grid shows "Complete".
        for (int i = 0; i < hist.RecordCount(); ++i) {
            hist.setPosition(i);
            const int r = g->rows();
            g->setRows(r + 1);
            QString proc = hist.textAt(i, 2);
            shownProcs << proc;
            if (proc == QLatin1String("ZZZZZ")) proc = QStringLiteral("Complete");
            g->setTextMatrix(r, 0, numberText(hist.at(i, 0)));
            g->setTextMatrix(r, 2, proc);
            g->setTextMatrix(r, 3, shopfloor::packing::localeDateTimeText(hist.dateTime(3)));
            g->setTextMatrix(r, 4, numberText(hist.at(i, 4)));
            g->setTextMatrix(r, 5, shopfloor::packing::localeDateTimeText(hist.dateTime(5)));
            g->setTextMatrix(r, 6, numberText(hist.at(i, 6)));
            g->setTextMatrix(r, 7, hist.textAt(i, 9));
            g->setTextMatrix(r, 9, hist.textAt(i, 10));
            g->setTextMatrix(r, 10, hist.textAt(i, 7));
            StripeGridRow(g, r);
        }
        g->setRedraw(true);
        if (topRow >= 1 && topRow < g->rows()) g->setTopRow(topRow);
        // The current row goes one above the old selection end; for example, rowSel 3 makes row 2
        // current. When there was no such row the current row is 0, and rowSel itself is restored
        // if it is still in range.
        g->setRow(rowSel > 1 && rowSel - 1 < g->rows() ? rowSel - 1 : 0);
        g->setCol(2);
        if (rowSel >= 0 && rowSel < g->rows()) g->setRowSel(rowSel);

        const db::Recordset status = shopfloor::common::packingLotStatus(s, L);
        // Status "PZ" counts as completed: the process box shows the complete text and neither
        // move nor remark can be started.
        if (!status.isEmpty() && status.text(0) == QLatin1String("PZ")) {
            showProc(QString::fromLatin1(shopfloor::common::kCompleteText));
            txtMC->setEnabled(false);
            cmdContinue->setEnabled(false);
            cmdRemark->setEnabled(false);
            txtAction->clear();
            ui::msgBox(QStringLiteral("This Packing Lot has completed"), ui::Buttons::Ok, ui::Icon::Information);
            return;
        }

        const int last = hist.RecordCount() - 1;
        hist.setPosition(last);
        // When the last step has no out time (column 5), it is still open and the next move is OUT
        // of that process, carrying its In QTY. For example, an open step with 500 in gives OUT
        // with 500. Otherwise the next move is IN to the next route step, carrying the last Out
        // QTY.
        if (hist.isNull(5)) {
            ActionCode = Move::Out;
            showProc(hist.textAt(last, 2));
            // ProcItem is the sub_item of the open process on the part named in history column 1.
            const db::Recordset item =
                s.query(QStringLiteral("SELECT sub_item FROM proc_seq WHERE ltcc_pn = ? AND proc_id = ?"),
                        {hist.textAt(last, 1), hist.textAt(last, 2)});
            if (!item.isEmpty()) showProcItem(item.text(0));
            CarriedQty = hist.at(last, 4).toLongLong();
            txtMC->setEnabled(false);
            cmdRemark->setEnabled(true);
        } else {
            ActionCode = Move::In;
            showProc(QString());
            showProcItem(QString());
            CarriedQty = hist.at(last, 6).toLongLong();
            txtMC->setEnabled(true);
            cmdRemark->setEnabled(false);
            // The route checked is that of the part in the last history row, which need not be
            // PackingPart.
            const QString lastPart = hist.textAt(last, 1);
            if (routeOf(lastPart).isEmpty()) {
                ui::msgBox(QStringLiteral("Please setup the Process Sequence for Packing Part No ") + lastPart +
                           QStringLiteral(" first"));
                cmdContinue->setEnabled(false);
                cmdRemark->setEnabled(false);
                return;
            }
            findNextStep(shownProcs, lastPart);
        }
        txtAction->setText(actionText(*ActionCode));
        txtQTY->setText(QString::number(CarriedQty));
        // An IN can continue only when the process has at least one machine in equip_list.
        if (ActionCode == Move::In) {
            if (usageRows(ProcID).isEmpty()) {
                ui::msgBox(QStringLiteral("Please assign a Machine for this Process first"));
                cmdContinue->setEnabled(false);
            } else {
                cmdContinue->setEnabled(true);
            }
        }
        // Each search clears the machine choice, so an IN always needs the picker again.
        txtMC->clear();
        ChosenMachine.clear();
        ChosenOperator.clear();
        ChosenTerminalIp.clear();
    } catch (const platform::NumberedError& e) {
        // An error can arrive while redraw is off, so redraw is switched back on before the error
        // is shown.
        MsfgInfo->setRedraw(true);
        ui::ShowError(e);
    }
}

// nextRouteStep gets the part's route, the processes the history already holds and SubItem. The
// step it returns becomes ProcID and ProcItem, and is shown in the process box.
void OPT_PACK_PROC::findNextStep(const QStringList& historyProcs, const QString& part) {
    const shopfloor::common::RouteStep next =
        shopfloor::common::nextRouteStep(shopfloor::common::partRoute(sf(), part), historyProcs, SubItem);
    showProc(next.procId);
    showProcItem(next.subItem);
}

// ---- machine picker ----

void OPT_PACK_PROC::pickerOpen(bool open) {
    // While the picker is open, the header, Continue, Exit and the history grid are disabled, so
    // the picker must be closed with Ok or Cancel.
    frameMC->setVisible(open);
    if (open) frameMC->raise();
    frmHeader->setEnabled(!open);
    cmdContinue->setEnabled(!open);
    cmdExit->setEnabled(!open);
    MsfgInfo->setEnabled(!open);
}

void OPT_PACK_PROC::txtMC_LostFocus() {
    // The picker opens only for an existing lot whose next move is an IN and whose process is
    // known.
    if (txtLot->text().isEmpty() || ProcID.isEmpty()) return;
    try {
        const db::Session s = sf();
        if (!shopfloor::common::packingLotExists(s, lot())) return;
        if (ActionCode != Move::In) return;
        // When a machine and an operator are already chosen and the box names a machine in
        // equip_list, only Continue is enabled and the picker stays closed.
        if (!ChosenMachine.isEmpty() && !ChosenOperator.isEmpty() &&
            s.scalar(QStringLiteral("SELECT count(*) FROM equip_list WHERE mc_id = ?"), {txtMC->text()}).toLongLong() >
                0) {
            cmdContinue->setEnabled(true);
            return;
        }
        const db::Recordset rs = usageRows(ProcID);
        FlexGrid* m = msfgMC;
        m->setRows(1);
        // PickerRows keeps the rows the grid shows, so grid row r matches record r - 1 when Ok is
        // pressed.
        PickerRows = rs;
        for (int i = 0; i < rs.RecordCount(); ++i) {
            const int r = m->rows();
            m->setRows(r + 1);
            m->setTextMatrix(r, 1, rs.textAt(i, 0));  // machine
            m->setTextMatrix(r, 2, rs.textAt(i, 2));  // operator's name
            m->setTextMatrix(r, 3, rs.textAt(i, 1));  // operator's id
            m->setTextMatrix(r, 4, rs.textAt(i, 3));  // terminal gateway
            StripeGridRow(m, r);
        }
        if (rs.isEmpty()) {
            ui::msgBox(QStringLiteral("Please assign a Machine for this Process first"));
            ChosenMachine.clear();
            ChosenOperator.clear();
            txtMC->clear();
            ChosenTerminalIp.clear();
            return;
        }
        // A single machine comes already marked, so Ok can take it at once.
        if (rs.RecordCount() == 1) ToggleGridCheck(m, 1);
        frameMC->move(twipsToPixels(3000), twipsToPixels(1680));
        pickerOpen(true);
        m->view()->setFocus();
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

// Every row's mark column is cleared before the selected row is toggled, so no other row keeps a
// mark.
void OPT_PACK_PROC::msfgMC_Click() {
    FlexGrid* m = msfgMC;
    for (int r = 1; r < m->rows(); ++r) m->setTextMatrix(r, 0, QString());
    ToggleGridCheck(m, m->rowSel());
}

void OPT_PACK_PROC::cmdOK_Click() {
    ChosenMachine.clear();
    ChosenOperator.clear();
    ChosenTerminalIp.clear();
    FlexGrid* m = msfgMC;
    // The first marked row wins. The bound on PickerRows keeps r - 1 inside the recordset even if
    // the grid has more rows than it.
    for (int r = 1; r < m->rows() && r <= PickerRows.RecordCount(); ++r)
        if (!m->textMatrix(r, 0).isEmpty()) {
            ChosenMachine = PickerRows.textAt(r - 1, 0);
            ChosenOperator = PickerRows.textAt(r - 1, 1);
            ChosenTerminalIp = PickerRows.textAt(r - 1, 3);
            break;
        }
    // A machine whose operator column is empty leaves ChosenOperator empty, which ends in the
    // "choose the Operator" prompt.
    if (ChosenMachine.isEmpty() || ChosenOperator.isEmpty()) {
        ui::msgBox(ChosenMachine.isEmpty() ? QStringLiteral("Please enter the Machine ID")
                                           : QStringLiteral("Please choose the Operator "));
        m->view()->setFocus();
        return;
    }
    pickerOpen(false);
    txtMC->setText(ChosenMachine);
    txtMC->setFocus();
}

// Cancel drops the choice, closes the picker and reruns the search, so the form is rebuilt from
// the database.
void OPT_PACK_PROC::cmdCancel_Click() {
    frameMC->hide();
    frmHeader->setEnabled(true);
    ChosenMachine.clear();
    ChosenOperator.clear();
    ChosenTerminalIp.clear();
    cmdContinue->setEnabled(false);
    cmdExit->setEnabled(true);
    MsfgInfo->setEnabled(true);
    txtMC->clear();
    cmdSearch_Click();
}

// ---- continue ----

void OPT_PACK_PROC::cmdContinue_Click() {
    // Continue does nothing while the picker is open.
    if (frameMC->isVisible()) return;
    try {
        const QString L = lot();
        if (L.isEmpty()) {
            ui::msgBox(QStringLiteral("Please enter the Packing Lot"));
            txtLot->setFocus();
            return;
        }
        const db::Session s = sf();
        // The status is read again from the database, so a lot completed after the search is still
        // caught here.
        if (shopfloor::common::packingLotStatus(s, L).text(0) == QLatin1String("PZ")) {
            ui::msgBox(QStringLiteral("This Packing Lot has completed"));
            cmdSearch_Click();
            cmdContinue->setEnabled(false);
            return;
        }
        const bool moveIn = ActionCode == Move::In;
        // An IN with no complete machine choice reopens the picker through the machine box
        // handler.
        if (moveIn && (ChosenMachine.isEmpty() || ChosenOperator.isEmpty() || txtMC->text().isEmpty())) {
            ui::msgBox(QStringLiteral("Please enter the Machine ID"));
            txtMC_LostFocus();
            return;
        }
        const QString proc = ProcID;
        if (proc.isEmpty()) {
            ui::msgBox(QStringLiteral("The Next Process cannot be found"));
            return;
        }
        if (proc == QLatin1String("Complete")) {
            ui::msgBox(QStringLiteral("This Packing Lot has completed"));
            return;
        }
        // The process that is due must belong to the lot's sub item; otherwise the lot is refused
        // for it.
        if (SubItem != ProcItem) {
            ui::msgBox(QStringLiteral("This Packing Lot can be used for ") + SubItem + QStringLiteral(" only"));
            return;
        }
        if (!Module::CheckProcessGrant(proc)) return;
        if (s.query(QStringLiteral("SELECT proc_seq FROM proc_seq WHERE ltcc_pn = ? AND proc_id = ?"),
                    {PackingPart, proc})
                .isEmpty()) {
            ui::msgBox(QStringLiteral("The current Process ID cannot be found"));
            return;
        }
        // Column 1 of the first step row is the process of the lot's latest step and column 0 is
        // that step's number.
        const db::Recordset steps = shopfloor::common::packingSteps(s, L);
        if (steps.isEmpty()) {
            ui::msgBox(QStringLiteral("No information can be found..."));
            return;
        }
        qint64 stepToClose = 0;
        // When the latest step is already this process, an IN would repeat it, while an OUT closes
        // it. For example, a first row of (7, P30) with ProcID P30 and OUT gives stepToClose = 7.
        // An OUT for any other process is a mismatch.
        if (steps.text(1) == proc) {
            if (moveIn) {
                ui::msgBox(QStringLiteral("This process has been done already"));
                return;
            }
            stepToClose = steps.value(0).toLongLong();
        } else if (!moveIn) {
            ui::msgBox(QStringLiteral("Data mismatch"));
            return;
        }
        if (!ui::confirm(QStringLiteral("Confirm to Continue?"))) return;
        // After a successful write the closing search reloads the grid; an error returns before
        // that search.
        writeMove(stepToClose);
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return;
    }
    cmdSearch_Click();
}

// Writes the move chosen by the last search. An OUT closes stepToClose for the carried quantity.
// An IN opens a new step after ShownLastStep with the chosen machine, operator and gateway. A
// Complete or DoneAlready result is only reported here.
void OPT_PACK_PROC::writeMove(qint64 stepToClose) {
    const db::Session s = sf();
    const QString L = lot();
    const QString proc = ProcID;
    const qint64 quantity = CarriedQty;
    // A Move In's step number follows the lot's whole history, shown or not.
    const shopfloor::common::PackingMove done =
        ActionCode == Move::Out
            ? shopfloor::common::movePackingOut(s, L, stepToClose, proc, quantity, PackingPart, Module::CurrentUserID)
            : shopfloor::common::movePackingIn(
                  s, {L, ShownLastStep, proc, quantity, PackingPart, ChosenMachine, ChosenOperator, ChosenTerminalIp});
    // A packing lot gone meanwhile: the search that follows says so.
    if (done == shopfloor::common::PackingMove::Complete) ui::msgBox(QStringLiteral("This Packing Lot has completed"));
    if (done == shopfloor::common::PackingMove::DoneAlready)
        ui::msgBox(QStringLiteral("This process has been done already"));
}

// ---- remark and exit ----

void OPT_PACK_PROC::cmdRemark_Click() {
    // Runs the same lot, status, process and grant checks as Continue and writes nothing.
    if (txtLot->text().isEmpty()) return;
    try {
        const db::Session s = sf();
        const QString L = lot();
        if (!shopfloor::common::packingLotExists(s, L)) return;
        // A completed lot is searched again so the form shows it as completed.
        if (shopfloor::common::packingLotStatus(s, L).text(0) == QLatin1String("PZ")) {
            ui::msgBox(QStringLiteral("This Packing traveler has completed all process"));
            cmdSearch_Click();
            return;
        }
        const QString proc = ProcID;
        if (proc.isEmpty()) {
            ui::msgBox(QStringLiteral("Next Porcess cannot be found"));
            return;
        }
        if (proc == QLatin1String("Complete")) {
            ui::msgBox(QStringLiteral("This Packing traveler has completed all process already"));
            return;
        }
        if (s.query(QStringLiteral("SELECT proc_id FROM proc_seq WHERE ltcc_pn = ? AND proc_id = ?"),
                    {PackingPart, proc})
                .isEmpty()) {
            ui::msgBox(QStringLiteral("This Process ID cannot be found"));
            return;
        }
        // Packing lots take no remarks: the checks are all the button does.
        Module::CheckProcessGrant(proc);
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

void OPT_PACK_PROC::cmdExit_Click() {
    // Exit is ignored while the picker is open, just as Continue is.
    if (frameMC->isVisible()) return;
    shell::ExitClosingSharedRs(this);
}

}  // namespace shopfloor::packing
