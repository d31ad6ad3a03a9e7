/*
 * Drives the charge registration window. Its EmployeePicker header, frmHeader, takes a period and
 * either a department or a list of employee numbers in lstSN. Generate then writes
 * room_deduct_money rows of 80 for the chosen residents. charges() reads the table back as
 * pipe-joined text, so each test states exactly which rows remain. TxWatchingPrompt records, for
 * each message, whether HRConn was inside a transaction, which shows that a refused run is rolled
 * back before its message appears.
 */
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "Fixture.h"
#include "dormitory/OPT_DeductMoney_Room.h"
#include "dormitory/Register.h"
#include "shell/frame/Module.h"
#include "support/Drive.h"
#include "support/MenuCommand.h"
#include "support/RecordingPrompt.h"

namespace Module = shell::Module;
using dormitory::OPT_DeductMoney_Room;

// Records whether a transaction was open on HRConn when each message was shown.
struct TxWatchingPrompt : RecordingPrompt {
    // Holds one entry per message, in the order the messages were shown.
    QList<bool> inTransaction;
    ui::Answer message(const QString& text, ui::Buttons buttons, ui::Icon icon, const QString& title) override {
        // The state is read before passing on, so it reflects the moment the box comes up.
        inTransaction << Module::HRConn().inTransaction();
        return RecordingPrompt::message(text, buttons, icon, title);
    }
};

// The employee picker panel and the charge registration.
class TestDeductMoneyRoom : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;

    // Returns the text of every lstSN entry, top to bottom.
    static QStringList list(QListWidget* l) {
        QStringList out;
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    }
    // periodname|rno|empno|rname|room|charge|user, by period and rno.
    QStringList charges() {
        const db::Recordset rs = db_->personnel().query(
            "SELECT periodname, rno, empno, rname, room_code, Deduct_Money, UPDATE_USER FROM room_deduct_money "
            "ORDER BY periodname, rno");
        QStringList out;
        for (int r = 0; r < rs.RecordCount(); ++r)
            out << QStringList{rs.textAt(r, 0), rs.textAt(r, 1), rs.textAt(r, 2),
                               rs.textAt(r, 3), rs.textAt(r, 4), QString::number(rs.at(r, 5).toInt()),
                               rs.textAt(r, 6)}
                       .join('|');
        return out;
    }

