/*
 * A list-and-edit window for materials, built on ListEdit. The list shows either the 20 highest
 * material ids or all of them, joined with each material's vendor and the user who last updated
 * it. Clicking a row copies it into the boxes and keeps its texts in shown_. write stores a new
 * material, adding its vendor when the vendor is unknown and moving to the next free id when the
 * shown id is taken. It updates an edited material only after recheckEdited has compared it with
 * shown_, and it deletes a material by id. idShown_, idStored_ and storedUnderOtherId_ carry a
 * changed id from write to the notice in cmdSave_Click. Print sends the material id as two-up
 * labels.
 */
#include "shopfloor/settings/Set_Comp_Link.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

#include "platform/DbError.h"
#include "platform/LabelPrinter.h"
#include "platform/LabelPrinterError.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "platform/SpreadsheetRange.h"
#include "platform/SpreadsheetWriter.h"
#include "shell/controls/ComboText.h"
#include "shell/controls/KeyFilter.h"
#include "shell/controls/ListViews.h"
#include "shell/controls/TextBoxGuard.h"
#include "shell/frame/Module.h"
#include "shell/frame/SysConfig.h"
#include "shell/grid/ExportFrame.h"
#include "shell/grid/FlexGrid.h"
#include "shell/shapes/ScreenKit.h"
#include "shopfloor/common/Lots.h"
#include "shopfloor/settings/MaterialId.h"

namespace Module = shell::Module;
namespace SysConfig = shell::SysConfig;
using shell::AddListColumn;
using shell::AddListItem;
using shell::FormatListView;
using shell::KeyAsciiFilter;
using shell::ListEdit;
using shell::MatchComboText;
using shell::twipsToPixels;

namespace shopfloor::settings {

namespace {

// The grey background for boxes the user cannot type in: the Material ID box, and the description
// and part-number boxes of a vendor that is already stored.
const QColor kLockedBack(0xE0, 0xE0, 0xE0);
// Ids taken by other workstations while a new material is saved: tried in turn.
constexpr int kInsertAttempts = 20;

// Base is set in all three color groups so that the chosen background also shows while the box is
// disabled. Otherwise the Disabled group would keep its own color.
void setBack(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) p.setColor(group, QPalette::Base, c);
    w->setPalette(p);
}

// The application's active Base color, which setVendorBoxes gives back to a vendor box when it
// opens again.
QColor windowBack() { return QApplication::palette().color(QPalette::Active, QPalette::Base); }

// Editable, so a value outside the list can be typed. NoInsert keeps the typed text out of the
// item list, and without a completer typing never fills in an item on its own.
QComboBox* makeTypedCombo(const QString& name, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
    return c;
}

// Copies one printing asks no question for, and the most it takes: a label is a job
// of its own, and a count beyond these is a slip of the keyboard ("1e5") rather than
// an order for the printer.
constexpr long long kCopiesWithoutQuestion = 200;
constexpr long long kMaxCopies = 10000;

// The quantity typed into the print box: a number, rounded half to even; nullopt
// when the answer is no number. Counts beyond kMaxCopies come back as kMaxCopies + 1.
std::optional<long long> typedQuantity(const std::optional<QString>& answer) {
    if (!answer) return std::nullopt;
    bool ok = false;
    // The C locale reads the text the same way on every system locale. Exponent forms are
    // accepted, so "1e5" gives 100000.
    const double v = QLocale::c().toDouble(answer->trimmed(), &ok);
    // Any text that is not a number, or a result that is not finite, counts as no answer at all.
    if (!ok || !std::isfinite(v)) return std::nullopt;
    double n = std::round(v);
    // Only exact halves are rounded to even. For 2.5, round gives 3 but 2*round(1.25) gives 2; for
    // 3.5 the result is 2*round(1.75) = 4; 2.4 simply rounds to 2.
    if (std::fabs(v - std::trunc(v)) == 0.5) n = 2.0 * std::round(v / 2.0);
    // Every count above the cap collapses to kMaxCopies + 1, which the caller refuses. For
    // example, "1e5" gives 10001. A negative count becomes 0, which prints nothing.
    if (n > double(kMaxCopies)) return kMaxCopies + 1;
    if (n < 0) return 0;
    return static_cast<long long>(n);
}

}  // namespace

// A function-local static shared by every instance of the window, empty unless someone assigns it.
// When it is set, write calls it with the id about to be inserted before each insert attempt.
std::function<void(const QString&)>& Set_Comp_Link::beforeMaterialInsert() {
    static std::function<void(const QString&)> hook;
    return hook;
}

