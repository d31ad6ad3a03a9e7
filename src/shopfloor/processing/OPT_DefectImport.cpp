/*
 * Shows a lot's recorded chip defects for one process step, reads a workbook of serial numbers and
 * defect codes against that lot, and writes the codes of the lot's own chips back. sSearchResult
 * checks the lot and fills the step list. cboProc_Click lists the recorded chips in msfgData.
 * cmdNew_Click loads the workbook into msfgImport, whose data row r is always imported_[r - 1];
 * msfgImport_Click and txtValue_LostFocus edit codes through the one txtValue editor, with
 * inEditorCheck_ keeping focus moves from re-running the check. cmdSave_Click rechecks and writes
 * everything under the lot's lock, and cmdCancel_Click then reloads the lot.
 */
#include "shopfloor/processing/OPT_DefectImport.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/BusyCursor.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "platform/SheetReader.h"
#include "platform/Transaction.h"
#include "shell/controls/KeyFilter.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridExport.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ScreenKit.h"
#include "shopfloor/common/Defects.h"
#include "shopfloor/common/LotSerials.h"
#include "shopfloor/common/Lots.h"
#include "shopfloor/processing/DefectWindows.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shell::FormatFlexGrid;
using shell::KeyAsciiFilter;
using shell::ShowCellEditor;
using shell::StripeGridRow;
using shell::twipsToPixels;

