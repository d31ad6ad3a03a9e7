/*
 * Builds a packing lot from finished LTCC lots of one packing part and hands it over to the TRBQ
 * database. The steps run in order: a new lot number, a project, a packing part whose preset
 * quantity comes from ltcc_master, then Load fills the left grid with remnant lots and completed
 * lots. Double-clicks move lots between that grid and the right grid, and a floating editor sets
 * each chosen lot's packed quantity. Save checks the header and the total, writes the lot through
 * savePackingLot, then sends the hand-over on its own connection. OfferedLots and ChosenLots
 * mirror grid rows from 1, so row r is list index r - 1, and every grid change keeps them in step.
 * Unsent hand-overs stay pending and are offered at opening, through Resend and again before the
 * program ends.
 */
#include "shopfloor/packing/OPT_PACK.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/BusyCursor.h"
#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "platform/Settings.h"
#include "platform/Transaction.h"
#include "shell/controls/KeyFilter.h"
#include "shell/frame/EndGuards.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ScreenKit.h"
#include "shopfloor/common/Lots.h"
#include "shopfloor/common/Packing.h"
#include "shopfloor/packing/PackingLook.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shell::FormatFlexGrid;
using shell::KeyAsciiFilter;
using shell::ShowCellEditor;
using shell::twipsToPixels;