Set_Comp_Link::Set_Comp_Link(QWidget* parent)
    : ListEdit(QStringLiteral("Set_Comp_Link"), QStringLiteral("Setting - Material Information"), parent) {
    resize(SysConfig::tw(10080), SysConfig::tw(6996));
    setFont(shell::makeFont(QStringLiteral("Tahoma"), 8));

    LvData = new QTreeWidget(this);
    LvData->setObjectName(QStringLiteral("LvData"));
    LvData->setAccessibleName(QStringLiteral("Materials"));
    LvData->setMinimumHeight(twipsToPixels(3200));
    setList(LvData);

    auto* edit = makePanel(QStringLiteral("Frame1"));
    edit->setFrameShape(QFrame::NoFrame);
    auto* grid = new QGridLayout(edit);
    grid->setContentsMargins(0, 0, 0, 0);

    chkViewAll = new QCheckBox(QStringLiteral("View All"), edit);
    chkViewAll->setObjectName(QStringLiteral("chkViewAll"));
    chkViewAll->setFont(shell::makeFont(QStringLiteral("Arial"), 9, true));
    grid->addWidget(chkViewAll, 0, 0, 1, 4);

    txtLink = makeTextBox(QStringLiteral("txtLink"), 9, edit);
    // The id is assigned by NextMaterialId and write, never typed, so this box stays disabled.
    txtLink->setEnabled(false);
    txtLink->setFont(shell::makeFont(QStringLiteral("Tahoma"), 8, true));
    setBack(txtLink, kLockedBack);
    txtComp = makeTextBox(QStringLiteral("txtComp"), 10, edit);
    cboProcID = makeTypedCombo(QStringLiteral("cboProcID"), edit);
    KeyAsciiFilter::install(cboProcID, false, true);
    cboVDname = makeTypedCombo(QStringLiteral("cboVDname"), edit);
    KeyAsciiFilter* vendorKeys = KeyAsciiFilter::install(cboVDname, false, true);
    shell::limitToColumn(cboProcID, QStringLiteral("component_list"), QStringLiteral("proc_id"));
    shell::limitToColumn(cboVDname, QStringLiteral("component_list"), QStringLiteral("vendor_id"));
    txtVDdesc = makeTextBox(QStringLiteral("txtVDdesc"), 10, edit);
    txtVDLot = makeTextBox(QStringLiteral("txtVDLot"), 20, edit);
    txtVDPN = makeTextBox(QStringLiteral("txtVDPN"), 10, edit);
    txtRef = makeTextBox(QStringLiteral("txtRef"), 20, edit);
    txtPolarity = makeTextBox(QStringLiteral("txtPolarity"), 30, edit);
    txtShip = makeTextBox(QStringLiteral("txtShip"), 10, edit);
    txtRT = makeTextBox(QStringLiteral("txtRT"), 20, edit);

    // The order of this list fixes each caption's place in the grid below.
    const QList<QPair<QString, QWidget*>> boxes = {{"Material ID", txtLink},
                                                   {"Material Code", txtComp},
                                                   {"Process ID", cboProcID},
                                                   {"Vendor ID", cboVDname},
                                                   {"Vendor description", txtVDdesc},
                                                   {"Vendor Lot No", txtVDLot},
                                                   {"Vendor Part No", txtVDPN},
                                                   {"Ref. Designator", txtRef},
                                                   {"Polarity Check", txtPolarity},
                                                   {"Ship Date", txtShip},
                                                   {"RT No", txtRT}};
    for (int i = 0; i < boxes.size(); ++i) {
        QLabel* caption = shell::makeCaption(boxes[i].first, boxes[i].second, edit);
        caption->setFont(shell::makeFont(QStringLiteral("Arial"), 9, true));
        // Four boxes per row pair, below the View All row. For example, i = 5 (Vendor Lot No) puts
        // its caption at row 1 + 1*2 = 3, column 1, and its box at row 4.
        const int row = 1 + (i / 4) * 2;
        grid->addWidget(caption, row, i % 4);
        grid->addWidget(boxes[i].second, row + 1, i % 4);
    }
    // Equal stretch gives the four columns the same share of the width.
    for (int c = 0; c < 4; ++c) grid->setColumnStretch(c, 1);

    // The two halves of the label being printed.
    txtLeft = makeTextBox(QStringLiteral("txtLeft"), 20, edit);
    txtRight = makeTextBox(QStringLiteral("txtRight"), 20, edit);
    txtLeft->setAccessibleName(QStringLiteral("Label left half"));
    txtRight->setAccessibleName(QStringLiteral("Label right half"));
    // The halves are never shown. FillLabelPair fills them before each print, and cmdPrint_Click
    // reads them back into PrintMaterialLabel.
    for (QLineEdit* half : {txtLeft, txtRight}) {
        half->setEnabled(false);
        half->hide();
    }

    placeListAndEditArea(LvData, edit);
    addButtons({{"cmdNew", "New"},
                {"cmdEdit", "Edit"},
                {"cmdDelete", "Delete"},
                {"cmdSave", "Save"},
                {"cmdCancel", "Cancel"},
                {"cmdexport", "Export"},
                {"cmdPrint", "Print"},
                {"cmdExit", "Exit"}});
    // Looked up by name because addButtons created it.
    cmdPrint = button(QStringLiteral("cmdPrint"));

    setKeyBox(txtLink);
    setDescBox(txtComp);
    for (QWidget* w :
         {static_cast<QWidget*>(cboProcID), static_cast<QWidget*>(cboVDname), static_cast<QWidget*>(txtVDdesc),
          static_cast<QWidget*>(txtVDLot), static_cast<QWidget*>(txtVDPN), static_cast<QWidget*>(txtRef),
          static_cast<QWidget*>(txtPolarity), static_cast<QWidget*>(txtShip), static_cast<QWidget*>(txtRT)})
        addInput(w);

    auto& v = variants();
    v.editNeeds = EditNeeds::FilledKey;
    v.deleteKind = DeleteKind::ThroughSave;
    v.deleteNeedsRow = false;
    v.cancelKind = CancelKind::Plain;
    v.afterSave = AfterSave::Cancel;
    v.selectionFillsBoxes = false;
    v.doubleClickEdits = false;
    buildStandardStates();
    using E = shell::Enabled;
    // Each call sets four state values. txtLink is Off in all four, and cmdPrint is On in all
    // four, so printing stays available whatever the window is doing.
    states().set(txtLink, E::Off, E::Off, E::Off, E::Off);
    states().set(cboVDname, E::Off, E::On, E::Off, E::Keep);
    states().set(button(QStringLiteral("cmdexport")), E::WithRows, E::Off, E::Off, E::Keep);
    states().set(cmdPrint, E::On, E::On, E::On, E::On);

    connect(cmdPrint, &QPushButton::clicked, this, &Set_Comp_Link::cmdPrint_Click);
    connect(chkViewAll, &QCheckBox::clicked, this, &Set_Comp_Link::chkViewAll_Click);
    connect(LvData, &QTreeWidget::itemClicked, this, &Set_Comp_Link::LvData_Click);
    connect(LvData->header(), &QHeaderView::sectionClicked, this, &Set_Comp_Link::LvData_ColumnClick);
    connect(cboVDname, qOverload<int>(&QComboBox::activated), this, &Set_Comp_Link::cboVDname_Click);
    // Enter (key 13) runs the same vendor lookup as leaving the box.
    connect(vendorKeys, &KeyAsciiFilter::keyPress, this, [this](int k) {
        if (k == 13) cboVDname_LostFocus();
    });
    // The combo box takes the focus for its text box.
    cboVDname->installEventFilter(this);
    cboProcID->installEventFilter(this);

    Form_Load();
}

