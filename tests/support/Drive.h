#pragma once
// A user's hands and eyes on any window of the program: presses, typing, choices in
// drop-down lists, clicks on grids and lists as a mouse gives them, and what the user
// sees (enabled and shown controls, grid and list texts). Every test folder drives
// its windows through these; folder kits keep only their data.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "shell/grid/FlexGrid.h"
#include "support/RecordingPrompt.h"

namespace support {

// ---- finding controls ----

// The window's control of that name; a missing one is reported and gives null.
template <class T = QWidget>
T* child(QWidget* window, const QString& name) {
    T* c = window->findChild<T*>(name);
    if (!c) qWarning("no control %s", qPrintable(name));
    return c;
}

inline QAbstractButton* button(QWidget* window, const QString& name) { return child<QAbstractButton>(window, name); }
inline QLineEdit* box(QWidget* window, const QString& name) { return child<QLineEdit>(window, name); }
inline QComboBox* combo(QWidget* window, const QString& name) { return child<QComboBox>(window, name); }
inline shell::FlexGrid* grid(QWidget* window) { return window->findChild<shell::FlexGrid*>(); }

// ---- windows ----

// Opens a window as its command would: shown, its first load done.
template <class W>
std::unique_ptr<W> open() {
    auto w = std::make_unique<W>();
    w->show();
    QCoreApplication::processEvents();
    return w;
}

// Shows a window as the active one, so that leaving a box is an event as for the user.
inline void showActive(QWidget& w) {
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// ---- buttons ----

// Where a user aims at the button: a tick box or a choice at its mark (the part of a wide
// one beyond its caption takes no click), any other button at its middle.
inline QPoint aimAt(QAbstractButton* b) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    if (qobject_cast<QCheckBox*>(b)) return b->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, b).center();
    if (qobject_cast<QRadioButton*>(b))
        return b->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, b).center();
    return b->rect().center();
}

// A mouse press on the button; one the user cannot use or cannot see does nothing.
inline void press(QAbstractButton* b) {
    if (!b) return;
    if (b->isEnabled() && b->isVisibleTo(b->window())) QTest::mouseClick(b, Qt::LeftButton, {}, aimAt(b));
}

inline void press(QWidget* window, const QString& name) { press(button(window, name)); }

// ---- typing ----

// Types as the keyboard does: the box's key filter sees every key.
inline void type(QLineEdit* e, const QString& text) {
    e->setFocus();
    QTest::keyClicks(e, text);
}

// Replaces what the box holds: all of it selected, erased, and the new text typed.
inline void retype(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
}

inline void typeEnter(QLineEdit* e, const QString& text) {
    type(e, text);
    QTest::keyClick(e, Qt::Key_Return);
}

inline void retypeEnter(QLineEdit* e, const QString& text) {
    retype(e, text);
    QTest::keyClick(e, Qt::Key_Return);
}

// Types and leaves the box for another control.
inline void typeAndLeave(QLineEdit* e, const QString& text, QWidget* next) {
    type(e, text);
    next->setFocus();
}

inline void retypeAndLeave(QLineEdit* e, const QString& text, QWidget* next) {
    retype(e, text);
    next->setFocus();
}

// Types into an editable drop-down list.
inline void type(QComboBox* c, const QString& text) {
    c->lineEdit()->setFocus();
    QTest::keyClicks(c->lineEdit(), text);
}

// ---- drop-down lists ----

// Picks an entry from the open list with the keyboard, as a user does: the list takes the
// focus first, as a click on it or a Tab to it gives it. Picking the entry already shown
// counts as a choice too. False when the list has no such entry.
inline bool pick(QComboBox* c, const QString& text) {
    const int i = c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0) return false;
    c->setFocus(Qt::MouseFocusReason);
    c->showPopup();
    QAbstractItemView* v = c->view();
    v->setCurrentIndex(c->model()->index(i, 0));
    QTest::keyClick(v, Qt::Key_Return);
    return c->currentIndex() == i;
}

inline QStringList items(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

// The entries in any order (lists filled without an order of their own).
inline QStringList sortedItems(const QComboBox* c) {
    QStringList out = items(c);
    out.sort();
    return out;
}

// ---- grids ----

// Where the cell is on screen, once the grid has handed its pending changes to the view.
inline QPoint cellCentre(shell::FlexGrid* g, int row, int col) {
    g->flush();
    QTableView* v = g->view();
    return v->visualRect(v->model()->index(row - g->fixedRows(), col)).center();
}

inline void clickCell(shell::FlexGrid* g, int row, int col = 1) {
    QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, cellCentre(g, row, col));
}

// The part of a cell the grid shows: less what lies under the fixed columns or beyond
// the view's edges (empty when nothing of it is in view).
inline QRect shownPart(shell::FlexGrid* g, int row, int col) {
    g->flush();
    QTableView* v = g->view();
    const QRect cell = v->visualRect(v->model()->index(row - g->fixedRows(), col));
    const int frozen = col < g->fixedCols() ? 0 : v->horizontalHeader()->sectionPosition(g->fixedCols());
    return cell & QRect(frozen, 0, v->viewport()->width() - frozen, v->viewport()->height());
}

// Scrolls the grid sideways so that part of the cell, at most half, lies under the
// fixed columns (underFixed) or past the view's right edge; false when the grid cannot
// scroll so that only part of it shows.
inline bool partlyHide(shell::FlexGrid* g, int row, int col, bool underFixed) {
    g->flush();
    QTableView* v = g->view();
    const QHeaderView* h = v->horizontalHeader();
    const int frozen = h->sectionPosition(g->fixedCols());
    const int left = h->sectionPosition(col), width = h->sectionSize(col);
    const int value = underFixed ? left - frozen + width / 2 : left + width - width / 2 - v->viewport()->width();
    QScrollBar* bar = v->horizontalScrollBar();
    bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
    const int shown = shownPart(g, row, col).width();
    return shown > 0 && shown < width;
}

