/*
 * Maintains part numbers across part_info, which holds the project, and ltcc_master, which holds
 * panel geometry, chip count, serial-number methods, packing type and packing link. fillList
 * resets and disables the entry frame, loads the grid from both tables joined, and refills the
 * drop-downs. cmdNew_Click and cmdEdit_Click then open the boxes, and an edit opens fewer once the
 * part has lots or packed lots. The packing tick swaps rows, columns and numbering methods for a
 * chip count alone. validate enforces the matching rules, and write saves or deletes the rows of
 * both tables, rechecking production state before an edit is saved.
 */
#include "shopfloor/masterdata/Mtc_Part.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "shell/frame/Module.h"
#include "shell/grid/FlexGrid.h"

using shell::FlexGrid;

namespace shopfloor::masterdata {

namespace {
// This is a position in the method combos, which hold a blank item at 0, so it sits one past NiL's
// index 4 in methodNames.
constexpr int kNil = 5;  // list position of "NiL"
}  // namespace

// The order matters: combo positions 1 and 2 are the horizontal methods and 3 and 4 the vertical
// ones, and validate compares them by index.
const QStringList& Mtc_Part::methodNames() {
    static const QStringList names = {"Left to Right", "Right to Left", "Up to Down", "Down to Up", "NiL"};
    return names;
}

// Maps a stored code back to its full name by prefix, e.g. "U" to "Up to Down" and "N" to "NiL";
// an empty or unmatched code gives an empty string. write stores only the first letter, which
// differs across all five names.
QString Mtc_Part::methodName(const QString& code) {
    const QString c = code.trimmed();
    if (c.isEmpty()) return QString();
    for (const QString& n : methodNames())
        if (n.startsWith(c)) return n;
    return QString();
}

Mtc_Part::Mtc_Part(QWidget* parent)
    : MasterDataScreen(QStringLiteral("Mtc_Part"), QStringLiteral("Maintenance - LTCC / Packing Part No"),
                       QSize(11076, 7656), parent) {
    FlexGrid* g = addGrid(QStringLiteral("msfgModule"));
    QWidget* f = inputFrame();
    QLineEdit* id = makeKeyBox(QStringLiteral("txtID"), 20, f);
    txtDesc_ = makeTextBox(QStringLiteral("txtDesc"), 30, f);
    cboProj_ = makeDropDownList(QStringLiteral("cboProj"), f);
    txtRows_ = makeNumberBox(QStringLiteral("txtRows"), 2, f);
    txtCols_ = makeNumberBox(QStringLiteral("txtCols"), 2, f);
    chkPP_ = new QCheckBox(QStringLiteral("Packing Part No"), f);
    chkPP_->setObjectName(QStringLiteral("chkPP"));
    cboAction1_ = makeDropDownList(QStringLiteral("cboAction1"), f);
    cboAction2_ = makeDropDownList(QStringLiteral("cboAction2"), f);
    cboLinkage_ = makeDropDownList(QStringLiteral("cboLinkage"), f);
    txtChips_ = makeNumberBox(QStringLiteral("txtChips"), 4, f);
    addField(QStringLiteral("Part No."), id, 0, 0);
    addField(QStringLiteral("Description"), txtDesc_, 0, 1);
    addField(QStringLiteral("Project ID"), cboProj_, 0, 2);
    addField(QStringLiteral("Panel Rows"), txtRows_, 0, 3);
    addField(QStringLiteral("Panel Cols"), txtCols_, 0, 4);
    addFieldUnlabelled(chkPP_, 1, 0);
    addField(QStringLiteral("SN Numbering 1"), cboAction1_, 1, 1);
    addField(QStringLiteral("SN Numbering 2"), cboAction2_, 1, 2);
    addField(QStringLiteral("Linkage Packing Part No"), cboLinkage_, 1, 3);
    addField(QStringLiteral("Chips Qty"), txtChips_, 1, 4);
    // The boxes made above are registered as the key and the description, so keyBox, keyText and
    // descBox refer to them from here on.
    setKeyBox(id);
    setDescBox(txtDesc_);
    addStandardButtons(QStringLiteral("cmdexport"), QStringLiteral("&Export"));

    // The double click picks the row under the mouse first (msfgModule_DblClick).
    useRowCopyingShape(false, shell::ExportChoices::EmptyGrid::Announce, 12);
    variants().exportChoices.barcodeKey = true;
    buildStandardStates();
    using E = shell::Enabled;
    // Cancel stays enabled in all four states.
    states().set(button(QStringLiteral("cmdCancel")), E::On, E::On, E::On, E::On);

    connect(g, &FlexGrid::doubleClicked, this, &Mtc_Part::msfgModule_DblClick);
    connect(chkPP_, &QCheckBox::toggled, this, &Mtc_Part::chkPP_Click);
    // Each method combo reacts to a change in the other; refillMethods blocks these signals while
    // it repopulates.
    connect(cboAction1_, &QComboBox::currentIndexChanged, this, &Mtc_Part::cboAction1_Click);
    connect(cboAction2_, &QComboBox::currentIndexChanged, this, &Mtc_Part::cboAction2_Click);
    // Both geometry boxes report focus loss through eventFilter, which recomputes the chip count.
    txtRows_->installEventFilter(this);
    txtCols_->installEventFilter(this);
    finishLayout();
    Form_Load();
}

bool Mtc_Part::eventFilter(QObject* o, QEvent* e) {
    // The event is always passed on to the base filter; this check only observes it.
    if (e->type() == QEvent::FocusOut && (o == txtRows_ || o == txtCols_)) txtRows_LostFocus();
    return MasterDataScreen::eventFilter(o, e);
}

// ---- list ----

void Mtc_Part::initList() {
    // Twelve columns: 9 and 10 keep the stored method codes at width 0 for cmdEdit_Click, 7 and 8
    // show their names, and 11 is "Packing" or empty.
    layoutGrid({"Part No", "Description", "Project ID", "Rows", "Cols", "Chips Qty", "SN Numbering 1", "SN Numbering 2",
                "", "", "Type", "Linkage"},
               {0, 1300, 1600, 900, 550, 550, 900, 1300, 1300, 0, 0, 800, 1300}, {});
    for (int c : {4, 5, 6}) grid()->setColAlignment(c, Qt::AlignCenter);
}

void Mtc_Part::refillMethods(QComboBox* c) {
    // The blocker keeps cboAction*_Click from firing during the refill; the blank item at 0 stands
    // for no method, and -1 leaves nothing chosen.
    const QSignalBlocker block(c);
    c->clear();
    c->addItem(QString());
    c->addItems(methodNames());
    c->setCurrentIndex(-1);
}

void Mtc_Part::fillList() {
    // The whole entry frame is reset; unticking here is no change of kind.
    for (QLineEdit* e : {keyBox(), txtDesc_, txtRows_, txtCols_, txtChips_}) {
        e->setEnabled(false);
        e->clear();
    }
    for (QComboBox* c : {cboProj_, cboAction1_, cboAction2_, cboLinkage_}) c->setEnabled(false);
    {
        const QSignalBlocker block(chkPP_);
        chkPP_->setEnabled(false);
        chkPP_->setChecked(false);
    }
    // The linkage list restarts with a blank item, meaning no link, and gains the packing parts as
    // the rows are read.
    cboLinkage_->clear();
    cboLinkage_->addItem(QString());
    cboLinkage_->setCurrentIndex(-1);

    // The CASE yields "Packing" for pn_type 'P' and NULL otherwise, which the linkage test and
    // column 11 rely on.
    const db::Recordset rs =
        session().query("SELECT a.ltcc_pn, a.proj_id, b.action1, b.action2, b.ltcc_desc, b.max_chips, "
                        "CASE WHEN b.pn_type = 'P' THEN 'Packing' END AS PN, b.packing_pn, b.panel_rows, b.panel_cols "
                        " FROM part_info a JOIN ltcc_master b ON a.ltcc_pn = b.ltcc_pn "
                        "ORDER BY a.ltcc_pn, a.proj_id ");
    FlexGrid* g = grid();
    fillRows(rs.RecordCount(), [&](int i, int r) {
        const QString a1 = rs.textAt(i, 2);
        const QString a2 = rs.textAt(i, 3);
        const QStringList cells = {rs.textAt(i, 0),
                                   rs.textAt(i, 4),
                                   rs.textAt(i, 1),
                                   rs.textAt(i, 8),
                                   rs.textAt(i, 9),
                                   rs.textAt(i, 5),
                                   methodName(a1),
                                   methodName(a2),
                                   a1,
                                   a2,
                                   rs.textAt(i, 6),
                                   rs.textAt(i, 7)};
        for (int c = 0; c < cells.size(); ++c) g->setTextMatrix(r, c + 1, cells[c]);
        // The packing parts are what an LTCC part can be linked to.
        if (!rs.at(i, 0).isNull() && !rs.at(i, 6).isNull()) cboLinkage_->addItem(rs.textAt(i, 0));
    });
    // Row 0 is the header, so the first data row is selected when there is one.
    g->setRow(g->rows() > 1 ? 1 : 0);

    cboProj_->clear();
    const db::Recordset projects = session().query("SELECT DISTINCT proj_id FROM proj_info ORDER BY proj_id ");
    for (int i = 0; i < projects.RecordCount(); ++i)
        if (!projects.at(i, 0).isNull()) cboProj_->addItem(projects.textAt(i, 0));
    cboProj_->setCurrentIndex(-1);
    refillMethods(cboAction1_);
    refillMethods(cboAction2_);
}

void Mtc_Part::clearEditBoxes() {
    for (QLineEdit* e : {keyBox(), txtDesc_, txtRows_, txtCols_, txtChips_}) e->clear();
}

// ---- entry ----

QString Mtc_Part::choice(const QComboBox* c) { return c->currentIndex() < 0 ? QString() : c->currentText(); }

bool Mtc_Part::isPacking() const { return chkPP_->isChecked(); }

// Only a parsable zero counts, e.g. "0" or "00"; empty or non-numeric text is not zero.
bool Mtc_Part::isZero(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n == 0;
}

void Mtc_Part::cmdNew_Click() {
    for (QLineEdit* e : {keyBox(), txtDesc_, txtRows_, txtCols_, txtChips_}) e->setEnabled(true);
    for (QComboBox* c : {cboProj_, cboAction1_, cboAction2_, cboLinkage_}) {
        c->setEnabled(true);
        // A combo holding a single item, such as the linkage list with only its blank entry,
        // starts on it; the others start with nothing chosen.
        c->setCurrentIndex(c->count() == 1 ? 0 : -1);
    }
    chkPP_->setEnabled(true);
    enterMode(Mode::New);
    // chkPP_Click then opens or closes the geometry, method, linkage and chip boxes to match the
    // current tick.
    chkPP_Click();
    keyBox()->setFocus();
}

void Mtc_Part::cmdEdit_Click() {
    // Nothing happens without a selected data row; row 0 is the header.
    if (!hasRows() || chosenRow() <= 0) return;
    const int r = chosenRow();
    FlexGrid* g = grid();
    try {
        keyBox()->setText(g->textMatrix(r, 1));
        txtDesc_->setText(g->textMatrix(r, 2));
        cboProj_->setCurrentIndex(cboProj_->findText(g->textMatrix(r, 3)));
        txtRows_->setText(g->textMatrix(r, 4));
        txtCols_->setText(g->textMatrix(r, 5));
        txtChips_->setText(g->textMatrix(r, 6));
        // An empty link leaves the linkage combo as it was.
        if (!g->textMatrix(r, 12).isEmpty()) cboLinkage_->setCurrentIndex(cboLinkage_->findText(g->textMatrix(r, 12)));

        const bool packing = !g->textMatrix(r, 11).isEmpty();
        if (packing) {
            // When the tick changes, toggled runs chkPP_Click, which empties rows and cols, so a
            // packing edit later saves through the branch that keeps the geometry.
            chkPP_->setChecked(true);
        } else {
            // The hidden raw codes in columns 9 and 10 are turned back into names to find the
            // combo entries; an unknown code finds -1.
            cboAction1_->setCurrentIndex(cboAction1_->findText(methodName(g->textMatrix(r, 9))));
            cboAction2_->setCurrentIndex(cboAction2_->findText(methodName(g->textMatrix(r, 10))));
        }

        // A part with lots or packing lots is in production.
        const QString id = keyText().trimmed();
        const bool changeable = lotsOf(id) == 0;
        // The two flags record what was opened, so that recheckEdited can test at save time
        // whether that is still allowed.
        editedInFull_ = changeable;
        editedLink_ = false;

        cboProj_->setEnabled(changeable);
        txtRows_->setEnabled(changeable && !packing);
        txtCols_->setEnabled(changeable && !packing);
        txtChips_->setEnabled(changeable && packing);
        bool linkedTo = false;
        if (changeable)
            linkedTo = !session().query("SELECT ltcc_pn FROM ltcc_master WHERE packing_pn = ?", {id}).isEmpty();
        // A part that some LTCC part links to as its packing part keeps its tick.
        chkPP_->setEnabled(changeable && !linkedTo);
        cboAction1_->setEnabled(changeable && !packing);
        cboAction2_->setEnabled(changeable && !packing);
        if (packing) {
            cboLinkage_->setEnabled(false);
        } else {
            // The link is frozen once one of the part's lots is packed.
            bool free = choice(cboLinkage_).isEmpty();
            if (!free) {
                // A set link opens only while no lot of the part is packed; editedLink_ notes that
                // it was opened this way.
                editedLink_ = packedLotsOf(id) == 0;
                free = editedLink_;
            }
            cboLinkage_->setEnabled(free);
        }
        txtDesc_->setEnabled(true);
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e, ui::ErrorForm::Plain);
        return;
    }
    enterMode(Mode::Edit);
    txtDesc_->setFocus();
}

