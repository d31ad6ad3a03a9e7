/*
 * A screen for viewing and changing the defect code of each chip on a lot's panels. A lot number,
 * either typed or handed over through sSearchResult together with a process, loads three things:
 * the lot's steps into the process box, the part's panel layout, and the panels with their good
 * counts. Clicking a panel draws its chip map, coloured by whether each code belongs to the chosen
 * step. Double-clicking also opens the map for editing: a click on a cell opens a code editor,
 * which checks the code against the defect codes when it loses focus. Save collects the edited
 * cells and checks the lot and the panel again under the lot's lock. In one transaction it writes
 * the codes and rebalances the step quantities, then reloads the panels as Cancel does.
 */
#include "shopfloor/processing/OPT_Defect.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>

#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "platform/Transaction.h"
#include "shell/controls/KeyFilter.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ScreenKit.h"
#include "shopfloor/common/Defects.h"
#include "shopfloor/common/Lots.h"
#include "shopfloor/processing/DefectWindows.h"
#include "shopfloor/processing/LotMoves.h"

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

OPT_Defect::OPT_Defect(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OPT_Defect"));
    setWindowTitle(QStringLiteral("Operation - Defect Modification"));
    setFixedSize(twipsToPixels(7872), twipsToPixels(5760));

    frmHeader = new QWidget(this);
    frmHeader->setObjectName(QStringLiteral("frmHeader"));
    paint(frmHeader, kHeaderBack);
    place(frmHeader, 60, 60, 7740, 560);

    auto label = [&](const char* name, const QString& text, QWidget* parent, int x, int y, int width) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QLatin1String(name));
        place(l, x, y, width, 300);
        return l;
    };
    auto box = [&](const char* name, int x, int width, int maxLength) {
        auto* b = new QLineEdit(frmHeader);
        b->setObjectName(QLatin1String(name));
        // A maxLength of 0 or less leaves the box without a limit, which the quantity box relies
        // on.
        if (maxLength > 0) b->setMaxLength(maxLength);
        place(b, x, 90, width, 375);
        return b;
    };
    Label1 = label("Label1", QStringLiteral("LTCC Lot No"), frmHeader, 90, 130, 1300);
    txtLot = box("txtLot", 1400, 1300, 11);
    cmdSearch = new QPushButton(QStringLiteral("Search"), frmHeader);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    place(cmdSearch, 2740, 90, 800, 375);
    Label3 = label("Label3", QStringLiteral("Master Lot No"), frmHeader, 3640, 130, 1350);
    txtMasterLot = box("txtMasterLot", 5000, 1400, 15);
    txtMasterLot->setEnabled(false);
    Label4 = label("Label4", QStringLiteral("Qty"), frmHeader, 6500, 130, 400);
    // The lot's total is computed, never typed: no limit that would cut it.
    txtQTY = box("txtQTY", 6900, 800, 0);
    txtQTY->setReadOnly(true);
    Label1->setBuddy(txtLot);
    Label3->setBuddy(txtMasterLot);
    Label4->setBuddy(txtQTY);

    msfgPanel = new FlexGrid(QStringLiteral("msfgPanel"), this);
    msfgPanel->setAccessibleName(QStringLiteral("Panels of the lot"));
    place(msfgPanel, 60, 700, 2820, 4250);
    Label6 = label("Label6", QStringLiteral("Double click for modification"), this, 60, 5000, 2820);

    Label2 = label("Label2", QStringLiteral("Process"), this, 3000, 740, 800);
    cboProc = new QComboBox(this);
    cboProc->setObjectName(QStringLiteral("cboProc"));
    place(cboProc, 3800, 700, 1800, 375);
    Label2->setBuddy(cboProc);

    msfgMap = new FlexGrid(QStringLiteral("msfgMap"), this);
    msfgMap->setAccessibleName(QStringLiteral("Chip map of the panel"));
    place(msfgMap, 3000, 1140, 4800, 3560);

    auto legend = [&](QLabel*& shape, const char* shapeName, QLabel*& text, const char* textName, const QColor& c,
                      const QString& caption, int x) {
        shape = legendSquare(this, shapeName, c, caption);
        place(shape, x, 4790, 240, 240);
        text = label(textName, caption, this, x + 320, 4760, 1600);
    };
    legend(Shape2, "Shape2", Label5, "Label5", kLegendCurrentProcess, QStringLiteral("Current Process"), 3000);
    legend(Shape1, "Shape1", Label7, "Label7", kLegendOtherProcess, QStringLiteral("Other Process"), 5100);

    // The cell editor is a separate box laid over the map: ShowCellEditor places it and hideEditor
    // takes it away.
    txtValue = chipCodeEditor(this, QStringLiteral("Defect code of the chip"));

    auto button = [&](const char* name, const QString& caption, int x) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        place(b, x, 5180, 1200, 420);
        return b;
    };
    cmdMapSave = button("cmdMapSave", QStringLiteral("Save Defect"), 3600);
    cmdMapCancel = button("cmdMapCancel", QStringLiteral("Cancel"), 4950);
    cmdExit = button("cmdExit", QStringLiteral("Exit"), 6300);

    // The tab order follows the work: lot, Search, panels, process, map, then the buttons.
    setTabOrder(txtLot, cmdSearch);
    setTabOrder(cmdSearch, msfgPanel->view());
    setTabOrder(msfgPanel->view(), cboProc);
    setTabOrder(cboProc, msfgMap->view());
    setTabOrder(msfgMap->view(), cmdMapSave);
    setTabOrder(cmdMapSave, cmdMapCancel);
    setTabOrder(cmdMapCancel, cmdExit);

    auto* lotKeys = KeyAsciiFilter::install(txtLot, false, true);
    // Enter (13) in the lot box searches, as a click on Search would.
    connect(lotKeys, &KeyAsciiFilter::keyPress, this, [this](int key) {
        if (key == 13) cmdSearch_Click();
    });
    auto* valueKeys = KeyAsciiFilter::install(txtValue, false, true);
    // Enter in the editor checks the code at once instead of waiting for the focus to leave.
    connect(valueKeys, &KeyAsciiFilter::keyPress, this, [this](int key) {
        if (key == 13) txtValue_LostFocus();
    });
    // Both boxes also act when they lose focus, through eventFilter.
    txtLot->installEventFilter(this);
    txtValue->installEventFilter(this);
    connect(txtLot, &QLineEdit::textChanged, this, &OPT_Defect::txtLot_Change);
    connect(cmdSearch, &QPushButton::clicked, this, &OPT_Defect::cmdSearch_Click);
    connect(msfgPanel, &FlexGrid::clicked, this, &OPT_Defect::msfgPanel_Click);
    // Keyboard moves in the panel list also show the panel; selection changes flagged as coming
    // from code are ignored.
    connect(msfgPanel, &FlexGrid::selectionChanged, this, [this] {
        if (!msfgPanel->changingFromCode()) msfgPanel_Click();
    });
    connect(msfgPanel, &FlexGrid::doubleClicked, this, &OPT_Defect::msfgPanel_DblClick);
    // activated fires only on the user's choice, not on setCurrentIndex from code.
    connect(cboProc, &QComboBox::activated, this, &OPT_Defect::cboProc_Click);
    connect(msfgMap, &FlexGrid::clicked, this, &OPT_Defect::msfgMap_Click);
    connect(cmdMapSave, &QPushButton::clicked, this, &OPT_Defect::cmdMapSave_Click);
    connect(cmdMapCancel, &QPushButton::clicked, this, &OPT_Defect::cmdMapCancel_Click);
    connect(cmdExit, &QPushButton::clicked, this, &OPT_Defect::cmdExit_Click);

    shell::PlaceChildForm(this);
    // The grids start empty, and only the lot box, Search and the panel list are usable.
    InitDefectScreen();
}

