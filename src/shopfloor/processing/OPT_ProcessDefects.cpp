// The defect side of the lot screen: the gate of "Defect" and "Import Defect", the
// hand-over to the defect modification and import windows, and the defect frame in
// its two modes: serial mode (a serial number's panel on the chip map, codes typed
// into its cells) and quantity mode (defect quantities per panel, process and code
// for parts without chip map).

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QTableView>

#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "platform/Transaction.h"
#include "shell/controls/KeyFilter.h"
#include "shell/controls/TabOrder.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ScreenKit.h"
#include "shopfloor/common/Defects.h"
#include "shopfloor/common/LotSerials.h"
#include "shopfloor/common/Lots.h"
#include "shopfloor/common/Routes.h"
#include "shopfloor/processing/DefectWindows.h"
#include "shopfloor/processing/LotMoves.h"
#include "shopfloor/processing/OPT_Defect.h"
#include "shopfloor/processing/OPT_DefectImport.h"
#include "shopfloor/processing/OPT_Process.h"

namespace Module = shell::Module;
using shell::ControlPrecedes;
using shell::FlexGrid;
using shell::KeyAsciiFilter;
using shell::ShowCellEditor;
using shell::twipsToPixels;

namespace shopfloor::processing {

using namespace shopfloor::common;
using namespace shopfloor::processing;

namespace {

// Wide enough for five chip columns of serial numbers with their codes.
constexpr int kMapFrameWidth = 9500;

// The message that a panel, process and code already hold a quantity.
QString alreadyMarked(qint64 sum) {
    // Builds the warning shown when the panel, process and code in the boxes already hold a
    // quantity; a sum of 3 gives "This kind of defect was marked 3 chips, …". The box checks,
    // saveQuantity and its recheck under the lot lock all show this same text.
    return QStringLiteral("This kind of defect was marked ") + QString::number(sum) +
           QStringLiteral(" chips, you must be empty it before reassign");
}

}  // namespace

// Every defect-frame handler branches on this. A part whose ActionCode has a chip map works in
// serial mode. Any other part works in quantity mode. So the ActionCode left by the last lookup
// decides what the frame shows and saves.
bool OPT_Process::quantityMode() const { return !hasChipMap(ActionCode); }

// Builds frameMap once, hidden. It holds the four entry boxes with captions, Save/Cancel/Close,
// the map grid, the cell editor laid over it and a three-square legend. It also wires the Enter
// keys, the event filter and dragging. openDefectFrame later sets the mode, the read-only boxes
// and the position each time the frame opens.
void OPT_Process::buildDefectFrame() {
    frameMap = new MovableFrame(QStringLiteral("frameMap"), this);
    paint(frameMap, kDefectFrameBack);
    place(frameMap, 2100, 1900, kMapFrameWidth, 5300);

    const QFont captionFont = shell::makeFont(QStringLiteral("Arial"), 9, true);
    lblMapCaption = new QLabel(QStringLiteral("Defect Entry"), frameMap);
    lblMapCaption->setObjectName(QStringLiteral("lblMapCaption"));
    lblMapCaption->setFont(shell::makeFont(QStringLiteral("Arial"), 10, true));
    textColor(lblMapCaption, Qt::white);
    lblMapCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
    place(lblMapCaption, 120, 60, 3000, 300);

    // Each box sits at y 720 with its caption 300 above it, at y 420. The caption's name drops the
    // box name's first three letters, so "txtSerial" gets "lblSerial". Captions let mouse events
    // through to the frame below them.
    auto box = [&](const char* name, QLabel*& caption, const QString& text, int x, int width, int maxLength) {
        auto* b = new QLineEdit(frameMap);
        b->setObjectName(QLatin1String(name));
        b->setMaxLength(maxLength);
        b->setAccessibleName(text);
        place(b, x, 720, width, 375);
        caption = new QLabel(text, frameMap);
        caption->setObjectName(QStringLiteral("lbl") + QLatin1String(name).mid(3));
        caption->setFont(captionFont);
        textColor(caption, Qt::white);
        caption->setBuddy(b);
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        place(caption, x, 420, width + 60, 300);
        return b;
    };
    // The box length limits are 9, 15, 5 and 4 characters. The Defect Qty box therefore takes at
    // most four digits (9999 at most).
    txtSerial = box("txtSerial", lblSerial, QStringLiteral("Serial No"), 120, 1500, 9);
    txtPanel = box("txtPanel", lblPanel, QStringLiteral("Panel No"), 1740, 1900, 15);
    txtDefectcode = box("txtDefectcode", lblDefectcode, QStringLiteral("Defect code"), 3760, 1150, 5);
    txtDefectQty = box("txtDefectQty", lblDefectQty, QStringLiteral("Defect Qty"), 5030, 900, 4);
    // The Defect Qty caption is widened from the box width plus 60 (960) to 1300 units.
    lblDefectQty->resize(twipsToPixels(1300), lblDefectQty->height());
    // The pattern accepts digits only, or nothing. The later toLongLong calls therefore see either
    // an empty box or a plain non-negative number.
    txtDefectQty->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtDefectQty));

    // The buttons share the boxes' row at y 720, each 760 wide and 800 apart (6000, 6800, 7600).
    auto button = [&](const char* name, const QString& caption, int x) {
        auto* b = new QPushButton(caption, frameMap);
        b->setObjectName(QLatin1String(name));
        place(b, x, 720, 760, 375);
        return b;
    };
    cmdMapSave = button("cmdMapSave", QStringLiteral("Save"), 6000);
    cmdMapCancel = button("cmdMapCancel", QStringLiteral("Cancel"), 6800);
    cmdClose = button("cmdClose", QStringLiteral("Close"), 7600);

    // The grid leaves a 60-unit margin on each side, so its width is 9500 − 120 = 9380.
    msfgMap = new FlexGrid(QStringLiteral("msfgMap"), frameMap);
    msfgMap->setAccessibleName(QStringLiteral("Defect Entry"));
    place(msfgMap, 60, 1200, kMapFrameWidth - 120, 3600);

    // The cell editor lies over the map's cells.
    txtValue = chipCodeEditor(frameMap, QStringLiteral("Defect code of the chip"));

    // Legend.
    auto legend = [&](const char* shapeName, const QColor& color, const QString& text, int x) {
        // Each legend entry is a coloured square with its label 320 units to the right. Keys one,
        // two and three stand for the typed serial, this step's defects and other steps' defects
        // on the serial map.
        auto* shape = legendSquare(frameMap, shapeName, color, text);
        place(shape, x, 4930, 240, 240);
        auto* l = new QLabel(text, frameMap);
        l->setObjectName(QStringLiteral("lbl") + QLatin1String(shapeName));
        l->setFont(captionFont);
        textColor(l, Qt::white);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        place(l, x + 320, 4900, 1800, 300);
        return shape;
    };
    spSerial = legend("spSerial", kMarkedChipBack, QStringLiteral("Current Serial"), 120);
    Shape2 = legend("Shape2", kLegendCurrentProcess, QStringLiteral("Current Process"), 2400);
    Shape1 = legend("Shape1", kLegendOtherProcess, QStringLiteral("Other Process"), 4680);
    frameMap->hide();

    // The tab order runs editor → serial → panel → code → qty → Save → Cancel → Close → map grid.
    setTabOrder(txtValue, txtSerial);
    setTabOrder(txtSerial, txtPanel);
    setTabOrder(txtPanel, txtDefectcode);
    setTabOrder(txtDefectcode, txtDefectQty);
    setTabOrder(txtDefectQty, cmdMapSave);
    setTabOrder(cmdMapSave, cmdMapCancel);
    setTabOrder(cmdMapCancel, cmdClose);
    setTabOrder(cmdClose, msfgMap->view());

    // Enter (key 13) in the serial box sends the focus to the map grid.
    auto* serialKeys = KeyAsciiFilter::install(txtSerial, false, true);
    connect(serialKeys, &KeyAsciiFilter::keyPress, this, [this](int key) {
        if (key == 13) msfgMap->view()->setFocus();
    });
    auto* valueKeys = KeyAsciiFilter::install(txtValue, false, true);
    connect(valueKeys, &KeyAsciiFilter::keyPress, this, [this](int key) {
        // Enter in the cell editor checks the typed code at once, without waiting for the editor
        // to lose focus.
        if (key == 13) txtValue_LostFocus();
    });
    auto* panelKeys = KeyAsciiFilter::install(txtPanel, false, true);
    connect(panelKeys, &KeyAsciiFilter::keyPress, this, [this](int key) {
        if (key == 13) txtDefectcode->setFocus();
    });
    auto* codeKeys = KeyAsciiFilter::install(txtDefectcode, false, true);
    connect(codeKeys, &KeyAsciiFilter::keyPress, this, [this](int key) {
        if (key == 13) txtDefectQty->setFocus();
    });
    // The Defect Qty box gets a key filter with different flags and no Enter handler.
    KeyAsciiFilter::install(txtDefectQty, true, true);
    // All five boxes report their events to this window's eventFilter.
    for (QLineEdit* b : {txtSerial, txtValue, txtPanel, txtDefectcode, txtDefectQty}) b->installEventFilter(this);

    connect(msfgMap, &FlexGrid::clicked, this, &OPT_Process::msfgMap_Click);
    connect(cmdMapSave, &QPushButton::clicked, this, &OPT_Process::cmdMapSave_Click);
    connect(cmdMapCancel, &QPushButton::clicked, this, &OPT_Process::cmdMapCancel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &OPT_Process::cmdClose_Click);
    // Dragging the frame follows the same remember/drag/keep-inside sequence as the machine
    // picker, but with its own FrameDrag state, mapDrag_.
    connect(frameMap, &MovableFrame::mouseDown, this,
            [this](Qt::MouseButton, double x, double y) { mapDrag_.remember(x, y); });
    connect(frameMap, &MovableFrame::mouseMove, this,
            [this](Qt::MouseButtons b, double x, double y) { mapDrag_.drag(frameMap, b, x, y); });
    connect(frameMap, &MovableFrame::mouseUp, this, [this](Qt::MouseButton, double, double) {
        // On release the frame is pulled back inside the limits. Its x stays at most the history
        // grid's width minus the frame's width. Its y stays at most the window height minus the
        // frame height minus one button height.
        shopfloor::processing::FrameDrag::keepInside(frameMap, MsfgInfo->width() - frameMap->width(),
                                                     height() - frameMap->height() - cmdMapSave->height());
    });
}

