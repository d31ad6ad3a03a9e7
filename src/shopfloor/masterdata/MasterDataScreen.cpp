/*
 * Builds the common shop-floor master-data window on top of ListEdit: layout helpers place the
 * grid, a frame of captioned inputs and the button row, and finishLayout sizes the window once
 * everything is in. Statement helpers run on the shop-floor session and write code tables with the
 * logged-in user as writer. The refusal helpers show a box normally but throw Refused while
 * rechecking_ is set, which lets recheckDelete run the delete's checks again after locking the
 * row. The reselecting_ and reloadAfterFailedSave_ flags steer the ListEdit hooks around
 * reselection and failed saves. addGrid must come before any addField call, since it creates the
 * frame and its layout.
 */
#include "shopfloor/masterdata/MasterDataScreen.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include "platform/DbError.h"
#include "shell/controls/KeyFilter.h"
#include "shell/frame/Module.h"
#include "shell/frame/RegionalTime.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ScreenKit.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shell::KeyAsciiFilter;
using shell::StripeGridRow;
using shell::twipsToPixels;

namespace shopfloor::masterdata {

namespace {

// Drops "-" and "." before the shared key filter sees them: number boxes take
// digits and editing keys only.
class NoSignFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key press, so neither the shared key filter nor the line edit
    // sees a typed "-" or "."; every other event goes on to the base filter.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const QString t = static_cast<QKeyEvent*>(e)->text();
            if (t == QLatin1String("-") || t == QLatin1String(".")) return true;
        }
        return QObject::eventFilter(o, e);
    }
};

}  // namespace

MasterDataScreen::MasterDataScreen(const QString& windowName, const QString& caption, QSize sizeTwips, QWidget* parent)
    : shell::ListEdit(windowName, caption, parent), sizeTwips_(sizeTwips) {}

// ---- building ----

FlexGrid* MasterDataScreen::addGrid(const QString& name) {
    // frame_ and fields_ are created here and stay null until then, so addField,
    // addFieldUnlabelled and addKeyAndDescription depend on this call coming first.
    FlexGrid* g = makeGrid(name, name, this);
    g->setMinimumHeight(twipsToPixels(2400));
    setGrid(g);
    mainLayout()->addWidget(g, 1);
    frame_ = new QFrame(this);
    frame_->setObjectName(QStringLiteral("Frame1"));
    frame_->setFrameShape(QFrame::StyledPanel);
    fields_ = new QGridLayout(frame_);
    mainLayout()->addWidget(frame_);
    return g;
}

void MasterDataScreen::addField(const QString& caption, QWidget* input, int line, int column, int span) {
    QLabel* l = shell::makeCaption(caption, input, frame_);
    fields_->addWidget(l, line * 2, column, 1, span);
    fields_->addWidget(input, line * 2 + 1, column, 1, span);
}

void MasterDataScreen::addFieldUnlabelled(QWidget* input, int line, int column, int span) {
    // Row 2n is left empty, so the input still lines up with the captioned inputs on the same
    // line.
    fields_->addWidget(input, line * 2 + 1, column, 1, span);
}

QLineEdit* MasterDataScreen::addKeyAndDescription(const QString& keyName, int keyLength, const QString& keyCaption,
                                                  int column) {
    // The key sits at the given column and the description at the next two, so a column of 0 fills
    // cells 0 to 2 of the first input line.
    QLineEdit* key = makeKeyBox(keyName, keyLength, frame_);
    QLineEdit* desc = makeTextBox(QStringLiteral("txtDesc"), 30, frame_);
    addField(keyCaption, key, 0, column);
    addField(QStringLiteral("Description"), desc, 0, column + 1, 2);
    setKeyBox(key);
    setDescBox(desc);
    return key;
}

void MasterDataScreen::addStandardButtons(const QString& exportName, const QString& exportCaption, bool withDelete) {
    // Buttons run New, Edit, Delete when asked for, Save, Cancel, the export button, Exit; the
    // loop after addButtons only colours the buttons that button() finds by name.
    QList<QPair<QString, QString>> b = {{"cmdNew", "&New"}, {"cmdEdit", "&Edit"}};
    if (withDelete) b.append(qMakePair(QStringLiteral("cmdDelete"), QStringLiteral("&Delete")));
    b.append(qMakePair(QStringLiteral("cmdSave"), QStringLiteral("&Save")));
    b.append(qMakePair(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel")));
    b.append(qMakePair(exportName, exportCaption));
    b.append(qMakePair(QStringLiteral("cmdExit"), QStringLiteral("E&xit")));
    addButtons(b);
    for (const auto& p : b) {
        if (QPushButton* btn = button(p.first))
            btn->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(192, 192, 255); }"));
    }
}

QLineEdit* MasterDataScreen::makeNumberBox(const QString& name, int maxLength, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0) e->setMaxLength(maxLength);
    KeyAsciiFilter::install(e, true, true);
    // Installed last, so it sees the keys first.
    e->installEventFilter(new NoSignFilter(e));
    return e;
}

