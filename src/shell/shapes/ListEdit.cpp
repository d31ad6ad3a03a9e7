/*
 * Implements the list-and-edit window shape: a button row, a list (normally a FlexGrid) and an
 * edit area with a key box, a description box and further inputs. EditMode moves between Browse,
 * New, Edit and Del, and each enterMode applies the per-mode enabled states in states_, some of
 * which depend on whether the grid has rows. A subclass builds its widgets, calls setGrid and
 * buildStandardStates, then Form_Load, which wires the buttons by object name, places the window
 * and loads the list. Save and Delete go through runWrite, which wraps the subclass's write in a
 * transaction and reports refusals, failures and writes that changed nothing.
 */
#include "shell/shapes/ListEdit.h"

#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/Connection.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "platform/Transaction.h"
#include "shell/controls/KeyFilter.h"
#include "shell/frame/Module.h"
#include "shell/frame/ScreenFrame.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ScreenKit.h"

// ---- the shape ----

namespace shell {

// Only the vertical main layout is made here. The button row, list and edit area appear in the
// order the builder methods are called.
ListEdit::ListEdit(const QString& windowName, const QString& caption, QWidget* parent) : QWidget(parent) {
    setObjectName(windowName);
    setWindowTitle(caption);
    main_ = new QVBoxLayout(this);
}

// The button row is created and appended to the main layout on the first call, so calling this
// before placeListAndEditArea puts the buttons on top. Every call ends with a stretch, so buttons
// from a later call sit to its right. buttons_ is what button() searches.
void ListEdit::addButtons(const QList<QPair<QString, QString>>& buttons) {
    if (!buttonRow_) {
        buttonRow_ = new QHBoxLayout;
        main_->addLayout(buttonRow_);
    }
    for (const auto& [name, caption] : buttons) {
        QPushButton* b = makeShapeButton(name, caption, this);
        buttonRow_->addWidget(b);
        buttons_.append(b);
    }
    buttonRow_->addStretch(1);
}

// Builds the seven standard buttons. Only Export, at index 5, can be renamed. With exportName
// "cmdExcel", button("cmdExport") finds nothing, so wire connects no handler to it.
void ListEdit::addShapeButtons(Captions captions, const QString& exportName, const QString& exportCaption) {
    static const QStringList names = {"cmdNew", "cmdEdit", "cmdDelete", "cmdSave", "cmdCancel", "cmdExport", "cmdExit"};
    static const QStringList plain = {"New", "Edit", "Delete", "Save", "Cancel", "Export", "Exit"};
    static const QStringList keyed = {"&New", "&Edit", "&Delete", "&Save", "&Cancel", "E&xport", "E&xit"};
    const QStringList& texts = captions == Captions::AccessKeys ? keyed : plain;
    QList<QPair<QString, QString>> buttons;
    for (int i = 0; i < names.size(); ++i) buttons.append({names[i], texts[i]});
    constexpr int exportAt = 5;
    buttons[exportAt].first = exportName;
    if (!exportCaption.isEmpty()) buttons[exportAt].second = exportCaption;
    addButtons(buttons);
}

void ListEdit::placeListAndEditArea(QWidget* list, QWidget* editArea) {
    // The list gets stretch 1 and takes the spare height; the edit area keeps its own size.
    main_->addWidget(list, 1);
    main_->addWidget(editArea);
}

QFrame* ListEdit::makePanel(const QString& name) {
    auto* f = new QFrame(this);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

// Passing the same name twice makes makeGrid take the accessible name from the window caption.
FlexGrid* ListEdit::makeGridIn(QFrame* panel, const QString& name) {
    FlexGrid* g = makeGrid(name, name, panel);
    auto* l = new QVBoxLayout(panel);
    l->addWidget(g);
    return g;
}

// Labels go in row 0 and inputs in row 1, one column per pair. Column 1 gets stretch 2, so the
// second input widens the most. The labels are returned for the caller to adjust.
QVector<QLabel*> ListEdit::addCaptionedRow(QFrame* frame, const QList<QPair<QString, QWidget*>>& inputs) {
    QVector<QLabel*> captions;
    auto* row = new QGridLayout(frame);
    for (int c = 0; c < inputs.size(); ++c) {
        QLabel* l = makeCaption(inputs[c].first, inputs[c].second, frame);
        captions.append(l);
        row->addWidget(l, 0, c);
    }
    for (int c = 0; c < inputs.size(); ++c) row->addWidget(inputs[c].second, 1, c);
    row->setColumnStretch(1, 2);
    return captions;
}

// Matches the object name case-insensitively and returns the first match, or null when no button
// has that name; wire relies on the null to skip a missing button.
QPushButton* ListEdit::button(const QString& name) const {
    for (QPushButton* b : buttons_)
        if (b->objectName().compare(name, Qt::CaseInsensitive) == 0) return b;
    return nullptr;
}

FlexGrid* ListEdit::makeGrid(const QString& name, const QString& accessibleName, QWidget* parent) {
    auto* g = new FlexGrid(name, parent);
    // A grid given no name of its own is named by the table the caption names.
    g->setAccessibleName(accessibleName == name ? CaptionSubject(windowTitle()) : accessibleName);
    return g;
}

// The key box's filter is installed with its third flag set and the text box's with it clear. A
// maxLength of 0 or less keeps the default limit.
QLineEdit* ListEdit::makeKeyBox(const QString& name, int maxLength, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0) e->setMaxLength(maxLength);
    KeyAsciiFilter::install(e, false, true);
    return e;
}

QLineEdit* ListEdit::makeTextBox(const QString& name, int maxLength, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0) e->setMaxLength(maxLength);
    KeyAsciiFilter::install(e, false, false);
    return e;
}