// ---------------- the gate and the hand-over ----------------

bool OPT_Process::defectGate(bool import) {
    // Decides whether "Defect" (import false) or "Import Defect" (import true) may go on. Both
    // start by needing a typed lot that exists in lot_master. An empty or unknown lot returns
    // false with no message. Database errors are thrown to the two callers.
    const QString lot = txtLot->text().trimmed();
    if (lot.isEmpty()) return false;
    const db::Session s = session();
    if (!Module::DistinctValueExists(s, lot, QStringLiteral("lot_master"), QStringLiteral("lot_no"))) return false;
    const QString status = lotStatus(s, lot, shown_.masterLot);
    // For a lot on hold or completed, the warning is followed by a fresh lookup, so the screen
    // shows what stands now.
    if (status == QLatin1String(kLotOnHold) || status == QLatin1String(kLotCompleted)) {
        ui::msgBox(status == QLatin1String(kLotOnHold) ? QStringLiteral("This LTCC is on hold now")
                                                       : QStringLiteral("This LTCC has completed all process"));
        cmdSearch_Click();
        return false;
    }
    // Only "Defect" needs a chip count. A part with MaxChips 0 stops here silently; an import goes
    // on.
    if (!import && MaxChips == 0) return false;
    const QString proc = shown_.process;
    if (proc.isEmpty() || !shown_.processShown) {
        ui::msgBox(QStringLiteral("Next Porcess cannot be found"));
        return false;
    }
    if (proc == QLatin1String(kHoldProc)) {
        ui::msgBox(QStringLiteral("This LTCC is on hold now"));
        return false;
    }
    if (proc == QLatin1String(kCompleteText)) {
        ui::msgBox(QStringLiteral("This LTCC has completed all process already"));
        return false;
    }
    // The lot's sub item must match the route sub item of the shown process. For example, a lot of
    // sub item A against a step of sub item B is refused with "…used for A only".
    if (shown_.subItem != shown_.processItem) {
        ui::msgBox(QStringLiteral("This Lot No can be used for ") + shown_.subItem + QStringLiteral(" only"));
        return false;
    }
    if (!routeHasProcess(s, PartNo, proc)) {
        ui::msgBox(QStringLiteral("This Process ID cannot be found"));
        return false;
    }
    if (!Module::CheckProcessGrant(proc)) return false;
    // An import also needs the lot's serials ready for MaxChips chips. This check runs last, after
    // the process grant.
    if (import && !IsLotSerialComplete(s, lot, MaxChips)) {
        ui::msgBox(QStringLiteral("Serial No. is not ready for this Lot No."), ui::Buttons::Ok, ui::Icon::Critical);
        return false;
    }
    return true;
}

