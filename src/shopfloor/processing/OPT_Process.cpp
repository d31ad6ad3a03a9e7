/*
 * Runs the lot processing screen. A lot number typed in the header is looked up (its header, part,
 * history, status and route), and the screen shows the next move, In or Out, at one process
 * together with the quantity to carry. Each lookup empties the history grid and the last step kept
 * in shown_. Move In / Out reads the process, quantity and last step back from shown_, so retyping
 * the lot leaves it nothing to write. A Move In first needs a machine and operator picked in a
 * frame that disables the header while it is open. After a write, or after a refused write, the
 * lookup runs again so the screen shows the lot as stored.
 */
#include "shopfloor/processing/OPT_Process.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "shell/controls/KeyFilter.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ScreenKit.h"
#include "shopfloor/common/LotSerials.h"
#include "shopfloor/common/Lots.h"
#include "shopfloor/common/Routes.h"
#include "shopfloor/processing/DefectWindows.h"
#include "shopfloor/processing/LotMoves.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shell::FormatFlexGrid;
using shell::KeyAsciiFilter;
using shell::StripeGridRow;
using shell::ToggleGridCheck;
using shell::twipsToPixels;

namespace shopfloor::processing {

using namespace shopfloor::common;
using namespace shopfloor::processing;

namespace {

// Makes a captioned push button with an object name, so the buttons below differ only in name,
// caption and parent.
QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

}  // namespace

// Builds the fixed-size screen and wires its events. It ends by placing itself as a child form and
// running InitProcessScreen, which formats both grids and hides the frames.
OPT_Process::OPT_Process(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OPT_Process"));
    setWindowTitle(QStringLiteral("Operation - Lot Processing"));
    setFixedSize(twipsToPixels(12420), twipsToPixels(7455));

    // ---- header strip ----
    frmHeader = new QWidget(this);
    frmHeader->setObjectName(QStringLiteral("frmHeader"));
    paint(frmHeader, QColor(0xE0, 0xE0, 0xE0));
    place(frmHeader, 60, 60, 10380, 960);

    const QFont captionFont = shell::makeFont(QStringLiteral("Arial"), 9, true);
    const QColor captionColor(0x00, 0x00, 0xC0);
    const QFont stateFont = shell::makeFont(QStringLiteral("Arial"), 11.4, true);
    // Bold red labels for the move caption and the process. Both stay hidden until a lookup
    // decides them; only their name and y differ.
    auto stateLabel = [&](const char* name, int y) {
        auto* l = new QLabel(frmHeader);
        l->setObjectName(QLatin1String(name));
        l->setFont(stateFont);
        textColor(l, Qt::red);
        place(l, 120, y, 1500, 380);
        l->hide();
        return l;
    };
    lblStatus = stateLabel("lblStatus", 60);
    lblProc = stateLabel("lblProc", 480);

    // Each box gets a caption label above it whose buddy is the box. The caption text is also the
    // box's accessible name. A maxLength of 0 leaves the line edit's default limit.
    auto box = [&](const char* name, QLabel*& caption, const char* labelName, const QString& text, int x, int width,
                   int maxLength) {
        auto* b = new QLineEdit(frmHeader);
        b->setObjectName(QLatin1String(name));
        if (maxLength > 0) b->setMaxLength(maxLength);
        b->setAccessibleName(text);
        place(b, x, 420, width, 375);
        caption = new QLabel(text, frmHeader);
        caption->setObjectName(QLatin1String(labelName));
        caption->setFont(captionFont);
        textColor(caption, captionColor);
        caption->setBuddy(b);
        place(caption, x, 120, width + 300, 300);
        return b;
    };
    txtLot = box("txtLot", Label1, "Label1", QStringLiteral("LTCC Lot No"), 1740, 1650, 11);
    cmdSearch = button("cmdSearch", QStringLiteral("Go..."), frmHeader);
    place(cmdSearch, 3420, 420, 600, 375);
    // The good quantity is computed, never typed, and may exceed five digits: no limit
    // that would cut it.
    txtQTY = box("txtQTY", Label2, "Label2", QStringLiteral("Qty"), 4140, 800, 0);
    txtQTY->setReadOnly(true);
    {
        QPalette p = txtQTY->palette();
        // The base colour is taken from the button role, which sets the read-only quantity apart
        // from the boxes that are typed into.
        p.setColor(QPalette::Base, palette().color(QPalette::Button));
        txtQTY->setPalette(p);
    }
    cmdMap = button("cmdMap", QStringLiteral("Defect"), frmHeader);
    place(cmdMap, 4980, 420, 900, 375);
    txtMC = box("txtMC", Label3, "Label3", QStringLiteral("Machine"), 6000, 1400, 10);
    txtMasterLot = box("txtMasterLot", Label4, "Label4", QStringLiteral("Master Lot No"), 7520, 1800, 15);
    // Shown only: showMasterLot fills it from the lot header.
    txtMasterLot->setEnabled(false);
    cmdRemark = button("cmdRemark", QStringLiteral("Remark"), frmHeader);
    place(cmdRemark, 9400, 420, 900, 375);

    cmdImport = button("cmdImport", QStringLiteral("Import Defect"), this);
    place(cmdImport, 10560, 60, 1740, 300);
    cmdContinue = button("cmdContinue", QStringLiteral("Move In / Out"), this);
    place(cmdContinue, 10560, 390, 1740, 300);
    cmdExit = button("cmdExit", QStringLiteral("Exit"), this);
    place(cmdExit, 10560, 720, 1740, 300);

    // Never shown: these two labels carry the lot's sub item and the step's process item as text.
    // cmdContinue_Click compares the copies kept in shown_, not these labels.
    lblSubItem = new QLabel(this);
    lblSubItem->setObjectName(QStringLiteral("lblSubItem"));
    lblSubItem->hide();
    lblProcItem = new QLabel(this);
    lblProcItem->setObjectName(QStringLiteral("lblProcItem"));
    lblProcItem->hide();

    // ---- history ----
    MsfgInfo = new FlexGrid(QStringLiteral("MsfgInfo"), this);
    MsfgInfo->setAccessibleName(QStringLiteral("Lot History"));
    place(MsfgInfo, 60, 1080, 12255, 6315);

    // ---- defect entry frame ----
    buildDefectFrame();

    // ---- machine picker ----
    frameMC = new MovableFrame(QStringLiteral("frameMC"), this);
    paint(frameMC, QColor(0x00, 0xC0, 0x00));
    // The picker's home position. ShowMachinePicker moves the frame back here each time it opens,
    // since it can be dragged away.
    place(frameMC, 3000, 1680, 4245, 4035);
    lblMC = new QLabel(QStringLiteral("Machine"), frameMC);
    lblMC->setObjectName(QStringLiteral("lblMC"));
    lblMC->setFont(captionFont);
    textColor(lblMC, Qt::white);
    // Mouse presses pass through the caption to the frame, so dragging by the caption still moves
    // the frame.
    lblMC->setAttribute(Qt::WA_TransparentForMouseEvents);
    place(lblMC, 120, 60, 2000, 300);
    auto* picture = new QWidget(frameMC);
    picture->setObjectName(QStringLiteral("Picture1"));
    paint(picture, QColor(0xE0, 0xE0, 0xE0));
    place(picture, 30, 420, 4185, 3585);
    msfgMC = new FlexGrid(QStringLiteral("msfgMC"), picture);
    msfgMC->setAccessibleName(QStringLiteral("Machine"));
    place(msfgMC, 0, 0, 4180, 3015);
    cmdOk = button("cmdOk", QStringLiteral("Ok"), picture);
    place(cmdOk, 840, 3090, 1000, 420);
    cmdCancel = button("cmdCancel", QStringLiteral("Cancel"), picture);
    place(cmdCancel, 2340, 3090, 1000, 420);
    frameMC->hide();

    setTabOrder(txtLot, cmdSearch);
    setTabOrder(cmdSearch, txtQTY);
    setTabOrder(txtQTY, cmdMap);
    setTabOrder(cmdMap, txtMC);
    setTabOrder(txtMC, txtMasterLot);
    setTabOrder(txtMasterLot, cmdRemark);
    setTabOrder(cmdRemark, cmdImport);
    setTabOrder(cmdImport, cmdContinue);
    setTabOrder(cmdContinue, cmdExit);

    // ---- events ----
    auto* lotKeys = KeyAsciiFilter::install(txtLot, false, true);
    // Enter (key 13) in the lot box runs the lookup at once.
    connect(lotKeys, &KeyAsciiFilter::keyPress, this, [this](int key) {
        if (key == 13) cmdSearch_Click();
    });
    KeyAsciiFilter::install(txtQTY, true, true);
    KeyAsciiFilter::install(txtMC, false, true);
    // The focus-out of these boxes reaches eventFilter, which calls their LostFocus handlers.
    txtLot->installEventFilter(this);
    txtMC->installEventFilter(this);
    connect(txtLot, &QLineEdit::textChanged, this, &OPT_Process::txtLot_Change);
    connect(cmdSearch, &QPushButton::clicked, this, &OPT_Process::cmdSearch_Click);
    connect(cmdContinue, &QPushButton::clicked, this, &OPT_Process::cmdContinue_Click);
    connect(cmdExit, &QPushButton::clicked, this, &OPT_Process::cmdExit_Click);
    connect(cmdMap, &QPushButton::clicked, this, &OPT_Process::cmdMap_Click);
    connect(cmdImport, &QPushButton::clicked, this, &OPT_Process::cmdImport_Click);
    // A click in the machine grid leaves only the selected row ticked.
    connect(msfgMC, &FlexGrid::clicked, this, &OPT_Process::TickSingleRow);
    connect(cmdOk, &QPushButton::clicked, this, &OPT_Process::ConfirmMachineChoice);
    connect(cmdCancel, &QPushButton::clicked, this, &OPT_Process::CancelMachineChoice);
    // Dragging the picker works in three steps: the press remembers the start, each move shifts
    // the frame, and the release pulls the frame back inside the screen.
    connect(frameMC, &MovableFrame::mouseDown, this,
            [this](Qt::MouseButton, double x, double y) { RememberDragStart(x, y); });
    connect(frameMC, &MovableFrame::mouseMove, this, &OPT_Process::DragFrame);
    connect(frameMC, &MovableFrame::mouseUp, this, [this](Qt::MouseButton, double, double) { KeepFrameInside(); });

    // Load.
    shell::PlaceChildForm(this);
    // Runs after the form is placed, so the grids are formatted in the placed window.
    InitProcessScreen();
}

// Every database call of the screen goes through the module's shop floor session.
db::Session OPT_Process::session() const { return Module::shopFloor(); }

// Sets the headers, widths and alignment of the history and machine grids and hides both frames.
// It also keeps Move In / Out disabled until a lookup enables it.
void OPT_Process::InitProcessScreen() {
    // History grid.
    FormatFlexGrid(MsfgInfo, true);
    MsfgInfo->view()->setSelectionBehavior(QAbstractItemView::SelectItems);
    MsfgInfo->setRows(1);
    MsfgInfo->setCols(11);
    struct Column {
        const char* header;
        int width;
    };
    // Eleven columns, matching setCols. fillHistory rewrites columns 2 (Process), 3 and 5 (the
    // times) and 8 (Defect Qty) by these positions, so their order must not change.
    static const Column history[] = {{"Seq", 420},        {"Part No", 1050},  {"Process", 850}, {"In Time", 1750},
                                     {"In QTY", 690},     {"Out Time", 1750}, {"Out QTY", 810}, {"Operator", 1250},
                                     {"Defect Qty", 900}, {"Status", 1250},   {"Machine", 1220}};
    for (int c = 0; c < 11; ++c) {
        MsfgInfo->setTextMatrix(0, c, QString::fromLatin1(history[c].header));
        MsfgInfo->setColWidth(c, history[c].width);
        MsfgInfo->setColAlignment(c, Qt::AlignCenter);
    }
    // Equal neighbouring cells may merge only in columns 1, 7, 9 and 10 (part, operator, status,
    // machine).
    MsfgInfo->setMergeCells(FlexGrid::MergeMode::RestrictColumns);
    for (int c : {1, 7, 9, 10}) MsfgInfo->setMergeCol(c, true);

    // Machine grid.
    FormatFlexGrid(msfgMC, true);
    msfgMC->setRows(1);
    msfgMC->setCols(5);
    // Column 0 holds the tick. Columns 3 and 4 have width 0, so the operator ID and the fourth
    // field of the machine result are filled but not seen.
    static const Column machines[] = {
        {"A", 300}, {"Machine", 1350}, {"Operator Name", 2150}, {"Operator ID", 0}, {"", 0}};
    for (int c = 0; c < 5; ++c) {
        msfgMC->setTextMatrix(0, c, QString::fromLatin1(machines[c].header));
        msfgMC->setColWidth(c, machines[c].width);
        if (c <= 2) msfgMC->setColAlignment(c, Qt::AlignCenter);
    }
    // Overrides the centring set in the loop: operator names read from the left.
    msfgMC->setColAlignment(2, Qt::AlignLeft | Qt::AlignVCenter);

    frameMap->hide();
    frameMC->hide();
    // No serial check has run yet, so nothing counts as serial complete.
    SerialComplete = false;
    ActionCode.clear();
    cmdContinue->setEnabled(false);
    buildPanelMap();
}

bool OPT_Process::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut) {
        // Leaving the box for another control of the window; switching windows and
        // popups do not count.
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        auto* w = qobject_cast<QWidget*>(o);
        // Only enabled boxes react, so a box that a lookup has disabled does not run its handler
        // on leaving.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && w && w->isEnabled()) {
            if (o == txtLot) txtLot_LostFocus();
            else if (o == txtMC) txtMC_LostFocus();
            else if (o == txtSerial) txtSerial_LostFocus();
            else if (o == txtValue) txtValue_LostFocus();
            else if (o == txtPanel) txtPanel_LostFocus();
            else if (o == txtDefectcode) txtDefectcode_LostFocus();
            else if (o == txtDefectQty) txtDefectQty_LostFocus();
        }
    }
    // Passed on, so the box still gets its own focus-out handling.
    return QWidget::eventFilter(o, e);
}

