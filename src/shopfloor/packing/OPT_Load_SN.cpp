/*
 * Generates and saves serial numbers for the chips of one LTCC panel. The operator enters a lot
 * (Enter, or leaving the box). LoadLotForSerial checks that the lot exists, needs numbering, fits
 * its chip map, is neither held nor completed, and stands just before an 'SN' step of its route,
 * then fills the panel list. Choosing a panel loads its serials and defect marks into the map.
 * Generate counts up from a typed first serial and lays the series over the map in the part's
 * numbering order. Save hands the map to savePanelSerials and handles each outcome. ChipCount,
 * PanelRows and PanelCols, set by the lot, shape every later map, and MapSerials mirrors the map's
 * cells row by row.
 */
#include "shopfloor/packing/OPT_Load_SN.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>
#include <optional>

#include "platform/BusyCursor.h"
#include "platform/DbError.h"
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
#include "shopfloor/common/LotSerials.h"
#include "shopfloor/common/Lots.h"
#include "shopfloor/packing/PackingLook.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shell::FormatFlexGrid;
using shell::KeyAsciiFilter;
using shell::twipsToPixels;

namespace shopfloor::packing {

namespace {

const QColor kDefectBack(255, 0, 0);
const QColor kDefectFore(255, 255, 255);

// Every query here runs on the shop-floor session.
db::Session sf() { return Module::shopFloor(); }

// The lot with its panels, part geometry and current step (its latest 'LP' row).
db::Recordset lotForSerial(const QString& lot) {
    const db::Session s = sf();
    // The lot is bound twice, in text order: first inside the limited subquery spliced in as %1,
    // then for a.lot_no. With no 'LP' row the derived table e is empty and the cross join returns
    // nothing, which the caller reports as a lot not found. Columns: 2 panel, 3 part, 4 chips, 5
    // current process, 7 rows, 8 cols, 9 and 10 the two numbering letters. The LEFT JOIN keeps the
    // row even when the process is missing from proc_list.
    return s.query(
        QStringLiteral("SELECT DISTINCT a.master_lot, a.lot_no, a.panel_no, b.ltcc_pn, c.max_chips, e.proc_id, "
                       "f.proc_type, c.panel_rows, c.panel_cols, c.action1, c.action2 "
                       "FROM lot_master a, prod_master b, ltcc_master c, (%1) e "
                       "LEFT JOIN proc_list f ON e.proc_id = f.proc_id "
                       "WHERE a.panel_no = b.panel_no AND b.ltcc_pn = c.ltcc_pn AND a.lot_no = ? "
                       "ORDER BY a.panel_no")
            .arg(s.dialect().limit(
                QStringLiteral(
                    "SELECT proc_id FROM wip_info WHERE lot_no = ? AND status = 'LP' ORDER BY proc_seq DESC"),
                1)),
        {lot, lot});
}

// The route's first step with its process type.
db::Recordset firstRouteStep(const QString& part) {
    // Several rows can share position 1 (one per sub_item); the caller judges only the first by
    // sub_item.
    return sf().query(QStringLiteral("SELECT a.proc_id, a.proc_seq, b.proc_type FROM proc_seq a, proc_list b "
                                     "WHERE a.ltcc_pn = ? AND a.proc_id = b.proc_id AND a.proc_seq = 1 "
                                     "ORDER BY a.sub_item"),
                      {part});
}

// The route step after the current process, by route position.
db::Recordset nextRouteStep(const QString& part, const QString& procId) {
    // Finds every route row of the processes that sit one position after any occurrence of procId,
    // lowest position first, and the caller judges the first row. Example: route A=1, B=2, C=3
    // with current B gives positions 2+1=3, so the rows of C.
    return sf().query(QStringLiteral("SELECT a.proc_id, a.proc_seq, b.proc_type FROM proc_seq a, proc_list b "
                                     "WHERE a.ltcc_pn = ? AND a.proc_id = b.proc_id "
                                     "AND a.proc_id IN (SELECT proc_id FROM proc_seq WHERE ltcc_pn = ? "
                                     "AND proc_seq IN (SELECT proc_seq + 1 FROM proc_seq WHERE ltcc_pn = ? "
                                     "AND proc_id = ?)) "
                                     "ORDER BY a.proc_seq"),
                      {part, part, part, procId});
}

// The lot's status; every panel row of a lot carries the same.
QString lotStatus(const QString& lot) {
    const db::Recordset rs =
        sf().query(QStringLiteral("SELECT status FROM lot_master WHERE lot_no = ? ORDER BY panel_no"), {lot});
    // An unknown lot yields "", which refuseByStatus treats as neither held nor completed.
    return rs.isEmpty() ? QString() : rs.text(0);
}

bool serialExists(const QString& sn) {
    return sf().scalar(QStringLiteral("SELECT count(*) FROM panel_info WHERE sn_no = ?"), {sn}).toLongLong() > 0;
}

// Exactly five characters, each '0' to '9', so a sign or a space fails before the serial's tail is
// counted up.
bool isFiveDigits(const QString& t) {
    if (t.size() != 5) return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

}  // namespace

// ---- window ----

OPT_Load_SN::OPT_Load_SN(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OPT_Load_SN"));
    setWindowTitle(QStringLiteral("Operation - Serial No Generation"));
    setFont(QFont(QStringLiteral("Arial"), 9));

    txtLot = shopfloor::packing::makeBox(QStringLiteral("txtLot"), 11, QString(), this);
    cboPanel = new QComboBox(this);
    cboPanel->setObjectName(QStringLiteral("cboPanel"));
    txtMax = shopfloor::packing::makeBox(QStringLiteral("txtMax"), 0, QString(), this);
    shopfloor::packing::makeDisplayOnly(txtMax);
    txtPartNo = shopfloor::packing::makeBox(QStringLiteral("txtPartNo"), 0, QString(), this);
    shopfloor::packing::makeDisplayOnly(txtPartNo);
    txtSN = shopfloor::packing::makeBox(QStringLiteral("txtSN"), 9, QString(), this);
    Label6 = new QLabel(QStringLiteral("Serial No. format, such as: 6B2199999"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Shape1 = new QLabel(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFixedSize(16, 16);
    Shape1->setStyleSheet(QStringLiteral("background-color: #FF0000; border-radius: 4px;"));
    Label7 = new QLabel(QStringLiteral("Defect Chip"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    msfgMap = new FlexGrid(QStringLiteral("msfgMap"), this);
    msfgMap->setAccessibleName(QStringLiteral("Chip map"));
    cmdGenerate = shopfloor::packing::makeButton(QStringLiteral("cmdGenerate"), QStringLiteral("Generate"), this);
    cmdSave = shopfloor::packing::makeButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), this);
    cmdReset = shopfloor::packing::makeButton(QStringLiteral("cmdReset"), QStringLiteral("&Reset"), this);
    cmdExit = shopfloor::packing::makeButton(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), this);

    auto* fields = new QGridLayout;
    fields->addWidget(shopfloor::packing::makeLabel(QStringLiteral("LTCC Lot No"), txtLot, this), 0, 0);
    fields->addWidget(txtLot, 0, 1);
    fields->addWidget(shopfloor::packing::makeLabel(QStringLiteral("Panel No"), cboPanel, this), 0, 2);
    fields->addWidget(cboPanel, 0, 3);
    fields->addWidget(shopfloor::packing::makeLabel(QStringLiteral("Chips Qty"), txtMax, this), 0, 4);
    fields->addWidget(txtMax, 0, 5);
    fields->addWidget(shopfloor::packing::makeLabel(QStringLiteral("Part No"), txtPartNo, this), 1, 0);
    fields->addWidget(txtPartNo, 1, 1);
    fields->addWidget(shopfloor::packing::makeLabel(QStringLiteral("First Serial No"), txtSN, this), 1, 2);
    fields->addWidget(txtSN, 1, 3);
    fields->addWidget(Label6, 1, 4, 1, 2);
    auto* legend = new QHBoxLayout;
    legend->addWidget(Shape1);
    legend->addWidget(Label7);
    legend->addStretch();
    fields->addLayout(legend, 2, 0, 1, 6);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdGenerate, cmdSave, cmdReset, cmdExit}) buttons->addWidget(b);
    buttons->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(msfgMap, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(body, 1);
    resize(twipsToPixels(12000), twipsToPixels(8000));

    // The key filter reports Enter as 13; that loads the lot, just as leaving the box does in
    // eventFilter.
    auto* lotKeys = KeyAsciiFilter::install(txtLot, false, true);
    connect(lotKeys, &KeyAsciiFilter::keyPress, this, [this](int k) {
        if (k == 13) LoadLotForSerial();
    });
    KeyAsciiFilter::install(txtSN, false, true);
    txtSN->installEventFilter(this);  // after the key filter: sees the keys first
    txtLot->installEventFilter(this);
    connect(cboPanel, &QComboBox::activated, this, &OPT_Load_SN::cboPanel_Click);
    connect(cmdGenerate, &QPushButton::clicked, this, &OPT_Load_SN::cmdGenerate_Click);
    connect(cmdSave, &QPushButton::clicked, this, &OPT_Load_SN::cmdSave_Click);
    connect(cmdReset, &QPushButton::clicked, this, &OPT_Load_SN::cmdReset_Click);
    connect(cmdExit, &QPushButton::clicked, this, &OPT_Load_SN::cmdExit_Click);
    connect(msfgMap, &FlexGrid::clicked, this, &OPT_Load_SN::msfgMap_Click);

    // Form_Load
    shell::PlaceChildForm(this);
    // No lot yet: zero geometry makes LoadPanelMap do nothing, and the map is a 1 x 1 placeholder.
    ChipCount = 0;
    PanelRows = 0;
    PanelCols = 0;
    InitSerialMapGrid(1, 1);
    ResetSerialEntry();
}

void OPT_Load_SN::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // dropControlBox runs only on the first show; later shows only pass through.
    if (shown_) return;
    shown_ = true;
    shopfloor::packing::dropControlBox(this);
}

bool OPT_Load_SN::eventFilter(QObject* o, QEvent* e) {
    if (o == txtSN && e->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(e)->text();
        // Returning true swallows '-' and '.', so neither can be typed into the serial box.
        if (t == QLatin1String("-") || t == QLatin1String(".")) return true;
    }
    // Only a focus loss that leftByUser accepts reloads the lot; checking_ in LoadLotForSerial
    // stops a reload caused by its own message boxes.
    if (o == txtLot && e->type() == QEvent::FocusOut && shopfloor::packing::leftByUser(static_cast<QFocusEvent*>(e)))
        LoadLotForSerial();
    return QWidget::eventFilter(o, e);
}

// ---- numbering ----

QString OPT_Load_SN::columnName(int j) {
    // Two-letter names cover 1 to 702: 27 gives 27/26=1 and 27%26=1, so "AA"; 52 is a multiple of
    // 26, so letter(52/26-1)="A" plus "Z" gives "AZ"; 53 gives "BA".
    auto letter = [](int n) { return QString(QChar('A' + n - 1)); };
    if (j <= 26) return letter(j);
    if (j % 26 != 0) return letter(j / 26) + letter(j % 26);
    return letter(j / 26 - 1) + QStringLiteral("Z");
}

// Positions as (row, column), both 1-based, in numbering order. The first letter says how a line
// runs (L/R along a row, U/D down a column), the second where the lines start. Example, 2 x 3: LU
// gives (1,1),(1,2),(1,3),(2,1)...; RD gives (2,3),(2,2),(2,1),(1,3)...; UL gives
// (1,1),(2,1),(1,2)...
QVector<QPoint> OPT_Load_SN::numberingOrder(const QString& code, int rows, int cols) {
    QVector<QPoint> out;  // x = row, y = column
    if (code == QLatin1String("NN") || rows <= 0 || cols <= 0) return out;
    QString c = code;
    static const QStringList known = {"LU", "RU", "LD", "RD", "UL", "UR", "DL", "DR"};
    // Any other code, including one shorter than two characters, falls back to LU, so c.at(0) and
    // c.at(1) below always exist.
    if (!known.contains(c)) c = QStringLiteral("LU");
    const QChar within = c.at(0);
    const QChar lines = c.at(1);
    if (within == QLatin1Char('L') || within == QLatin1Char('R')) {
        // Rows are the lines: from the top (U) or the bottom (D).
        for (int n = 0; n < rows; ++n) {
            const int r = lines == QLatin1Char('U') ? n + 1 : rows - n;
            for (int m = 0; m < cols; ++m) out.append(QPoint(r, within == QLatin1Char('L') ? m + 1 : cols - m));
        }
    } else {
        // Columns are the lines: from the left (L) or the right (R).
        for (int n = 0; n < cols; ++n) {
            const int k = lines == QLatin1Char('L') ? n + 1 : cols - n;
            for (int m = 0; m < rows; ++m) out.append(QPoint(within == QLatin1Char('U') ? m + 1 : rows - m, k));
        }
    }
    return out;
}

// ---- map ----

void OPT_Load_SN::InitSerialMapGrid(int rows, int cols) {
    FlexGrid* g = msfgMap;
    FormatFlexGrid(g, true);
    // Free selection: a defect chip in the current row keeps its red.
    g->view()->setSelectionBehavior(QAbstractItemView::SelectItems);
    g->clear();
    g->setFixedRows(1);
    g->setRows(rows + 1);
    g->setCols(cols + 1);
    g->setFixedCols(1);
    // The row headers count down: with 3 rows, grid rows 1, 2 and 3 show 3, 2 and 1.
    for (int i = 1; i <= rows; ++i) g->setTextMatrix(i, 0, QString::number(rows - i + 1));
    for (int j = 1; j <= cols; ++j) {
        g->setTextMatrix(0, j, columnName(j));
        g->setColWidth(j, 1400);
    }
    g->setColWidth(0, 500);
    for (int j = 0; j <= cols; ++j) g->setColAlignment(j, Qt::AlignCenter);
    // MapCols is set before ClearMap because setMapCell converts (row, column) into a MapSerials
    // index with it.
    MapCols = qMax(cols, 0);
    MapSerials = QStringList();
    // One empty entry per position, so AllCellsFilled stays false until every cell has a serial.
    for (int k = 0; k < qMax(rows, 0) * MapCols; ++k) MapSerials.append(QString());
    ClearMap(true);
}

// With resetColours false the texts are cleared but defect red stays; Generate uses this so
// defects remain visible under the new serials.
void OPT_Load_SN::ClearMap(bool resetColours) {
    FlexGrid* g = msfgMap;
    for (int r = 1; r < g->rows(); ++r)
        for (int c = 1; c < g->cols(); ++c) {
            setMapCell(r, c, QString());
            if (resetColours) {
                g->setCellBackColor(r, c, g->backColor());
                g->setCellForeColor(r, c, QColor(0, 0, 0));
                g->setCellFontBold(r, c, true);
            }
        }
}

bool OPT_Load_SN::AllCellsFilled() const {
    // A map with no positions counts as filled; cmdSave_Click guards that case by the grid's row
    // count.
    for (const QString& serial : MapSerials)
        if (serial.isEmpty()) return false;
    return true;
}

void OPT_Load_SN::setMapCell(int row, int col, const QString& serial) {
    msfgMap->setTextMatrix(row, col, serial);
    // Row-major index: row 2, column 3 with MapCols 4 gives 1*4+2=6. A cell outside the map
    // changes only the grid text.
    const int k = (row - 1) * MapCols + (col - 1);
    if (col >= 1 && col <= MapCols && k >= 0 && k < MapSerials.size()) MapSerials[k] = serial;
}

void OPT_Load_SN::showLotPart(const QString& chips, const QString& part) {
    // Text that is not a number gives 0 chips, so Generate then makes no serials.
    ShownChips = chips.trimmed().toInt();
    ShownPart = part;
    txtMax->setText(chips);
    txtPartNo->setText(part);
}

void OPT_Load_SN::ResetSerialEntry() {
    {
        // The lot box is cleared with its signals blocked. The panel list stays as it is; callers
        // clear it where needed.
        const QSignalBlocker block(txtLot);
        txtLot->clear();
    }
    cmdGenerate->setEnabled(false);
    cmdSave->setEnabled(false);
    txtSN->clear();
    txtSN->setReadOnly(true);
    ClearMap(true);
}

// ---- lot check ----

bool OPT_Load_SN::serialsLocked(const QString& lot, const QString& part) const {
    return shopfloor::common::lotSerialsLocked(sf(), lot, part, ChipCount);
}

bool OPT_Load_SN::refuseByStatus(const QString& lot) {
    const QString status = lotStatus(lot);
    if (status == QLatin1String("LH")) {
        ui::msgBox(QStringLiteral("This Lot is on hold now"));
        return true;
    }
    if (status == QLatin1String("LZ")) {
        ui::msgBox(QStringLiteral("This Lot has completed"), ui::Buttons::Ok, ui::Icon::Critical);
        return true;
    }
    return false;
}

void OPT_Load_SN::LoadLotForSerial() {
    // A message box or the panel list taking the focus must not check the lot again.
    if (checking_) return;
    checking_ = true;
    // Done clears checking_ on every return and on an exception, so the guard never stays set.
    struct Done {
        bool& f;
        ~Done() { f = false; }
    } done{checking_};

    {
        const QSignalBlocker block(cboPanel);
        cboPanel->clear();
    }
    txtSN->clear();
    ClearMap(true);
    showLotPart(QString(), QString());
    // An empty lot ends here, with the map, serial and panel list already cleared.
    if (txtLot->text().trimmed().isEmpty()) return;

    const QString lot = txtLot->text();
    auto refuse = [this](const QString& text, ui::Icon icon) {
        ui::msgBox(text, ui::Buttons::Ok, icon);
        ResetSerialEntry();
    };
    try {
        const db::Recordset rs = lotForSerial(lot);
        if (rs.isEmpty()) {
            refuse(QStringLiteral("This Lot No. cannot be found"), ui::Icon::Critical);
            return;
        }
        // The two numbering letters joined; "NN" marks a part that gets no serials.
        const QString code = rs.textAt(0, 9) + rs.textAt(0, 10);
        if (code == QLatin1String("NN")) {
            refuse(QStringLiteral("This Lot No. does not need to generate serial No"), ui::Icon::Critical);
            return;
        }
        // The geometry comes from the first panel row; ChipCount and the map shape then hold for
        // every panel of this lot.
        ChipCount = rs.at(0, 4).toInt();
        PanelRows = rs.at(0, 7).toInt();
        PanelCols = rs.at(0, 8).toInt();
        InitSerialMapGrid(PanelRows, PanelCols);
        // Computed in 64 bits so a large rows x cols cannot overflow. Example: 10 x 12 = 120
        // positions against 100 chips is refused; fewer positions than chips passes.
        if (qint64(PanelRows) * PanelCols > ChipCount) {
            refuse(QStringLiteral("The chip map of Part No %1 has %2 x %3 positions but only %4 chips, "
                                  "please check the Part No. setting")
                       .arg(rs.textAt(0, 3))
                       .arg(PanelRows)
                       .arg(PanelCols)
                       .arg(ChipCount),
                   ui::Icon::Critical);
            return;
        }
        const QString part = rs.textAt(0, 3);
        const QString current = rs.textAt(0, 5);
        // Held and completed lots are refused whichever step they stand at.
        if (refuseByStatus(lot)) {
            ResetSerialEntry();
            return;
        }
        const QString notReady = QStringLiteral("Serial No. is not ready for this Lot No.");
        // "00000" is the incoming step: a lot that has not started must have an 'SN' step at route
        // position 1. A lot under way must first be free to change its serials, and the step after
        // its current one must be 'SN'.
        if (current == QLatin1String("00000")) {
            const db::Recordset first = firstRouteStep(part);
            if (first.isEmpty() || first.textAt(0, 2) != QLatin1String("SN")) {
                refuse(notReady, ui::Icon::Critical);
                return;
            }
        } else {
            if (serialsLocked(lot, part)) {
                refuse(QStringLiteral("Serial No. cannot be changed for this Lot No."), ui::Icon::Critical);
                return;
            }
            const db::Recordset next = nextRouteStep(part, current);
            if (next.isEmpty() || next.textAt(0, 2) != QLatin1String("SN")) {
                refuse(notReady, ui::Icon::Critical);
                return;
            }
        }

        cmdGenerate->setEnabled(false);
        txtSN->clear();
        txtSN->setReadOnly(true);
        {
            const QSignalBlocker block(cboPanel);
            // showLotPart runs for every panel, so the last panel row's chips and part stay shown
            // and ShownChips and ShownPart come from it.
            for (int i = 0; i < rs.RecordCount(); ++i) {
                showLotPart(rs.textAt(i, 4), rs.textAt(i, 3));
                cboPanel->addItem(rs.textAt(i, 2));
            }
            // No panel is chosen, so the operator must pick one, which opens the serial box
            // through cboPanel_Click.
            cboPanel->setCurrentIndex(-1);
        }
        cboPanel->setFocus();
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

// ---- panel ----

void OPT_Load_SN::cboPanel_Click() {
    if (cboPanel->currentText().isEmpty()) return;
    txtSN->clear();
    txtSN->setReadOnly(false);
    cmdGenerate->setEnabled(true);
    LoadPanelMap(cboPanel->currentText());
}

void OPT_Load_SN::LoadPanelMap(const QString& panel) {
    // ChipCount 0 means no lot has been loaded, so there is no geometry to build a map from.
    if (panel.isEmpty() || ChipCount == 0) return;
    try {
        InitSerialMapGrid(PanelRows, PanelCols);
        const db::Recordset rs = sf().query(QStringLiteral("SELECT map_id, defect_id, sn_no FROM panel_info "
                                                           "WHERE panel_no = ? AND map_id IS NOT NULL ORDER BY map_id"),
                                            {panel});
        PanelHasChipRows = !rs.isEmpty();
        // ShownChipRows is the panel as shown; Save passes it on so savePanelSerials can report
        // PanelChanged when another save altered the panel meanwhile.
        ShownChipRows = shopfloor::common::panelChipRows(sf(), panel);
        // Each row goes to the position its map_id names; a missing position stays empty.
        QVector<bool> placed(cellCount() + 1, false);
        for (int i = 0; i < rs.RecordCount(); ++i) {
            const qint64 k = rs.at(i, 0).toLongLong();
            if (k < 1 || k > cellCount()) continue;
            // map_id counts row-major from 1: k=7 with 3 columns gives row (6/3)+1=3 and column
            // (6%3)+1=1.
            const int r = int((k - 1) / PanelCols) + 1;
            const int c = int((k - 1) % PanelCols) + 1;
            // When a map_id repeats, only the first row's serial is placed, but every row with a
            // defect_id paints the cell red.
            if (!placed[k]) setMapCell(r, c, rs.textAt(i, 2));
            placed[k] = true;
            if (!rs.at(i, 1).isNull()) {
                msfgMap->setCellBackColor(r, c, kDefectBack);
                msfgMap->setCellForeColor(r, c, kDefectFore);
            }
        }
        msfgMap->setFocus();
        cmdSave->setEnabled(AllCellsFilled());
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

// ---- generate ----

void OPT_Load_SN::cmdGenerate_Click() {
    if (txtLot->text().isEmpty()) {
        ui::msgBox(QStringLiteral("Please enter the Lot No."));
        txtLot->setFocus();
        return;
    }
    if (cboPanel->currentText().isEmpty()) {
        ui::msgBox(QStringLiteral("Please enter the Panel No."));
        cboPanel->setFocus();
        return;
    }
    // The busy cursor is made only after the checks with message boxes; holding it in a unique_ptr
    // lets the catch reset it too.
    std::unique_ptr<ui::BusyCursor> busy;
    try {
        // The lock is checked again here, because the lot may have moved on since it was loaded.
        if (serialsLocked(txtLot->text(), ShownPart)) {
            ui::msgBox(QStringLiteral("Serial No. cannot be changed for this Lot No."), ui::Buttons::Ok,
                       ui::Icon::Critical);
            ResetSerialEntry();
            const QSignalBlocker block(cboPanel);
            cboPanel->clear();
            return;
        }
        const db::Recordset numbering =
            sf().query(QStringLiteral("SELECT action1, action2 FROM ltcc_master WHERE ltcc_pn = ?"), {ShownPart});
        if (numbering.isEmpty() || numbering.isNull(0) || numbering.isNull(1)) {
            ui::msgBox(QStringLiteral("Please setup the Part No. Numbering first"));
            return;
        }
        if (txtSN->text().isEmpty()) {
            ui::msgBox(QStringLiteral("Please enter the first Serial No"));
            txtSN->setFocus();
            return;
        }
        ClearMap(false);
        // ShownChips serials are made, but the list holds at least ChipCount entries, so every
        // index up to count-1 fits, and FillMapByNumbering stops at the list's end.
        const int count = ShownChips;
        GeneratedSerials = QStringList();
        for (int i = 0; i < qMax(count, ChipCount); ++i) GeneratedSerials.append(QString());

        const QString s1 = txtSN->text().trimmed();
        // Nine characters whose last five are digits; the first four become the fixed prefix.
        // Example "ABCD00098" with 4 chips gives 00098, 00099, 00100, 00101.
        if (s1.size() != 9 || !isFiveDigits(s1.right(5))) {
            ui::msgBox(QStringLiteral("Invalid Serial No"));
            txtSN->setFocus();
            return;
        }
        if (serialExists(s1)) {
            ui::msgBox(QStringLiteral("This Serial No ") + s1 + QStringLiteral(" is already exist..."));
            txtSN->setFocus();
            return;
        }
        if (!GeneratedSerials.isEmpty()) GeneratedSerials[0] = s1;
        qint64 n = s1.right(5).toLongLong();
        busy = std::make_unique<ui::BusyCursor>();
        shell::ProgressStart(count);
        const QString prefix = s1.left(4);
        for (int j = 1; j <= count - 1; ++j) {
            ++n;
            // Counting past 99999 formats six digits, so the serial has ten characters and the
            // loop stops at the length check.
            const QString s = prefix + QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
            if (s.size() != 9) {
                ui::msgBox(QStringLiteral("Invalid Serial No"));
                break;
            }
            // On either break the remaining serials stay empty; whatever was made is still placed,
            // and any empty cell keeps Save disabled.
            if (serialExists(s)) {
                ui::msgBox(QStringLiteral("This Serial No ") + s + QStringLiteral(" is already exist"));
                break;
            }
            GeneratedSerials[j] = s;
            shell::ProgressStep(j);
        }
        // The code is read from ltcc_master now rather than taken from the lot load, so it matches
        // the part's current setting.
        FillMapByNumbering(numbering.text(0) + numbering.text(1));
        shell::ProgressEnd();
        busy.reset();
        msfgMap->setFocus();
    } catch (const platform::NumberedError& e) {
        // The progress bar and busy cursor are ended before the error box, as on the normal path.
        shell::ProgressEnd();
        busy.reset();
        ui::ShowError(e);
    }
}

void OPT_Load_SN::FillMapByNumbering(const QString& code) {
    if (ChipCount == 0 || code.isEmpty()) return;
    msfgMap->setRedraw(false);
    // The grid's own size, less its header row and column, gives the positions; serial k goes to
    // the k-th position in the numbering order.
    const QVector<QPoint> order = numberingOrder(code, msfgMap->rows() - 1, msfgMap->cols() - 1);
    for (int k = 0; k < order.size() && k < GeneratedSerials.size(); ++k)
        setMapCell(order[k].x(), order[k].y(), GeneratedSerials[k]);
    msfgMap->setRedraw(true);
    msfgMap->setFocus();
    cmdSave->setEnabled(AllCellsFilled());
}

void OPT_Load_SN::msfgMap_Click() {
    FlexGrid* g = msfgMap;
    if (g->rows() <= 1 || g->row() < 1) return;
    if (g->textMatrix(g->row(), 0).isEmpty()) return;
    // A click on a header row or header column is ignored; a data cell copies its serial into the
    // first-serial box.
    if (g->mouseCol() < 1 || g->mouseRow() < 1) return;
    txtSN->setText(g->textMatrix(g->row(), g->col()));
}

// ---- save ----

void OPT_Load_SN::cmdSave_Click() {
    if (txtLot->text().isEmpty()) {
        ui::msgBox(QStringLiteral("Please enter the Lot No."));
        txtLot->setFocus();
        return;
    }
    if (cboPanel->currentText().isEmpty()) {
        ui::msgBox(QStringLiteral("Please enter the Panel No."));
        cboPanel->setFocus();
        return;
    }
    const QString panel = cboPanel->currentText();
    try {
        // The lock is checked again before anything is written; a locked lot clears the whole
        // entry, panel list included.
        if (serialsLocked(txtLot->text(), ShownPart)) {
            ui::msgBox(QStringLiteral("Serial No. cannot be changed for this Lot No."), ui::Buttons::Ok,
                       ui::Icon::Critical);
            ResetSerialEntry();
            const QSignalBlocker block(cboPanel);
            cboPanel->clear();
            return;
        }
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return;
    }
    // A grid with only its header row means no map is loaded, so there is nothing to save.
    if (msfgMap->rows() <= 1) return;
    if (!AllCellsFilled()) {
        ui::msgBox(QStringLiteral("Serial No. is not ready for this Panel No."), ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    if (!ui::confirm(QStringLiteral("Confirm to Save?"))) return;

    // The save gets the lot, part, panel, user, chip count, the panel rows as shown, and the map's
    // serials in row-major order.
    shopfloor::common::PanelSerials serials{txtLot->text(), ShownPart,     panel, Module::CurrentUserID,
                                            ChipCount,      ShownChipRows, {}};
    serials.cells = MapSerials;
    shopfloor::common::SerialSaved saved;
    // The error is kept and shown only after the busy cursor and progress bar end, so the box
    // never appears under a busy cursor.
    std::optional<db::DbError> failure;
    {
        ui::BusyCursor busy;
        shell::ProgressStart(ShownChips + 1);
        try {
            // The progress bar was started at ShownChips + 1; the callback moves it as
            // savePanelSerials goes.
            saved = shopfloor::common::savePanelSerials(sf(), serials, [](int k) { shell::ProgressStep(k); });
        } catch (const db::DbError& e) {
            failure = e;
        }
        shell::ProgressEnd();
    }
    if (failure) {
        ui::ShowError(*failure);
        return;
    }
    switch (saved.outcome) {
    case shopfloor::common::SerialSave::Saved: break;
    // A lot put on hold or completed since it was checked takes no serials.
    case shopfloor::common::SerialSave::Held: ui::msgBox(QStringLiteral("This Lot is on hold now")); return;
    case shopfloor::common::SerialSave::Completed:
        ui::msgBox(QStringLiteral("This Lot has completed"), ui::Buttons::Ok, ui::Icon::Critical);
        return;
    case shopfloor::common::SerialSave::Locked:
        ui::msgBox(QStringLiteral("Serial No. cannot be changed for this Lot No."), ui::Buttons::Ok,
                   ui::Icon::Critical);
        ResetSerialEntry();
        {
            const QSignalBlocker block(cboPanel);
            cboPanel->clear();
        }
        return;
    case shopfloor::common::SerialSave::PanelChanged:
        // Another workstation saved this panel since it was shown: show what it holds now.
        ui::msgBox(QStringLiteral("The Serial No. of Panel No. ") + panel +
                       QStringLiteral(" have been changed meanwhile, please check them again"),
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        txtSN->clear();
        LoadPanelMap(panel);
        return;
    case shopfloor::common::SerialSave::SerialTaken:
        ui::msgBox(QStringLiteral("This Serial No ") + saved.serial + QStringLiteral(" is already exist"));
        return;
    case shopfloor::common::SerialSave::NoSeriesRow:
        ui::msgBox(shopfloor::common::numberSeriesRowMissingText(), ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    // After a save the map and serial box are emptied, but the chosen panel stays in the list.
    txtSN->clear();
    ClearMap(true);
    try {
        // The panel as this save left it: a next save of it is no change by another.
        ShownChipRows = shopfloor::common::panelChipRows(sf(), panel);
    } catch (const db::DbError&) {
        // Left as shown: a next save then asks to check the panel again.
    }
    ui::msgBox(QStringLiteral("Save completed"));
    cboPanel->setFocus();
}

// ---- reset and exit ----

void OPT_Load_SN::cmdReset_Click() {
    // Back to the state after opening: no lot, no panels, no part shown, and the 1 x 1 placeholder
    // map.
    ResetSerialEntry();
    {
        const QSignalBlocker block(cboPanel);
        cboPanel->clear();
    }
    showLotPart(QString(), QString());
    InitSerialMapGrid(1, 1);
}

void OPT_Load_SN::cmdExit_Click() { shell::ExitClosingSharedRs(this); }

}  // namespace shopfloor::packing