namespace shopfloor::processing {

using namespace shopfloor::common;
using namespace shopfloor::processing;

namespace {

// Put in the Refused column for a row of this lot whose code is not a known defect code;
// cmdSave_Click skips refused rows, so the chip keeps its current code.
const QString kUnknownCode = QStringLiteral("Unknown defect code");
// Used when the recheck under the lock finds that a serial to be written has left the lot, or now
// shows another process than it did at loading.
const QString kChipsChanged =
    QStringLiteral("Defects have been recorded on chips of this lot at another workstation since the workbook was "
                   "loaded, so nothing was saved. The lot is shown again as it stands now; load the workbook again.");

// The grid's generic ascending order: rows of no lot (serial numbers found on none)
// first, then numbers as numbers, then other text as text.
// The key of a lot text, worked out once a row rather than at every comparison.
struct LotKey {
    // Set for an empty lot text, meaning the serial was found on no lot; these rows sort ahead of
    // all others.
    bool empty = false;
    // Set when the whole text parses as a number, and value then holds that number.
    bool number = false;
    double value = 0;
    const QString* text = nullptr;
};
LotKey lotKey(const QString& lot) {
    LotKey k;
    k.empty = lot.isEmpty();
    k.value = lot.toDouble(&k.number);
    // Points at the caller's string, which must outlive the key and stay unchanged while it is in
    // use.
    k.text = &lot;
    return k;
}
// Example: the lots "A", "10", "", "9" sort as "", "9", "10", "A": empty first, numbers by value
// (9 before 10, not by text), then text.
bool sortsBefore(const LotKey& a, const LotKey& b) {
    if (a.empty != b.empty) return a.empty;
    if (a.number && b.number) return a.value < b.value;
    if (a.number != b.number) return a.number;
    return *a.text < *b.text;
}

}  // namespace

// Lays widgets out in twips, wires them, and ends with a reset, so the screen opens with only the
// header usable.
OPT_DefectImport::OPT_DefectImport(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OPT_DefectImport"));
    setWindowTitle(QStringLiteral("Operation - Defect Import"));
    setFixedSize(twipsToPixels(12420), twipsToPixels(7320));

    frmHeader = new QWidget(this);
    frmHeader->setObjectName(QStringLiteral("frmHeader"));
    paint(frmHeader, kHeaderBack);
    place(frmHeader, 60, 60, 9300, 560);
    // Makes a 300-twip-high label under the given parent; it also serves the legend captions.
    auto label = [&](const char* name, const QString& text, QWidget* parent, int x, int y, int width) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QLatin1String(name));
        place(l, x, y, width, 300);
        return l;
    };
    Label1 = label("Label1", QStringLiteral("LTCC Lot No"), frmHeader, 90, 130, 1300);
    txtLot = new QLineEdit(frmHeader);
    txtLot->setObjectName(QStringLiteral("txtLot"));
    txtLot->setMaxLength(11);
    place(txtLot, 1400, 90, 1300, 375);
    cmdSearch = new QPushButton(QStringLiteral("Search"), frmHeader);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    place(cmdSearch, 2740, 90, 800, 375);
    Label3 = label("Label3", QStringLiteral("Master Lot No"), frmHeader, 3640, 130, 1350);
    txtMasterLot = new QLineEdit(frmHeader);
    txtMasterLot->setObjectName(QStringLiteral("txtMasterLot"));
    txtMasterLot->setMaxLength(15);
    // Display only; the lot lookup fills it.
    txtMasterLot->setEnabled(false);
    place(txtMasterLot, 5000, 90, 1400, 375);
    Label2 = label("Label2", QStringLiteral("Process ID"), frmHeader, 6500, 130, 1050);
    cboProc = new QComboBox(frmHeader);
    cboProc->setObjectName(QStringLiteral("cboProc"));
    place(cboProc, 7560, 90, 1600, 375);
    Label1->setBuddy(txtLot);
    Label3->setBuddy(txtMasterLot);
    Label2->setBuddy(cboProc);

    msfgData = new FlexGrid(QStringLiteral("msfgData"), this);
    msfgData->setAccessibleName(QStringLiteral("Recorded chips of the lot"));
    place(msfgData, 60, 700, 6700, 5820);
    msfgImport = new FlexGrid(QStringLiteral("msfgImport"), this);
    msfgImport->setAccessibleName(QStringLiteral("Workbook rows"));
    place(msfgImport, 6820, 700, 5540, 5100);

    // Sets shape and text through the references and puts the square with its caption 300 twips to
    // the right.
    auto legend = [&](QLabel*& shape, const char* shapeName, QLabel*& text, const char* textName, const QColor& c,
                      const QString& caption, int x) {
        shape = legendSquare(this, shapeName, c, caption);
        place(shape, x, 5920, 240, 240);
        text = label(textName, caption, this, x + 300, 5890, 1800);
    };
    legend(Shape2, "Shape2", Label5, "Label5", kLegendCurrentProcess, QStringLiteral("Current Lot in use"), 6820);
    legend(Shape3, "Shape3", Label4, "Label4", kLegendOtherLot, QStringLiteral("Other Lot in use"), 9000);
    legend(Shape1, "Shape1", Label7, "Label7", kLegendOtherProcess, QStringLiteral("Nonexistent"), 10900);

    // One editor for the whole import grid; ShowCellEditor places it over the code cell being
    // edited.
    txtValue = chipCodeEditor(this, QStringLiteral("Defect Code"));

    auto button = [&](const char* name, const QString& caption, int x) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        place(b, x, 6640, 1200, 420);
        return b;
    };
    cmdNew = button("cmdNew", QStringLiteral("Load"), 6820);
    cmdSave = button("cmdSave", QStringLiteral("Save"), 8050);
    cmdCancel = button("cmdCancel", QStringLiteral("Reset"), 9280);
    cmdExport = button("cmdExport", QStringLiteral("Export"), 10510);
    cmdExit = button("cmdExit", QStringLiteral("Exit"), 11740);
    // Exit keeps the common button position but is 600 twips wide instead of 1200.
    cmdExit->setGeometry(cmdExit->x(), cmdExit->y(), twipsToPixels(600), cmdExit->height());

    // Runs the header, then both grids, then the buttons left to right; the grids take part
    // through their views.
    setTabOrder(txtLot, cmdSearch);
    setTabOrder(cmdSearch, cboProc);
    setTabOrder(cboProc, msfgData->view());
    setTabOrder(msfgData->view(), msfgImport->view());
    setTabOrder(msfgImport->view(), cmdNew);
    setTabOrder(cmdNew, cmdSave);
    setTabOrder(cmdSave, cmdCancel);
    setTabOrder(cmdCancel, cmdExport);
    setTabOrder(cmdExport, cmdExit);

    // Key 13 (Enter) in the lot box runs the search, just as the button does.
    auto* lotKeys = KeyAsciiFilter::install(txtLot, false, true);
    connect(lotKeys, &KeyAsciiFilter::keyPress, this, [this](int key) {
        if (key == 13) cmdSearch_Click();
    });
    // Enter in the editor runs the same code check as leaving it.
    auto* valueKeys = KeyAsciiFilter::install(txtValue, false, true);
    connect(valueKeys, &KeyAsciiFilter::keyPress, this, [this](int key) {
        if (key == 13) txtValue_LostFocus();
    });
    // Focus loss on both boxes is handled in eventFilter.
    txtLot->installEventFilter(this);
    txtValue->installEventFilter(this);
    connect(txtLot, &QLineEdit::textChanged, this, &OPT_DefectImport::txtLot_Change);
    connect(cmdSearch, &QPushButton::clicked, this, &OPT_DefectImport::cmdSearch_Click);
    // activated fires only on a user's choice; code that sets the index itself calls cboProc_Click
    // directly.
    connect(cboProc, &QComboBox::activated, this, &OPT_DefectImport::cboProc_Click);
    connect(cmdNew, &QPushButton::clicked, this, &OPT_DefectImport::cmdNew_Click);
    connect(msfgImport, &FlexGrid::clicked, this, &OPT_DefectImport::msfgImport_Click);
    connect(cmdSave, &QPushButton::clicked, this, &OPT_DefectImport::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &OPT_DefectImport::cmdCancel_Click);
    connect(cmdExport, &QPushButton::clicked, this, &OPT_DefectImport::cmdExport_Click);
    connect(cmdExit, &QPushButton::clicked, this, &OPT_DefectImport::cmdExit_Click);

    shell::PlaceChildForm(this);
    // Free use until sSearchResult is handed a process.
    LockedProcess.clear();
    InitImportGrids();
    ResetImportScreen();
}