// Runs the gate, then locks the header and Import so that nothing else acts on the lot meanwhile.
// A chip-map part whose serials are not complete goes to the OPT_Defect window. Every other case
// opens the frame here: quantity mode for parts without a chip map, serial mode otherwise.
void OPT_Process::cmdMap_Click() {
    try {
        if (!defectGate(false)) return;
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return;
    }
    setHeaderEnabled(false);
    cmdImport->setEnabled(false);
    if (hasChipMap(ActionCode) && !SerialComplete) {
        frameMap->hide();
        auto* w = qobject_cast<OPT_Defect*>(shell::showScreen(QStringLiteral("OPT_Defect")));
        // If no OPT_Defect window comes back, the locked controls are released at once. Otherwise
        // they stay locked until the window gives them back.
        if (!w) {
            giveControlsBack();
            return;
        }
        w->txtLot->setText(txtLot->text().trimmed());
        // The defect window gets the lot and the shown process to look up for itself.
        w->sSearchResult(shown_.process);
        w->activateWindow();
        w->setFocus();
        return;
    }
    openDefectFrame();
}

// Same flow as cmdMap_Click, but through the import gate, and it always hands over to
// OPT_DefectImport with the shown process and an empty second argument.
void OPT_Process::cmdImport_Click() {
    try {
        if (!defectGate(true)) return;
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return;
    }
    setHeaderEnabled(false);
    cmdImport->setEnabled(false);
    auto* w = qobject_cast<OPT_DefectImport*>(shell::showScreen(QStringLiteral("OPT_DefectImport")));
    if (!w) {
        giveControlsBack();
        return;
    }
    w->txtLot->setText(txtLot->text().trimmed());
    w->sSearchResult(shown_.process, QString());
    w->activateWindow();
    w->setFocus();
}