namespace shopfloor::packing {

namespace {

// Design widths of the two grids. They set each grid's minimum pixel width, and InitPackGrids
// shares these widths out among the grid's columns.
constexpr int kInfoWidth = 6315;  // twips
constexpr int kSelWidth = 4395;

// Each call returns the module's shop floor session, which the lookups and the save run through.
db::Session sf() { return Module::shopFloor(); }

// A quantity cell as a number (an empty cell reads 0).
qint64 qty(const QString& text) { return text.trimmed().toLongLong(); }

// The hand-over row of the packing lot, in place of any row of that number.
void writeHandOver(const db::Session& link, const shopfloor::common::HandOver& h) {
    // Either call can throw before the commit, so a delete never stands without its insert.
    db::Transaction tx(link);
    shopfloor::common::deleteHandOver(link, h.ptNo);
    shopfloor::common::insertHandOver(link, h.ptNo, h.packingPart, h.time, h.goods, ::settings::packingCustomerName(),
                                      h.project);
    tx.commit();
}

}  // namespace

OPT_PACK::OPT_PACK(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OPT_PACK"));
    setWindowTitle(QStringLiteral("Operation - QA Packing"));
    setFont(QFont(QStringLiteral("Arial"), 9));

    frmItem = new QFrame(this);
    frmItem->setObjectName(QStringLiteral("frmItem"));
    frmItem->setAutoFillBackground(true);
    frmItem->setStyleSheet(QStringLiteral("QFrame#frmItem { background-color: #E0E0E0; }"));
    txtLot = shopfloor::packing::makeBox(QStringLiteral("txtLot"), 11, QString(), frmItem);
    QFont listFont(QStringLiteral("Arial"));
    listFont.setPointSizeF(8.4);
    cboProj = new QComboBox(frmItem);
    cboProj->setObjectName(QStringLiteral("cboProj"));
    cboProj->setFont(listFont);
    cboPackPart = new QComboBox(frmItem);
    cboPackPart->setObjectName(QStringLiteral("cboPackPart"));
    cboPackPart->setFont(listFont);
    txtQTY = shopfloor::packing::makeBox(QStringLiteral("txtQTY"), 0, QString(), frmItem);
    shopfloor::packing::makeDisplayOnly(txtQTY);
    // Each field's label sits in row 0 above its control in row 1, one column per field.
    auto* header = new QGridLayout(frmItem);
    const QList<QPair<QString, QWidget*>> fields = {{QStringLiteral("New Packing Lot No."), txtLot},
                                                    {QStringLiteral("Project ID"), cboProj},
                                                    {QStringLiteral("Packing Part No"), cboPackPart},
                                                    {QStringLiteral("QTY"), txtQTY}};
    for (int i = 0; i < fields.size(); ++i) {
        header->addWidget(shopfloor::packing::makeLabel(fields[i].first, fields[i].second, frmItem, true), 0, i);
        header->addWidget(fields[i].second, 1, i);
    }

    MsfgInfo = new FlexGrid(QStringLiteral("MsfgInfo"), this);
    MsfgInfo->setAccessibleName(QStringLiteral("LTCC lots to pack"));
    MsfgInfo->setMinimumWidth(twipsToPixels(kInfoWidth));
    // Keeping its size while hidden stops msfgSel from spreading across while LoadPackableLots
    // hides this grid to fill it.
    QSizePolicy keep = MsfgInfo->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    MsfgInfo->setSizePolicy(keep);
    msfgSel = new FlexGrid(QStringLiteral("msfgSel"), this);
    msfgSel->setAccessibleName(QStringLiteral("LTCC lots in the packing lot"));
    msfgSel->setMinimumWidth(twipsToPixels(kSelWidth));
    // A floating editor over msfgSel column 5. msfgSel_Click shows it, and txtPackQty_LostFocus
    // writes its value back and hides it.
    txtPackQty = shopfloor::packing::makeBox(QStringLiteral("txtPackQty"), 4, QStringLiteral("Packed Qty"), this);
    txtPackQty->hide();

    cmdLoad = shopfloor::packing::makeButton(QStringLiteral("cmdLoad"), QStringLiteral("Load"), this);
    cmdSave = shopfloor::packing::makeButton(QStringLiteral("cmdSave"), QStringLiteral("Save"), this);
    cmdReset = shopfloor::packing::makeButton(QStringLiteral("cmdReset"), QStringLiteral("Reset"), this);
    cmdExit = shopfloor::packing::makeButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), this);
    cmdResend = shopfloor::packing::makeButton(QStringLiteral("cmdResend"), QStringLiteral("Resend"), this);
    cmdResend->setAccessibleName(QStringLiteral("Resend the hand-over"));
    // Stays hidden until showResend finds a pending hand-over.
    cmdResend->hide();

    auto* grids = new QHBoxLayout;
    // The grids share the width 6 : 4, matching the ratio of their design widths.
    grids->addWidget(MsfgInfo, 6);
    grids->addWidget(msfgSel, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdResend);
    buttons->addStretch();
    for (QPushButton* b : {cmdLoad, cmdSave, cmdReset, cmdExit}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frmItem);
    layout->addLayout(grids, 1);
    layout->addLayout(buttons);
    resize(twipsToPixels(11000), twipsToPixels(7000));

    auto* lotKeys = KeyAsciiFilter::install(txtLot, false, true);
    // Enter moves on to the packing part. The focus-out that follows runs the lot number checks in
    // eventFilter.
    connect(lotKeys, &KeyAsciiFilter::keyPress, this, [this](int k) {
        if (k == 13) cboPackPart->setFocus();
    });
    txtLot->installEventFilter(this);
    auto* qtyKeys = KeyAsciiFilter::install(txtPackQty, true, true);
    connect(qtyKeys, &KeyAsciiFilter::keyPress, this, [this](int k) {
        if (k == 13) msfgSel->view()->setFocus();
    });
    txtPackQty->installEventFilter(this);  // after the key filter: refuses "-" first
    connect(cboProj, &QComboBox::activated, this, &OPT_PACK::cboProj_Click);
    connect(cboPackPart, &QComboBox::activated, this, &OPT_PACK::cboPackPart_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &OPT_PACK::cmdLoad_Click);
    connect(cmdSave, &QPushButton::clicked, this, &OPT_PACK::cmdSave_Click);
    connect(cmdReset, &QPushButton::clicked, this, &OPT_PACK::cmdReset_Click);
    connect(cmdExit, &QPushButton::clicked, this, &OPT_PACK::cmdExit_Click);
    connect(cmdResend, &QPushButton::clicked, this, &OPT_PACK::cmdResend_Click);
    // A double-click on the left grid chooses a lot, a double-click on the right grid returns it,
    // and a single click on the right grid edits the packed quantity.
    connect(MsfgInfo, &FlexGrid::doubleClicked, this, &OPT_PACK::msfginfo_DblClick);
    connect(msfgSel, &FlexGrid::doubleClicked, this, &OPT_PACK::msfgSel_DblClick);
    connect(msfgSel, &FlexGrid::clicked, this, &OPT_PACK::msfgSel_Click);

    // Form_Load
    shell::PlaceChildForm(this);
    // The grids are formatted before InitPacking can show any message or load anything.
    InitPackGrids();
    InitPacking();
    // The program does not end over unsent hand-overs without asking.
    shell::addEndGuard(this, [this] { return mayEndWithPendingHandOvers(); });
}

// cmdExit_Click releases the connection as well, so both paths end with it released.
OPT_PACK::~OPT_PACK() { Module::releaseShopFloorConn(); }