db::Session OPT_DefectImport::session() const { return Module::shopFloor(); }

QString OPT_DefectImport::chosenProcess() const { return chosenStep(cboProc); }

void OPT_DefectImport::showEvent(QShowEvent* e) {
    closeOnlyThroughExit(this);
    QWidget::showEvent(e);
}

// Treats focus loss from the lot box and the code editor as a commit; the event is always passed
// on to the base class.
bool OPT_DefectImport::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // Switching windows or opening a popup is not a commit, so neither triggers a search or a
        // code check.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Searches only while msfgData has just its header row, so leaving the box after a lot
            // is loaded does not reload it.
            if (o == txtLot && txtLot->isEnabled() && !txtLot->text().isEmpty() && msfgData->rows() <= 1)
                cmdSearch_Click();
            else if (o == txtValue) txtValue_LostFocus();
        }
    }
    return QWidget::eventFilter(o, e);
}

// The lot and User ID columns of msfgData have zero width; the lot column still feeds the export,
// which starts at column 0.
void OPT_DefectImport::InitImportGrids() {
    FormatFlexGrid(msfgData, true);
    msfgData->setRows(1);
    msfgData->setCols(8);
    struct Column {
        const char* header;
        int width;
    };
    static const Column data[] = {{"LTCC Lot no", 0},    {"Process", 950},      {"Panel", 1250},
                                  {"Serial No", 1100},   {"Defect Code", 1020}, {"Update By", 1550},
                                  {"Update Time", 1720}, {"User ID", 0}};
    for (int c = 0; c < 8; ++c) {
        msfgData->setTextMatrix(0, c, QString::fromLatin1(data[c].header));
        msfgData->setColWidth(c, data[c].width);
        if (c >= 1 && c <= 6) msfgData->setColAlignment(c, Qt::AlignCenter);
    }

    FormatFlexGrid(msfgImport, true);
    // Single-cell selection, so the clicked column tells msfgImport_Click whether the code cell
    // was hit.
    msfgImport->view()->setSelectionBehavior(QAbstractItemView::SelectItems);
    msfgImport->setRows(1);
    msfgImport->setCols(5);
    static const Column import[] = {
        {"LTCC Lot No", 1000}, {"Process", 900}, {"Serial No", 1200}, {"Defect Code", 1020}, {"Refused", 2200}};
    for (int c = 0; c < 5; ++c) {
        msfgImport->setTextMatrix(0, c, QString::fromLatin1(import[c].header));
        msfgImport->setColWidth(c, import[c].width);
    }
    msfgImport->setColAlignment(1, Qt::AlignCenter);
    msfgImport->setColAlignment(2, Qt::AlignCenter);
}

void OPT_DefectImport::setHeaderOpen(bool on) { frmHeader->setEnabled(on); }

// Drops all lot and workbook state and leaves only the header open; every new search and every lot
// edit starts from here.
void OPT_DefectImport::ResetImportScreen() {
    txtMasterLot->clear();
    MasterLot.clear();
    {
        // Blocked so that clearing the list raises no change signal while the screen is half
        // reset.
        QSignalBlocker block(cboProc);
        cboProc->clear();
    }
    cboProc->setEnabled(false);
    msfgData->setRows(1);
    msfgData->setEnabled(false);
    setHeaderOpen(true);
    cmdNew->setEnabled(false);
    cmdSave->setEnabled(false);
    cmdExport->setEnabled(false);
    msfgImport->setRows(1);
    imported_.clear();
    msfgImport->setEnabled(false);
    // Runs last so that a pending edit is discarded rather than checked.
    hideEditor();
}