QComboBox* ListEdit::makeDropDownList(const QString& name, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    return c;
}

// grid_ drives the row checks and reselection, while list_ is the widget the states enable. They
// start as the same widget.
void ListEdit::setGrid(FlexGrid* g) {
    grid_ = g;
    list_ = g;
}

void ListEdit::buildStandardStates() {
    using E = Enabled;
    // Each entry gives the state in Browse, New, Edit and Del order. WithRows enables only when
    // the grid has data rows, and Keep leaves the widget as it is. For example, the key box is
    // open only in New, while the description box is open in New and Edit.
    states_.set(button("cmdNew"), E::On, E::Off, E::Off, E::Off);
    states_.set(button("cmdEdit"), E::WithRows, E::Off, E::Off, E::Off);
    states_.set(button("cmdDelete"), E::WithRows, E::Off, E::Off, E::Off);
    states_.set(button("cmdSave"), E::Off, E::On, E::On, E::On);
    states_.set(button("cmdCancel"), E::Off, E::On, E::On, E::On);
    states_.set(button("cmdExport"), variants_.exportAlwaysOn ? E::On : E::WithRows, E::Off, E::Off, E::Keep);
    states_.set(button("cmdExit"), E::On, E::On, E::On, E::On);
    states_.set(list_, E::On, E::Off, E::Off, E::Keep);
    states_.set(keyBox_, E::Off, E::On, E::Off, E::Keep);
    states_.set(descBox_, E::Off, E::On, E::On, E::Keep);
    for (QWidget* w : inputs_) states_.set(w, E::Off, E::On, E::On, E::Keep);
}

// Call this after buildStandardStates, since it overrides that method's entries. The frames carry
// their children's state instead of the list. The key box is open in Browse and New, and the
// description box is never changed by mode.
void ListEdit::switchThroughFrames(QFrame* listFrame, QFrame* editFrame) {
    using E = Enabled;
    states_.remove(list_);
    states_.set(listFrame, E::On, E::Off, E::Off, E::Keep);
    states_.set(editFrame, E::Off, E::On, E::On, E::Keep);
    states_.set(keyBox_, E::On, E::On, E::Off, E::Keep);
    states_.set(descBox_, E::Keep, E::Keep, E::Keep, E::Keep);
}