void OPT_PACK::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // dropControlBox runs on the first show only, not each time the form is shown again.
    if (shown_) return;
    shown_ = true;
    shopfloor::packing::dropControlBox(this);
}

bool OPT_PACK::eventFilter(QObject* o, QEvent* e) {
    // Refusing "-" in the quantity editor keeps a typed packed quantity from being negative.
    if (o == txtPackQty && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->text() == QLatin1String("-"))
        return true;
    // Only a focus change the user made runs the checks, so moving focus from code triggers
    // neither handler.
    if (e->type() == QEvent::FocusOut && shopfloor::packing::leftByUser(static_cast<QFocusEvent*>(e))) {
        if (o == txtLot) txtLot_LostFocus();
        if (o == txtPackQty) txtPackQty_LostFocus();
    }
    return QWidget::eventFilter(o, e);
}

// ---- opening ----

void OPT_PACK::InitPackGrids() {
    // Column 0 is a narrow marker, columns 1 to 3 show the lot, and column 4 has width 0 but holds
    // each lot's load order.
    FormatFlexGrid(MsfgInfo, true);
    MsfgInfo->setFixedRows(1);
    MsfgInfo->setRows(1);
    MsfgInfo->setCols(5);
    const QStringList infoHeads = {QString(), QStringLiteral("LTCC Lot No"), QStringLiteral("Out time"),
                                   QStringLiteral("Goods Qty"), QString()};
    // Example: 6315 - 580 = 5735, which gives 2294 twips each for lot and time and 1147 for
    // quantity, 6035 in all with the 300-twip marker.
    const double wi = kInfoWidth - 580;
    const QList<int> infoWidths = {300, qRound(wi * 0.4), qRound(wi * 0.4), qRound(wi * 0.2), 0};
    for (int c = 0; c < 5; ++c) {
        MsfgInfo->setTextMatrix(0, c, infoHeads[c]);
        MsfgInfo->setColWidth(c, infoWidths[c]);
    }
    MsfgInfo->setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    MsfgInfo->setColAlignment(2, Qt::AlignCenter);
    MsfgInfo->setColAlignment(3, Qt::AlignCenter);

    FormatFlexGrid(msfgSel, true);
    msfgSel->setFixedRows(1);
    msfgSel->setRows(1);
    // Columns 0, 2 and 4 have width 0. Column 2 keeps the out time and column 4 the load order, so
    // a lot keeps both while chosen.
    msfgSel->setCols(6);
    const QStringList selHeads = {QString(), QStringLiteral("LTCC Lot No"), QString(), QStringLiteral("Goods Qty"),
                                  QString(), QStringLiteral("Packed Qty")};
    // Example: 4395 - 280 = 4115, which gives 1646 twips for the lot and qRound(1234.5) = 1235
    // each for the two quantities.
    const double ws = kSelWidth - 280;
    const QList<int> selWidths = {0, qRound(ws * 0.4), 0, qRound(ws * 0.3), 0, qRound(ws * 0.3)};
    for (int c = 0; c < 6; ++c) {
        msfgSel->setTextMatrix(0, c, selHeads[c]);
        msfgSel->setColWidth(c, selWidths[c]);
    }
    msfgSel->setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    msfgSel->setColAlignment(3, Qt::AlignCenter);
    msfgSel->setColAlignment(5, Qt::AlignCenter);
}

void OPT_PACK::InitPacking() {
    try {
        const db::Recordset rs = sf().query(QStringLiteral("SELECT proj_id FROM proj_info ORDER BY proj_id"));
        // Signals stay blocked so that filling the list does not run cboProj_Click. The blank
        // first entry and index -1 leave no project chosen.
        const QSignalBlocker block(cboProj);
        cboProj->clear();
        cboProj->addItem(QString());
        for (int i = 0; i < rs.RecordCount(); ++i)
            if (!rs.at(i, 0).isNull()) cboProj->addItem(rs.textAt(i, 0));
        cboProj->setCurrentIndex(-1);
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return;
    }
    try {
        HandOverTableMissing = shopfloor::common::handOverTableMissing(sf());
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return;
    }
    // The missing table is reported once here. pendingHandOvers then stays silent, and
    // cmdSave_Click refuses any save that would hand over.
    if (HandOverTableMissing)
        ui::msgBox(shopfloor::common::handOverTableMissingText(sf()), ui::Buttons::Ok, ui::Icon::Critical);
    {
        const QSignalBlocker block(cboPackPart);
        cboPackPart->clear();
        cboPackPart->addItem(QString());
        cboPackPart->setCurrentIndex(-1);
    }
    EnablePackHeader(true);
    cmdLoad->setEnabled(false);
    cmdSave->setEnabled(false);
    const Module::Opened opened = Module::OpenShopFloorConnection(Module::IsProductionServer);
    // Hand-overs are recorded and sent only when this connection opened, which fixes save.handOver
    // for the whole session.
    ShopFloorConnected = opened.ok;
    if (opened.error) ui::ShowError(*opened.error, ui::ErrorForm::Plain);
    if (!ShopFloorConnected) ui::msgBox(QStringLiteral("The TRBQ database can not be connected, Please call IT"));
    // offerPendingHandOvers calls showResend itself, so both branches set up the Resend button.
    if (ShopFloorConnected) offerPendingHandOvers();
    else showResend();
}