bool Set_Comp_Link::eventFilter(QObject* o, QEvent* e) {
    // Opening the drop-down moves focus to its popup with PopupFocusReason. That does not count as
    // leaving the box, so no lookup runs halfway through a choice.
    if (e->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
        if (o == cboVDname) cboVDname_LostFocus();
        if (o == cboProcID) cboProcID_LostFocus();
    }
    // Every event is still passed to the base class, so this filter only watches and never
    // swallows an event.
    return ListEdit::eventFilter(o, e);
}

QList<QWidget*> Set_Comp_Link::entryBoxes() const {
    // txtLink is left out of this list; clearEditBoxes clears it on its own.
    return {txtComp, cboVDname, txtVDLot, txtVDdesc, txtVDPN, txtRef, txtPolarity, txtShip, txtRT, cboProcID};
}

// ---- the list ----

void Set_Comp_Link::initList() { InitMaterialList(); }

// Rebuilds the 15 columns from nothing. Column 0 is empty and hidden, so the material id sits in
// column 1, and copyRow, recheckEdited and the export all count from there.
void Set_Comp_Link::InitMaterialList() {
    LvData->clear();
    LvData->setColumnCount(0);
    FormatListView(LvData);
    // With sorting off, the list keeps the query's descending id order until a header click calls
    // LvData_ColumnClick.
    LvData->setSortingEnabled(false);
    LvData->header()->setSectionsClickable(true);
    const QList<QPair<QString, int>> columns = {{"", 0},
                                                {"Material ID", 1100},
                                                {"Material Code", 1800},
                                                {"Process ID", 1000},
                                                {"Vendor ID", 1200},
                                                {"Vendor Desc", 1600},
                                                {"Vendor Lot No", 1400},
                                                {"Vendor Part No", 1400},
                                                {"Ref.Designator", 1400},
                                                {"Polarity Check", 1400},
                                                {"Ship Desc", 1300},
                                                {"RT No", 1300},
                                                {"User ID", 1000},
                                                {"User Name", 1400},
                                                {"Update Time", 1800}};
    for (const auto& [caption, width] : columns) AddListColumn(LvData, caption, width);
    LvData->setColumnHidden(0, true);
}