// Any edit of the lot number drops what was shown for the old lot: quantity, master lot, machine,
// sub item, process item, history and last step. With the quantity and last step gone, Move In /
// Out refuses to write the old lot's figures under the new number.
void OPT_Process::txtLot_Change() {
    showQuantity(std::nullopt);
    showMasterLot(QString());
    txtMC->clear();
    showSubItem(QString());
    showProcessItem(QString());
    MsfgInfo->setRows(1);
    shown_.last.reset();
}

// Each show helper keeps the value in shown_ and puts it on its control, so the two never differ.
void OPT_Process::showMasterLot(const QString& masterLot) {
    shown_.masterLot = masterLot;
    txtMasterLot->setText(masterLot);
}

void OPT_Process::showSubItem(const QString& subItem) {
    shown_.subItem = subItem;
    lblSubItem->setText(subItem);
}

void OPT_Process::showProcess(const QString& process) {
    shown_.process = process;
    lblProc->setText(process);
}

void OPT_Process::showProcessItem(const QString& item) {
    shown_.processItem = item;
    lblProcItem->setText(item);
}

// An empty optional shows an empty box and makes cmdContinue_Click refuse to write.
void OPT_Process::showQuantity(std::optional<qint64> qty) {
    shown_.quantity = qty;
    txtQTY->setText(qty ? QString::number(*qty) : QString());
}

