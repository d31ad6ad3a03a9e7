#pragma once
// A user's hands on the packing and serial-number windows, and small fixtures: a
// fresh database with the logged-in user, rows of any table, counts, grid texts and
// the messages shown.

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

#include "platform/Db.h"
#include "platform/Settings.h"
#include "shell/FlexGrid.h"
#include "shell/Module.h"
#include "support/RecordingPrompt.h"
#include "support/TestDb.h"

namespace pkit {

inline QDateTime at(int day, int hour = 8) { return QDateTime(QDate(2024, 3, day), QTime(hour, 0)); }
inline const QVariant kNull;

struct Fixture {
    TestDb db;
    RecordingPrompt prompt;
    explicit Fixture(TestDb::Data data = TestDb::Data::SchemaOnly) : db(data) {
        if (data == TestDb::Data::SchemaOnly) {
            rows("user_list", "user_id, user_name, user_group", {{"ADMIN", "Administrator", "ADMIN"},
                                                                  {"OP1", "Operator One", "PROD"},
                                                                  {"OP2", "Operator Two", "PROD"}});
            rows("status_list", "status, status_desc",
                 {{"LP", "In Process"}, {"LH", "On Hold"}, {"LZ", "Completed"}, {"PP", "Packing In Process"}});
        }
        db.installAsHRConn("ADMIN", "ADMIN", "Administrator");
    }
    // Rows of a table: its columns and one list of values per row.
    void rows(const QString& table, const QString& columns, const QList<QVariantList>& values) {
        const int n = columns.count(',') + 1;
        QStringList marks;
        for (int i = 0; i < n; ++i) marks << "?";
        for (const QVariantList& v : values)
            db.exec("INSERT INTO " + table + " (" + columns + ") VALUES (" + marks.join(", ") + ")", v);
    }
    long long count(const QString& sql, const QVariantList& params = {}) { return db.scalar(sql, params).toLongLong(); }
    QStringList column(const QString& sql, const QVariantList& params = {}) {
        const db::Recordset rs = db.personnel().query(sql, params);
        QStringList out;
        for (int i = 0; i < rs.RecordCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < rs.fieldCount(); ++c) {
                const QVariant v = rs.at(i, c);
                cells << (v.isNull() ? QStringLiteral("-") : rs.textAt(i, c));
            }
            out << cells.join('|');
        }
        return out;
    }
    // The database refuses a write of a row, as a failing server would.
    void failOn(const QString& table, const QString& event, const QString& when) {
        const QString row = event == QLatin1String("DELETE") ? QStringLiteral("OLD") : QStringLiteral("NEW");
        const QString name = "fail_" + table + "_" + event.toLower();
        QString cond = when;
        cond.replace("ROW.", row + ".");
        if (db.isPostgres()) {
            db.exec("CREATE FUNCTION " + name +
                    "() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'forced failure'; END $$ LANGUAGE plpgsql");
            db.exec("CREATE TRIGGER " + name + " BEFORE " + event + " ON " + table + " FOR EACH ROW WHEN (" + cond +
                    ") EXECUTE FUNCTION " + name + "()");
        } else {
            db.exec("CREATE TRIGGER " + name + " BEFORE " + event + " ON " + table + " FOR EACH ROW WHEN " + cond +
                    " BEGIN SELECT RAISE(ABORT, 'forced failure'); END");
        }
    }
    void stopFailing(const QString& table, const QString& event) {
        const QString name = "fail_" + table + "_" + event.toLower();
        db.exec("DROP TRIGGER " + name + (db.isPostgres() ? " ON " + table : QString()));
    }
    QStringList shown() const { return prompt.texts(); }
};

// Shows a window as the active one, so that leaving a box is an event as for the user.
inline void showActive(QWidget& w) {
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

template <class T>
T* child(QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    if (!c) qWarning("no control %s", qPrintable(name));
    return c;
}

// A button press; a disabled or hidden button does nothing, as for the user.
inline void press(QAbstractButton* b) {
    if (b->isEnabled() && b->isVisibleTo(b->window())) b->click();
}

// Types as the keyboard does: the box's key filter sees every key.
inline void type(QLineEdit* e, const QString& text) {
    e->setFocus();
    QTest::keyClicks(e, text);
}

// Types and leaves the box for another control.
inline void typeAndLeave(QLineEdit* e, const QString& text, QWidget* next) {
    type(e, text);
    next->setFocus();
}

inline void typeEnter(QLineEdit* e, const QString& text) {
    type(e, text);
    QTest::keyClick(e, Qt::Key_Return);
}

inline QStringList items(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

// A user's pick of a list entry (the list's Click).
inline bool pick(QComboBox* c, const QString& text) {
    const int i = c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0) return false;
    c->setCurrentIndex(i);
    emit c->activated(i);
    return true;
}

inline QPoint cellCentre(FlexGrid* g, int row, int col) {
    g->flush();
    QTableView* v = g->view();
    return v->visualRect(v->model()->index(row - g->fixedRows(), col)).center();
}

inline void clickCell(FlexGrid* g, int row, int col) {
    QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, cellCentre(g, row, col));
}

inline void doubleClickCell(FlexGrid* g, int row, int col) {
    clickCell(g, row, col);
    QTest::mouseDClick(g->view()->viewport(), Qt::LeftButton, {}, cellCentre(g, row, col));
}

inline QStringList gridRows(FlexGrid* g, const QList<int>& cols) {
    QStringList out;
    for (int r = 1; r < g->rows(); ++r) {
        QStringList cells;
        for (int c : cols) cells << g->textMatrix(r, c);
        out << cells.join('|');
    }
    return out;
}

}  // namespace pkit