void ListEdit::wire() {
    // wired_ stops a second call from connecting each handler again, which would run it twice per
    // click.
    if (wired_) return;
    wired_ = true;
    const QList<QPair<QString, void (ListEdit::*)()>> handlers = {
        {"cmdNew", &ListEdit::cmdNew_Click},       {"cmdEdit", &ListEdit::cmdEdit_Click},
        {"cmdDelete", &ListEdit::cmdDelete_Click}, {"cmdSave", &ListEdit::cmdSave_Click},
        {"cmdCancel", &ListEdit::cmdCancel_Click}, {"cmdExport", &ListEdit::cmdExport_Click},
        {"cmdExit", &ListEdit::cmdExit_Click}};
    for (const auto& [name, slot] : handlers) {
        if (QPushButton* b = button(name)) {
            // The pointer to member is copied into the lambda, and each button calls its handler
            // on this window.
            auto handler = slot;
            connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        }
    }
    if (grid_) {
        if (variants_.selectionFillsBoxes) {
            connect(grid_, &FlexGrid::clicked, this, [this] { showSelectedRow(); });
            connect(grid_, &FlexGrid::selectionChanged, this, [this] { showSelectedRow(); });
        }
        if (variants_.doubleClickEdits) connect(grid_, &FlexGrid::doubleClicked, this, [this] { cmdEdit_Click(); });
    }
}

// EditMode is Browse before loading, so hooks that read it see Browse. A NumberedError from
// initList or loadList is shown and the window still enters Browse; other exception types pass
// through.
void ListEdit::Form_Load() {
    wire();
    PlaceChildForm(this);
    EditMode = Mode::Browse;
    try {
        initList();
        loadList();
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        enterBrowse();
    }
}

void ListEdit::loadList() {
    // While filling, loading_ stops selection changes from copying rows into the boxes, and redraw
    // is off. The destructor restores both even when fillList throws.
    struct Loading {
        ListEdit* self;
        explicit Loading(ListEdit* s) : self(s) {
            self->loading_ = true;
            if (self->grid_) self->grid_->setRedraw(false);
        }
        ~Loading() {
            self->loading_ = false;
            if (self->grid_) self->grid_->setRedraw(true);
        }
    } loadingScope(this);
    fillList();
    // Browse is entered after the fill, so the WithRows states see the new row count. A throwing
    // fill skips it, and callers handle that.
    enterBrowse();
}

void ListEdit::enterMode(Mode mode) {
    // Leaving for any mode other than Del disarms a pending delete confirmation.
    if (mode != Mode::Del) deleteArmed_ = false;
    EditMode = mode;
    states_.apply(mode, hasRows());
}

void ListEdit::enterBrowse() { enterMode(Mode::Browse); }

db::Session ListEdit::session() const { return Module::personnel(); }

// Row 0 is the header, so rows must exceed 1.
bool ListEdit::hasRows() const { return grid_ && grid_->rows() > 1; }

// 0 means no data row is chosen, and callers treat 0 or less as none.
int ListEdit::chosenRow() const { return grid_ ? grid_->rowSel() : 0; }

void ListEdit::copyRow(int row) {
    if (!grid_) return;
    // Columns 1 and 2 hold the key and description. Column 0 is left blank by layoutGrid.
    if (keyBox_) keyBox_->setText(grid_->textMatrix(row, 1));
    if (descBox_) descBox_->setText(grid_->textMatrix(row, 2));
}

void ListEdit::showSelectedRow() {
    if (loading_) return;
    try {
        const int r = chosenRow();
        // Header and empty-grid selections are ignored.
        if (r <= 0 || !hasRows()) return;
        copyRow(r);
    } catch (...) {
    }
}

void ListEdit::clearEditBoxes() {
    if (keyBox_) keyBox_->clear();
    if (descBox_) descBox_->clear();
}

void ListEdit::setListEnabled(bool on) {
    if (list_) list_->setEnabled(on);
}

QString ListEdit::keyText() const { return keyBox_ ? keyBox_->text() : QString(); }

// ---- the modes ----

void ListEdit::cmdNew_Click() {
    // The mode comes first, so the states enable the key box before it takes focus.
    enterMode(Mode::New);
    clearEditBoxes();
    if (keyBox_) keyBox_->setFocus();
}