long long Mtc_Part::lotsOf(const QString& id) const {
    // lot_info is counted first and pt_list only when that count is zero, so the result is nonzero
    // if either table has rows but is not their sum; e.g. 3 lots give 3 without reading pt_list.
    const long long n = countOf(session().query("SELECT COUNT(*) AS nCount FROM lot_info WHERE ltcc_pn = ?", {id}));
    return n > 0 ? n : countOf(session().query("SELECT COUNT(*) AS nCount FROM pt_list WHERE ltcc_pn = ?", {id}));
}

long long Mtc_Part::packedLotsOf(const QString& id) const {
    // Counts packing detail rows for any lot of the part.
    return countOf(session().query("SELECT COUNT(*) AS nCount FROM pt_detail "
                                   "WHERE lot_no IN (SELECT lot_no FROM lot_info WHERE ltcc_pn = ?)",
                                   {id}));
}

void Mtc_Part::recheckEdited(const QString& id) {
    const db::Session s = session();
    // The part_info row is read under the dialect's row lock before the counts are taken again.
    s.query(s.dialect().lockRows(QStringLiteral("SELECT ltcc_pn FROM part_info WHERE ltcc_pn = ?")), {id});
    // Only what was opened is tested: a full edit fails once lots exist, a link change once a lot
    // is packed. The throw comes before either UPDATE in write.
    if ((editedInFull_ && lotsOf(id) > 0) || (editedLink_ && packedLotsOf(id) > 0)) {
        throw Refused("Nothing was saved: Part No. " + id +
                      " went into production on another workstation meanwhile, so less of it may change now. The "
                      "list has been reloaded; choose the part and edit it again.");
    }
}

