/*
 * Services for screens, each a free function or a small class. Grids get the common look, odd-row
 * striping, tick toggling and an in-place editor; QTreeWidgets get a report-view set-up in which a
 * dynamic property records whether new items carry check boxes. The text-box guard is a chain:
 * keyAsciiOf turns a key press into a code, FilterKeyAscii applies the rule, KeyAsciiFilter
 * swallows, passes or re-sends the event, filterText applies the same rule to input-method text,
 * and ControlCharacterValidator catches what arrives by other ways. The remaining functions match
 * combo text, compare tab order, move controls and append to the day log.
 */
#include "shell/ScreenServices.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include "platform/Db.h"
#include "platform/Settings.h"
#include "shell/FlexGrid.h"

// ---- grids ----

void FormatFlexGrid(FlexGrid* grid, bool showGridLines) {
    if (!grid) return;
    const QColor fixedLines(214, 218, 212);
    grid->setRowHeightMin(380);
    grid->setFixedCols(0);
    grid->setFlat(true);
    grid->setGridColorFixed(fixedLines);
    grid->setBackColorFixed(QColor(21, 109, 174));
    grid->setBackColor(QColor(237, 245, 254));
    grid->setBackColorBkg(QColor(172, 205, 229));
    grid->setBackColorSel(QColor(51, 238, 51));
    grid->setForeColor(QColor(0, 0, 0));
    grid->setForeColorSel(QColor(56, 58, 244));
    grid->setForeColorFixed(QColor(255, 255, 255));
    grid->setGridColor(fixedLines);
    grid->setGridLines(showGridLines);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8);
    f.setBold(false);
    grid->setFont(f);
}

void StripeGridRow(FlexGrid* grid, int row) {
    if (!grid) return;
    // Only odd rows inside the grid are painted: row 3 turns white and becomes current, while row
    // 2 or row 99 on a 10-row grid only moves the column to 0.
    if (row >= 0 && row % 2 == 1 && row < grid->rows()) {
        for (int c = 0; c < grid->cols(); ++c) grid->setCellBackColor(row, c, Qt::white);
        grid->setCurrentCell(row, 0);
    } else {
        grid->setCol(0);
    }
}

void ToggleGridCheck(FlexGrid* grid, int row) {
    // Row 0 is the header, so it is never ticked.
    if (!grid || grid->rows() <= 1 || row <= 0 || row >= grid->rows()) return;
    grid->setCurrentCell(row, 0);
    grid->setCellFontName(QStringLiteral("Wingdings 2"));
    grid->setCellFontSize(12);
    grid->setCellFontBold(false);
    // The cell's font turns the "P" into the check mark; clicking again empties the cell, which is
    // what counts as unticked.
    grid->setText(grid->text().isEmpty() ? QStringLiteral("P") : QString());
}

void ShowCellEditor(FlexGrid* grid, QLineEdit* editor) {
    if (!grid || !editor) return;
    const QRect cell = grid->cellRect(grid->row(), grid->col());
    editor->setFrame(false);
    QWidget* parent = editor->parentWidget();
    QPoint topLeft = cell.topLeft();
    // Same window: maps through window coordinates. Another window: maps through screen
    // coordinates. No parent: the editor is its own window, so the rectangle goes straight to
    // screen coordinates.
    if (parent && parent->window() == grid->window()) {
        topLeft = parent->mapFrom(grid->window(), grid->mapTo(grid->window(), topLeft));
    } else if (parent) {
        topLeft = parent->mapFromGlobal(grid->mapToGlobal(topLeft));
    } else {
        topLeft = grid->mapToGlobal(topLeft);
    }
    editor->setGeometry(QRect(topLeft, cell.size()));
    const QString t = grid->text();
    editor->setText(t);
    // The whole text is selected so the first key typed replaces it.
    editor->setSelection(0, t.size());
    editor->raise();
    editor->show();
    editor->setFocus();
}

// ---- list views ----

namespace {

const char* kCheckBoxesProperty = "hrmsListCheckBoxes";

// Lines between the cells of a list view.
class ListGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(p, option, index);
        p->save();
        p->setPen(option.palette.color(QPalette::Midlight));
        p->drawLine(option.rect.topRight(), option.rect.bottomRight());
        p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        p->restore();
    }
};

void setListGridLines(QTreeWidget* lv, bool on) {
    const bool has = dynamic_cast<ListGridDelegate*>(lv->itemDelegate()) != nullptr;
    // The delegate is replaced only on a real change, so repeated calls do not keep building
    // delegates.
    if (on == has) return;
    QAbstractItemDelegate* old = lv->itemDelegate();
    lv->setItemDelegate(on ? static_cast<QAbstractItemDelegate*>(new ListGridDelegate(lv))
                           : new QStyledItemDelegate(lv));
    // The old delegate is freed only when the list owns it; one parented elsewhere is left to its
    // owner.
    if (old && old->parent() == lv) old->deleteLater();
}