void OPT_Process::setProcessShown(bool on) {
    shown_.processShown = on;
    lblProc->setVisible(on);
}

// Leaving a lot box that holds text while the history grid shows only its header runs the lookup.
// Once history rows are shown, leaving does nothing, so the lookup is not repeated.
void OPT_Process::txtLot_LostFocus() {
    if (!txtLot->text().isEmpty() && MsfgInfo->rows() <= 1) cmdSearch_Click();
}

// Forgets the picked machine, operator and gateway, so the next Move In opens the picker again.
void OPT_Process::clearMachineChoice() {
    MachineID.clear();
    OperatorID.clear();
    GatewayIP.clear();
}

// Locks or frees everything but the picker: ShowMachinePicker turns it off and
// ConfirmMachineChoice turns it on.
void OPT_Process::setHeaderEnabled(bool on) {
    frmHeader->setEnabled(on);
    cmdContinue->setEnabled(on);
    cmdExit->setEnabled(on);
    MsfgInfo->setEnabled(on);
}

// ---------------- the lot lookup ----------------

void OPT_Process::cmdSearch_Click() {
    setProcessShown(false);
    lblStatus->hide();
    // Saves the grid's scroll and selection before the grid is emptied, so the reload can return
    // to them. With only the header row shown, the top row is taken as 1.
    const int topRow = MsfgInfo->rows() > 1 ? MsfgInfo->topRow() : 1;
    const int rowSel = MsfgInfo->rowSel();
    SerialComplete = false;
    MsfgInfo->setRows(1);
    shown_.last.reset();

    const QString lot = txtLot->text().trimmed();
    if (lot.isEmpty()) {
        ui::msgBox(QStringLiteral("Please enter Lot No"));
        txtLot->setFocus();
        return;
    }

    try {
        const db::Session s = session();

        // Lot.
        const LotHeader header = lotHeader(s, lot);
        // Clearing txtLot also fires txtLot_Change, which empties the rest of what was shown.
        if (!header.found) {
            ui::msgBox(QStringLiteral("No such Lot No."));
            showQuantity(std::nullopt);
            showMasterLot(QString());
            txtMC->clear();
            txtLot->clear();
            txtLot->setFocus();
            return;
        }
        showMasterLot(header.masterLot);
        showSubItem(header.subItem);

        // Part.
        const LotPart part = lotPart(s, lot);
        if (!part.found) {
            // Without a part the panel sizes are zero and every action stays disabled until a
            // later lookup finds the part.
            MaxChips = PanelRows = PanelCols = 0;
            ui::msgBox(QStringLiteral("Please check the LTCC Part No setting!"));
            cmdMap->setEnabled(false);
            cmdRemark->setEnabled(false);
            cmdImport->setEnabled(false);
            cmdContinue->setEnabled(false);
            PartNo.clear();
            ActionCode.clear();
            return;
        }
        MaxChips = part.maxChips;
        PanelRows = part.panelRows;
        PanelCols = part.panelCols;
        ActionCode = part.actionCode;
        PartNo = part.partNo;
        cmdMap->setEnabled(true);
        cmdRemark->setEnabled(true);
        cmdContinue->setEnabled(true);
        // Defect import is offered only when hasChipMap holds for the part's action code.
        cmdImport->setEnabled(hasChipMap(ActionCode));

        // History, status and route: the next move.
        LotRecords records;
        records.subItem = header.subItem;
        const db::Recordset history = lotHistory(s, lot);
        records.history = historySteps(history);
        // Without history the grid stays empty and the status and route are not read.
        if (!records.history.isEmpty()) {
            fillHistory(history);
            shown_.last = records.history.last();
            const int shown = MsfgInfo->rows() - 1;
            // Restores the scroll within the rows now shown: a saved top row of 15 with 10 history
            // rows becomes top row 10. The selection end is limited to the shown rows, and the
            // current row is set one above it. When the end is 1, the current row is 0, the
            // header.
            MsfgInfo->setTopRow(qBound(1, topRow, shown));
            const int sel = qMin(rowSel, shown);
            MsfgInfo->setRow(sel > 1 ? sel - 1 : 0);
            MsfgInfo->setCol(2);
            MsfgInfo->setRowSel(sel);
            records.status = lotStatus(s, lot, shown_.masterLot);
            // The route is read only for a lot that is not completed.
            if (records.status != QLatin1String(kLotCompleted))
                records.route = partRoute(s, records.history.last().ltccPn);
        }
        const NextMove next = nextMove(records);
        if (next.refusal == MoveRefusal::NoHistory) {
            ui::msgBox(QStringLiteral("No data can be found"));
            txtLot->setFocus();
            return;
        }
        if (next.refusal == MoveRefusal::Completed) {
            // The captions keep the direction the lookup before decided.
            const QString caption = MoveDirection ? moveCaption(*MoveDirection) : QString();
            showProcess(next.process);
            setProcessShown(true);
            cmdContinue->setEnabled(false);
            cmdContinue->setText(caption);
            lblStatus->setText(caption);
            txtQTY->setEnabled(false);
            ui::msgBox(QStringLiteral("This Lot has completed"), ui::Buttons::Ok, ui::Icon::Information);
            return;
        }

        // The decision.
        MoveDirection = next.direction;
        showProcess(next.process);
        if (next.processItem) showProcessItem(*next.processItem);
        // Provisional. It is replaced below by the checked quantity once the step facts are known.
        GoodQty = next.stepQty;
        // Move Out enables the quantity, defect map, remark and import, while Move In enables only
        // the machine box.
        const bool moveOut = next.direction == Move::Out;
        txtQTY->setEnabled(moveOut);
        cmdMap->setEnabled(moveOut);
        cmdRemark->setEnabled(moveOut);
        cmdImport->setEnabled(moveOut && hasChipMap(ActionCode));
        txtMC->setEnabled(!moveOut);
        if (next.refusal == MoveRefusal::NoRoute) {
            ui::msgBox(QStringLiteral("Please setup the Process Sequence for Part No ") + next.last->ltccPn +
                       QStringLiteral(" first"));
            cmdMap->setEnabled(false);
            cmdRemark->setEnabled(false);
            cmdImport->setEnabled(false);
            cmdContinue->setEnabled(false);
            return;
        }

        // Show the decision.
        setProcessShown(true);
        lblStatus->setText(moveCaption(*MoveDirection));
        lblStatus->show();
        cmdContinue->setEnabled(true);
        cmdContinue->setText(moveCaption(*MoveDirection));
        showQuantity(GoodQty);

        // What the step asks of the lot: its serial numbers, its good quantity, a machine.
        StepFacts facts;
        facts.chipMap = hasChipMap(ActionCode);
        // The serial check is stored both in facts and in SerialComplete, which cmdContinue_Click
        // later sets again itself.
        SerialComplete = facts.serialComplete = shopfloor::common::IsLotSerialComplete(session(), lot, MaxChips);
        facts.serialStep = facts.chipMap && !facts.serialComplete && isSerialStep(s, next.process);
        // Quantity and machines are read only when serial numbers are not missing. The machine
        // choice is cleared first, so every new lookup asks for a new pick.
        if (!serialsMissing(facts)) {
            txtMC->clear();
            clearMachineChoice();
            GoodQty = 0;
            facts.goodQty = goodQuantity(s, lot, ActionCode);
            // Machines are looked up only for a Move In with a good quantity.
            if (facts.goodQty && next.direction == Move::In)
                facts.hasMachines = !machinesOfProcess(s, next.process).isEmpty();
        }
        const NextMove checked = checkStep(next, facts);
        if (checked.refusal == MoveRefusal::SerialsMissing) {
            ui::msgBox(QStringLiteral("Please generate the Serial No. first"));
            cmdMap->setEnabled(false);
            cmdRemark->setEnabled(false);
            cmdImport->setEnabled(false);
            cmdContinue->setEnabled(false);
            txtMC->setEnabled(false);
            return;
        }
        if (checked.refusal == MoveRefusal::NoChipRows) {
            ui::msgBox(QStringLiteral("Panel ID cannot be found, please call IT"));
            return;
        }
        GoodQty = checked.quantity();
        showQuantity(GoodQty);
        // Only a Move In depends on the machine check; a Move Out keeps the button as enabled
        // above.
        if (checked.direction == Move::In) {
            if (checked.refusal == MoveRefusal::NoMachine) {
                ui::msgBox(QStringLiteral("Please assign a Machine for this Process first"));
                cmdContinue->setEnabled(false);
            } else {
                cmdContinue->setEnabled(true);
            }
        }
    } catch (const platform::NumberedError& e) {
        // A database error ends the lookup where it happens. Redraw, which fillHistory turns off,
        // is turned back on so the grid still paints.
        MsfgInfo->setRedraw(true);
        ui::ShowError(e);
    }
}