void OPT_PACK::EnablePackHeader(bool enabled) {
    // Load and Save are part of this group, so callers that enable the header disable those two
    // again afterwards.
    for (QWidget* w : std::initializer_list<QWidget*>{cboProj, cboPackPart, txtLot, cmdLoad, cmdSave})
        w->setEnabled(enabled);
}

bool OPT_PACK::PackingLotExists() const { return shopfloor::common::packingLotExists(sf(), txtLot->text().trimmed()); }

bool OPT_PACK::IsLtccLotNo() const { return shopfloor::common::isLtccLotNo(sf(), txtLot->text().trimmed()); }

// Cutting a grid back to its header also clears the lot list that mirrors it, so row r and list
// index r - 1 stay the same lot.
void OPT_PACK::cutToHeader(FlexGrid* g) {
    g->setRows(1);
    if (g == MsfgInfo) OfferedLots.clear();
    if (g == msfgSel) ChosenLots.clear();
}

void OPT_PACK::showLot(FlexGrid* g, int row, const PackableLot& lot) {
    // An unknown goods quantity shows as an empty cell, and qty reads an empty cell as 0.
    const QString goods = lot.goods ? QString::number(*lot.goods) : QString();
    g->setTextMatrix(row, 1, lot.lotNo);
    g->setTextMatrix(row, 2, lot.outTime);
    g->setTextMatrix(row, 3, goods);
    g->setTextMatrix(row, 4, QString::number(lot.order));
    // Only msfgSel has column 5. It starts at the full goods quantity, so a lot left unedited
    // packs all its goods, for example 120 of 120.
    if (g->cols() > 5) g->setTextMatrix(row, 5, goods);
}

// ---- the packing lot number ----