void ListEdit::cmdEdit_Click() {
    try {
        // ChosenRow windows copy the chosen row into the boxes first. Other windows need a key
        // already typed. Then canEdit may refuse.
        if (variants_.editNeeds == EditNeeds::ChosenRow) {
            const int r = chosenRow();
            if (!hasRows() || r <= 0) return;
            copyRow(r);
        } else if (keyText().isEmpty()) {
            return;
        }
        if (!canEdit()) return;
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return;
    }
    enterMode(Mode::Edit);
    if (descBox_) descBox_->setFocus();
}

void ListEdit::cmdDelete_Click() {
    if (variants_.deleteKind == DeleteKind::None) return;
    const bool byKey = variants_.deleteKind == DeleteKind::KeyThroughSave;
    // KeyThroughSave never needs a row. Other kinds need a chosen data row when deleteNeedsRow is
    // set or the delete is Immediate.
    if (!byKey && (variants_.deleteNeedsRow || variants_.deleteKind == DeleteKind::Immediate) &&
        (!hasRows() || chosenRow() <= 0))
        return;
    try {
        if (!canDelete()) return;
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return;
    }
    if (!ui::confirm(deleteConfirmText())) return;

    if (variants_.deleteKind == DeleteKind::ThroughSave || byKey) {
        // The identity of the confirmed row is recorded before Save runs. A key delete records
        // none, so deleteArmed_ stays false and no row check happens.
        const QString confirmed = byKey ? QString() : rowIdentity(chosenRow());
        enterMode(Mode::Del);
        confirmedRow_ = confirmed;
        deleteArmed_ = !confirmed.isEmpty();
        // deleting_ tells deleteStillConfirmed that canDelete was just checked, so it is not asked
        // twice.
        deleting_ = true;
        cmdSave_Click();
        deleting_ = false;
        if (variants_.clearBoxesAfterDelete) clearEditBoxes();
        return;
    }
    // The Immediate delete writes now and then reloads, keeping the selection where possible.
    switch (runWrite(Mode::Del)) {
    case Written::Failed: return;
    case Written::Refused: reportRefused(); return;
    case Written::NothingChanged: reportNothingChanged(Mode::Del); return;
    case Written::Yes: break;
    }
    afterWrite(Mode::Del);
    ReloadKeepingSelection();
}

ListEdit::Written ListEdit::runWrite(Mode mode) {
    try {
        db::Connection& c = session().connection();
        // The commit is reached only after a write that counts changes, or one that names no row.
        // Every other path leaves without committing.
        db::Transaction t(c);
        write(mode);
        // Nothing to keep: the row was changed or removed elsewhere since it was listed.
        // (A delete that named no row, with nothing chosen, deletes nothing quietly.)
        const bool namedARow = mode != Mode::Del || deleteArmed_ || !keyText().trimmed().isEmpty();
        if (c.changesInTransaction() == 0 && namedARow) return Written::NothingChanged;
        t.commit();
        return Written::Yes;
    } catch (const Refused& r) {
        // The refusal is kept so reportRefused can show its text, icon and title.
        refused_ = r;
        return Written::Refused;
    } catch (const platform::NumberedError& e) {
        beforeWriteErrorShown(mode);
        ui::ShowError(e);
        afterWriteFailed(mode);
        return Written::Failed;
    }
}

void ListEdit::reportNothingChanged(Mode mode) {
    QString text;
    if (mode == Mode::Del)
        text = QStringLiteral("Nothing was deleted: the row is no longer there. Another workstation may have "
                              "deleted it meanwhile; the list has been reloaded.");
    else if (mode == Mode::New)
        text = QStringLiteral("Nothing was saved: no row was added. The list has been reloaded.");
    else
        text = QStringLiteral("Nothing was saved: the row is no longer there as it was listed. Another "
                              "workstation may have changed or deleted it meanwhile; the list has been reloaded.");
    ui::msgBox(text, ui::Buttons::Ok, ui::Icon::Exclamation);
    // The cancel path reloads the list according to the window's cancel kind.
    cmdCancel_Click();
    if (EditMode != Mode::Browse) enterBrowse();  // the reload failed
}

void ListEdit::reportRefused() {
    ui::msgBox(refused_.text, ui::Buttons::Ok, refused_.icon, refused_.title);
    // The list is reloaded only when the refusal asks for it.
    if (!refused_.reload) return;
    cmdCancel_Click();
    if (EditMode != Mode::Browse) enterBrowse();  // the reload failed
}