db::Session OPT_Defect::session() const { return Module::shopFloor(); }

QString OPT_Defect::lot() const { return txtLot->text().trimmed(); }

QString OPT_Defect::chosenProcess() const { return chosenStep(cboProc); }

void OPT_Defect::showEvent(QShowEvent* e) {
    closeOnlyThroughExit(this);
    QWidget::showEvent(e);
}

void OPT_Defect::InitDefectScreen() {
    FormatFlexGrid(msfgPanel, true);
    msfgPanel->setRows(1);
    msfgPanel->setCols(3);
    const char* headers[] = {"", "Panel", "Qty"};
    // Column 0 has width 0, so only Panel and Qty are seen, and it gets no alignment.
    const int widths[] = {0, 1700, 800};
    for (int c = 0; c < 3; ++c) {
        msfgPanel->setTextMatrix(0, c, QString::fromLatin1(headers[c]));
        msfgPanel->setColWidth(c, widths[c]);
        if (c > 0) msfgPanel->setColAlignment(c, Qt::AlignCenter);
    }
    // The map starts as a one-chip grid cut back to its header; LoadLotPanels rebuilds it at the
    // part's size.
    BuildPanelMapGrid(msfgMap, 1, 1, 1);
    msfgMap->setRows(1);
    mapCells_.clear();
    txtLot->setEnabled(true);
    cmdSearch->setEnabled(true);
    msfgPanel->setEnabled(true);
    cboProc->setEnabled(false);
    msfgMap->setEnabled(false);
    cmdMapSave->setEnabled(false);
    cmdMapCancel->setEnabled(false);
    // With no locked process, the process box can be chosen once a panel is opened for editing.
    LockedProcess.clear();
}