void OPT_PACK::txtLot_LostFocus() {
    // An empty box is not checked here. cmdSave_Click refuses an empty lot number.
    if (txtLot->text().trimmed().isEmpty()) return;
    try {
        QString refusal;
        // The number must be unused both as a packing lot and as an LTCC lot. On refusal the box
        // is cleared.
        if (PackingLotExists()) refusal = QStringLiteral("This Packing Lot No. has already been used...");
        else if (IsLtccLotNo()) refusal = QStringLiteral("This No. has already been used for LTCC Lot No...");
        if (refusal.isEmpty()) return;
        ui::msgBox(refusal);
        txtLot->clear();
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

// ---- project and packing part ----

void OPT_PACK::cboProj_Click() {
    // A new project empties the offered lots but keeps the chosen ones. An index of 0 or less
    // means the blank entry or no choice.
    cutToHeader(MsfgInfo);
    if (cboProj->currentIndex() <= 0) return;
    try {
        // Every packing part is offered, whichever project is chosen.
        const db::Recordset rs = shopfloor::common::packingParts(sf());
        const QSignalBlocker block(cboPackPart);
        cboPackPart->clear();
        cboPackPart->addItem(QString());
        for (int i = 0; i < rs.RecordCount(); ++i)
            if (!rs.at(i, 0).isNull()) cboPackPart->addItem(rs.textAt(i, 0));
        cboPackPart->setCurrentIndex(-1);
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

void OPT_PACK::cboPackPart_Click() {
    // Any part change drops both grids and the preset quantity, so no lot of another part can
    // remain chosen.
    txtQTY->clear();
    PresetQty = 0;
    cutToHeader(MsfgInfo);
    cutToHeader(msfgSel);
    txtPackQty->hide();
    if (cboPackPart->currentIndex() < 0) return;
    const QString part = cboPackPart->currentText();
    try {
        const db::Recordset preset =
            sf().query(QStringLiteral("SELECT max_chips FROM ltcc_master WHERE ltcc_pn = ?"), {part.trimmed()});
        // Without a master row the whole header is disabled, and only Reset enables it again.
        if (preset.isEmpty()) {
            ui::msgBox(QStringLiteral("Please setup the Packing Part No. first"));
            EnablePackHeader(false);
            return;
        }
        // A null max_chips reads as a preset of 0, so any nonzero total then asks for confirmation
        // at save.
        PresetQty = preset.isNull(0) ? 0 : preset.value(0).toLongLong();
        txtQTY->setText(QString::number(PresetQty));
        const db::Recordset route =
            sf().query(QStringLiteral("SELECT proc_id FROM proc_seq WHERE ltcc_pn = ?"), {part});
        // With no process route, Load stays disabled for this part.
        if (route.isEmpty()) {
            ui::msgBox(QStringLiteral("No Proecess can be found for this Parking Part No."));
            cboPackPart->setFocus();
            return;
        }
        // Load is enabled only for a real part, never for the blank entry at index 0.
        if (cboPackPart->currentIndex() > 0) cmdLoad->setEnabled(true);
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

// ---- load ----

void OPT_PACK::cmdLoad_Click() {
    // Load works once per part choice. cboPackPart_Click is what enables it again.
    cmdLoad->setEnabled(false);
    if (cboPackPart->currentText().isEmpty()) {
        ui::msgBox(QStringLiteral("Please select a packing part no first"));
        return;
    }
    LoadPackableLots(cboPackPart->currentText());
}

void OPT_PACK::LoadPackableLots(const QString& packingPart) {
    try {
        MsfgInfo->hide();
        // Only the offered grid is cut, so the lots already chosen stay in msfgSel.
        cutToHeader(MsfgInfo);
        RemnantLots.clear();
        const db::Session s = sf();
        db::Recordset remnants = shopfloor::common::remnantLots(s, packingPart);
        for (int i = 0; i < remnants.RecordCount(); ++i) {
            // A remnant with a null or non-positive quantity in column 2 is not offered.
            if (remnants.at(i, 2).isNull() || remnants.at(i, 2).toLongLong() <= 0) continue;
            // The position is set because dateTime takes only a column.
            remnants.setPosition(i);
            const QDateTime updated = remnants.dateTime(1);
            const int r = MsfgInfo->rows();
            const PackableLot lot{
                remnants.textAt(i, 0),
                updated.isValid() ? updated.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")) : QString(),
                remnants.at(i, 2).toLongLong(), r};
            OfferedLots.append(lot);
            MsfgInfo->setRows(r + 1);
            showLot(MsfgInfo, r, lot);
            // Remembered so that the save can mark which packed lots were remnants.
            RemnantLots.append(remnants.textAt(i, 0));
        }
        db::Recordset completed = shopfloor::common::completedLotsToPack(s, packingPart);
        for (int i = 0; i < completed.RecordCount(); ++i) {
            completed.setPosition(i);
            const int r = MsfgInfo->rows();
            PackableLot lot{completed.textAt(i, 0), shopfloor::packing::localeDateTimeText(completed.dateTime(1)),
                            std::nullopt, r};
            if (!completed.at(i, 2).isNull()) lot.goods = completed.at(i, 2).toLongLong();
            OfferedLots.append(lot);
            MsfgInfo->setRows(r + 1);
            showLot(MsfgInfo, r, lot);
        }
        MsfgInfo->show();
        // Save is enabled only when at least one lot was offered.
        if (MsfgInfo->rows() > 1) cmdSave->setEnabled(true);
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

// ---- moving lots ----

void OPT_PACK::msfginfo_DblClick() {
    FlexGrid* g = MsfgInfo;
    if (g->rows() <= 1) return;
    const int r = g->mouseRow();
    // The row must lie both inside the grid and inside OfferedLots, because the list index is r -
    // 1.
    if (r < 1 || r >= g->rows() || r > OfferedLots.size()) return;
    g->setRow(r);
    // The lot keeps its load order while chosen. It is appended as the last row of msfgSel.
    const PackableLot lot = OfferedLots.takeAt(r - 1);
    const int s = msfgSel->rows();
    msfgSel->setRows(s + 1);
    showLot(msfgSel, s, lot);
    ChosenLots.append(lot);
    // Removing the grid row together with the list entry keeps the rows after it matched to their
    // lots.
    g->removeItem(r);
}

void OPT_PACK::msfgSel_DblClick() {
    FlexGrid* g = msfgSel;
    const int r = g->mouseRow();
    // Only a double-click on the lot column returns a lot, so a click on the quantity column stays
    // an edit.
    if (g->mouseCol() != 1 || r < 1 || r >= g->rows() || r > ChosenLots.size()) return;
    txtPackQty->hide();
    // Back to its place in the load order.
    OfferedLots.append(ChosenLots.takeAt(r - 1));
    // Example: offered orders 1 and 3 with lot 2 returned give [1, 3, 2], which sorts to [1, 2,
    // 3]. The grid is then rewritten from the list.
    std::stable_sort(OfferedLots.begin(), OfferedLots.end(),
                     [](const PackableLot& a, const PackableLot& b) { return a.order < b.order; });
    MsfgInfo->setRows(int(OfferedLots.size()) + 1);
    for (int i = 0; i < OfferedLots.size(); ++i) {
        // Column 0 is cleared so that no marker stays on a row that now shows another lot.
        MsfgInfo->setTextMatrix(i + 1, 0, QString());
        showLot(MsfgInfo, i + 1, OfferedLots[i]);
    }
    g->removeItem(r);
}

// ---- packed quantity ----

void OPT_PACK::msfgSel_Click() {
    FlexGrid* g = msfgSel;
    const int r = g->mouseRow();
    // Only the packed quantity column is editable. The row is kept in PackEditRow for
    // txtPackQty_LostFocus.
    if (g->mouseCol() != 5 || r < 1 || r >= g->rows() || r > ChosenLots.size()) return;
    PackEditRow = r;
    g->setCurrentCell(r, 5);
    // Room for every digit of the lot's quantity.
    const std::optional<qint64> goods = ChosenLots[r - 1].goods;
    // Example: goods 123456 allows 6 digits, while goods 50 or an unknown quantity allows the
    // minimum of 4.
    txtPackQty->setMaxLength(qMax(4, goods ? int(QString::number(*goods).size()) : 0));
    ShowCellEditor(g, txtPackQty);
    if (txtPackQty->text().isEmpty()) txtPackQty->setText(QStringLiteral("0"));
    txtPackQty->selectAll();
}

void OPT_PACK::txtPackQty_LostFocus() {
    // The message box and setFocus below can raise another focus-out while this check runs. The
    // flag ignores it, and Done clears the flag on every return.
    if (editing_ || !txtPackQty->isVisible()) return;
    editing_ = true;
    struct Done {
        bool& f;
        ~Done() { f = false; }
    } done{editing_};
    // A stale row, such as one removed since the editor opened, drops the edit.
    if (PackEditRow < 1 || PackEditRow >= msfgSel->rows() || PackEditRow > ChosenLots.size()) {
        txtPackQty->hide();
        return;
    }
    const std::optional<qint64> goods = ChosenLots[PackEditRow - 1].goods;
    QString t = txtPackQty->text();
    // Example: with goods 100, typing 150 is refused and the editor stays open. A lot with unknown
    // goods accepts only 0.
    if (!t.isEmpty() && qty(t) > goods.value_or(0)) {
        ui::msgBox(QStringLiteral("Packing qty cannot exceed ") + (goods ? QString::number(*goods) : QString()) +
                   QStringLiteral(" ..."));
        txtPackQty->setFocus();
        return;
    }
    // An emptied editor stores 0, so the row is left out at save.
    if (t.isEmpty()) t = QStringLiteral("0");
    msfgSel->setTextMatrix(PackEditRow, 5, t);
    txtPackQty->hide();
}

// ---- save ----

void OPT_PACK::cmdSave_Click() {
    // A pending edit is committed first, so the save sees the typed quantity.
    if (txtPackQty->isVisible()) txtPackQty_LostFocus();
    if (txtPackQty->isVisible()) return;  // the editor refused its value
    // The lot number and part are trimmed for the save. The project goes in as shown.
    const QString P = txtLot->text().trimmed();
    const QString K = cboPackPart->currentText().trimmed();
    const QString project = cboProj->currentText();
    if (project.isEmpty()) {
        ui::msgBox(QStringLiteral("Please choose Project"));
        cboProj->setFocus();
        return;
    }
    if (P.isEmpty()) {
        ui::msgBox(QStringLiteral("Please enter Packing Lot"));
        txtLot->setFocus();
        return;
    }
    if (cboPackPart->currentText().isEmpty()) {
        ui::msgBox(QStringLiteral("Please choose Packing Part No"));
        cboPackPart->setFocus();
        return;
    }
    // The total starts at 0 and the lot list empty. The loop below fills both, and handOver
    // follows whether TRBQ was connected at opening.
    shopfloor::common::PackingSave save{P, K, project, Module::CurrentUserID, 0, {}, ShopFloorConnected};
    // A save that would record a hand-over is refused whole when the hand-over table is missing.
    if (save.handOver && HandOverTableMissing) {
        ui::msgBox(shopfloor::common::handOverTableMissingText(sf()), ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    // Example: packed quantities 30, 0 and 20 give a total of 50, with two lots in the save. Rows
    // at 0 add nothing and are left out.
    for (int r = 1; r < msfgSel->rows() && r <= ChosenLots.size(); ++r) {
        // The packed quantity as typed; the lot as it was offered.
        const qint64 q = qty(msfgSel->textMatrix(r, 5));
        save.total += q;
        const PackableLot& chosen = ChosenLots[r - 1];
        const QString lot = chosen.lotNo.trimmed();
        bool remnant = false;
        // A lot counts as a remnant when its trimmed number matches any remembered remnant.
        for (const QString& l : RemnantLots) remnant = remnant || l.trimmed() == lot;
        if (q > 0) save.lots.append({lot, chosen.goods.value_or(0), q, remnant});
    }
    try {
        if (PackingLotExists()) {
            ui::msgBox(QStringLiteral("Duplicate Packing Lot No."));
            txtLot->setFocus();
            return;
        }
        if (IsLtccLotNo()) {
            ui::msgBox(QStringLiteral("This No. has already been used for LTCC Lot No..."));
            txtLot->setFocus();
            return;
        }
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return;
    }
    // A total of 0 is refused before any write.
    if (save.total == 0) {
        ui::msgBox(QStringLiteral("No Chips will be packed, please enter the number of chips"));
        msfgSel->view()->setFocus();
        return;
    }
    // Example: preset 100 and total 50 needs the user's confirmation. An equal total saves without
    // asking.
    if (save.total != PresetQty &&
        !ui::confirm(QStringLiteral("Total selected qty is not equal to the preset packing qty, confirm to continue?")))
        return;

    shopfloor::common::PackingSaved saved;
    try {
        ui::BusyCursor busy;
        // Checked again inside the save: another workstation may have taken the number
        // or packed one of the lots since.
        saved = shopfloor::common::savePackingLot(sf(), save);
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return;
    }
    QString refusal;
    // Each refusal from inside the save keeps the screen as it is so the user can correct the
    // entry. A missing series row shows its own critical message instead.
    switch (saved.result) {
    case shopfloor::common::PackingSaveResult::Saved: break;
    case shopfloor::common::PackingSaveResult::NumberTaken:
        refusal = QStringLiteral("Duplicate Packing Lot No.");
        break;
    case shopfloor::common::PackingSaveResult::LtccLotNo:
        refusal = QStringLiteral("This No. has already been used for LTCC Lot No...");
        break;
    case shopfloor::common::PackingSaveResult::LotTaken:
        refusal = QStringLiteral("The LTCC Lot No. ") + saved.lotNo +
                  QStringLiteral(" has been packed meanwhile, please Load again");
        break;
    case shopfloor::common::PackingSaveResult::NoSeriesRow:
        ui::msgBox(shopfloor::common::numberSeriesRowMissingText(), ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    if (!refusal.isEmpty()) {
        ui::msgBox(refusal);
        txtLot->setFocus();
        return;
    }

    // The hand-over goes on its own connection once the packing lot stands; until it
    // has gone, the packing lot's record of it keeps it.
    QString handOverError;
    // The success message shows even when the hand-over failed, and the failure message then
    // follows with its cause.
    if (ShopFloorConnected) handOverError = sendHandOver({P, K, project, saved.time, save.total});
    ui::msgBox(QStringLiteral("This Packing Lot had been created successfully"));
    if (!handOverError.isEmpty()) {
        ui::msgBox(QStringLiteral("The hand-over of Packing Lot ") + P +
                       QStringLiteral(" to the TRBQ database failed: ") + handOverError +
                       QStringLiteral("\nPress Resend to send it again."),
                   ui::Buttons::Ok, ui::Icon::Exclamation);
    }
    // Resend appears if this or any earlier hand-over is still pending. The reset then clears the
    // screen for the next lot.
    showResend();
    cmdReset_Click();
}

// ---- hand-over ----

QString OPT_PACK::sendHandOver(const shopfloor::common::HandOver& h) {
    try {
        // A connection lost since opening is opened again. If that fails, the reason goes back to
        // the caller as the error text.
        if (!Module::hasShopFloorConn()) {
            const Module::Opened opened = Module::OpenShopFloorConnection(Module::IsProductionServer);
            if (opened.error) ui::ShowError(*opened.error, ui::ErrorForm::Plain);
            if (!opened.ok) return QStringLiteral("The TRBQ database can not be connected");
        }
        const db::Session link = Module::shopFloorLink();
        try {
            writeHandOver(link, h);
        } catch (const db::DbError&) {
            // Sent at the same moment by another workstation, whose row met this one at
            // its key: this row, the same, takes its place.
            writeHandOver(link, h);
        }
    } catch (const db::DbError& e) {
        // A second failure returns as "number, description". An empty return means the hand-over
        // was sent.
        return QString::number(e.number()) + QStringLiteral(", ") + e.description();
    }
    try {
        // Sent: no longer to be offered. Should this fail, it is offered once more and
        // sent again, which writes the same row.
        shopfloor::common::deletePendingHandOver(sf(), h.ptNo);
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
    return QString();
}

// Returns the packing lot numbers still waiting. It returns none when the table is missing or the
// lookup fails, and a failed lookup is shown.
QStringList OPT_PACK::pendingHandOvers() const {
    QStringList out;
    if (HandOverTableMissing) return out;  // said at the opening
    try {
        for (const shopfloor::common::HandOver& h : shopfloor::common::pendingHandOvers(sf())) out << h.ptNo;
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
    return out;
}

void OPT_PACK::showResend() {
    const bool pending = !pendingHandOvers().isEmpty();
    // The button shows only while something is pending, and it is disabled whenever hidden.
    cmdResend->setVisible(pending);
    cmdResend->setEnabled(pending);
}

void OPT_PACK::offerPendingHandOvers() {
    const QStringList pending = pendingHandOvers();
    showResend();
    if (pending.isEmpty()) return;
    // Answering No leaves the hand-overs pending, with Resend still offered.
    if (ui::msgBox(QStringLiteral("The hand-over of Packing Lot ") + pending.join(QStringLiteral(", ")) +
                       QStringLiteral(" to the TRBQ database has not been sent. Send it now?"),
                   ui::Buttons::YesNo, ui::Icon::Question) == ui::Answer::Yes)
        cmdResend_Click();
}

bool OPT_PACK::mayEndWithPendingHandOvers() {
    const QStringList pending = pendingHandOvers();
    if (pending.isEmpty()) return true;
    // Returns true to let the program end. With pending hand-overs, the user decides.
    return ui::confirm(QStringLiteral("The hand-over of Packing Lot ") + pending.join(QStringLiteral(", ")) +
                       QStringLiteral(" has not been sent. Exit anyway?"));
}

void OPT_PACK::cmdResend_Click() {
    QStringList failed;
    try {
        // Every pending hand-over is tried even after one fails. Each failure is collected with
        // its packing lot number.
        for (const shopfloor::common::HandOver& h : shopfloor::common::pendingHandOvers(sf())) {
            const QString error = sendHandOver(h);
            if (!error.isEmpty()) failed << h.ptNo + QStringLiteral(": ") + error;
        }
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return;
    }
    showResend();
    if (failed.isEmpty()) ui::msgBox(QStringLiteral("The hand-over has been sent"));
    else
        ui::msgBox(QStringLiteral("The hand-over failed again:\n") + failed.join('\n'), ui::Buttons::Ok,
                   ui::Icon::Exclamation);
}

// ---- reset and exit ----

void OPT_PACK::cmdReset_Click() {
    txtPackQty->hide();
    cutToHeader(MsfgInfo);
    cutToHeader(msfgSel);
    MsfgInfo->show();
    EnablePackHeader(true);
    cmdLoad->setEnabled(false);
    cmdSave->setEnabled(false);
    {
        // Signals are blocked so that clearing the choices does not run the click handlers, which
        // would query again. Both lists keep their items.
        const QSignalBlocker a(cboProj);
        const QSignalBlocker b(cboPackPart);
        cboProj->setCurrentIndex(-1);
        cboPackPart->setCurrentIndex(-1);
    }
    {
        const QSignalBlocker block(txtLot);
        txtLot->clear();
    }
    txtQTY->clear();
    PresetQty = 0;
    txtLot->setFocus();
}

void OPT_PACK::cmdExit_Click() {
    // What is not sent stays recorded, and is offered again at the next opening.
    if (!mayEndWithPendingHandOvers()) return;
    Module::releaseShopFloorConn();
    shell::ExitClosingSharedRs(this);
}

}  // namespace shopfloor::packing