void Mtc_Part::msfgModule_DblClick() {
    FlexGrid* g = grid();
    const int r = g->mouseRow();
    // Clicks on the header, or below the last row, are ignored.
    if (!hasRows() || r <= 0 || r >= g->rows()) return;
    g->setRow(r);
    cmdEdit_Click();
}

void Mtc_Part::chkPP_Click() {
    const bool ticked = chkPP_->isChecked();
    for (QComboBox* c : {cboAction1_, cboAction2_, cboLinkage_}) {
        c->setEnabled(!ticked);
        // Ticking clears all three choices; unticking keeps them.
        if (ticked) c->setCurrentIndex(-1);
    }
    txtRows_->setEnabled(!ticked);
    txtCols_->setEnabled(!ticked);
    txtChips_->setEnabled(ticked);
    if (ticked) {
        // The product worked out so far stays as the starting quantity.
        txtRows_->clear();
        txtCols_->clear();
    } else {
        txtChips_->clear();
    }
}

void Mtc_Part::cboAction1_Click() {
    // Picking NiL in one combo sets the other to NiL too, but only when the other is enabled; kNil
    // - 1 is NiL's index in methodNames.
    if (choice(cboAction1_) == methodNames().at(kNil - 1) && cboAction2_->isEnabled())
        cboAction2_->setCurrentIndex(kNil);
}