private slots:
    void init() {
        db_ = std::make_unique<TestDb>();
        dormfix::fill(*db_);
        db_->installAsHRConn("CHAN", "HR", "Chan");
    }
    void cleanup() {
        support::closeMainWindow();
        db_.reset();
    }

    void opensInEmployeeModeWithPeriodsUnchosen() {
        OPT_DeductMoney_Room w;
        shell::EmployeePicker* p = w.frmHeader;
        // Sorted here because the order of P1 and P2 is not under test. No period is chosen at
        // first.
        QCOMPARE(support::sortedItems(p->cboPeriod), (QStringList{"P1", "P2"}));
        QCOMPARE(p->cboPeriod->currentText(), QString());
        QVERIFY(p->optEmpno->isChecked());
        // Employee-number mode and number entry are the defaults, and the department list is empty
        // and disabled.
        QVERIFY(p->optNumber->isChecked());
        QVERIFY(!p->cboDept->isEnabled());
        QCOMPARE(p->cboDept->count(), 0);
    }

    void departmentListsAndModeSwitches() {
        RecordingPrompt prompt;
        OPT_DeductMoney_Room w;
        shell::EmployeePicker* p = w.frmHeader;
        // The entry is typed in lower case and listed in upper case.
        support::typeEnter(p->txtEmpno, "e1");
        QCOMPARE(list(p->lstSN), QStringList{"E1"});
        support::press(p->optDept);
        // Descending, empty values left out, "<ALL>" first and chosen.
        QCOMPARE(support::items(p->cboDept), (QStringList{"<ALL>", "D3", "D2", "D1"}));
        QCOMPARE(p->cboDept->currentText(), QString("<ALL>"));
        // Switching to department mode empties the employee list. Switching back empties and
        // disables the department list.
        QVERIFY(p->lstSN->count() == 0);
        support::press(p->optEmpno);
        QCOMPARE(p->cboDept->count(), 0);
        QVERIFY(!p->cboDept->isEnabled());
        QVERIFY(prompt.messages.isEmpty());
    }

    void addingEmployees() {
        RecordingPrompt prompt;
        OPT_DeductMoney_Room w;
        shell::EmployeePicker* p = w.frmHeader;
        support::typeEnter(p->txtEmpno, "E1");
        support::typeEnter(p->txtEmpno, "E2");
        support::typeEnter(p->txtEmpno, "E1");  // moves to the end
        QCOMPARE(list(p->lstSN), (QStringList{"E2", "E1"}));
        // A record number adds the employee number, again on every typing.
        support::typeEnter(p->txtEmpno, "R3");
        support::typeEnter(p->txtEmpno, "R3");
        // Each R3 adds E3 again, so entries by record number are not deduplicated, unlike the
        // repeated E1.
        QCOMPARE(list(p->lstSN), (QStringList{"E2", "E1", "E3", "E3"}));
        QVERIFY(prompt.messages.isEmpty());

        support::typeEnter(p->txtEmpno, "nobody");
        // An unknown entry is reported in upper case and the box is cleared. Return on the empty
        // box then asks for a number.
        QCOMPARE(prompt.lastText(), QString("The operator NOBODY not exist..."));
        QCOMPARE(p->txtEmpno->text(), QString());
        QTest::keyClick(p->txtEmpno, Qt::Key_Return);
        QCOMPARE(prompt.lastText(), QString::fromUtf8("请输入员工工号!"));
        // Failed entries add nothing to the list.
        QCOMPARE(p->lstSN->count(), 4);

        support::press(p->optName);
        support::typeEnter(p->txtEmpno, "cat");
        // In name mode, the typed name is listed in upper case.
        QCOMPARE(list(p->lstSN).last(), QString("CAT"));
    }

    void departmentModeRegistersAndRefreshes_data() {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QStringList>("expected");
        // Staff (R4) and a resident without a type (R6) are never charged; an empty type is.
        QTest::newRow("all") << "<ALL>"
                             << QStringList{"P1|R1|E1|ANN|101|80|CHAN", "P1|R2|E2|BOB|102|80|CHAN",
                                            "P1|R3|E3|CAT|201|80|CHAN", "P1|R5|E5|O'NEIL|301|80|CHAN"};
        QTest::newRow("one department") << "D1" << QStringList{"P1|R1|E1|ANN|101|80|CHAN", "P1|R2|E2|BOB|102|80|CHAN"};
    }
    void departmentModeRegistersAndRefreshes() {
        QFETCH(QString, dept);
        QFETCH(QStringList, expected);
        RecordingPrompt prompt;
        OPT_DeductMoney_Room w;
        shell::EmployeePicker* p = w.frmHeader;
        QVERIFY(support::pick(p->cboPeriod, "P1"));
        support::press(p->optDept);
        QVERIFY(support::pick(p->cboDept, dept));
        support::press(w.cmdGenerate);
        // One save message covers the whole run.
        QCOMPARE(prompt.texts(), QStringList{"Save completed"});
        QCOMPARE(charges(), expected);

        // A second run refreshes every row: room and writer follow the current data.
        db_->exec("UPDATE room_period SET room_code='109' WHERE rno='R1'");
        // Changing the current user shows that the rerun rewrites UPDATE_USER.
        Module::CurrentUserID = "KWOK";
        support::press(w.cmdGenerate);
        QStringList refreshed;
        // Only R1's room was 101, so only R1 moves to 109, and every writer becomes KWOK.
        for (QString s : expected) refreshed << s.replace("|101|", "|109|").replace("CHAN", "KWOK");
        // The rerun updates rows in place, so the row count does not grow; for example, D1 still
        // has two rows.
        QCOMPARE(charges(), refreshed);
    }

    // The department's rows land together: one refused row leaves none of the others.
    void departmentModeLandsWholeOrNotAtAll() {
        // TestDb refuses the insert for R3 with an error containing "forced failure".
        db_->failOn("room_deduct_money", "INSERT", "rno", "R3");
        RecordingPrompt prompt;
        OPT_DeductMoney_Room w;
        shell::EmployeePicker* p = w.frmHeader;
        QVERIFY(support::pick(p->cboPeriod, "P1"));
        support::press(p->optDept);
        QVERIFY(support::pick(p->cboDept, "<ALL>"));
        support::press(w.cmdGenerate);  // R1 and R2 come before R3
        QCOMPARE(prompt.messages.size(), 1);
        QVERIFY2(prompt.lastText().contains("forced failure"), qPrintable(prompt.lastText()));
        // The inserts of R1 and R2 were undone together with the refused one.
        QVERIFY(charges().isEmpty());
    }

    void departmentModeWithoutResidents() {
        RecordingPrompt prompt;
        OPT_DeductMoney_Room w;
        support::press(w.frmHeader->optDept);  // no period chosen
        support::press(w.cmdGenerate);
        // With no period chosen no resident matches, and the save message still follows.
        QCOMPARE(prompt.texts(), (QStringList{"No data found.", "Save completed"}));
        QVERIFY(charges().isEmpty());
    }

    void employeeModeRegistersTheList() {
        RecordingPrompt prompt;
        OPT_DeductMoney_Room w;
        shell::EmployeePicker* p = w.frmHeader;
        support::press(w.cmdGenerate);
        // An empty list asks for an entry, and the save message still follows.
        QCOMPARE(prompt.texts(), (QStringList{"Please input the rname/empno.", "Save completed"}));
        prompt.clear();

        QVERIFY(support::pick(p->cboPeriod, "P1"));
        support::typeEnter(p->txtEmpno, "E3");
        // R1 is entered by record number, and charges() lists rows by rno.
        support::typeEnter(p->txtEmpno, "R1");
        support::press(w.cmdGenerate);
        QCOMPARE(prompt.texts(), QStringList{"Save completed"});
        QCOMPARE(charges(), (QStringList{"P1|R1|E1|ANN|101|80|CHAN", "P1|R3|E3|CAT|201|80|CHAN"}));
    }

    void employeeModeRefusesAnExistingRegistrationWhole() {
        TxWatchingPrompt prompt;
        OPT_DeductMoney_Room w;
        shell::EmployeePicker* p = w.frmHeader;
        QVERIFY(support::pick(p->cboPeriod, "P1"));
        support::typeEnter(p->txtEmpno, "E1");
        support::press(w.cmdGenerate);
        // The first run registers E1 in P1, and the list is emptied before the second run.
        prompt.clear();
        p->lstSN->clear();
        support::typeEnter(p->txtEmpno, "E2");
        support::typeEnter(p->txtEmpno, "E1");
        support::typeEnter(p->txtEmpno, "E3");
        support::press(w.cmdGenerate);
        // The run lands whole or not at all: E2 is not left half-registered.
        QCOMPARE(prompt.texts(), QStringList{"The Name/NO E1 already exist."});
        QCOMPARE(charges(), QStringList{"P1|R1|E1|ANN|101|80|CHAN"});
        // Rolled back before the refusal is shown: no lock held while it waits for OK.
        QVERIFY(!prompt.inTransaction.isEmpty() && !prompt.inTransaction.contains(true));
    }

    void employeeModeNamesAnEntryWithoutRoom() {
        TxWatchingPrompt prompt;
        OPT_DeductMoney_Room w;
        shell::EmployeePicker* p = w.frmHeader;
        // In P2 only R1 has a room, so the run stops at E2, names it, and leaves E1's row out as
        // well.
        QVERIFY(support::pick(p->cboPeriod, "P2"));
        support::typeEnter(p->txtEmpno, "E1");
        support::typeEnter(p->txtEmpno, "E2");
        support::press(w.cmdGenerate);
        QCOMPARE(prompt.texts(), QStringList{"The operator E2 not exist..."});
        QVERIFY(charges().isEmpty());
        QVERIFY(!prompt.inTransaction.isEmpty() && !prompt.inTransaction.contains(true));
    }
};

QTEST_MAIN(TestDeductMoneyRoom)
#include "test_deduct_money_room.moc"