QString ListEdit::rowIdentity(int row) const {
    // Without a grid the key text is the identity. A row outside the data rows gives an empty
    // string, which never matches.
    if (!grid_) return keyText();
    if (row <= 0 || row >= grid_->rows()) return QString();
    QStringList cells;
    for (int c = 0; c < grid_->cols(); ++c) cells << grid_->textMatrix(row, c);
    // Cells are joined with a separator character, so "a","bc" and "ab","c" give different
    // identities.
    return cells.join(QChar(0x1f));
}

bool ListEdit::deleteStillConfirmed() {
    // Only an armed delete is checked. If the selection moved or the list changed since the
    // confirmation, nothing is deleted.
    if (!deleteArmed_) return true;
    const QString chosen = rowIdentity(chosenRow());
    if (chosen.isEmpty() || chosen != confirmedRow_) {
        ui::msgBox(QStringLiteral("Nothing was deleted: the chosen row is not the one confirmed for deletion. "
                                  "Choose it and delete it again."),
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        cmdCancel_Click();
        if (EditMode != Mode::Browse) enterBrowse();
        return false;
    }
    if (deleting_) return true;  // checked by the Delete a moment ago
    // When Save is pressed later in Del mode, canDelete runs again, and a refusal or error cancels
    // back to Browse.
    bool allowed = false;
    try {
        allowed = canDelete();
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
    if (!allowed) {
        cmdCancel_Click();
        if (EditMode != Mode::Browse) enterBrowse();
    }
    return allowed;
}

void ListEdit::cmdSave_Click() {
    // The mode is read once, so hooks that change EditMode do not alter this save.
    const Mode mode = EditMode;
    if (mode == Mode::Browse) return;
    if (mode == Mode::Del && !deleteStillConfirmed()) return;
    try {
        if (!validate(mode)) return;
        // Del skips the save confirmation because Delete has already asked.
        if (variants_.confirmSave && mode != Mode::Del && !ui::confirm(QStringLiteral("Confirm to Save?"))) return;
        if (!validateAfterConfirm(mode)) return;
    } catch (const platform::NumberedError& e) {
        beforeWriteErrorShown(mode);
        ui::ShowError(e);
        afterWriteFailed(mode);
        return;
    }
    switch (runWrite(mode)) {
    case Written::Failed: return;
    case Written::Refused: reportRefused(); return;
    case Written::NothingChanged: reportNothingChanged(mode); return;
    case Written::Yes: break;
    }
    afterWrite(mode);
    finishSave();
}

void ListEdit::finishSave() {
    // With AfterSave::Cancel the cancel path does the reload. Otherwise the list is reloaded and
    // the boxes keep their text.
    if (variants_.afterSave == AfterSave::Cancel) {
        cmdCancel_Click();
        return;
    }
    try {
        loadList();
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

void ListEdit::cmdCancel_Click() {
    switch (variants_.cancelKind) {
    case CancelKind::Reselecting: ReloadKeepingSelection(true); break;
    case CancelKind::ReselectingKeepBoxes: ReloadKeepingSelection(false); break;
    case CancelKind::ReselectingWithRowAbove:
        // The key box is enabled before the reload.
        if (keyBox_) keyBox_->setEnabled(true);
        ReloadKeepingSelection(false);
        break;
    case CancelKind::Plain: try { loadList();
        } catch (const platform::NumberedError& e) {
            ui::ShowError(e);
        }
        // The boxes are cleared and the list enabled whether or not the load failed.
        clearEditBoxes();
        setListEnabled(true);
        break;
    }
}

void ListEdit::ReloadKeepingSelection(bool clearFirst) {
    if (clearFirst) {
        try {
            clearEditBoxes();
            setListEnabled(true);
        } catch (...) {
        }
    }
    // The top row and selection are read before loadList resets the rows. Reselection is tried
    // only when a data row was chosen.
    int top = 0;
    int remembered = 0;
    if (grid_) {
        top = grid_->topRow();
        remembered = grid_->rowSel();
    }
    try {
        loadList();
    } catch (...) {
    }
    if (remembered > 0) {
        try {
            reselect(top, remembered);
        } catch (...) {
        }
    }
}

void ListEdit::reselect(int topRow, int rememberedRow) {
    if (!grid_) return;
    grid_->setTopRow(topRow);
    const int rows = grid_->rows();
    // The remembered row is clamped to the last row. For example, row 7 with 5 rows now (header
    // plus 4) gives r = 4.
    const int r = rememberedRow < rows ? rememberedRow : rows - 1;
    // With the row above, two rows are selected; the boxes show the lower.
    grid_->setRow(variants_.cancelKind == CancelKind::ReselectingWithRowAbove ? r - 1 : r);
    grid_->setCol(1);
    grid_->setRowSel(r);
    // The grid stays enabled only when it holds data rows.
    grid_->setEnabled(rows > 1);
}

void ListEdit::cmdExport_Click() { ExportGridToExcel(grid_, variants_.exportChoices); }

void ListEdit::cmdExit_Click() { ExitClosingSharedRs(this); }

// ---- helpers ----

void ListEdit::layoutGrid(const QStringList& titles, const QVector<int>& widths, const QVector<int>& leftAligned) {
    // Column 0 is blank and the titles start at column 1. The widths count from column 0, so
    // titles {Code, Name} give 3 columns with widths such as {0, 1200, 3000}.
    if (!grid_) return;
    FormatFlexGrid(grid_, true);
    grid_->setRows(1);
    grid_->setCols(titles.size() + 1);
    grid_->setTextMatrix(0, 0, QString());
    for (int i = 0; i < titles.size(); ++i) grid_->setTextMatrix(0, i + 1, titles[i]);
    for (int c = 0; c < widths.size() && c < grid_->cols(); ++c) grid_->setColWidth(c, widths[c]);
    for (int c : leftAligned) grid_->setColAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
}

void ListEdit::fillGrid(const db::Recordset& rs, int firstCol) {
    if (!grid_) return;
    // Existing rows are replaced, and field f goes to column firstCol + f. With firstCol 1, 3
    // fields and 3 columns, only fields 0 and 1 are shown.
    grid_->setRows(1);
    const int fields = rs.fieldCount();
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const int r = grid_->rows();
        grid_->setRows(r + 1);
        StripeGridRow(grid_, r);
        for (int f = 0; f < fields && firstCol + f < grid_->cols(); ++f)
            grid_->setTextMatrix(r, firstCol + f, rs.textAt(i, f));
    }
}

void ListEdit::refuse(const QString& message, ui::Icon icon, const QString& title, QWidget* focus, bool selectAll) {
    ui::msgBox(message, ui::Buttons::Ok, icon, title);
    if (!focus) return;
    focus->setFocus();
    // Text is selected only when the focus widget is a line edit.
    if (selectAll)
        if (auto* e = qobject_cast<QLineEdit*>(focus)) e->selectAll();
}

QString ListEdit::inUseText(const QString& opening, long long n, const QString& plural, const QString& singular,
                            const QString& tail) {
    // Any n above 1 takes the plural. For example, "Used by ", 1, " record" gives "Used by 1
    // record".
    return opening + QString::number(n) + (n > 1 ? plural : singular) + tail;
}

void ListEdit::refuseInUse(const QString& text) {
    ui::msgBox(text, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("CAUTION"));
}

// Returns true when it refused, so a validator can stop at once.
bool ListEdit::refuseIfEmpty(const QString& text, const QString& message, const QString& title, QWidget* focus) {
    if (!text.isEmpty()) return false;
    refuse(message, ui::Icon::Information, title, focus);
    return true;
}

bool ListEdit::refusedInUse(long long n, const QString& opening, const QString& plural, const QString& singular) {
    // A count of zero or less lets the action go on.
    if (n <= 0) return false;
    refuseInUse(inUseText(opening, n, plural, singular));
    return true;
}

// The first field of the first row is the count, and an empty result counts as 0.
long long ListEdit::countOf(const db::Recordset& rs) { return rs.isEmpty() ? 0 : rs.at(0, 0).toLongLong(); }

}  // namespace shell