void OPT_Process::fillHistory(const db::Recordset& rs) {
    // The rows read the result's fields where they stand, in the grid's order; only what
    // the result does not hold as shown is written: the process as shown, the defect
    // quantity, and times a database does not keep as text.
    MsfgInfo->setRedraw(false);
    // The column count is saved before setData so it can be put back afterwards.
    const int cols = MsfgInfo->cols();
    MsfgInfo->setData(rs, 0);
    MsfgInfo->setCols(cols);  // the status code is read, not shown
    // One number buffer serves every field read, so the loop does not allocate for each cell.
    db::Recordset::NumberText buf;
    QByteArrayView text;
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const int r = i + 1;
        StripeGridRow(MsfgInfo, r);
        // The process cell is rewritten when it cannot be read as text, or when it holds the
        // complete or incoming code. processShown turns that code into the name the grid shows.
        if (!rs.utf8At(i, 2, buf, &text) || text == kCompleteProc || text == kIncomingProc)
            MsfgInfo->setTextMatrix(r, 2, processShown(rs.textAt(i, 2)));
        for (int f : {3, 5})
            if (!rs.utf8At(i, f, buf, &text)) MsfgInfo->setTextMatrix(r, f, rs.textAt(i, f));
        // The defect quantity is derived from field 8 together with the In QTY (field 4) and Out
        // QTY (field 6).
        MsfgInfo->setTextMatrix(r, 8, historyDefectQty(rs.at(i, 8), rs.at(i, 4), rs.at(i, 6)));
    }
    MsfgInfo->setRedraw(true);
}