void Set_Comp_Link::fillList() { LoadMaterialList(!chkViewAll->isChecked()); }

void Set_Comp_Link::LoadMaterialList(bool newestOnly) {
    const db::Session s = Module::shopFloor();
    // The inner join lists a material only when its vendor has a row in vendor_list. The left join
    // keeps materials whose updating user is missing from user_list; their user name is then
    // empty.
    QString sql = "SELECT a.comp_id, a.comp_code, a.proc_id, a.vendor_id, c.vendor_desc, a.vendor_lot_no, "
                  "c.vendor_pn, a.ref_designator, a.polarity_check, a.ship_date, a.rt_no, a.update_user, "
                  "b.user_name, a.update_time "
                  " FROM component_list a LEFT JOIN user_list b ON a.update_user = b.user_id "
                  " JOIN vendor_list c ON a.vendor_id = c.vendor_id "
                  "ORDER BY a.comp_id DESC";
    // The newest: the 20 highest ids.
    if (newestOnly) sql = s.dialect().limit(sql, 20);
    // The query runs before clear(), so a failing read leaves the old rows shown.
    const db::Recordset rs = s.query(sql);

    LvData->clear();
    for (int r = 0; r < rs.RecordCount(); ++r) {
        // The empty first text fills hidden column 0, and the 14 fields land in columns 1 to 14.
        QStringList texts{QString()};
        for (int f = 0; f < 14; ++f) texts << rs.textAt(r, f);
        AddListItem(LvData, texts);
    }

    // The vendors and processes to choose from; both boxes start empty.
    cboVDname->clear();
    cboVDname->setEditText(QString());
    cboProcID->clear();
    cboProcID->setEditText(QString());
    // Distinct vendor ids; the process ids come straight from proc_list.
    const db::Recordset vendors =
        s.query("SELECT distinct vendor_id " + QStringLiteral(" FROM vendor_list ") + "ORDER BY vendor_id");
    for (int r = 0; r < vendors.RecordCount(); ++r) cboVDname->addItem(vendors.textAt(r, 0));
    const db::Recordset procs = s.query("SELECT proc_id " + QStringLiteral(" FROM proc_list ") + "ORDER BY proc_id");
    for (int r = 0; r < procs.RecordCount(); ++r) cboProcID->addItem(procs.textAt(r, 0));
    cboVDname->setCurrentIndex(-1);
    cboProcID->setCurrentIndex(-1);
}

// Also false while the list widget does not exist.
bool Set_Comp_Link::hasRows() const { return LvData && LvData->topLevelItemCount() > 0; }

int Set_Comp_Link::chosenRow() const {
    QTreeWidgetItem* it = LvData->currentItem();
    // Rows are 1-based, and 0 means none. For example, a selected third row gives 3; a current
    // item that is not selected gives 0.
    return it && it->isSelected() ? LvData->indexOfTopLevelItem(it) + 1 : 0;
}

void Set_Comp_Link::copyRow(int row) {
    // row - 1 turns the 1-based row into the item index, so row 1 is item 0.
    QTreeWidgetItem* it = LvData->topLevelItem(row - 1);
    if (!it) return;
    shown_.clear();
    // Keeps columns 0 to 11, twelve texts, exactly as the list showed them. recheckEdited compares
    // columns 2 to 11 with the stored row.
    for (int c = 0; c <= 11; ++c) shown_ << it->text(c);
    txtLink->setText(it->text(1));
    txtComp->setText(it->text(2));
    // setEditText makes the combo show the listed text even when it is not among the combo's
    // items.
    cboProcID->setEditText(it->text(3));
    cboVDname->setEditText(it->text(4));
    txtVDdesc->setText(it->text(5));
    txtVDLot->setText(it->text(6));
    txtVDPN->setText(it->text(7));
    txtRef->setText(it->text(8));
    txtPolarity->setText(it->text(9));
    txtShip->setText(it->text(10));
    txtRT->setText(it->text(11));
}

void Set_Comp_Link::LvData_Click() {
    try {
        if (!hasRows()) return;
        const int r = chosenRow();
        // Any exception ends the click without a message, and the boxes keep what they held.
        if (r > 0) copyRow(r);
    } catch (...) {
    }
}