bool OPT_Defect::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // A focus loss caused by the window being deactivated or by a popup opening is not a real
        // leave, so nothing runs then.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Leaving the lot box searches only while the panel list is still empty, so leaving
            // after a search does not load again.
            if (o == txtLot && txtLot->isEnabled() && !lot().isEmpty() && msfgPanel->rows() <= 1) cmdSearch_Click();
            else if (o == txtValue) txtValue_LostFocus();
        }
    }
    // The event is always passed on, so the boxes still handle their own focus events.
    return QWidget::eventFilter(o, e);
}

// Any edit of the lot number drops everything loaded for the previous lot and returns to the
// search state; LockedProcess and handBack_ are kept.
void OPT_Defect::txtLot_Change() {
    txtQTY->clear();
    txtMasterLot->clear();
    MasterLot.clear();
    cboProc->clear();
    msfgPanel->setRows(1);
    ListedPanels.clear();
    msfgMap->setRows(1);
    mapCells_.clear();
    txtLot->setEnabled(true);
    cmdSearch->setEnabled(true);
    msfgPanel->setEnabled(true);
    cboProc->setEnabled(false);
    msfgMap->setEnabled(false);
    cmdMapSave->setEnabled(false);
    cmdMapCancel->setEnabled(false);
}

// ---------------- the lot ----------------

