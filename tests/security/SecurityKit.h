#pragma once
// Small fixtures for the security screens' tests: rows of the security tables, a
// failing database, and a window opened as a user. The windows are driven through
// support/Drive.h.

#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "shell/frame/Module.h"
#include "shell/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/TestDb.h"

namespace kit {

inline void addGroup(TestDb& db, const QString& group, const QString& desc = QString()) {
    db.exec("INSERT INTO user_group (user_group, group_desc) VALUES (?, ?)",
            {group, desc.isEmpty() ? group + " group" : desc});
}

// A user whose password is the user id, as after a creation or a reset.
inline void addUser(TestDb& db, const QString& id, const QString& name, const QString& group) {
    db.exec("INSERT INTO user_list (user_id, user_name, user_group, password, active) VALUES (?, ?, ?, ?, '1')",
            {id, name, group, shell::Module::HashPassword(id, id)});
}

inline void addFunction(TestDb& db, const QString& id, const QString& desc) {
    db.exec("INSERT INTO function_list (func_id, func_desc) VALUES (?, ?)", {id, desc});
}

inline void addProcess(TestDb& db, const QString& id, const QString& desc) {
    db.exec("INSERT INTO proc_list (proc_id, proc_desc) VALUES (?, ?)", {id, desc});
}

inline void addGrant(TestDb& db, const QString& table, const QString& idColumn, const QString& id,
                     const QString& group) {
    db.exec("INSERT INTO " + table + " (" + idColumn +
                ", user_group, update_user, update_time) "
                "VALUES (?, ?, 'OLDADMIN', 'earlier')",
            {id, group});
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

}  // namespace kit