// Re-enables the header, Import, Move In/Out, Exit and the history grid. This undoes what
// setHeaderEnabled(false) and the two gates' callers locked.
void OPT_Process::giveControlsBack() {
    frmHeader->setEnabled(true);
    cmdImport->setEnabled(true);
    cmdContinue->setEnabled(true);
    cmdExit->setEnabled(true);
    MsfgInfo->setEnabled(true);
}

// Redraws the empty chip grid for MaxChips chips in PanelRows × PanelCols. The kept cell records
// are dropped only when there are chips; with MaxChips 0, mapCells_ keeps what it held.
void OPT_Process::buildPanelMap() {
    BuildPanelMapGrid(msfgMap, MaxChips, PanelRows, PanelCols);
    if (MaxChips > 0) mapCells_.clear();
}

// Keeps the grid and mapCells_ in step, keyed by the map_id from chipMapId. The cell's mark is
// left as it was; a position with no record gets a None mark.
void OPT_Process::setMapText(int row, int col, const QString& text) {
    msfgMap->setTextMatrix(row, col, text);
    mapCells_[chipMapId(row, col, PanelCols)].text = text;
}

// Fills the frame for the current mode. An error while filling is shown, but the frame still
// opens.
void OPT_Process::openDefectFrame() {
    const bool qty = quantityMode();
    try {
        if (qty) {
            BuildDefectListGrid(msfgMap);
            mapCells_.clear();
            LoadPanelDefectList();
        } else {
            buildPanelMap();
        }
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
    serialMapShown_ = false;
    clearFrameBoxes();
    // In quantity mode only panel, code and quantity can be typed. In serial mode only the serial
    // can be typed, and Save/Cancel stay off until ShowSerialPanelMap has drawn a panel.
    txtSerial->setReadOnly(qty);
    txtPanel->setReadOnly(!qty);
    txtDefectcode->setReadOnly(!qty);
    txtDefectQty->setReadOnly(!qty);
    cmdMapSave->setEnabled(qty);
    cmdMapCancel->setEnabled(qty);
    // Every opening puts the frame back at its starting place, whatever a drag left.
    place(frameMap, 2100, 1900, kMapFrameWidth, 5300);
    paint(spSerial, kMarkedChipBack);
    frameMap->show();
    frameMap->raise();
    if (qty) txtPanel->setFocus();
    else txtSerial->setFocus();
}

void OPT_Process::clearFrameBoxes() {
    // The signal blockers keep the four boxes from emitting text-change signals while they are
    // emptied.
    QSignalBlocker a(txtSerial), b(txtPanel), c(txtDefectcode), d(txtDefectQty);
    txtSerial->clear();
    txtPanel->clear();
    txtDefectcode->clear();
    txtDefectQty->clear();
}

void OPT_Process::hideEditor() {
    // The flag makes txtValue_LostFocus return at once while the editor gives up focus here, so
    // hiding it never checks or writes its text. The grid takes the focus first when the editor
    // holds it.
    QScopedValueRollback<bool> guard(inEditorCheck_, true);
    if (txtValue->hasFocus()) msfgMap->view()->setFocus();
    txtValue->clear();
    txtValue->hide();
}

// ---------------- serial mode ----------------

void OPT_Process::txtSerial_LostFocus() {
    // Serial mode only; it does nothing while another box check runs or the frame is hidden. A
    // serial is accepted when it exists and belongs to the lot's chips, and its defect is either
    // absent or recorded for the shown process. The panel box then shows its panel, and the panel
    // is drawn. Any refusal empties the map, its records and the serial box, and puts the focus
    // back on the serial.
    const QString serial = txtSerial->text();
    if (serial.isEmpty() || inBoxCheck_ || quantityMode() || frameMap->isHidden()) return;
    QScopedValueRollback<bool> guard(inBoxCheck_, true);
    try {
        const db::Session s = session();
        QString refusal;
        if (!serialExists(s, serial)) {
            refusal = QStringLiteral("This Serial No cannot be found");
        } else {
            // Columns used here: 0 is the panel, 2 the defect and 3 the process that recorded it.
            const db::Recordset rs = serialInLot(s, txtLot->text().trimmed(), serial);
            if (rs.isEmpty()) {
                refusal = QStringLiteral("This Serial No cannot be matched");
            } else {
                const QString defect = rs.text(2);
                if (rs.text(3) == shown_.process || defect.isEmpty()) {
                    txtPanel->setText(rs.text(0));
                    ShowSerialPanelMap(rs.text(0), serial);
                    return;
                }
                // A serial whose defect belongs to another process is refused, naming that defect
                // code with its spaces trimmed.
                refusal = QStringLiteral("Defect ") + defect.trimmed() +
                          QStringLiteral(" had been assigned for this Serial No already");
            }
        }
        ui::msgBox(refusal);
        ClearPanelMap(msfgMap);
        mapCells_.clear();
        serialMapShown_ = false;
        editedCells_.clear();
        txtSerial->clear();
        txtSerial->setFocus();
        txtPanel->clear();
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

// Draws one panel's chips and records each cell's text and mark in mapCells_. It also keeps the
// panel and its snapshot, which saveSerialMap compares later. Save/Cancel stay off until the
// drawing is done, and any edits made before are forgotten.
void OPT_Process::ShowSerialPanelMap(const QString& panelNo, const QString& serialNo) {
    if (panelNo.isEmpty() || serialNo.isEmpty() || MaxChips <= 0) return;
    cmdMapSave->setEnabled(false);
    cmdMapCancel->setEnabled(false);
    buildPanelMap();
    serialMapShown_ = false;
    editedCells_.clear();
    const db::Recordset rs = panelChips(session(), panelNo);
    shownPanel_ = panelNo;
    shownChips_ = panelSnapshot(session(), panelNo);
    const QString proc = shown_.process;
    // Chip rows beyond the map's cells or the part's chip count have no cell to show.
    const int positions = std::min({rs.RecordCount(), PanelRows * PanelCols, MaxChips});
    msfgMap->setRedraw(false);
    for (int i = 0; i < positions; ++i) {
        const ChipCell cell = chipCell(i + 1, PanelCols);
        const QString defect = rs.textAt(i, 1);
        const QString serial = rs.textAt(i, 3);
        // A cell shows "serial" or "serial,defect". Column 1 is the defect, column 2 its process
        // and column 3 the serial.
        MapCell shown{defect.isEmpty() ? serial : serial + ',' + defect, ChipMark::None};
        msfgMap->setTextMatrix(cell.row, cell.col, shown.text);
        QColor back = msfgMap->backColor();
        QColor fore = Qt::black;
        if (!defect.isEmpty()) {
            if (rs.textAt(i, 2) == proc) {
                back = kCurrentProcessBack;
                shown.mark = ChipMark::ThisStep;
            } else {
                back = kOtherProcessBack;
                fore = Qt::white;
                shown.mark = ChipMark::OtherStep;
            }
        }
        // The typed serial's colour wins over any defect colour. Its cell is marked TypedSerial
        // even when it holds a defect of this step.
        if (serial == serialNo) {
            back = kMarkedChipBack;
            fore = Qt::black;
            shown.mark = ChipMark::TypedSerial;
        }
        // Key i + 1 is the position of the cell chipCell placed, matching the map_id that
        // chipMapId gives for that row and column.
        mapCells_.insert(i + 1, shown);
        msfgMap->setCellBackColor(cell.row, cell.col, back);
        msfgMap->setCellForeColor(cell.row, cell.col, fore);
    }
    FitChipColumns(msfgMap);
    msfgMap->setRedraw(true);
    serialMapShown_ = true;
    cmdMapSave->setEnabled(true);
    cmdMapCancel->setEnabled(true);
    hideEditor();
    msfgMap->view()->setFocus();
}

// Opens the cell editor on a clicked cell in serial mode once a serial is typed. The header row,
// header column and clicks outside the grid are ignored.
void OPT_Process::msfgMap_Click() {
    if (quantityMode()) return;
    hideEditor();
    FlexGrid* g = msfgMap;
    const int r = g->row();
    const int c = g->col();
    if (g->rows() <= 1 || r < 1 || c < 1 || r >= g->rows() || c >= g->cols()) return;
    if (txtSerial->text().isEmpty()) return;
    const MapCell cell = mapCells_.value(chipMapId(r, c, PanelCols));
    const QString text = cell.text;
    const bool marked = cell.mark == ChipMark::TypedSerial;
    // Editable cells are empty positions, the typed serial's cell and cells holding this step's
    // defect. Other chips, and defects of other steps, cannot be edited.
    if (!text.isEmpty() && !marked && cell.mark != ChipMark::ThisStep) return;
    EditRow = r;
    EditCol = c;
    {
        QScopedValueRollback<bool> guard(inEditorCheck_, true);
        ShowCellEditor(g, txtValue);
    }
    // A refused code later puts EditOldText back. For the typed serial's cell that is empty, not
    // its "serial,defect" text.
    EditOldText = marked ? QString() : text;
}

// Checks the code typed into the cell editor against the defect codes. An accepted code is written
// into the cell and the cell counts as edited. A refused code restores the old text and keeps the
// editor open for another try.
void OPT_Process::txtValue_LostFocus() {
    if (inEditorCheck_ || !txtValue->isVisible()) return;
    const QString code = txtValue->text();
    if (code.isEmpty()) return;
    QScopedValueRollback<bool> guard(inEditorCheck_, true);
    try {
        if (isDefectCode(session(), code)) {
            setMapText(EditRow, EditCol, code);
            editedCells_.insert(chipMapId(EditRow, EditCol, PanelCols));
            // The grid takes the focus before the editor goes, so that the focus does
            // not pass on to the next box.
            msfgMap->view()->setFocus();
            txtValue->clear();
            txtValue->hide();
            return;
        }
        setMapText(EditRow, EditCol, EditOldText);
        // The typed serial's cell is left empty: its defect is removed at the save.
        if (EditOldText.isEmpty()) editedCells_.insert(chipMapId(EditRow, EditCol, PanelCols));
        ui::msgBox(QStringLiteral("Defect code cannot be found"));
        txtValue->clear();
        txtValue->setFocus();
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

// One Save button serves both modes; the current mode picks the save.
void OPT_Process::cmdMapSave_Click() {
    if (quantityMode()) saveQuantity();
    else saveSerialMap();
}

// Writes only the cells edited since the panel was shown. Edited cells without a chip of this
// serial or step that hold text are collected as places that could not be written. Codes no longer
// found are reported one by one and skipped. The rest is written in one transaction, and only when
// the lot is still in the step and the panel still matches what was drawn.
void OPT_Process::saveSerialMap() {
    hideEditor();
    if (!ui::confirm(QStringLiteral("Confirm to Save?"))) return;
    const db::Session s = session();
    const QString proc = shown_.process;
    const QString panel = txtPanel->text();
    const QString lot = txtLot->text().trimmed();
    try {
        QVector<ChipWrite> writes;
        QStringList unwritten;
        for (int r = 1; r < msfgMap->rows(); ++r) {
            for (int c = 1; c < msfgMap->cols(); ++c) {
                // Only cells edited since the panel was shown are written.
                if (!editedCells_.contains(chipMapId(r, c, PanelCols))) continue;
                const MapCell cell = mapCells_.value(chipMapId(r, c, PanelCols));
                const QString& text = cell.text;
                const QString where = chipPlace(r, c, PanelRows);
                if (cell.mark != ChipMark::TypedSerial && cell.mark != ChipMark::ThisStep) {
                    // A code typed on a position without a chip row.
                    if (!text.isEmpty()) unwritten << where;
                    continue;
                }
                if (!text.isEmpty() && !isDefectCode(s, text)) {
                    ui::msgBox(QStringLiteral("This Defect code '") + text + QStringLiteral("' cannot be found"));
                    continue;
                }
                writes.append({chipMapId(r, c, PanelCols), text, where});
            }
        }
        QString refusal;
        {
            // The lot still in the step and the panel as it was shown, checked under the lot's lock.
            db::Transaction t(s);
            lockLot(s, lot);
            refusal = inStepRefusal(s, lot, shown_.masterLot, proc);
            // Either a different panel in the box or a change in the panel's chip rows since
            // drawing refuses the whole save with kPanelChanged.
            if (refusal.isEmpty() && (panel != shownPanel_ || panelSnapshot(s, panel) != shownChips_))
                refusal = kPanelChanged;
            if (refusal.isEmpty()) {
                unwritten << writeChipCodes(s, panel, proc, writes);
                t.commit();
            }
        }
        if (refuseChangedDefects(refusal)) return;
        reportChiplessPlaces(unwritten);
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return;
    }
    // After a successful save, Cancel's reset empties the map and the boxes for the next serial.
    cmdMapCancel_Click();
    ui::msgBox(QStringLiteral("Save completed"));
}

// Handles the refusal of a save that has already been confirmed. A panel change reloads what
// stands now, either the quantity list or the same serial's panel. Any other refusal means the
// lot's state changed, so the frame closes.
bool OPT_Process::refuseChangedDefects(const QString& refusal) {
    if (refusal.isEmpty()) return false;
    ui::msgBox(refusal);
    if (refusal != kPanelChanged) {
        // The lot left the step: the frame closes and the lot is looked up again.
        cmdClose_Click();
    } else if (quantityMode()) {
        LoadPanelDefectList();
    } else {
        const QString serial = txtSerial->text();
        ShowSerialPanelMap(txtPanel->text(), serial);
    }
    return true;
}

// In serial mode Cancel redraws an empty map and turns Save/Cancel off until a serial is shown
// again. In quantity mode the list stays and both buttons stay on. In both modes the edits, the
// editor and the boxes are cleared.
void OPT_Process::cmdMapCancel_Click() {
    const bool qty = quantityMode();
    if (!qty) buildPanelMap();
    serialMapShown_ = false;
    editedCells_.clear();
    hideEditor();
    clearFrameBoxes();
    cmdMapSave->setEnabled(qty);
    cmdMapCancel->setEnabled(qty);
}

// Closes the frame, releases the locked controls and runs the lookup again, so the screen shows
// the lot as it stands after the defect work.
void OPT_Process::cmdClose_Click() {
    frameMap->hide();
    hideEditor();
    giveControlsBack();
    cmdSearch_Click();
}

// ---------------- quantity mode ----------------

void OPT_Process::LoadPanelDefectList() {
    FlexGrid* g = msfgMap;
    g->setRedraw(false);
    g->setRows(1);
    const db::Recordset rs = lotDefectQuantities(session(), txtLot->text().trimmed(), shown_.process);
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const int r = g->rows();
        g->setRows(r + 1);
        g->setTextMatrix(r, 1, rs.textAt(i, 0));
        g->setTextMatrix(r, 2, rs.textAt(i, 1));
        g->setTextMatrix(r, 3, rs.textAt(i, 2));
        g->setTextMatrix(r, 4, rs.at(i, 3).isNull() ? QStringLiteral("0") : rs.textAt(i, 3));
    }
    g->setRedraw(true);
    hideEditor();
    clearFrameBoxes();
    cmdMapSave->setEnabled(true);
    cmdMapCancel->setEnabled(true);
}

// The panel must exist and belong to the typed lot. A refusal empties the panel box and returns
// the focus to it.
bool OPT_Process::checkPanelBox() {
    const PanelOwner owner = panelOwner(session(), txtPanel->text());
    QString refusal;
    if (!owner.found) refusal = QStringLiteral("This Panel No cannot be found");
    else if (owner.lotNo != txtLot->text().trimmed())
        refusal = QStringLiteral("This Panel No was assigned to Lot No of ") + owner.lotNo;
    if (refusal.isEmpty()) return true;
    ui::msgBox(refusal);
    txtPanel->clear();
    txtPanel->setFocus();
    return false;
}

// Gives the quantity already recorded for the panel, shown process and code in the boxes. Anything
// above 0 blocks a new non-zero quantity.
qint64 OPT_Process::markedSum() {
    return markedQuantity(session(), txtPanel->text(), shown_.process, txtDefectcode->text());
}

// Compares the panel's recorded total plus the new quantity with MaxChips. For example, with
// MaxChips 48, a total of 40 and a quantity of 10, the sum is 50 > 48, so it is refused with
// "remaining 8". At a total of 48 or more it says that no chip can be marked.
bool OPT_Process::refuseOverLimit(qint64 qty) {
    const qint64 total = panelDefectTotal(session(), txtPanel->text());
    if (total + qty <= MaxChips) return false;
    if (MaxChips - total <= 0) ui::msgBox(QStringLiteral("No chips can be marked within this panel"));
    else
        ui::msgBox(QStringLiteral("The total defect cannot exceed ") + QString::number(MaxChips) +
                   QStringLiteral(" within this panel, remaining ") + QString::number(MaxChips - total) +
                   QStringLiteral(" chips can be marked"));
    txtDefectQty->clear();
    txtDefectQty->setFocus();
    return true;
}

// Quantity mode only. The check is skipped when ControlPrecedes holds for this box and the control
// that now has the focus.
void OPT_Process::txtPanel_LostFocus() {
    if (inBoxCheck_ || !quantityMode() || frameMap->isHidden() || txtPanel->text().isEmpty()) return;
    if (ControlPrecedes(txtPanel, QApplication::focusWidget())) return;
    QScopedValueRollback<bool> guard(inBoxCheck_, true);
    try {
        checkPanelBox();
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

// Refuses an unknown code. When a quantity is already typed and the combination already holds a
// sum, it warns and sets the quantity to 0.
void OPT_Process::txtDefectcode_LostFocus() {
    if (inBoxCheck_ || !quantityMode() || frameMap->isHidden() || txtDefectcode->text().isEmpty()) return;
    if (ControlPrecedes(txtDefectcode, QApplication::focusWidget())) return;
    QScopedValueRollback<bool> guard(inBoxCheck_, true);
    try {
        if (!isDefectCode(session(), txtDefectcode->text())) {
            ui::msgBox(QStringLiteral("This Defect Code cannot be found"));
            txtDefectcode->clear();
            txtDefectcode->setFocus();
            return;
        }
        if (!txtDefectQty->text().isEmpty()) {
            const qint64 sum = markedSum();
            if (sum > 0) {
                ui::msgBox(alreadyMarked(sum));
                txtDefectQty->setText(QStringLiteral("0"));
            }
        }
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

// A quantity of 0 skips the already-marked check, since 0 is the request to empty the row. The
// limit check runs for every quantity.
void OPT_Process::txtDefectQty_LostFocus() {
    if (inBoxCheck_ || !quantityMode() || frameMap->isHidden()) return;
    if (txtDefectQty->text().isEmpty() || txtDefectcode->text().isEmpty()) return;
    if (ControlPrecedes(txtDefectQty, QApplication::focusWidget())) return;
    QScopedValueRollback<bool> guard(inBoxCheck_, true);
    try {
        const qint64 qty = txtDefectQty->text().toLongLong();
        if (qty != 0) {
            const qint64 sum = markedSum();
            if (sum > 0) {
                ui::msgBox(alreadyMarked(sum));
                txtDefectQty->setText(QStringLiteral("0"));
                return;
            }
        }
        refuseOverLimit(qty);
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

// Holds inBoxCheck_ so that the focus moves caused by its message boxes do not start the
// lost-focus checks. It repeats those box checks in order before saving. A non-zero quantity is
// written as a new row; a quantity of 0 empties the existing row.
void OPT_Process::saveQuantity() {
    QScopedValueRollback<bool> guard(inBoxCheck_, true);
    try {
        const db::Session s = session();
        if (txtPanel->text().isEmpty()) {
            ui::msgBox(QStringLiteral("Please entry the Panel No."));
            txtPanel->setFocus();
            return;
        }
        if (!checkPanelBox()) return;
        if (txtDefectcode->text().isEmpty()) {
            ui::msgBox(QStringLiteral("Please entry the Defect Code"));
            txtDefectcode->setFocus();
            return;
        }
        if (!isDefectCode(s, txtDefectcode->text())) {
            ui::msgBox(QStringLiteral("This Defect Code cannot be found"));
            txtDefectcode->clear();
            txtDefectcode->setFocus();
            return;
        }
        if (txtDefectQty->text().isEmpty()) {
            ui::msgBox(QStringLiteral("Please entry the Defect Qty"));
            txtDefectQty->setFocus();
            return;
        }
        const qint64 qty = txtDefectQty->text().toLongLong();
        if (qty != 0) {
            const qint64 sum = markedSum();
            if (sum > 0) {
                ui::msgBox(alreadyMarked(sum));
                txtDefectQty->setText(QStringLiteral("0"));
                txtDefectQty->setFocus();
                return;
            }
        }
        if (refuseOverLimit(qty)) return;

        const QString panel = txtPanel->text();
        const QString proc = shown_.process;
        const QString code = txtDefectcode->text();
        const QString lot = txtLot->text().trimmed();
        // What the confirmation relied on, checked again under the lot's lock: the lot in
        // the step, the panel's quantities (another workstation may have marked it).
        auto recheck = [&]() -> QString {
            lockLot(s, lot);
            if (QString r = inStepRefusal(s, lot, shown_.masterLot, proc); !r.isEmpty()) return r;
            if (qty == 0) return panelDefectRows(s, panel, proc, code) == 0 ? kPanelChanged : QString();
            if (const qint64 sum = markedQuantity(s, panel, proc, code); sum > 0) return alreadyMarked(sum);
            const qint64 total = panelDefectTotal(s, panel);
            if (total + qty <= MaxChips) return {};
            if (MaxChips - total <= 0) return QStringLiteral("No chips can be marked within this panel");
            return QStringLiteral("The total defect cannot exceed ") + QString::number(MaxChips) +
                   QStringLiteral(" within this panel, remaining ") + QString::number(MaxChips - total) +
                   QStringLiteral(" chips can be marked");
        };
        if (qty != 0) {
            if (!ui::confirm(QStringLiteral("Confirm to Save?"))) return;
            QString refusal;
            {
                db::Transaction t(s);
                refusal = recheck();
                if (refusal.isEmpty()) {
                    writePanelDefectQuantity(s, panel, proc, code, qty, Module::CurrentUserID);
                    t.commit();
                }
            }
            // A refusal from the quantity checks is shown and the list reloaded, while the frame
            // stays open. The three lot-state refusals go to refuseChangedDefects, which closes
            // the frame.
            if (!refusal.isEmpty() && refusal != kOnHoldNow && refusal != kCompletedAll && refusal != kMovedMeanwhile) {
                // The panel's quantities changed: the Part's own words, the list as it stands.
                ui::msgBox(refusal);
                LoadPanelDefectList();
                return;
            }
            if (refuseChangedDefects(refusal)) return;
            LoadPanelDefectList();
            ui::msgBox(QStringLiteral("Save completed"));
            return;
        }
        // Emptying needs an existing row for the panel, process and code. Without one, a quantity
        // is asked for instead.
        if (panelDefectRows(s, panel, proc, code) == 0) {
            ui::msgBox(QStringLiteral("Please entry the Defect Qty"));
            txtDefectQty->setFocus();
            return;
        }
        if (!ui::confirm(QStringLiteral("Confirm to empty this defect qty?"))) return;
        QString refusal;
        {
            db::Transaction t(s);
            refusal = recheck();
            if (refusal.isEmpty()) {
                deletePanelDefect(s, panel, proc, code);
                t.commit();
            }
        }
        if (refuseChangedDefects(refusal)) return;
        // The reload below also empties the panel box, and the list it shows no longer holds the
        // deleted row.
        txtDefectcode->clear();
        txtDefectQty->clear();
        ui::msgBox(QStringLiteral("Save completed"));
        txtDefectcode->setFocus();
        LoadPanelDefectList();
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

}  // namespace shopfloor::processing