// Any edit of the lot number clears the grids, so they never show a lot other than the one in the
// box.
void OPT_DefectImport::txtLot_Change() { ResetImportScreen(); }

void OPT_DefectImport::hideEditor() {
    // Set while the editor is hidden, so the focus-out this causes does not run
    // txtValue_LostFocus; the rollback restores the old value on return.
    QScopedValueRollback<bool> guard(inEditorCheck_, true);
    // The grid takes the focus first, so that hiding the focused editor does not move the focus on
    // to the next box.
    if (txtValue->hasFocus()) msfgImport->view()->setFocus();
    txtValue->clear();
    txtValue->hide();
}

// ---------------- the lot ----------------

void OPT_DefectImport::sSearchResult(const QString& procId, const QString& reselect) {
    // Handed a lot by the lot screen: Exit gives it back, whatever the lookup finds.
    if (!procId.isEmpty()) handBack_ = true;
    // Each lookup starts from a cleared screen, so a failed check below leaves no trace of the
    // previous lot.
    ResetImportScreen();
    const QString lot = txtLot->text();
    if (lot.isEmpty()) {
        ui::msgBox(QStringLiteral("Please Enter Lot No"));
        txtLot->setFocus();
        return;
    }
    try {
        const db::Session s = session();
        // On false the helper has already dealt with the lot boxes, and nothing more is done here.
        if (!openDefectLot(s, lot, txtLot, txtMasterLot, MasterLot)) return;
        const LotPart part = lotPart(s, lot);
        if (!part.found) {
            ui::msgBox(QStringLiteral("Please check the LTCC Part No setting!"));
            return;
        }
        if (!hasChipMap(part.actionCode)) {
            ui::msgBox(QStringLiteral("This Lot No. does not need to record defect mapping"), ui::Buttons::Ok,
                       ui::Icon::Critical);
            return;
        }
        // Every chip of the lot must have a serial number before a workbook can be matched against
        // it.
        if (!IsLotSerialComplete(s, lot, part.maxChips)) {
            ui::msgBox(QStringLiteral("Serial No. is not ready for this Lot No."), ui::Buttons::Ok, ui::Icon::Critical);
            return;
        }
        fillStepCombo(cboProc, importSteps(s, lot, part.partNo));
        // Picks a step by its shown text without emitting signals; a text not in the list falls
        // back to the first entry.
        auto select = [this](const QString& shown) {
            QSignalBlocker block(cboProc);
            const int i = cboProc->findText(shown);
            cboProc->setCurrentIndex(i < 0 ? 0 : i);
        };
        // Locked use: the lot, the search and the step are disabled, and LockedProcess makes Reset
        // search for the same step again.
        if (!procId.isEmpty()) {
            txtLot->setEnabled(false);
            cmdSearch->setEnabled(false);
            select(procId);
            cboProc_Click();
            cboProc->setEnabled(false);
            LockedProcess = procId;
        } else {
            txtLot->setEnabled(true);
            cmdSearch->setEnabled(true);
            // Free use keeps the step chosen before a reload (cmdCancel_Click passes it in), or
            // else "<ALL>".
            select(reselect.isEmpty() ? kAllSteps : processShown(reselect));
            cboProc_Click();
            cboProc->setEnabled(true);
        }
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

// Fills msfgData with the lot's recorded chips for the chosen step (all steps for "<ALL>") and
// opens Load; Save stays off until a workbook is loaded.
void OPT_DefectImport::cboProc_Click() {
    if (cboProc->currentText().isEmpty()) return;
    // A refused process, or a check that fails, lists "<ALL>" instead.
    keepGrantedStep(cboProc);
    try {
        const db::Recordset rs = recordedChips(session(), txtLot->text(), chosenProcess());
        ui::BusyCursor busy;
        shell::ProgressStart(rs.RecordCount() + 1);
        msfgData->setRedraw(false);
        msfgData->setRows(1);
        // The grid is first cut to its header, so no row from an earlier step survives the resize.
        msfgData->setRows(rs.RecordCount() + 1);
        const QString lot = txtLot->text();
        for (int i = 0; i < rs.RecordCount(); ++i) {
            const int r = i + 1;
            StripeGridRow(msfgData, r);
            msfgData->setTextMatrix(r, 0, lot);
            msfgData->setTextMatrix(r, 1, processShown(rs.textAt(i, 0)));
            msfgData->setTextMatrix(r, 2, rs.textAt(i, 1));
            msfgData->setTextMatrix(r, 3, rs.textAt(i, 2));
            msfgData->setTextMatrix(r, 4, rs.textAt(i, 3));
            // The recordset's last three columns go to the grid in reverse: field 6 to Update By,
            // field 5 to Update Time, field 4 to User ID.
            msfgData->setTextMatrix(r, 5, rs.textAt(i, 6));
            msfgData->setTextMatrix(r, 6, rs.textAt(i, 5));
            msfgData->setTextMatrix(r, 7, rs.textAt(i, 4));
            // The progress bar moves every 500 rows; for example, 1,200 chips step it at rows 500
            // and 1,000.
            if (r % 500 == 0) shell::ProgressStep(r);
        }
        msfgData->setRedraw(true);
        msfgData->setEnabled(true);
        cmdExport->setEnabled(msfgData->rows() > 1);
        cmdNew->setEnabled(true);
        cmdSave->setEnabled(false);
        shell::ProgressEnd();
    } catch (const platform::NumberedError& e) {
        // Redraw is turned back on so a failed load does not leave a frozen grid.
        msfgData->setRedraw(true);
        shell::ProgressEnd();
        ui::ShowError(e);
    }
}

// ---------------- the workbook ----------------

void OPT_DefectImport::cmdNew_Click() {
    // A pending edit is dropped before anything else is read.
    hideEditor();
    // "<ALL>" counts as no step, since the codes must be written against a single step.
    if (chosenProcess().isEmpty()) {
        ui::msgBox(QStringLiteral("Please choose a Process ID"));
        cboProc->setFocus();
        return;
    }
    const QString path = ui::prompt().openFileName(QString(), QStringLiteral("Excel Files (*.xls *.xlsx)"),
                                                   QCoreApplication::applicationDirPath());
    // A cancelled file dialog leaves the grid as it was, and the buttons below follow whatever it
    // holds.
    if (!path.isEmpty()) LoadDefectWorkbook(path);
    // With workbook rows shown the header is locked, so lot and step cannot change until Save or
    // Reset; only Save stays open.
    const bool rows = msfgImport->rows() > 1;
    cmdSave->setEnabled(rows);
    cmdNew->setEnabled(!rows);
    cmdExport->setEnabled(!rows);
    setHeaderOpen(!rows);
}

// Keeps the row's refused text in imported_ and the grid in step; a non-empty refusal paints the
// code cell and its text in the other-process colours.
void OPT_DefectImport::markCode(int row, const QString& refusal) {
    FlexGrid* g = msfgImport;
    if (row >= 1 && row <= imported_.size()) imported_[row - 1].refused = refusal;
    g->setTextMatrix(row, kRefused, refusal);
    if (refusal.isEmpty()) {
        g->setCellBackColor(row, kCode, g->backColor());
        g->setCellForeColor(row, kCode, Qt::black);
        g->setCellForeColor(row, kRefused, Qt::black);
    } else {
        g->setCellBackColor(row, kCode, kOtherProcessBack);
        g->setCellForeColor(row, kCode, Qt::white);
        g->setCellForeColor(row, kRefused, kOtherProcessBack);
    }
}

// Writes the code to the row being edited in imported_ and in the grid together, so the save reads
// what the user sees.
void OPT_DefectImport::setCode(const QString& code) {
    if (EditRow >= 1 && EditRow <= imported_.size()) imported_[EditRow - 1].code = code;
    msfgImport->setTextMatrix(EditRow, EditCol, code);
}

// Rebuilds msfgImport and imported_ from the workbook at path; any database or sheet error leaves
// the grid empty with two columns.
void OPT_DefectImport::LoadDefectWorkbook(const QString& path) {
    FlexGrid* g = msfgImport;
    g->setRows(1);
    imported_.clear();
    // Cut back to the lot and process columns; the others come back with the first row.
    g->setCols(2);
    g->setColWidth(0, 1000);
    g->setColWidth(1, 900);
    QVector<ImportRow> rows;
    try {
        ui::BusyCursor busy;
        shell::ProgressStart(100);
        const auto sheet = spreadsheet::openFirstSheet(path);
        const db::Session s = session();
        const QString lot = txtLot->text();
        // Serial to process for this lot's chips, read once so each row is matched without a
        // query.
        const QHash<QString, QString> mine = lotSerials(s, lot);
        const QSet<QString> codes = defectCodes(s);
        // Reading stops at the first row without a serial number.
        for (int r = 2;; ++r) {
            // Serials come from sheet column 1 and codes from column 2, both trimmed; reading
            // starts at sheet row 2.
            const QString serial = sheet->text(r, 1).trimmed();
            if (serial.isEmpty()) break;
            ImportRow row;
            row.serial = serial;
            row.code = sheet->text(r, 2).trimmed();
            rows.append(std::move(row));
            // One step per 200 rows, capped at 100: 5,000 rows reach step 25.
            if (rows.size() % 200 == 0) shell::ProgressStep(int(std::min<qsizetype>(rows.size() / 200, 100)));
        }
        // Only serials that are not on this lot are looked up on other lots, in a single call.
        QStringList others;
        for (const ImportRow& row : rows)
            if (!mine.contains(row.serial)) others << row.serial;
        const QHash<QString, QString> otherLots = lotsOfSerials(s, others);
        for (ImportRow& row : rows) {
            const auto it = mine.constFind(row.serial);
            if (it != mine.constEnd()) {
                // Kind 1 is a chip of this lot, 2 a chip of another lot, 0 a serial found on no
                // lot.
                row.kind = 1;
                row.lot = lot;
                row.proc = processShown(it.value());
                // An empty code clears the chip's defect; an unknown one is not written
                // (the chip keeps what it has).
                if (!row.code.isEmpty() && !codes.contains(row.code)) row.refused = kUnknownCode;
            } else {
                const auto other = otherLots.constFind(row.serial);
                // Rows of another lot or of none are never written, so an unknown code is just
                // dropped from the display.
                row.kind = other != otherLots.constEnd() ? 2 : 0;
                row.lot = row.kind == 2 ? other.value() : QString();
                if (!codes.contains(row.code)) row.code.clear();
            }
        }
    } catch (const platform::NumberedError& e) {
        shell::ProgressEnd();
        ui::ShowError(e);
        return;
    }

    // Rows of one lot (the usual workbook) are in order already.
    const bool oneLot =
        std::all_of(rows.cbegin(), rows.cend(), [&](const ImportRow& r) { return r.lot == rows.front().lot; });
    // Other lots' rows and unknown serials are grouped with the lotKey order, since msfgImport has
    // no sort of its own here.
    if (!oneLot) {
        std::vector<std::pair<LotKey, qsizetype>> order;
        order.reserve(size_t(rows.size()));
        // Each key points at rows[i].lot, so rows is left alone until the sort is over.
        for (qsizetype i = 0; i < rows.size(); ++i) order.emplace_back(lotKey(rows[i].lot), i);
        // A stable sort keeps the workbook order within each lot.
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return sortsBefore(a.first, b.first); });
        QVector<ImportRow> sorted;
        sorted.reserve(rows.size());
        // Moves each row once into its sorted place, then replaces the list.
        for (const auto& [key, i] : order) sorted.append(std::move(rows[i]));
        rows = std::move(sorted);
    }
    g->setRedraw(false);
    // An empty workbook keeps the grid at its two columns.
    if (!rows.isEmpty()) {
        g->setCols(kRefused + 1);
        g->setTextMatrix(0, kSerial, QStringLiteral("Serial No"));
        g->setTextMatrix(0, kCode, QStringLiteral("Defect Code"));
        g->setTextMatrix(0, kRefused, QStringLiteral("Refused"));
        g->setColWidth(kSerial, 1200);
        g->setColWidth(kCode, 1020);
        g->setColWidth(kRefused, 2200);
    }
    // Assigned before the rows are drawn so that markCode below finds each row in imported_.
    imported_ = rows;
    g->setRows(int(rows.size()) + 1);
    for (int i = 0; i < rows.size(); ++i) {
        const ImportRow& row = rows[i];
        const int r = i + 1;
        StripeGridRow(g, r);
        g->setTextMatrix(r, kLot, row.lot);
        g->setTextMatrix(r, kProc, row.proc);
        g->setTextMatrix(r, kSerial, row.serial);
        g->setTextMatrix(r, kCode, row.code);
        // Serial colours: this lot's chips, serials on no lot (white on the other-process colour),
        // and other lots' chips (the marked-chip colour).
        QColor back = kMarkedChipBack, fore = Qt::black;
        if (row.kind == 1) back = kCurrentProcessBack;
        if (row.kind == 0) {
            back = kOtherProcessBack;
            fore = Qt::white;
        }
        g->setCellBackColor(r, kSerial, back);
        g->setCellForeColor(r, kSerial, fore);
        g->setCellFontBold(r, kSerial, true);
        // Only refused rows are repainted; markCode writes the same refusal back into imported_.
        if (!row.refused.isEmpty()) markCode(r, row.refused);
    }
    // Every column before the refusal column is centred; the refusal text stays as the grid sets
    // it.
    for (int c = 0; c < std::min(g->cols(), int(kRefused)); ++c) g->setColAlignment(c, Qt::AlignCenter);
    g->setRedraw(true);
    g->setEnabled(g->rows() > 1);
    shell::ProgressEnd();
}