void reportView(QTreeWidget* lv) {
    lv->setRootIsDecorated(false);
    lv->setItemsExpandable(false);
    lv->setUniformRowHeights(true);
    lv->setHeaderHidden(false);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv->setAllColumnsShowFocus(true);
    // The selection stays visible when the list loses the focus.
    QPalette p = lv->palette();
    // Copies the active highlight colours into the inactive group, so focus loss does not grey the
    // selection.
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
    lv->setPalette(p);
}

}  // namespace

void FormatListView(QTreeWidget* lv) {
    if (!lv) return;
    // The check-box flag is cleared and existing items lose both the checkable flag and their
    // check state, so no box is drawn.
    lv->setProperty(kCheckBoxesProperty, false);
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = lv->topLevelItem(i);
        it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);
        it->setData(0, Qt::CheckStateRole, QVariant());
    }
    reportView(lv);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    setListGridLines(lv, true);
}

void InitListView(QTreeWidget* lv, bool showCheckBoxes) {
    if (!lv) return;
    lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    reportView(lv);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8);
    lv->setFont(f);
    lv->setFrameShape(QFrame::StyledPanel);
    lv->setFrameShadow(QFrame::Sunken);
    lv->setProperty(kCheckBoxesProperty, showCheckBoxes);
    setListGridLines(lv, false);
    lv->setWordWrap(false);
    lv->clear();
    // With the column count back at 0, the first AddListColumn call creates column 0.
    lv->setColumnCount(0);
}

bool ListViewHasCheckBoxes(const QTreeWidget* lv) {
    return lv && lv->property(kCheckBoxesProperty).toBool();
}

void AddListColumn(QTreeWidget* lv, const QString& caption, int widthTwips, Qt::Alignment align) {
    if (!lv) return;
    const int n = lv->columnCount();
    // The new column is appended at index n, after the existing ones.
    lv->setColumnCount(n + 1);
    QTreeWidgetItem* h = lv->headerItem();
    h->setText(n, caption);
    h->setTextAlignment(n, align | Qt::AlignVCenter);
    lv->setColumnWidth(n, twipsToPixels(widthTwips));
}

QTreeWidgetItem* AddListItem(QTreeWidget* lv, const QStringList& texts) {
    if (!lv) return nullptr;
    auto* it = new QTreeWidgetItem(texts);
    it->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (ListViewHasCheckBoxes(lv)) {
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Unchecked);
    }
    const QTreeWidgetItem* h = lv->headerItem();
    // Each column's header alignment is copied to the item, so texts line up with their captions.
    for (int c = 0; c < lv->columnCount(); ++c) {
        const QVariant a = h->data(c, Qt::TextAlignmentRole);
        if (a.isValid()) it->setTextAlignment(c, Qt::Alignment(a.toInt()));
    }
    lv->addTopLevelItem(it);
    return it;
}

// ---- key filter ----

int FilterKeyAscii(int k, bool numbersOnly, bool upperCase) {
    // Ctrl+V and the two quotes are dropped before anything else, so even digits-only boxes refuse
    // them.
    if (k == 22 || k == 39 || k == 34) return 0;
    // These pass before the digits test, so Backspace and "-" still work in a digits-only box.
    if (k == 13 || k == 8 || k == 24 || k == 3 || k == 45) return k;
    if (numbersOnly && (k < 48 || k > 57)) return 0;
    // Example: 'a' (97) becomes 'A' (65) when upper-casing; with numbersOnly the same key returns
    // 0.
    if (upperCase && k >= 97 && k <= 122) return k - 32;
    // Anything above 255, including the 0x10000 used for surrogates, is dropped.
    if (k >= 0 && k <= 255) return k;
    return 0;
}

bool ControlCharacterValidator::isControl(QChar c) {
    const ushort u = c.unicode();
    // Codes 0-31 and 127-159 (DEL and the C1 block).
    return u < 32 || (u >= 127 && u < 160);
}

// A single control character makes the whole text Invalid, so the line edit rejects that change
// and keeps its previous text.
QValidator::State ControlCharacterValidator::validate(QString& text, int&) const {
    for (QChar c : text)
        if (isControl(c)) return Invalid;
    return Acceptable;
}

namespace {

class TextBoxGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Shown: every way text comes in by hand needs the box on screen.
        if (e->type() == QEvent::Polish || e->type() == QEvent::Show) {
            auto* edit = qobject_cast<QLineEdit*>(o);
            // A box with its own validator keeps it; the guard only fills the gap.
            if (edit && !edit->validator()) edit->setValidator(new ControlCharacterValidator(edit));
        }
        return false;
    }
};

}  // namespace