// ---------------- the machine picker ----------------

void OPT_Process::ShowMachinePicker() {
    // inPicker_ stops a call made while one is already running. It is reset on every return and
    // after an error.
    if (inPicker_) return;
    const QString proc = shown_.process;
    // The lot as the lookup found it, without the blanks typed around it.
    const QString lot = txtLot->text().trimmed();
    if (lot.isEmpty() || proc.isEmpty()) return;
    inPicker_ = true;
    try {
        // Only a lot that exists in lot_master and is due a Move In gets a machine.
        if (!Module::DistinctValueExists(session(), lot, QStringLiteral("lot_master"), QStringLiteral("lot_no")) ||
            MoveDirection != Move::In) {
            inPicker_ = false;
            return;
        }
        // A choice made: any machine that some usage-control row names will do; the
        // chosen machine is the one written.
        if (!MachineID.isEmpty() && !OperatorID.isEmpty() &&
            Module::RecordExists(session(), txtMC->text(), QStringLiteral("equip_list"), QStringLiteral("MC_ID"))) {
            cmdContinue->setEnabled(true);
            inPicker_ = false;
            return;
        }
        msfgMC->setRows(1);
        const db::Recordset rs = machinesOfProcess(session(), proc);
        // Kept so that ConfirmMachineChoice reads the picked row's fields from the result: grid
        // row r is record r - 1.
        pickerRows_ = rs;
        for (int i = 0; i < rs.RecordCount(); ++i) {
            const int r = msfgMC->rows();
            msfgMC->setRows(r + 1);
            StripeGridRow(msfgMC, r);
            msfgMC->setTextMatrix(r, 1, rs.textAt(i, 0));
            msfgMC->setTextMatrix(r, 2, rs.textAt(i, 2));
            msfgMC->setTextMatrix(r, 3, rs.textAt(i, 1));
            msfgMC->setTextMatrix(r, 4, rs.textAt(i, 3));
        }
        if (rs.isEmpty()) {
            ui::msgBox(QStringLiteral("Please assign a Machine for this Process first"));
            clearMachineChoice();
            txtMC->clear();
            inPicker_ = false;
            return;
        }
        // With a single machine, its row is ticked at once.
        if (rs.RecordCount() == 1) ToggleGridCheck(msfgMC, 1);
        // Reopens at its home position even after a drag.
        frameMC->move(twipsToPixels(3000), twipsToPixels(1680));
        frameMC->show();
        frameMC->raise();
        msfgMC->setFocus();
        // The header stays disabled until the choice is confirmed or cancelled.
        setHeaderEnabled(false);
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
    inPicker_ = false;
}

void OPT_Process::TickSingleRow() {
    // Clears every tick, then toggles the selected row alone, so no two rows are ticked together.
    for (int r = 1; r < msfgMC->rows(); ++r) msfgMC->setTextMatrix(r, 0, QString());
    ToggleGridCheck(msfgMC, msfgMC->rowSel());
}

// Takes the first ticked row that has a record behind it. It keeps the machine, operator and
// gateway from that record, and closes the picker only when both the machine and operator IDs are
// set.
void OPT_Process::ConfirmMachineChoice() {
    clearMachineChoice();
    // The bound on the record count keeps the record index inside the result.
    for (int r = 1; r < msfgMC->rows() && r <= pickerRows_.RecordCount(); ++r) {
        if (msfgMC->textMatrix(r, 0).isEmpty()) continue;
        MachineID = pickerRows_.textAt(r - 1, 0);
        OperatorID = pickerRows_.textAt(r - 1, 1);
        GatewayIP = pickerRows_.textAt(r - 1, 3);
        break;
    }
    if (MachineID.isEmpty()) {
        ui::msgBox(QStringLiteral("Please choose the Machine ID"));
        msfgMC->setFocus();
        return;
    }
    if (OperatorID.isEmpty()) {
        ui::msgBox(QStringLiteral("Please choose the Operator "));
        msfgMC->setFocus();
        return;
    }
    frameMC->hide();
    setHeaderEnabled(true);
    // txtMC shows the picked machine; Move In checks that this box is not empty as well.
    txtMC->setText(MachineID);
    txtMC->setFocus();
}

// Closing without a choice forgets any earlier pick, disables Move In / Out and reruns the lookup,
// which decides anew what the buttons may do.
void OPT_Process::CancelMachineChoice() {
    frameMC->hide();
    frmHeader->setEnabled(true);
    clearMachineChoice();
    cmdContinue->setEnabled(false);
    cmdExit->setEnabled(true);
    MsfgInfo->setEnabled(true);
    txtMC->clear();
    cmdSearch_Click();
}

void OPT_Process::RememberDragStart(double x, double y) { drag_.remember(x, y); }

void OPT_Process::DragFrame(Qt::MouseButtons buttons, double x, double y) { drag_.drag(frameMC, buttons, x, y); }

void OPT_Process::KeepFrameInside() {
    // Keeps the frame within the history grid's width and within the screen's height less one
    // button height.
    shopfloor::processing::FrameDrag::keepInside(frameMC, MsfgInfo->width() - frameMC->width(),
                                                 height() - frameMC->height() - cmdOk->height());
}

// ---------------- Move In / Move Out ----------------

void OPT_Process::cmdContinue_Click() {
    // Ignored while the picker is open, so no move starts over an unfinished choice.
    if (!frameMC->isHidden()) return;
    const QString lot = txtLot->text().trimmed();
    if (lot.isEmpty()) {
        ui::msgBox(QStringLiteral("Please enter the Lot No"));
        txtLot->setFocus();
        return;
    }
    const QString proc = shown_.process;
    try {
        const db::Session s = session();

        // Serials are checked again, since they may have been generated or removed since the
        // lookup.
        if (hasChipMap(ActionCode)) {
            SerialComplete = shopfloor::common::IsLotSerialComplete(session(), lot, MaxChips);
            if (!SerialComplete && isSerialStep(s, proc)) {
                ui::msgBox(QStringLiteral("Please generate the Serial No. first"));
                cmdMap->setEnabled(false);
                cmdRemark->setEnabled(false);
                cmdImport->setEnabled(false);
                cmdContinue->setEnabled(false);
                txtMC->setEnabled(false);
                return;
            }
        }

        // Another workstation may have held or completed the lot since the lookup.
        const QString status = lotStatus(s, lot, shown_.masterLot);
        if (status == QLatin1String(kLotOnHold) || status == QLatin1String(kLotCompleted)) {
            ui::msgBox(status == QLatin1String(kLotOnHold) ? kOnHoldNow : kCompletedAll);
            // The lookup shows the new status, and the button is disabled after it, because the
            // lookup may have enabled it.
            cmdSearch_Click();
            cmdContinue->setEnabled(false);
            return;
        }

        const bool moveIn = MoveDirection == Move::In;
        // A Move In without a chosen machine opens the picker instead of writing. After choosing,
        // the user presses Move In / Out again.
        if (moveIn && (MachineID.isEmpty() || OperatorID.isEmpty() || txtMC->text().isEmpty())) {
            ShowMachinePicker();
            return;
        }
        if (!shown_.processShown || proc.isEmpty()) {
            ui::msgBox(QStringLiteral("The Next Process cannot be found"));
            return;
        }
        if (proc == QLatin1String(kHoldProc)) {
            ui::msgBox(QStringLiteral("This LTCC is on hold now"));
            return;
        }
        if (proc == QLatin1String(kCompleteText)) {
            ui::msgBox(QStringLiteral("This LTCC has completed all process."));
            return;
        }
        // The step's process item must equal the lot's sub item; otherwise the lot belongs to
        // another item.
        if (shown_.processItem != shown_.subItem) {
            ui::msgBox(QStringLiteral("This Lot No. can be used for ") + shown_.subItem + QStringLiteral(" only"));
            return;
        }
        if (!Module::CheckProcessGrant(proc)) return;
        if (!routeHasProcess(s, PartNo, proc)) {
            ui::msgBox(QStringLiteral("The current Process ID cannot be found"));
            return;
        }
        // The step still open for the lot: a Move In must not repeat it, and a Move Out must close
        // exactly it.
        const StepRow open = latestInProcessStep(s, lot);
        if (!open.found) {
            ui::msgBox(kNoStepInProcess);
            return;
        }
        if (open.procId == proc && moveIn) {
            ui::msgBox(kDoneAlready);
            return;
        }
        if (open.procId != proc && MoveDirection == Move::Out) {
            ui::msgBox(kDataMismatch);
            return;
        }
        if (!ui::confirm(QStringLiteral("Confirm to Continue?"))) return;

        // Retyping the lot empties its quantity and history: nothing to write then.
        if (!shown_.quantity || !shown_.last) throw db::DbError(13, QStringLiteral("Type mismatch"));
        const qint64 qty = *shown_.quantity;
        const qint64 lastStep = shown_.last->seq;
        const QString lastPart = shown_.last->ltccPn;
        // The write checks the lot again under its lock: another workstation may have
        // moved, held or completed it since the checks above.
        MoveResult result;
        // A Move In opens a new step numbered after the last history step, while a Move Out closes
        // the open step at its own sequence.
        if (moveIn) {
            MoveIn m;
            m.lotNo = lot;
            m.procId = proc;
            m.stepNo = nextStepNumber(lastStep);
            m.qty = qty;
            m.ltccPn = lastPart;
            m.masterLot = shown_.masterLot;
            m.machineId = MachineID;
            m.operatorId = OperatorID;
            m.gatewayIp = GatewayIP;
            m.userId = Module::CurrentUserID;
            result = writeMoveIn(s, m);
        } else {
            MoveOut m;
            m.lotNo = lot;
            m.procId = proc;
            m.stepNo = open.seq;
            m.qty = qty;
            m.ltccPn = lastPart;
            m.userId = Module::CurrentUserID;
            m.masterLot = shown_.masterLot;
            result = writeMoveOut(s, m);
        }
        // A refused write leaves the lot unchanged. The button stays disabled after the reload
        // only when the lot is on hold or completed.
        if (!result.written()) {
            // Nothing written: the lot is shown as it stands now.
            ui::msgBox(result.refusal);
            cmdSearch_Click();
            if (result.refusal == kOnHoldNow || result.refusal == kCompletedAll) cmdContinue->setEnabled(false);
            return;
        }
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return;
    }
    // After a write the lookup runs again and shows the next move.
    cmdSearch_Click();
}

void OPT_Process::cmdExit_Click() {
    // Exit is ignored while the picker is open.
    if (!frameMC->isHidden()) return;
    shell::ExitClosingSharedRs(this);
}

}  // namespace shopfloor::processing