// Opens the editor over a code cell, but only for a chip of this lot.
void OPT_DefectImport::msfgImport_Click() {
    FlexGrid* g = msfgImport;
    const int r = g->row();
    // The last check keeps a click on a row with no imported_ entry from reading past the end of
    // the list.
    if (g->rows() <= 1 || r < 1 || r >= g->rows() || r > imported_.size()) return;
    // Only the codes of this lot's chips are edited.
    const ImportRow& row = imported_[r - 1];
    if (row.serial.isEmpty() || g->col() != kCode || row.kind != 1) return;
    // Remembered for setCode and markCode, since the editor itself does not know its cell.
    EditRow = r;
    EditCol = kCode;
    // The focus moves while the editor is shown must not count as a finished edit.
    QScopedValueRollback<bool> guard(inEditorCheck_, true);
    ShowCellEditor(g, txtValue);
}

// Checks the typed code against the defect codes: a known code is stored in the row and closes the
// editor; an unknown one empties the row's code and keeps the editor open.
void OPT_DefectImport::txtValue_LostFocus() {
    // Skips the check while the editor is opened or hidden by code, and after it is gone.
    if (inEditorCheck_ || !txtValue->isVisible()) return;
    const QString code = txtValue->text();
    // An empty box is left as it is; the row keeps its code.
    if (code.isEmpty()) return;
    QScopedValueRollback<bool> guard(inEditorCheck_, true);
    try {
        if (isDefectCode(session(), code)) {
            setCode(code);
            markCode(EditRow, QString());
            // The grid takes the focus before the editor goes, so that the focus does
            // not pass on to the next box.
            msfgImport->view()->setFocus();
            txtValue->clear();
            txtValue->hide();
            return;
        }
        // Emptied: the chip's defect is cleared at the save.
        setCode(QString());
        markCode(EditRow, QString());
        // The editor stays up and empty, so the user can type another code or leave the row's
        // defect to be cleared.
        ui::msgBox(QStringLiteral("This Defect Code cannot be found"));
        txtValue->clear();
        txtValue->setFocus();
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

// ---------------- save, reset, export, exit ----------------

void OPT_DefectImport::cmdSave_Click() {
    // A pending edit is dropped, not saved.
    hideEditor();
    const QString proc = chosenProcess();
    if (proc.isEmpty()) {
        ui::msgBox(QStringLiteral("Please choose a Process ID"));
        cboProc->setFocus();
        return;
    }
    FlexGrid* g = msfgImport;
    // Nothing to save without workbook rows.
    if (g->rows() <= 1) return;
    if (!ui::confirm(QStringLiteral("Confirm to Save?"))) return;
    const QString lot = txtLot->text();
    QString refusal;
    try {
        const db::Session s = session();
        // Codes are checked again at save time, as the list may have changed since the rows were
        // loaded.
        const QSet<QString> codes = defectCodes(s);
        // The rows as they stand now (shared, not copied: a change to imported_ while a
        // message is up leaves them), and those to write.
        const QVector<ImportRow> rows = imported_;
        // Pointers into rows, which stays unchanged until the writes are done.
        QVector<const ImportRow*> writes;
        writes.reserve(rows.size());
        for (const ImportRow& row : rows) {
            // Only rows of the lot in the box that carry no refusal are written; other lots' rows
            // and unknown serials never are.
            if (row.lot != lot || !row.refused.isEmpty()) continue;
            // An empty code is written as a cleared defect; a code no longer known is reported and
            // that row skipped, while the other rows still save.
            if (row.code.isEmpty() || codes.contains(row.code)) writes << &row;
            else ui::msgBox(QStringLiteral("This Defect code '") + row.code + QStringLiteral("' cannot be found"));
        }
        ui::BusyCursor busy;
        // The chips and the quantities that follow from them land together, once the lot
        // and its chips are checked again under the lot's lock: another workstation may
        // have recorded defects on them since the workbook was loaded.
        db::Transaction t(s);
        // Taken inside the transaction before anything is read, so the status and serial checks
        // below see the lot as it will be written.
        lockLot(s, lot);
        // A lot that is completed or on hold refuses the whole save.
        const QString status = lotStatus(s, lot, MasterLot);
        if (status == QLatin1String(kLotCompleted))
            refusal = QStringLiteral("This Lot No has completed all Processes already");
        else if (status == QLatin1String(kLotOnHold)) refusal = QStringLiteral("This Lot No is on hold now");
        if (refusal.isEmpty()) {
            const QHash<QString, QString> now = lotSerials(s, lot);
            for (const ImportRow* row : writes) {
                const auto it = now.constFind(row->serial);
                // Each serial to write must still be on the lot and show the same process as at
                // loading; one mismatch refuses every row.
                if (it == now.constEnd() || processShown(it.value()) != row->proc) {
                    refusal = kChipsChanged;
                    break;
                }
            }
        }
        if (refusal.isEmpty()) {
            for (const ImportRow* row : writes) {
                // Every write is stamped with the current user and, for a code, with the chosen
                // step.
                if (row->code.isEmpty()) clearSerialDefect(s, row->serial, Module::CurrentUserID);
                else writeSerialDefect(s, row->serial, proc, row->code, Module::CurrentUserID);
            }
            // Quantities are rebalanced from the lot's incoming step on, and only when the lot has
            // one.
            if (const auto incoming = incomingStep(s, lot)) rebalanceStepQuantities(s, lot, *incoming);
            // Commits only when no refusal was found.
            t.commit();
        }
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return;
    }
    if (!refusal.isEmpty()) {
        // Nothing saved: the lot as it stands now, the workbook to be loaded again.
        ui::msgBox(refusal);
        // The lot is looked up again in both outcomes, which also clears the workbook rows.
        cmdCancel_Click();
        return;
    }
    ui::msgBox(QStringLiteral("Save completed"));
    cmdCancel_Click();
}

// Reloads the lot and the step and drops the workbook, then puts msfgData back near where it was
// scrolled and selected.
void OPT_DefectImport::cmdCancel_Click() {
    // The scroll position and selection are read before the reload resets the grid.
    const int top = msfgData->rows() > 1 ? msfgData->topRow() : 0;
    const int rowSel = msfgData->rows() > 1 ? msfgData->rowSel() : 0;
    if (txtLot->text().isEmpty()) {
        ResetImportScreen();
        return;
    }
    // Locked use searches with the fixed step; free use keeps the step that was chosen.
    if (!LockedProcess.isEmpty()) sSearchResult(LockedProcess, QString());
    else sSearchResult(QString(), chosenProcess());
    // Positions are clamped to the new size: with top 40 and selection 55 but only 30 chips now,
    // the grid shows row 30 selected at the top.
    if (rowSel > 0 && msfgData->rows() > 1) {
        const int last = msfgData->rows() - 1;
        msfgData->setTopRow(qBound(1, top, last));
        msfgData->setRow(qMin(rowSel, last));
        msfgData->setRowSel(qMin(rowSel, last));
        msfgData->setCol(1);
        msfgData->setEnabled(true);
    }
}

void OPT_DefectImport::cmdExport_Click() {
    // The common export shape: every column from the lot on, the sheet's own font, one
    // progress step a row.
    shell::ExportChoices choices;
    // An empty grid exports without a message; the other choices keep the common export shape
    // described above.
    choices.emptyGrid = shell::ExportChoices::EmptyGrid::Silent;
    choices.titleFontSize = 0;
    choices.fromColumn0 = true;
    choices.progress = shell::ExportChoices::Progress::EveryRow;
    shell::ExportGridToExcel(msfgData, choices);
}

// The lot is handed back when the lot screen opened this window, whether by a handed-over lot or
// by a locked process.
void OPT_DefectImport::cmdExit_Click() { exitDefectWindow(this, handBack_ || !LockedProcess.isEmpty()); }

}  // namespace shopfloor::processing