void installTextBoxGuard(QCoreApplication* app) {
    // The QPointer becomes null if the guard is destroyed, which allows a new one to be installed;
    // while it lives, later calls do nothing.
    static QPointer<TextBoxGuard> installed;
    if (!app || installed) return;
    installed = new TextBoxGuard(app);
    app->installEventFilter(installed);
}

QString KeyAsciiFilter::filterText(const QString& in, bool numbersOnly, bool upperCase) {
    QString out;
    for (QChar c : in) {
        // Half of a surrogate pair is passed as 0x10000, which FilterKeyAscii drops, so characters
        // outside the BMP never get through.
        const int r = FilterKeyAscii(c.isSurrogate() ? 0x10000 : int(c.unicode()), numbersOnly, upperCase);
        // Requiring 32 or more removes the pass-through codes (Enter, Backspace, Ctrl+X, Ctrl+C)
        // and dropped keys; with upper-casing, "a'b" becomes "AB".
        if (r >= 32 && !ControlCharacterValidator::isControl(QChar(r))) out += QChar(r);
    }
    return out;
}

KeyAsciiFilter::KeyAsciiFilter(bool numbersOnly, bool upperCase, QObject* parent)
    : QObject(parent), numbersOnly_(numbersOnly), upperCase_(upperCase) {}

KeyAsciiFilter* KeyAsciiFilter::install(QLineEdit* edit, bool numbersOnly, bool upperCase) {
    if (!edit) return nullptr;
    // The box is the parent, so the filter is destroyed with it.
    auto* f = new KeyAsciiFilter(numbersOnly, upperCase, edit);
    edit->installEventFilter(f);
    // Dropping is switched off at the box as well as being swallowed in eventFilter.
    edit->setAcceptDrops(false);
    if (!edit->validator()) edit->setValidator(new ControlCharacterValidator(edit));
    return f;
}

KeyAsciiFilter* KeyAsciiFilter::install(QComboBox* combo, bool numbersOnly, bool upperCase) {
    // A combo box that is not editable has no line edit, so no filter is installed and nullptr
    // comes back.
    if (!combo || !combo->lineEdit()) return nullptr;
    return install(combo->lineEdit(), numbersOnly, upperCase);
}

int KeyAsciiFilter::keyAsciiOf(const QKeyEvent* e) {
    const int key = e->key();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    const auto mods = e->modifiers();
    // Ctrl+letter gives 1..26 (Ctrl+C 3, Ctrl+V 22, Ctrl+X 24); combinations that include Alt fall
    // through to the typed text.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return key - Qt::Key_A + 1;
    const QString t = e->text();
    if (t.isEmpty()) return -1;
    const QChar c = t.at(0);
    // A surrogate gives 0x10000, which the rule then drops.
    if (c.isSurrogate()) return 0x10000;
    return c.unicode();
}

QMenu* KeyAsciiFilter::contextMenuFor(QLineEdit* edit) {
    QMenu* menu = edit->createStandardContextMenu();
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("edit-paste")) {
            menu->removeAction(a);
            a->deleteLater();
        }
    return menu;
}

bool KeyAsciiFilter::eventFilter(QObject* o, QEvent* e) {
    // While the rewritten event is being sent, this flag lets it through unfiltered; otherwise it
    // would be filtered again.
    if (forwarding_) return false;
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(e);
        // The paste shortcut and Shift+Insert are swallowed before any other check.
        if (ke->matches(QKeySequence::Paste) ||
            (ke->key() == Qt::Key_Insert && (ke->modifiers() & Qt::ShiftModifier)))
            return true;
        const int k = keyAsciiOf(ke);
        if (k < 0) return false;  // arrows, Delete, Home ... type nothing
        const int r = FilterKeyAscii(k, numbersOnly_, upperCase_);
        // Keys below the blank other than Ctrl+V type nothing; they keep their usual
        // effect (Tab moves on, Esc reaches the window) even where the rules drop them.
        if (r == 0) return k >= 32 || k == 22;
        emit keyPress(r);
        // An unchanged key goes on to the box as it is; a changed one, such as 'a' upper-cased, is
        // swallowed and a copy carrying the text "A" is sent instead.
        if (r == k) return false;
        QKeyEvent changed(QEvent::KeyPress, ke->key(), ke->modifiers(), QString(QChar(r)),
                          ke->isAutoRepeat(), ke->count());
        forwarding_ = true;
        QCoreApplication::sendEvent(o, &changed);
        forwarding_ = false;
        return true;
    }
    case QEvent::InputMethod: {
        auto* ie = static_cast<QInputMethodEvent*>(e);
        const QString in = ie->commitString();
        // Only committed text is filtered; the preedit shown during composition is left as it is.
        if (in.isEmpty()) return false;
        const QString out = filterText(in, numbersOnly_, upperCase_);
        // Text the rule leaves unchanged goes on untouched; otherwise the commit is rebuilt with
        // the same preedit, attributes and replacement range.
        if (out == in) return false;
        QInputMethodEvent changed(ie->preeditString(), ie->attributes());
        changed.setCommitString(out, ie->replacementStart(), ie->replacementLength());
        forwarding_ = true;
        QCoreApplication::sendEvent(o, &changed);
        forwarding_ = false;
        return true;
    }
    case QEvent::ContextMenu: {
        auto* edit = qobject_cast<QLineEdit*>(o);
        if (!edit) return false;
        QMenu* menu = contextMenuFor(edit);
        // popup does not block, so the menu deletes itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent*>(e)->globalPos());
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // The middle button pastes the X11 selection.
        return static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // All three drag events are swallowed, so nothing can be dropped into the box.
        return true;
    default:
        return false;
    }
}