void OPT_Defect::sSearchResult(const QString& procId) {
    // Handed a lot by the lot screen: Exit gives it back, whatever the lookup finds.
    if (!procId.isEmpty()) handBack_ = true;
    // Editing is turned off before the lookup, so a failed lookup leaves no map open for editing.
    txtQTY->clear();
    cboProc->setEnabled(false);
    msfgMap->setEnabled(false);
    cmdMapSave->setEnabled(false);
    cmdMapCancel->setEnabled(false);
    const QString lotNo = lot();
    if (lotNo.isEmpty()) {
        ui::msgBox(QStringLiteral("Please Enter Lot No"));
        txtLot->setFocus();
        return;
    }
    try {
        const db::Session s = session();
        if (!openDefectLot(s, lotNo, txtLot, txtMasterLot, MasterLot)) return;

        // One entry per history row, with its step number: a process passed twice is
        // two entries, and each stands for its own step.
        fillStepCombo(cboProc, lotSteps(s, lotNo));
        if (!procId.isEmpty()) {
            // The lot screen passes the process of the open step: the latest entry.
            QSignalBlocker block(cboProc);
            // The search runs from the end so that the newest entry for the process is picked; the
            // loop stops before index 0.
            for (int i = cboProc->count() - 1; i > 0; --i) {
                if (cboProc->itemText(i) == procId) {
                    cboProc->setCurrentIndex(i);
                    break;
                }
            }
            // A locked process keeps the process box off during editing and the lot box off after
            // Cancel.
            LockedProcess = procId;
            txtLot->setEnabled(false);
            cmdSearch->setEnabled(false);
        } else {
            txtLot->setEnabled(true);
            cmdSearch->setEnabled(true);
        }

        const LotPart part = lotPart(s, lotNo);
        if (!part.found) {
            // Zero chips makes LoadLotPanels return at once, so no panels are loaded without a
            // part setting.
            MaxChips = PanelRows = PanelCols = 0;
            ui::msgBox(QStringLiteral("Please check the LTCC part no setting!"));
            return;
        }
        MaxChips = part.maxChips;
        PanelRows = part.panelRows;
        PanelCols = part.panelCols;
        // Parts whose action code needs no chip map get no panels loaded.
        if (!hasChipMap(part.actionCode)) {
            ui::msgBox(QStringLiteral("This Lot No. does not need to record defect mapping"), ui::Buttons::Ok,
                       ui::Icon::Critical);
            return;
        }
        LoadLotPanels(lotNo);
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

void OPT_Defect::LoadLotPanels(const QString& lotNo) {
    // With no lot, or a part with no chips, the grids are left untouched.
    if (lotNo.isEmpty() || MaxChips <= 0) return;
    BuildPanelMapGrid(msfgMap, MaxChips, PanelRows, PanelCols);
    mapCells_.clear();
    msfgPanel->setEnabled(true);
    msfgMap->setEnabled(false);
    cmdMapSave->setEnabled(false);
    cmdMapCancel->setEnabled(false);
    const db::Recordset rs = lotPanelGoodCounts(session(), lotNo);
    msfgPanel->setRows(1);
    // ListedPanels is rebuilt together with the grid: grid row r shows ListedPanels[r - 1].
    ListedPanels.clear();
    if (rs.isEmpty()) {
        ui::msgBox(QStringLiteral("No available Panel Mapping can be found"));
        return;
    }
    // Redraw is off while the rows are added and is turned back on after the loop.
    msfgPanel->setRedraw(false);
    qint64 total = 0;
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const int r = msfgPanel->rows();
        msfgPanel->setRows(r + 1);
        StripeGridRow(msfgPanel, r);
        ListedPanels.append(rs.textAt(i, 0));
        msfgPanel->setTextMatrix(r, 1, rs.textAt(i, 0));
        // A null count shows as 0 and adds nothing to the total; for example, counts 10, null and
        // 5 show as 10, 0 and 5, with a total of 15.
        msfgPanel->setTextMatrix(r, 2, rs.at(i, 1).isNull() ? QStringLiteral("0") : rs.textAt(i, 1));
        total += rs.at(i, 1).toLongLong();
    }
    msfgPanel->setRedraw(true);
    txtQTY->setText(QString::number(total));
}

// ---------------- a panel on the map ----------------

void OPT_Defect::msfgPanel_Click() { showPanel(false); }

void OPT_Defect::msfgPanel_DblClick() { showPanel(true); }

void OPT_Defect::showPanel(bool editing) {
    const int r = msfgPanel->row();
    // The current row must be a data row with a listed panel, and the list must be enabled;
    // editing disables the list, so clicks there are ignored.
    if (msfgPanel->rows() <= 1 || r < 1 || r >= msfgPanel->rows() || r > ListedPanels.size() || !msfgPanel->isEnabled())
        return;
    try {
        // Index k holds chip k, so the vector has MaxChips + 1 entries and entry 0 stays empty; a
        // negative MaxChips gives one entry.
        PanelCells = QVector<QPair<QString, QString>>(std::max(MaxChips, 0) + 1);
        const QString panel = ListedPanels[r - 1];
        const db::Recordset rs = panelChips(session(), panel);
        for (int k = 1; k <= rs.RecordCount() && k <= MaxChips; ++k)
            PanelCells[k] = {rs.textAt(k - 1, 1), rs.textAt(k - 1, 2)};
        shownPanel_ = panel;
        // The panel and its snapshot are kept so that Save can tell whether another workstation
        // changed the panel since it was shown.
        shownChips_ = panelSnapshot(session(), shownPanel_);
        drawMap();
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return;
    }
    // A single click only shows the map; Cancel is enabled so the user can leave the view.
    if (!editing) {
        txtLot->setEnabled(false);
        cmdSearch->setEnabled(false);
        cmdMapCancel->setEnabled(true);
        return;
    }
    // The process can be changed only when no process was handed in.
    cboProc->setEnabled(LockedProcess.isEmpty());
    msfgMap->setEnabled(true);
    msfgMap->view()->setFocus();
    cmdMapSave->setEnabled(true);
    cmdMapCancel->setEnabled(true);
    txtLot->setEnabled(false);
    cmdSearch->setEnabled(false);
    msfgPanel->setEnabled(false);
}

void OPT_Defect::drawMap() {
    // There is nothing to draw until a panel has been read.
    if (PanelCells.size() <= 1) return;
    const QString proc = chosenProcess();
    msfgMap->setRedraw(false);
    for (int r = 1; r < msfgMap->rows(); ++r) {
        for (int c = 1; c < msfgMap->cols(); ++c) {
            const int k = chipMapId(r, c, PanelCols);
            // Cells whose chip number lies past the read chips show empty.
            const auto cell = k < PanelCells.size() ? PanelCells[k] : QPair<QString, QString>();
            MapCell shown{cell.first, CodeOwner::None};
            msfgMap->setTextMatrix(r, c, cell.first);
            QColor back = msfgMap->backColor();
            QColor fore = Qt::black;
            if (!cell.first.isEmpty()) {
                // A code whose process is the chosen step belongs to this step; any other code,
                // including every code when no step is chosen, belongs to another step and is
                // drawn white on the other colour.
                if (!proc.isEmpty() && cell.second == proc) {
                    back = kCurrentProcessBack;
                    shown.owner = CodeOwner::ThisStep;
                } else {
                    back = kOtherProcessBack;
                    fore = Qt::white;
                    shown.owner = CodeOwner::OtherStep;
                }
            }
            // mapCells_ records each shown code with its owner; the editor and Save use it to skip
            // other steps' codes.
            mapCells_.insert(k, shown);
            msfgMap->setCellBackColor(r, c, back);
            msfgMap->setCellForeColor(r, c, fore);
            msfgMap->setCellFontBold(r, c, true);
        }
    }
    msfgMap->setRedraw(true);
}

void OPT_Defect::cboProc_Click() {
    if (cboProc->currentText().isEmpty()) return;
    keepGrantedStep(cboProc);
    // An open edit is dropped, and the redraw puts the panel's read codes back into mapCells_,
    // replacing codes typed but not saved.
    hideEditor();
    drawMap();
}

// ---------------- the cell editor ----------------

void OPT_Defect::hideEditor() {
    // The flag stops txtValue_LostFocus from checking the code while the focus moves away below.
    QScopedValueRollback<bool> guard(inEditorCheck_, true);
    // The map takes the focus first, so the editor loses focus while the guard is still set.
    if (txtValue->hasFocus()) msfgMap->view()->setFocus();
    txtValue->clear();
    txtValue->hide();
}

void OPT_Defect::msfgMap_Click() {
    FlexGrid* g = msfgMap;
    const int r = g->row();
    const int c = g->col();
    if (g->rows() <= 1 || r < 1 || c < 1 || r >= g->rows() || c >= g->cols()) return;
    // With no step chosen, nothing can be edited.
    if (chosenProcess().isEmpty()) return;
    const MapCell cell = mapCells_.value(chipMapId(r, c, PanelCols));
    // A cell holding another step's code cannot be edited; an empty cell can.
    if (!cell.code.isEmpty() && cell.owner == CodeOwner::OtherStep) return;
    EditRow = r;
    EditCol = c;
    // Any focus loss while the editor is being placed is ignored.
    QScopedValueRollback<bool> guard(inEditorCheck_, true);
    ShowCellEditor(g, txtValue);
}

void OPT_Defect::txtValue_LostFocus() {
    // The check is skipped while code moves the focus or once the editor is hidden, so Enter
    // followed by a focus loss checks only once.
    if (inEditorCheck_ || !txtValue->isVisible()) return;
    const QString code = txtValue->text();
    // An empty code leaves the cell unchanged and the editor open.
    if (code.isEmpty()) return;
    // The flag stays set for the message box and focus changes below, so they do not run this
    // check again.
    QScopedValueRollback<bool> guard(inEditorCheck_, true);
    try {
        if (isDefectCode(session(), code)) {
            // The cell keeps the owner it was drawn with; only its code changes.
            mapCells_[chipMapId(EditRow, EditCol, PanelCols)].code = code;
            msfgMap->setTextMatrix(EditRow, EditCol, code);
            // The grid takes the focus before the editor goes, so that the focus does
            // not pass on to the next box.
            msfgMap->view()->setFocus();
            txtValue->clear();
            txtValue->hide();
            return;
        }
        // An unknown code clears the cell and keeps the editor open for another try.
        mapCells_[chipMapId(EditRow, EditCol, PanelCols)].code.clear();
        msfgMap->setTextMatrix(EditRow, EditCol, QString());
        ui::msgBox(QStringLiteral("This Defect Code cannot be found"));
        txtValue->clear();
        txtValue->setFocus();
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

// ---------------- save, cancel, exit ----------------

void OPT_Defect::cmdMapSave_Click() {
    // The editor is closed first, and any text in it that has not been checked is dropped.
    hideEditor();
    const QString proc = chosenProcess();
    if (proc.isEmpty()) {
        ui::msgBox(QStringLiteral("Please choose a Process ID"));
        cboProc->setFocus();
        return;
    }
    if (!ui::confirm(QStringLiteral("Confirm to Save?"))) return;
    const QString lotNo = lot();
    // The panel is taken from the list's current row; a row out of range gives an empty name,
    // which then differs from the shown panel.
    const QString panel = ListedPanels.value(msfgPanel->row() - 1);
    // The chosen entry's step number is passed to the quantity rebalance.
    const qint64 fromSeq = cboProc->currentData().toLongLong();
    try {
        const db::Session s = session();
        QVector<ChipWrite> writes;
        for (int r = 1; r < msfgMap->rows(); ++r) {
            for (int c = 1; c < msfgMap->cols(); ++c) {
                const MapCell cell = mapCells_.value(chipMapId(r, c, PanelCols));
                const QString& text = cell.code;
                // Other steps' codes are never written.
                if (cell.owner == CodeOwner::OtherStep) continue;
                const ChipWrite w{chipMapId(r, c, PanelCols), text, chipPlace(r, c, PanelRows)};
                if (!text.isEmpty()) {
                    // A code is written only if it is still a defect code; an unknown one is
                    // reported and skipped while the save goes on.
                    if (isDefectCode(s, text)) writes << w;
                    else ui::msgBox(QStringLiteral("This Defect code '") + text + QStringLiteral("' cannot be found"));
                } else if (cell.owner == CodeOwner::ThisStep) {
                    writes << w;
                }
            }
        }
        QStringList unwritten;
        QString refusal;
        {
            // The positions and the quantities that follow from them land together, once
            // the lot and the panel are checked again under the lot's lock.
            db::Transaction t(s);
            lockLot(s, lotNo);
            const QString status = lotStatus(s, lotNo, MasterLot);
            if (status == QLatin1String(kLotCompleted))
                refusal = QStringLiteral("This Lot No has completed all Processes already");
            else if (status == QLatin1String(kLotOnHold)) refusal = QStringLiteral("This Lot No is on hold now");
            else if (panel != shownPanel_ || panelSnapshot(s, panel) != shownChips_) refusal = kPanelChanged;
            if (refusal.isEmpty()) {
                // writeChipCodes returns the places it could not write; they are reported after
                // the commit.
                unwritten = writeChipCodes(s, panel, proc, writes);
                rebalanceStepQuantities(s, lotNo, fromSeq);
                t.commit();
            }
        }
        if (!refusal.isEmpty()) {
            // Nothing saved: the lot's panels as they stand now.
            ui::msgBox(refusal);
            // Cancel reloads the panels and returns the screen to the list state.
            cmdMapCancel_Click();
            return;
        }
        reportChiplessPlaces(unwritten);
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return;
    }
    ui::msgBox(QStringLiteral("Save completed"));
    // After a save, the panels are reloaded so the new good counts show.
    cmdMapCancel_Click();
}

void OPT_Defect::cmdMapCancel_Click() {
    // The scroll position and the selected row are kept across the reload and clamped to the new
    // row count; for example, row 7 selected with 5 panels now selects row 5.
    const int top = msfgPanel->rows() > 1 ? msfgPanel->topRow() : 1;
    const int selected = msfgPanel->row();
    PanelCells = QVector<QPair<QString, QString>>(2);
    try {
        LoadLotPanels(lot());
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
    hideEditor();
    if (msfgPanel->rows() > 1) {
        msfgPanel->setTopRow(qBound(1, top, msfgPanel->rows() - 1));
        const int r = qBound(1, selected, msfgPanel->rows() - 1);
        msfgPanel->setRow(r);
        msfgPanel->setCol(1);
        msfgPanel->setRowSel(r);
        msfgPanel->setEnabled(true);
    }
    // With a handed-in process, the lot stays fixed.
    txtLot->setEnabled(LockedProcess.isEmpty());
    cmdSearch->setEnabled(LockedProcess.isEmpty());
    msfgPanel->setEnabled(true);
    cboProc->setEnabled(false);
    msfgMap->setEnabled(false);
    cmdMapSave->setEnabled(false);
    cmdMapCancel->setEnabled(false);
}

// Exit hands the lot back when it came from the lot screen, even if its lookup failed.
void OPT_Defect::cmdExit_Click() { exitDefectWindow(this, handBack_ || !LockedProcess.isEmpty()); }

}  // namespace shopfloor::processing