void Mtc_Part::cboAction2_Click() {
    if (choice(cboAction2_) == methodNames().at(kNil - 1) && cboAction1_->isEnabled())
        cboAction1_->setCurrentIndex(kNil);
}

void Mtc_Part::txtRows_LostFocus() {
    bool rowsOk = false, colsOk = false;
    const int rows = txtRows_->text().trimmed().toInt(&rowsOk);
    const int cols = txtCols_->text().trimmed().toInt(&colsOk);
    // E.g. rows 4 and cols 5 give 20 chips; if either box is empty or not a number, the chip box
    // is emptied.
    if (rowsOk && colsOk) txtChips_->setText(QString::number(rows * cols));
    else txtChips_->clear();
}

// ---- save ----

bool Mtc_Part::validate(Mode mode) {
    // A save by its access key leaves the focus where it was: the product is worked
    // out as the box losing the focus would have done.
    if (!isPacking() && (txtRows_->hasFocus() || txtCols_->hasFocus())) txtRows_LostFocus();

    const QString id = keyText().trimmed();
    // The key is required in every mode, the duplicate test only for a new part.
    if (refuseEmptyKey(QStringLiteral("Please enter the Part No"), keyBox())) return false;
    if (mode == Mode::New && refuseDuplicateKey("part_info", "ltcc_pn", QStringLiteral("Part No"))) return false;
    if (cboProj_->currentIndex() < 0) {
        refuseInfo(QStringLiteral("Please choose the Project"), cboProj_);
        return false;
    }
    const bool ltcc = !isPacking();
    if (ltcc) {
        // A zero counts as empty, so "0" or "00" is cleared and then refused.
        if (isZero(txtRows_->text())) txtRows_->clear();
        if (txtRows_->text().isEmpty()) {
            refuseInfo(QStringLiteral("Please enter the Rows"), txtRows_);
            return false;
        }
        if (isZero(txtCols_->text())) txtCols_->clear();
        if (txtCols_->text().isEmpty()) {
            refuseInfo(QStringLiteral("Please enter the Cols"), txtCols_);
            return false;
        }
    }
    // The chip count is required for both kinds: a packing part's is typed, an LTCC part's is
    // usually derived from rows and cols.
    if (isZero(txtChips_->text())) txtChips_->clear();
    if (txtChips_->text().isEmpty()) {
        refuseInfo(QStringLiteral("Please enter the Chips Qty"), txtChips_);
        return false;
    }
    // A packing part needs no method or link check.
    if (!ltcc) return true;

    // Index 0 is the blank item and -1 is no choice; both count as none.
    const bool none1 = cboAction1_->currentIndex() <= 0;
    const bool none2 = cboAction2_->currentIndex() <= 0;
    if (none1 && none2) {
        // No chip map.
        cboAction1_->setCurrentIndex(kNil);
        cboAction2_->setCurrentIndex(kNil);
    } else if (none1 || none2) {
        // A single chosen method is refused, with the focus on the missing one.
        refusePlain(QStringLiteral("Please choose the SN Numbering method..."), none1 ? cboAction1_ : cboAction2_);
        return false;
    }
    // NiL on either side forces NiL on the other.
    if (cboAction1_->currentIndex() == kNil) cboAction2_->setCurrentIndex(kNil);
    if (cboAction2_->currentIndex() == kNil) cboAction1_->setCurrentIndex(kNil);
    const int i1 = cboAction1_->currentIndex();
    const int i2 = cboAction2_->currentIndex();
    // One horizontal and one vertical method, in either order.
    if (i1 != kNil && i2 != kNil && ((i1 < 3 && i2 < 3) || (i1 > 2 && i2 > 2))) {
        // E.g. "Left to Right" with "Right to Left" (1 and 2) is refused, while "Left to Right"
        // with "Up to Down" (1 and 3) passes.
        refusePlain(QStringLiteral("Illegal numbering method..."), cboAction2_);
        return false;
    }
    // A part may not be linked to itself.
    if (choice(cboLinkage_) == id) {
        refusePlain(QStringLiteral("Illegal linkage rule..."), cboLinkage_);
        return false;
    }
    return true;
}