void MasterDataScreen::finishLayout() {
    // A description of the length the box takes reads whole in it.
    if (auto* desc = findChild<QLineEdit*>(QStringLiteral("txtDesc"))) {
        // The width fits at most 30 'n' widths plus 16 pixels: a box with a maxLength of 10 gets
        // ten 'n' widths plus 16.
        const int chars = qMin(desc->maxLength(), 30);
        desc->setMinimumWidth(desc->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('n'))) + 16);
    }
    const QSize designed(twipsToPixels(sizeTwips_.width()), twipsToPixels(sizeTwips_.height()));
    // expandedTo takes the larger value in each dimension, so the fixed size never falls below the
    // design size or below what the layout asks for.
    setFixedSize(designed.expandedTo(sizeHint()));
}

void MasterDataScreen::fillGrid(const db::Recordset& rs, int firstCol) {
    shell::ListEdit::fillGrid(rs, firstCol);
    // The pass is skipped when the recordset has no update_time field or its column lies beyond
    // the grid; record i goes to row i + 1 because row 0 holds the titles.
    const int f = rs.fieldIndex(QStringLiteral("update_time"));
    if (f < 0 || firstCol + f >= grid()->cols()) return;
    for (int i = 0; i < rs.RecordCount(); ++i) grid()->setTextMatrix(i + 1, firstCol + f, listText(rs, i, f));
}

QString MasterDataScreen::listText(const db::Recordset& rs, int record, int field) {
    if (rs.fieldName(field).compare(QLatin1String("update_time"), Qt::CaseInsensitive) != 0)
        return rs.textAt(record, field);
    // rs is const, so a local Recordset made from it is moved to the record before the field is
    // read as a date and time.
    db::Recordset at = rs;
    at.setPosition(record);
    return shell::RegionalDateTimeText(at.dateTime(field));
}

void MasterDataScreen::fillRows(int records, const std::function<void(int, int)>& fill) {
    FlexGrid* g = grid();
    // Only the title row is kept; record i then lands in row i + 1, striped before fill writes its
    // cells.
    g->setRows(1);
    for (int i = 0; i < records; ++i) {
        const int r = g->rows();
        g->setRows(r + 1);
        StripeGridRow(g, r);
        fill(i, r);
    }
}

// ---- statements ----

db::Session MasterDataScreen::session() const { return Module::shopFloor(); }

QString MasterDataScreen::writer() { return Module::CurrentUserID; }

void MasterDataScreen::writeCode(Mode mode, const common::CodeTable& t, const QString& updateKey,
                                 const std::optional<QString>& deleteKey) {
    // Del writes nothing without a deleteKey, and recheckDelete runs before deleteCode so that a
    // refusal throws before the row is removed.
    if (mode == Mode::New) {
        common::insertCode(session(), t, keyText().trimmed(), descBox()->text(), writer());
    } else if (mode == Mode::Edit) {
        common::updateCode(session(), t, updateKey, descBox()->text(), writer());
    } else if (mode == Mode::Del && deleteKey) {
        recheckDelete(t.table, t.key, *deleteKey);
        common::deleteCode(session(), t, *deleteKey);
    }
}

bool MasterDataScreen::exists(const QString& value, const QString& table, const QString& field) const {
    return Module::RecordExists(session(), value, table, field);
}

// ---- texts ----

QString MasterDataScreen::alreadyExistText(const QString& thing, const QString& key) {
    // The thing and the quoted key go into the text: "Shift" and "A1" give "This Shift 'A1' is
    // already exist...".
    return "This " + thing + " '" + key + "' is already exist...";
}

void MasterDataScreen::refuseInfo(const QString& message, QWidget* focus) {
    // While rechecking, refusals throw Refused instead of showing a box, so the delete in progress
    // stops.
    if (rechecking_) throw Refused{message, true, ui::Icon::Information, QStringLiteral("Information")};
    refuse(message, ui::Icon::Information, QStringLiteral("Information"), focus);
}

void MasterDataScreen::refusePlain(const QString& message, QWidget* focus) {
    if (rechecking_) throw Refused{message, true, ui::Icon::None};
    refuse(message, ui::Icon::None, QString(), focus);
}

bool MasterDataScreen::refuseEmptyKey(const QString& message, QWidget* focus) {
    // A key of only spaces counts as empty.
    if (!keyText().trimmed().isEmpty()) return false;
    refuseInfo(message, focus);
    return true;
}

bool MasterDataScreen::refuseDuplicateKey(const QString& table, const QString& field, const QString& thing) {
    const QString key = keyText().trimmed();
    if (!exists(key, table, field)) return false;
    // Focus goes back to the key box so the user can change the duplicate key.
    refusePlain(alreadyExistText(thing, key), keyBox());
    return true;
}