// As a mouse gives it: the first press chooses the row, the second arrives as the
// double click.
inline void doubleClickCell(shell::FlexGrid* g, int row, int col = 1) {
    clickCell(g, row, col);
    QTest::mouseDClick(g->view()->viewport(), Qt::LeftButton, {}, cellCentre(g, row, col));
}

// A click on a section of a header (a grid's column titles, a list's headings).
inline void clickHeader(QHeaderView* h, int section) {
    const QPoint p = h->orientation() == Qt::Horizontal
                         ? QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2)
                         : QPoint(h->width() / 2, h->sectionViewportPosition(section) + h->sectionSize(section) / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
}

// A click on a grid's top (title) row.
inline void clickHeaderCell(shell::FlexGrid* g, int col) {
    g->flush();
    clickHeader(g->view()->horizontalHeader(), col);
}

// Texts of a column over the rows below the title row.
inline QStringList gridColumn(shell::FlexGrid* g, int col) {
    QStringList out;
    for (int r = 1; r < g->rows(); ++r) out << g->textMatrix(r, col);
    return out;
}

// Texts of a row from column 0.
inline QStringList gridRow(shell::FlexGrid* g, int row) {
    QStringList out;
    for (int c = 0; c < g->cols(); ++c) out << g->textMatrix(row, c);
    return out;
}

// The rows below the title row, each as the texts of the columns joined by "|".
inline QStringList gridRows(shell::FlexGrid* g, const QList<int>& cols) {
    QStringList out;
    for (int r = 1; r < g->rows(); ++r) {
        QStringList cells;
        for (int c : cols) cells << g->textMatrix(r, c);
        out << cells.join('|');
    }
    return out;
}

// Ticked rows of a tick grid (a mark in column 0), as their column-1 keys.
inline QStringList tickedKeys(shell::FlexGrid* g) {
    QStringList k;
    for (int r = 1; r < g->rows(); ++r)
        if (!g->textMatrix(r, 0).isEmpty()) k << g->textMatrix(r, 1);
    return k;
}

// ---- lists ----

// A click on the item at a position (0 = top), scrolled into sight first as the user
// does.
inline void clickItem(QTreeWidget* lv, int index, Qt::KeyboardModifiers mods = {}) {
    QTreeWidgetItem* it = lv->topLevelItem(index);
    lv->scrollToItem(it);
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, mods, lv->visualItemRect(it).center());
}

// The items of a list, each as its texts joined by "|".
inline QStringList items(const QTreeWidget* lv) {
    QStringList out;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
        QStringList texts;
        for (int c = 0; c < lv->columnCount(); ++c) texts << lv->topLevelItem(i)->text(c);
        out << texts.join('|');
    }
    return out;
}

inline QStringList listColumn(const QTreeWidget* lv, int col) {
    QStringList out;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) out << lv->topLevelItem(i)->text(col);
    return out;
}

inline QStringList headers(const QTreeWidget* lv) {
    QStringList out;
    for (int c = 0; c < lv->columnCount(); ++c) out << lv->headerItem()->text(c);
    return out;
}

// ---- what the user can use and see ----

namespace detail {
// The one control of that name, or a text saying why there is none.
inline QWidget* only(QWidget* window, const QString& name, QString& why) {
    const QList<QWidget*> all = window->findChildren<QWidget*>(name);
    if (all.size() == 1) return all.first();
    why = (all.isEmpty() ? "missing " : "ambiguous ") + name;
    return nullptr;
}
template <class State>
QString those(QWidget* window, const QStringList& names, State state) {
    QStringList on;
    for (const QString& n : names) {
        QString why;
        QWidget* c = only(window, n, why);
        if (!c) return why;
        if (state(c)) on << n;
    }
    return on.join(' ');
}
}  // namespace detail

// The named controls of a window that a user can use now, in the given order, e.g.
// "cmdNew cmdEdit"; "missing X" when the window has no control X.
inline QString enabledOf(QWidget* window, const QStringList& names) {
    return detail::those(window, names, [](QWidget* c) { return c->isEnabled(); });
}

// The named controls a user sees (shown with every parent up to the window).
inline QString shownOf(QWidget* window, const QStringList& names) {
    return detail::those(window, names, [](QWidget* c) { return c->isVisibleTo(c->window()); });
}

// ---- messages ----

// A message as the user sees it: its text, then its icon, title and buttons when it
// has them, e.g. "Please enter the Line ID [info, Information]".
inline QString describe(const RecordedMessage& m) {
    QStringList extra;
    switch (m.icon) {
    case ui::Icon::Information: extra << "info"; break;
    case ui::Icon::Exclamation: extra << "exclamation"; break;
    case ui::Icon::Critical: extra << "critical"; break;
    case ui::Icon::Question: extra << "question"; break;
    case ui::Icon::None: break;
    }
    if (!m.title.isEmpty()) extra << m.title;
    if (m.buttons == ui::Buttons::YesNo) extra << "yes/no";
    return extra.isEmpty() ? m.text : m.text + " [" + extra.join(", ") + "]";
}

inline QStringList shown(const RecordingPrompt& p) {
    QStringList out;
    for (const RecordedMessage& m : p.messages) out << describe(m);
    return out;
}

inline QString lastShown(const RecordingPrompt& p) {
    return p.messages.isEmpty() ? QStringLiteral("(none)") : describe(p.messages.last());
}

}  // namespace support