namespace {
// A number box's value; NULL when empty.
QVariant numberOrNull(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // The NULL carries the Int type, so the bound parameter stays an integer.
    return ok ? QVariant(n) : QVariant(QMetaType(QMetaType::Int));
}
}  // namespace

void Mtc_Part::write(Mode mode) {
    const QString now = session().dialect().now();
    if (mode == Mode::Del) {
        // Both rows go, or neither.
        const QString row = selectedText(1);
        // The part's row is locked first, as route saves lock it: a route saved, or a
        // lot started, since the confirmation is seen here.
        recheckDelete(QStringLiteral("part_info"), QStringLiteral("ltcc_pn"), row);
        session().execute("DELETE FROM part_info WHERE ltcc_pn = ?", {row});
        session().execute("DELETE FROM ltcc_master WHERE ltcc_pn = ?", {row});
        return;
    }
    const QString id = keyText().trimmed();
    // pn_type is "P" for a packing part and an empty string otherwise.
    const QString type = isPacking() ? QStringLiteral("P") : QString();
    const QString linkage = choice(cboLinkage_);
    // Only the first letter of each method is stored, and methodName maps it back; an unchosen
    // combo stores an empty string.
    const QString code1 = choice(cboAction1_).left(1);
    const QString code2 = choice(cboAction2_).left(1);
    const QString project = cboProj_->currentText();

    if (mode == Mode::New) {
        // A new part writes part_info, then ltcc_master with NULL for any empty number box.
        session().execute(
            "INSERT INTO part_info (ltcc_pn, proj_id, update_user, update_time) VALUES (?, ?, ?, " + now + ")",
            {id, project, writer()});
        session().execute("INSERT INTO ltcc_master (ltcc_pn, panel_rows, panel_cols, max_chips, ltcc_desc, "
                          "pn_type, packing_pn, action1, action2, update_user, update_time) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, " +
                              now + ")",
                          {id, numberOrNull(txtRows_->text()), numberOrNull(txtCols_->text()),
                           numberOrNull(txtChips_->text()), txtDesc_->text(), type, linkage, code1, code2, writer()});
        return;
    }
    if (mode != Mode::Edit) return;
    // recheckEdited may throw Refused, and then neither UPDATE runs.
    recheckEdited(id);
    session().execute("UPDATE part_info SET proj_id = ?, update_user = ?, update_time = " + now + " WHERE ltcc_pn = ?",
                      {project, writer(), id});
    const QVariant chips = numberOrNull(txtChips_->text());
    const QVariantList tail = {txtDesc_->text().trimmed(), type, linkage, code1, code2, writer(), id};
    // Both geometry boxes filled means an LTCC part, whose rows and cols are written too.
    if (!txtRows_->text().isEmpty() && !txtCols_->text().isEmpty()) {
        session().execute("UPDATE ltcc_master SET max_chips = ?, panel_rows = ?, panel_cols = ?, ltcc_desc = ?, "
                          "pn_type = ?, packing_pn = ?, action1 = ?, action2 = ?, update_user = ?, update_time = " +
                              now + " WHERE ltcc_pn = ?",
                          QVariantList{chips, numberOrNull(txtRows_->text()), numberOrNull(txtCols_->text())} + tail);
    } else {
        // A packing part keeps the geometry it had.
        session().execute("UPDATE ltcc_master SET max_chips = ?, ltcc_desc = ?, pn_type = ?, packing_pn = ?, "
                          "action1 = ?, action2 = ?, update_user = ?, update_time = " +
                              now + " WHERE ltcc_pn = ?",
                          QVariantList{chips} + tail);
    }
}