bool MasterDataScreen::refuseIfInUse(const UseCheck& use, const QString& key) {
    // The count statement takes the key as its only parameter; a count of 0 or less means the key
    // is not in use.
    const long long n = countOf(session().query(use.countSql, {key}));
    if (n <= 0) return false;
    const QString text = inUseText(use.opening, n, use.plural, use.singular, use.tail);
    if (rechecking_) throw Refused{text, true, ui::Icon::Critical, QStringLiteral("CAUTION")};
    refuseInUse(text);
    return true;
}

void MasterDataScreen::recheckDelete(const QString& table, const QString& field, const QString& key) {
    const db::Session s = session();
    // The row is locked before the checks run again, so another workstation cannot change it
    // between the checks and the delete.
    s.query(s.dialect().lockRows("SELECT " + field + " FROM " + table + " WHERE " + field + " = ?"), {key});
    // The rollback puts rechecking_ back even when stillDeletable or a refusal throws.
    QScopedValueRollback<bool> guard(rechecking_, true);
    // A check that returns false without throwing its own Refused ends in this generic refusal.
    if (!stillDeletable())
        throw Refused{QStringLiteral("Nothing was deleted: the row is in use now. The list has been reloaded.")};
}

// ---- variations ----

void MasterDataScreen::useSelectingShape(DeleteKind del, shell::ExportChoices::EmptyGrid emptyGrid,
                                         double titleFontSize) {
    // confirmSave is not set here, so it keeps whatever value variants() already holds.
    Variants& v = variants();
    v.editNeeds = EditNeeds::ChosenRow;
    v.cancelKind = CancelKind::Reselecting;
    v.afterSave = AfterSave::Cancel;
    v.selectionFillsBoxes = true;
    v.doubleClickEdits = false;
    v.exportChoices.emptyGrid = emptyGrid;
    v.exportChoices.titleFontSize = titleFontSize;
    v.deleteKind = del;
    v.deleteNeedsRow = true;
    v.clearBoxesAfterDelete = true;
}

void MasterDataScreen::finishGuardedCodeScreen() {
    addStandardButtons(QStringLiteral("cmdExport"), QStringLiteral("E&xport"));
    // Buttons come first and Form_Load last, so the states and the sizeHint used by finishLayout
    // already include the buttons before the first load.
    useSelectingShape(DeleteKind::ThroughSave, shell::ExportChoices::EmptyGrid::Announce, 14);
    variants().exportChoices.progress = shell::ExportChoices::Progress::EveryRow;
    buildStandardStates();
    finishLayout();
    Form_Load();
}

void MasterDataScreen::useRowCopyingShape(bool doubleClickEdits, shell::ExportChoices::EmptyGrid emptyGrid,
                                          double titleFontSize) {
    Variants& v = variants();
    v.editNeeds = EditNeeds::ChosenRow;
    v.cancelKind = CancelKind::Reselecting;
    v.afterSave = AfterSave::Cancel;
    v.confirmSave = true;
    // Selection does not fill the boxes here; confirmSave asks before a save, and deletes happen
    // at once without going through Save.
    v.selectionFillsBoxes = false;
    v.doubleClickEdits = doubleClickEdits;
    v.exportChoices.emptyGrid = emptyGrid;
    v.exportChoices.titleFontSize = titleFontSize;
    v.deleteKind = DeleteKind::Immediate;
    v.deleteNeedsRow = true;
}

QString MasterDataScreen::selectedText(int col) const {
    // Row 0 is the title row, so no grid, a RowSel of 0 or a RowSel past the last row all give an
    // empty string.
    if (!grid() || grid()->rowSel() <= 0 || grid()->rowSel() >= grid()->rows()) return QString();
    return grid()->textMatrix(grid()->rowSel(), col);
}

// ---- shape hooks ----

void MasterDataScreen::showSelectedRow() {
    // Reselecting after a reload leaves the boxes as the reload left them.
    if (reselecting_) return;
    shell::ListEdit::showSelectedRow();
}

void MasterDataScreen::reselect(int topRow, int rememberedRow) {
    // reselecting_ is true only during the base reselect, so showSelectedRow calls made from it
    // leave the boxes untouched.
    QScopedValueRollback<bool> guard(reselecting_, true);
    shell::ListEdit::reselect(topRow, rememberedRow);
}

void MasterDataScreen::beforeWriteErrorShown(Mode) {
    if (!reloadAfterFailedSave_) return;
    try {
        // A reload error is swallowed so that the original write error is still the one shown; the
        // list is enabled either way.
        loadList();
    } catch (const db::DbError&) {
    }
    setListEnabled(true);
}

void MasterDataScreen::afterWriteFailed(Mode mode) {
    if (reloadAfterFailedSave_) return;  // back to the list before the error box
    // A delete that failed goes back to browsing: Save must not stay armed in Del
    // while the grid lets another row be chosen.
    if (mode == Mode::Del) {
        cmdCancel_Click();
        if (EditMode == Mode::Del) enterBrowse();  // the reload failed as well
    }
}

}  // namespace shopfloor::masterdata