// ---- other controls ----

void MatchComboText(QComboBox* cbo) {
    if (!cbo) return;
    const QString old = cbo->currentText();
    // An empty text leaves the box and its selection untouched.
    if (old.isEmpty()) return;
    QString t = old;
    for (QChar& c : t) {
        const ushort u = c.unicode();
        // Codes 97-255 move down by 32: 'b' (98) becomes 'B' (66) and 'é' (233) becomes 'É' (201).
        if (u > 96 && u <= 255) c = QChar(ushort(u - 32));
    }
    if (cbo->isEditable()) cbo->setEditText(t);
    const int cur = cbo->currentIndex();
    // When the current entry already equals the upper-cased text, the selection stays as it is.
    if (cur >= 0 && cbo->itemText(cur) == t) {
        if (!cbo->isEditable()) return;
        return;
    }
    const int found = cbo->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0) {
        cbo->setCurrentIndex(found);
    } else {
        // No entry matches: the selection is cleared, and an editable box is emptied as well.
        cbo->setCurrentIndex(-1);
        if (cbo->isEditable()) cbo->setEditText(QString());
    }
}

int TabIndexOf(QWidget* w) {
    if (!w) return -1;
    QWidget* win = w->window();
    int i = 0;
    // The walk starts after the window and stops when it comes back round to it, so the first
    // widget after the window has index 0.
    for (QWidget* p = win->nextInFocusChain(); p && p != win; p = p->nextInFocusChain(), ++i)
        if (p == w) return i;
    return -1;
}

bool ControlPrecedes(QWidget* current, QWidget* other) {
    if (!other) return false;
    // A widget whose name starts with "cmd" counts as preceding even when current is null.
    if (other->objectName().startsWith(QLatin1String("cmd"))) return true;
    if (!current) return false;
    return TabIndexOf(other) <= TabIndexOf(current);
}

void ShiftControl(QWidget* w, double oldX, double newX, double oldY, double newY) {
    if (!w) return;
    // Each offset is rounded on its own; positions are not accumulated as fractions.
    w->move(w->x() + qRound(newX - oldX), w->y() + qRound(newY - oldY));
}

// ---- day log ----

QString DayLogPath(const QDate& day) {
    return QDir(settings::logFolder())
        .filePath(QStringLiteral("HR_%1%2%3.Log").arg(day.year()).arg(day.month()).arg(day.day()));
}

void WriteLog(const QString& text) { WriteLog(text, QDateTime::currentDateTime()); }

void WriteLog(const QString& text, const QDateTime& now) {
    const QString path = DayLogPath(now.date());
    const QString folder = QFileInfo(path).absolutePath();
    // Creates every missing folder on the path; an existing folder is left as it is.
    QDir().mkpath(folder);
    QFile f(path);
    // Append mode adds to the day's file; when it cannot be opened, the error goes to the caller
    // as DbError 75.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw db::DbError(75, "Path/File access error (" + path + ")");
    // The system's long time format, without a time zone.
    QString fmt = QLocale::system().timeFormat(QLocale::LongFormat);
    fmt.remove(QLatin1Char('t'));
    // Trimming removes the space that dropping the zone letter can leave at the end.
    fmt = fmt.trimmed();
    const QString line = QLocale::system().toString(now.time(), fmt) + "  " + text + "\r\n";
    const QByteArray bytes = line.toUtf8();
    // A short write also counts as a failure and throws the same error.
    if (f.write(bytes) != bytes.size())
        throw db::DbError(75, "Path/File access error (" + path + ")");
    f.close();
}