void Mtc_Part::afterWrite(Mode mode) {
    if (mode == Mode::Del) ui::msgBox("Part No. " + selectedText(1) + " has been deleted successfully...");
    else ui::msgBox("Part No. " + keyText().trimmed() + " has been saved successfully...");
}

// ---- delete ----

QString Mtc_Part::deleteConfirmText() const { return "Confirm to delete " + selectedText(1) + "?"; }

bool Mtc_Part::canDelete() {
    const QString id = selectedText(1);
    // Parts with lots or packing lots stay.
    for (const QString& sql : {QStringLiteral("SELECT ltcc_pn FROM lot_info WHERE ltcc_pn = ?"),
                               QStringLiteral("SELECT ltcc_pn FROM pt_list WHERE ltcc_pn = ?")}) {
        // Any row in lot_info or pt_list refuses the delete; the message names the part from the
        // first row found.
        const db::Recordset rs = session().query(sql, {id});
        if (!rs.isEmpty()) {
            refusePlain("Part No. " + rs.textAt(0, 0) + " cannot be deleted... ", nullptr);
            return false;
        }
    }
    // A part that others link to as their packing part stays as well.
    if (!session().query("SELECT ltcc_pn FROM ltcc_master WHERE packing_pn = ?", {id}).isEmpty()) {
        refusePlain("Part No. " + id + " cannot be deleted... ", nullptr);
        return false;
    }
    return true;
}

}  // namespace shopfloor::masterdata