void Set_Comp_Link::LvData_ColumnClick(int column) {
    if (!hasRows()) return;
    // The direction flips on every click, even when moving to another column. For example, after
    // an ascending sort on Material ID, a click on Vendor ID sorts that column descending.
    sortDescending_ = !sortDescending_;
    LvData->sortItems(column, sortDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void Set_Comp_Link::chkViewAll_Click() {
    try {
        LoadMaterialList(!chkViewAll->isChecked());
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
    // The reload empties the vendor and process boxes: the material shown goes with
    // them, so that no Edit saves it without its process.
    clearEditBoxes();
    enterBrowse();
}

void Set_Comp_Link::clearEditBoxes() {
    // Clearing shown_ means a later Edit save only checks that the material still exists, since
    // there is no shown row to compare with.
    shown_.clear();
    txtLink->clear();
    for (QWidget* w : entryBoxes()) {
        // qobject_cast picks the kind of box. Combos lose both their selection and their typed
        // text.
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            c->setCurrentIndex(-1);
            c->setEditText(QString());
        }
    }
}

// ---- the edit cycle ----

void Set_Comp_Link::cmdNew_Click() {
    enterMode(Mode::New);
    clearEditBoxes();
    // A new material starts as if its vendor were new, with the description and part-number boxes
    // open and empty until a lookup finds the vendor.
    setVendorBoxes(false, QString(), QString());
    // The list and View All are disabled so that no row click or reload can replace the boxes
    // during New.
    LvData->setEnabled(false);
    chkViewAll->setEnabled(false);
    try {
        // The id is only proposed here; write may store the material under the next free id
        // instead.
        txtLink->setText(NextMaterialId(Module::shopFloor()));
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        // Without an id the New mode is left through Cancel.
        cmdCancel_Click();
        return;
    }
    txtComp->setFocus();
}

void Set_Comp_Link::cmdEdit_Click() {
    ListEdit::cmdEdit_Click();
    // When the base class stayed out of Edit mode, nothing else changes.
    if (EditMode != Mode::Edit) return;
    chkViewAll->setEnabled(false);
    txtComp->setFocus();
}

void Set_Comp_Link::cmdCancel_Click() {
    ListEdit::cmdCancel_Click();
    chkViewAll->setEnabled(true);
}

bool Set_Comp_Link::validate(Mode mode) {
    // Only New saves are checked here; Edit and Delete always pass.
    if (mode != Mode::New) return true;
    const auto refuse = [](const QString& text) {
        ui::msgBox(text);
        return false;
    };
    if (txtLink->text().trimmed().isEmpty()) return refuse(QStringLiteral("Please enter the Link ID"));
    if (cboVDname->currentText().trimmed().isEmpty()) return refuse(QStringLiteral("Please choose the Vendor Name"));
    if (txtVDPN->text().trimmed().isEmpty()) return refuse(QStringLiteral("Please enter the Vendor Part No"));
    return true;
}

void Set_Comp_Link::write(Mode mode) {
    // Runs inside the save's transaction: a vendor added here goes when the material
    // cannot be written.
    const db::Session s = Module::shopFloor();
    // now is SQL text from the dialect and is concatenated into the statements, not bound as a
    // parameter.
    const QString now = s.dialect().now();
    const QString user = Module::CurrentUserID;
    const QString vendor = cboVDname->currentText();

    if (mode == Mode::New) {
        // Material ids are one series: a second new material waits here until this one
        // ends and then sees its id (and its vendor) stored, on a database without keys too.
        if (!shopfloor::common::lockNumberSeries(s))
            throw Refused{shopfloor::common::numberSeriesRowMissingText(), false, ui::Icon::Critical};
        const long long known =
            s.scalar("SELECT count(*) " + QStringLiteral(" FROM vendor_list ") + "WHERE vendor_id = ?", {vendor})
                .toLongLong();
        const Refused vendorTaken{"Nothing was saved: the vendor " + vendor +
                                      " was added on another workstation meanwhile, with its own description and "
                                      "part number. Leave the Vendor ID box to see them, then save again.",
                                  false};
        // Typed as a new vendor (its boxes open) but stored by now: the typed description
        // and part number would be lost.
        if (known > 0 && txtVDPN->isEnabled()) throw vendorTaken;
        // An unknown vendor is inserted with the typed description and part number. A key
        // collision means another workstation stored that vendor between the count and this
        // insert.
        if (known == 0) {
            try {
                s.execute("INSERT INTO vendor_list (vendor_id, vendor_desc, vendor_pn, update_user, update_time) "
                          "VALUES (?, ?, ?, ?, " +
                              now + ")",
                          {vendor, txtVDdesc->text(), txtVDPN->text(), user});
            } catch (const db::DbError& e) {
                // Failures that are not key collisions propagate unchanged.
                if (!shopfloor::common::isKeyCollision(e)) throw;
                throw vendorTaken;
            }
        }
        // The id shown at New stays unless it is taken; a workstation that takes it
        // between this check and the insert makes the insert fail, and the next
        // number is tried.
        idShown_ = txtLink->text();
        QString id = idShown_;
        // When the shown id is already stored, the next id from NextMaterialId is tried instead.
        if (materialStored(s, id)) id = NextMaterialId(s);
        for (int attempt = 1;; ++attempt) {
            // The hook runs before every attempt with that attempt's id, not only before the first
            // one.
            if (beforeMaterialInsert()) beforeMaterialInsert()(id);
            try {
                s.execute("INSERT INTO component_list (comp_id, comp_code, vendor_lot_no, vendor_id, ship_date, "
                          "rt_no, ref_designator, polarity_check, proc_id, update_user, update_time) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, " +
                              now + ")",
                          {id, txtComp->text(), txtVDLot->text(), vendor, txtShip->text(), txtRT->text(),
                           txtRef->text(), txtPolarity->text(), cboProcID->currentText(), user});
                break;
            } catch (const db::DbError&) {
                // The error is rethrown when all 20 attempts are used, or when the id is still
                // free, meaning the failure had another cause. For example, if attempt 1 fails and
                // its id is now stored, attempt 2 uses the next id.
                if (attempt >= kInsertAttempts || !materialStored(s, id)) throw;
                id = NextMaterialId(s);
            }
        }
        // The box changes once the save has committed: a rolled-back save leaves it as it was.
        idStored_ = id;
    } else if (mode == Mode::Edit) {
        // The recheck runs before both updates, so a refused edit changes neither row.
        recheckEdited(s);
        s.execute("UPDATE component_list SET comp_code = ?, vendor_lot_no = ?, ref_designator = ?, "
                  "polarity_check = ?, ship_date = ?, rt_no = ?, proc_id = ?, update_user = ?, update_time = " +
                      now + " WHERE comp_id = ?",
                  {txtComp->text(), txtVDLot->text(), txtRef->text(), txtPolarity->text(), txtShip->text(),
                   txtRT->text(), cboProcID->currentText(), user, txtLink->text().trimmed()});
        // The description and part number belong to the vendor row, so editing them changes them
        // for every material of that vendor.
        s.execute("UPDATE vendor_list SET vendor_desc = ?, vendor_pn = ?, update_user = ?, update_time = " + now +
                      " WHERE vendor_id = ?",
                  {txtVDdesc->text(), txtVDPN->text(), user, vendor});
    } else if (mode == Mode::Del) {
        // Only the material row is deleted; its vendor row stays.
        s.execute("DELETE FROM component_list WHERE comp_id = ?", {txtLink->text().trimmed()});
    }
}

// True only for a New save whose stored id differs from the one shown. For example, an id shown at
// New that another workstation took meanwhile, so the material was stored under the next id.
void Set_Comp_Link::afterWrite(Mode mode) { storedUnderOtherId_ = mode == Mode::New && idStored_ != idShown_; }

void Set_Comp_Link::cmdSave_Click() {
    // Reset before the save, so the notice below can only come from this save.
    storedUnderOtherId_ = false;
    ListEdit::cmdSave_Click();
    if (!storedUnderOtherId_) return;
    storedUnderOtherId_ = false;
    // Labels may already carry the id the window showed: the user learns the one stored,
    // with the material shown, to print them again.
    showStoredMaterial(idStored_);
    ui::msgBox("The material was stored as " + idStored_ + ", not as " + idShown_ +
                   ": another workstation stored a material as " + idShown_ +
                   " meanwhile. The Material ID box now shows " + idStored_ + ". Labels printed for " + idShown_ +
                   " belong to that other material: print this material's labels again with " + idStored_ + ".",
               ui::Buttons::Ok, ui::Icon::Exclamation);
}

// Finds the stored material in the list by its column-1 id, then selects it and copies it into the
// boxes. If the list does not hold it, only the id box changes.
void Set_Comp_Link::showStoredMaterial(const QString& id) {
    for (int i = 0; i < LvData->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = LvData->topLevelItem(i);
        if (it->text(1) != id) continue;
        LvData->setCurrentItem(it);
        it->setSelected(true);
        LvData->scrollToItem(it);
        copyRow(i + 1);
        return;
    }
    txtLink->setText(id);
}

void Set_Comp_Link::recheckEdited(const db::Session& s) const {
    // The material's row and its vendor's are locked, then compared with what the list
    // showed when the material was chosen: an edit writes over nothing it did not show.
    const QString id = txtLink->text().trimmed();
    const db::Recordset material =
        s.query(s.dialect().lockRows(QStringLiteral("SELECT comp_code, vendor_lot_no, vendor_id, ship_date, rt_no, "
                                                    "ref_designator, polarity_check, proc_id FROM component_list "
                                                    "WHERE comp_id = ?")),
                {id});
    // No row means the material is gone, and the edit is refused.
    if (material.isEmpty()) {
        throw Refused{"Nothing was saved: the material " + id +
                      " is no longer there. Another workstation may have deleted it meanwhile; the list has been "
                      "reloaded."};
    }
    if (shown_.isEmpty()) return;
    // The vendor is read by the current Vendor ID box text. A missing vendor row compares as empty
    // description and part-number texts.
    const db::Recordset vendor = s.query(
        s.dialect().lockRows(QStringLiteral("SELECT vendor_desc, vendor_pn FROM vendor_list WHERE vendor_id = ?")),
        {cboVDname->currentText()});
    // List columns: 2 code, 3 process, 4 vendor, 5 its description, 6 lot, 7 its part
    // number, 8 designator, 9 polarity, 10 ship date, 11 RT No.
    const QStringList stored = {material.textAt(0, 0), material.textAt(0, 7),
                                material.textAt(0, 2), vendor.isEmpty() ? QString() : vendor.textAt(0, 0),
                                material.textAt(0, 1), vendor.isEmpty() ? QString() : vendor.textAt(0, 1),
                                material.textAt(0, 5), material.textAt(0, 6),
                                material.textAt(0, 3), material.textAt(0, 4)};
    // mid(2, 10) is list columns 2 to 11 in the same order as stored. For example, a lot number
    // changed elsewhere makes the lists differ, and the edit is refused.
    if (stored != shown_.mid(2, 10)) {
        throw Refused{"Nothing was saved: the material " + id +
                      " was changed on another workstation meanwhile. The list has been reloaded; choose the "
                      "material and edit it again."};
    }
}

void Set_Comp_Link::beforeWriteErrorShown(Mode) {
    // Back to browsing with the list reloaded before the error box; the boxes keep
    // their texts and "View All" stays as the mode left it until the next Cancel. The
    // reload empties the vendor and process boxes: they are given back, so that an
    // Edit after it saves the material whole, not without its process.
    const QString vendor = cboVDname->currentText();
    const QString process = cboProcID->currentText();
    try {
        loadList();
    } catch (const db::DbError&) {
        // A failed reload still returns the window to browsing.
        enterBrowse();
    }
    cboVDname->setEditText(vendor);
    cboProcID->setEditText(process);
    // The list is enabled again because New disabled it.
    LvData->setEnabled(true);
}

// ---- vendor and process boxes ----

void Set_Comp_Link::setVendorBoxes(bool known, const QString& desc, const QString& pn) {
    txtVDdesc->setText(desc);
    txtVDPN->setText(pn);
    for (QLineEdit* e : {txtVDdesc, txtVDPN}) {
        // A known vendor's boxes are locked grey and show the stored texts; an unknown vendor's
        // boxes open with the normal background.
        e->setEnabled(!known);
        setBack(e, known ? kLockedBack : windowBack());
    }
}

void Set_Comp_Link::lookUpVendor() {
    try {
        const db::Recordset rs = Module::shopFloor().query(
            "SELECT distinct vendor_desc, vendor_pn " + QStringLiteral(" FROM vendor_list ") + "WHERE vendor_id=?",
            {cboVDname->currentText()});
        // No row means a new vendor, so the boxes open empty. Otherwise the first row's
        // description and part number are shown locked.
        if (rs.isEmpty()) setVendorBoxes(false, QString(), QString());
        else setVendorBoxes(true, rs.textAt(0, 0), rs.textAt(0, 1));
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

void Set_Comp_Link::cboVDname_Click() {
    // Choices are only looked up while the box is enabled.
    if (!cboVDname->isEnabled()) return;
    lookUpVendor();
}

void Set_Comp_Link::cboVDname_LostFocus() {
    if (!cboVDname->isEnabled()) return;
    // An empty box reopens the vendor boxes empty without querying the database.
    if (cboVDname->currentText().isEmpty()) setVendorBoxes(false, QString(), QString());
    else lookUpVendor();
}

void Set_Comp_Link::cboProcID_LostFocus() {
    if (cboProcID->isEnabled()) MatchComboText(cboProcID);
}

// ---- export ----

void Set_Comp_Link::cmdExport_Click() {
    // The empty flag is set when the list has no rows.
    shell::ExportSheet({.empty = !hasRows(), .emptyText = QString()}, [this](spreadsheet::SpreadsheetWriter& sheet) {
        constexpr int kColumns = 14;
        const QTreeWidgetItem* header = LvData->headerItem();
        // Row 1 takes the header captions of columns 1 to 14, which leaves out the hidden column
        // 0.
        for (int c = 1; c <= kColumns; ++c) sheet.setValue(1, c, header->text(c));
        const int items = LvData->topLevelItemCount();
        for (int i = 0; i < items; ++i) {
            const QTreeWidgetItem* it = LvData->topLevelItem(i);
            // The material id prints as a Code 39 bar code.
            sheet.setValue(i + 2, 1, QLatin1Char('*') + it->text(1) + QLatin1Char('*'));
            // Items are written in the order the list shows, sorted or not. List column c goes to
            // sheet column c.
            for (int c = 2; c <= kColumns; ++c) sheet.setValue(i + 2, c, it->text(c));
        }
        sheet.freezePanes(2, 1);
        const spreadsheet::Range all(1, 1, items + 1, kColumns + 1);
        sheet.setHorizontalAlignment(all, spreadsheet::HAlign::Left);
        sheet.autofitColumns(all);
    });
}

// ---- labels ----

QStringList Set_Comp_Link::labelLines(const QString& leftId, const QString& rightId) {
    // A fixed list of printer command lines. leftId is placed into two of them.
    QStringList l{QStringLiteral("{D0080,0528,0048|}"),
                  QStringLiteral("{C|}"),
                  QStringLiteral("{AX;+000,+000,+00|}"),
                  QStringLiteral("{AY;+00,0|}"),
                  QStringLiteral("{XB00;0006,0006,C,1,04,0,0024,+0000000000,000,0,00|}"),
                  "{RB00;" + leftId + "|}",
                  QStringLiteral("{PC000;0006,0046,05,05,M,00,B|}"),
                  "{RC00;" + leftId + "|}"};
    // The right half's four lines are added only for a non-empty rightId, so a label with one id
    // prints only its left half.
    if (!rightId.isEmpty()) {
        l << QStringLiteral("{XB00;0286,0006,C,1,04,0,0024,+0000000000,000,0,00|}") << "{RB00;" + rightId + "|}"
          << QStringLiteral("{PC000;0286,0046,05,05,M,00,B|}") << "{RC00;" + rightId + "|}";
    }
    // The last two fixed lines end each job.
    l << QStringLiteral("{XS;I,0001,0002C2200|}") << QStringLiteral("{C|}");
    return l;
}

void Set_Comp_Link::FillLabelPair() {
    // Both halves get the same id, so each label carries two copies of it.
    txtLeft->setText(txtLink->text());
    txtRight->setText(txtLink->text());
}

void Set_Comp_Link::PrintMaterialLabel(const QString& leftId, const QString& rightId) {
    // An empty id sends no job. Each call with an id sends exactly one job, titled with that id.
    if (leftId.isEmpty()) return;
    labelprinter::printJob(labelLines(leftId, rightId), QStringLiteral("Material label ") + leftId);
}

void Set_Comp_Link::cmdPrint_Click() {
    const QString id = txtLink->text();
    // An empty Material ID box prints nothing and asks for no quantity.
    if (id.isEmpty()) return;
    const auto n = typedQuantity(
        ui::prompt().input(QStringLiteral("Please input print QTY."), QStringLiteral("Print QTY"), QString(), false));
    // No number, nothing; a quantity below one prints nothing either.
    if (!n || *n < 1) return;
    // This catches the kMaxCopies + 1 that typedQuantity returns for any larger count.
    if (*n > kMaxCopies) {
        ui::msgBox("The print QTY is more than one printing can take: please enter at most " +
                       QString::number(kMaxCopies) + " and print more in another round.",
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    // For example, n = 5 gives 2 pairs plus one odd copy: 3 labels, the last with only its left
    // half.
    const long long pairs = *n / 2;
    // Above 200 copies the user confirms first. For example, n = 201 asks about 101 labels.
    if (*n > kCopiesWithoutQuestion && !ui::confirm("Print " + QString::number(*n) + " copies of " + id + " on " +
                                                    QString::number(pairs + *n % 2) + " labels?"))
        return;
    try {
        // Each pair is its own print job.
        for (long long i = 0; i < pairs; ++i) {
            FillLabelPair();
            PrintMaterialLabel(txtLeft->text(), txtRight->text());
        }
        if (*n % 2 != 0) {
            FillLabelPair();
            PrintMaterialLabel(txtLeft->text(), QString());
        }
    } catch (const labelprinter::Error& e) {
        // What was sent before stays sent; the user learns that the rest was not.
        ui::ShowError(e);
        return;
    }
    // Shown only when every job was sent without a label printer error.
    ui::msgBox(QStringLiteral("Print successful!"));
}

}  // namespace shopfloor::settings
