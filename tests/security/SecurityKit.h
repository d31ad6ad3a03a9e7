#pragma once
// Small fixtures and a user's hands for the security screens' tests: rows of the
// security tables, clicks on buttons and grid rows, typing, and the enabled controls
// of a window as one readable text.

#include <QAbstractButton>
#include <QPushButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

#include "shell/FlexGrid.h"
#include "shell/Module.h"
#include "support/GridMouse.h"
#include "support/TestDb.h"

namespace kit {

inline void addGroup(TestDb& db, const QString& group, const QString& desc = QString()) {
    db.exec("INSERT INTO user_group (user_group, group_desc) VALUES (?, ?)",
            {group, desc.isEmpty() ? group + " group" : desc});
}

// A user whose password is the user id, as after a creation or a reset.
inline void addUser(TestDb& db, const QString& id, const QString& name, const QString& group) {
    db.exec("INSERT INTO user_list (user_id, user_name, user_group, password, active) VALUES (?, ?, ?, ?, '1')",
            {id, name, group, Module::HashPassword(id, id)});
}

inline void addFunction(TestDb& db, const QString& id, const QString& desc) {
    db.exec("INSERT INTO function_list (func_id, func_desc) VALUES (?, ?)", {id, desc});
}

inline void addProcess(TestDb& db, const QString& id, const QString& desc) {
    db.exec("INSERT INTO proc_list (proc_id, proc_desc) VALUES (?, ?)", {id, desc});
}

inline void addGrant(TestDb& db, const QString& table, const QString& idColumn, const QString& id,
                     const QString& group) {
    db.exec("INSERT INTO " + table + " (" + idColumn + ", user_group, update_user, update_time) "
            "VALUES (?, ?, 'OLDADMIN', 'earlier')",
            {id, group});
}

// Makes the database refuse one kind of row, as a failing server would: a trigger
// that raises on INSERT (NEW) or DELETE (OLD) of the row whose column holds the value.
inline void failOn(TestDb& db, const QString& table, const QString& event, const QString& column,
                   const QString& value) {
    const QString row = event == QLatin1String("DELETE") ? QStringLiteral("OLD") : QStringLiteral("NEW");
    const QString name = "fail_" + table + "_" + event.toLower();
    if (db.isPostgres()) {
        db.exec("CREATE FUNCTION " + name + "() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'forced failure'; "
                "END $$ LANGUAGE plpgsql");
        db.exec("CREATE TRIGGER " + name + " BEFORE " + event + " ON " + table + " FOR EACH ROW WHEN (" + row +
                "." + column + " = '" + value + "') EXECUTE FUNCTION " + name + "()");
    } else {
        db.exec("CREATE TRIGGER " + name + " BEFORE " + event + " ON " + table + " FOR EACH ROW WHEN " + row + "." +
                column + " = '" + value + "' BEGIN SELECT RAISE(ABORT, 'forced failure'); END");
    }
}

// Lifts a failOn.
inline void stopFailing(TestDb& db, const QString& table, const QString& event) {
    const QString name = "fail_" + table + "_" + event.toLower();
    if (db.isPostgres()) {
        db.exec("DROP TRIGGER " + name + " ON " + table);
        db.exec("DROP FUNCTION " + name + "()");
    } else {
        db.exec("DROP TRIGGER " + name);
    }
}

inline QStringList column(TestDb& db, const QString& sql, const QVariantList& params = {}) {
    const db::Recordset rs = db.personnel().query(sql, params);
    QStringList out;
    for (int i = 0; i < rs.RecordCount(); ++i) out << rs.textAt(i, 0);
    return out;
}

// Logs in as the user and opens the window, shown and exposed; slot keeps it.
template <class Window>
Window& openAs(TestDb& db, std::unique_ptr<Window>& slot, const QString& user, const QString& group,
               const QString& name) {
    db.installAsHRConn(user, group, name);
    slot = std::make_unique<Window>();
    slot->show();
    if (!QTest::qWaitForWindowExposed(slot.get())) qFatal("window not shown");
    return *slot;
}

// ---- a user's hands ----

inline void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

using support::cellCentre;

inline void clickRow(FlexGrid* g, int row, int col = 1) { support::clickCell(g, row, col); }
inline void doubleClickRow(FlexGrid* g, int row, int col = 1) { support::doubleClickCell(g, row, col); }

inline void clickItem(QTreeWidget* lv, int index) {
    QTreeWidgetItem* it = lv->topLevelItem(index);
    const QRect r = lv->visualItemRect(it);
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, r.center());
}

// Types as the keyboard does (the box's key filter sees every key).
inline void type(QLineEdit* e, const QString& text) {
    e->setFocus();
    QTest::keyClicks(e, text);
}

inline void retype(QLineEdit* e, const QString& text) {
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    type(e, text);
}

inline void choose(QComboBox* c, const QString& text) { c->setCurrentIndex(c->findText(text)); }

// The named controls of a window that a user can use now, in the given order.
inline QString enabledOf(QWidget* window, const QStringList& names) {
    QStringList on;
    for (const QString& n : names) {
        QWidget* w = window->findChild<QWidget*>(n);
        if (!w) return "missing " + n;
        if (w->isEnabled()) on << n;
    }
    return on.join(' ');
}

inline QStringList gridColumn(FlexGrid* g, int col) {
    QStringList out;
    for (int r = 1; r < g->rows(); ++r) out << g->textMatrix(r, col);
    return out;
}

}  // namespace kit
