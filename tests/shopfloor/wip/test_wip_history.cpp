// The shared history statements and texts: yields, process texts, a lot's steps with
// holds and rework, the material last changed on a machine, remark marks, defects.
#include <QtTest>

#include "WipFixture.h"
#include "shell/frame/Module.h"
#include "shopfloor/common/History.h"

namespace Module = shell::Module;

using namespace shopfloor::common;

// Each test runs on a new TestDb filled by wipfix::load and installed with installAsHRConn;
// cleanup clears the Module state before the database is destroyed.
class TestWipHistory : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> db_;

private slots:
    void init() {
        db_ = std::make_unique<TestDb>();
        wipfix::load(*db_);
        db_->installAsHRConn();
    }
    void cleanup() {
        Module::resetState();
        db_.reset();
    }

    // The rows pin the yield format: two decimals at most with trailing zeros dropped, no leading
    // zero, and a "." kept even when no decimals remain. For example, 2/3 is 66.666…% and becomes
    // "66.67%", and 0.004 becomes ".4%". Only exactly 1 gives "100%", while 0.99999 rounds to
    // 100.00 and gives "100.%". Both 0 and 0.00004 (0.004%, which rounds to nothing) give ".%".
    void yieldPattern_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.95") << 0.95 << "95.%";
        QTest::newRow("2/3") << 2.0 / 3.0 << "66.67%";
        QTest::newRow("0.004") << 0.004 << ".4%";
        QTest::newRow("1.2") << 1.2 << "120.%";
        QTest::newRow("exactly 1") << 1.0 << "100%";
        QTest::newRow("nothing out") << 0.0 << ".%";
        QTest::newRow("below a hundredth of a percent") << 0.00004 << ".%";
        QTest::newRow("rounds up to a whole percent") << 0.99999 << "100.%";
        QTest::newRow("one decimal left") << 0.505 << "50.5%";
    }
    void yieldPattern() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(FormatYield(value), text);
    }

    // YieldText works on quantity texts and gives out/in in FormatYield's format: in 100 and out
    // 95 gives 0.95, so "95.%". An in quantity of 0 gives "100%" instead of dividing by zero, and
    // an empty out quantity (a step not yet moved out) gives an empty text.
    void yieldOfARow_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("text");
        QTest::newRow("in 100 out 95") << "100"
                                       << "95"
                                       << "95.%";
        QTest::newRow("in 3 out 2") << "3"
                                    << "2"
                                    << "66.67%";
        QTest::newRow("in 100 out 100") << "100"
                                        << "100"
                                        << "100%";
        QTest::newRow("in 0 out 5") << "0"
                                    << "5"
                                    << "100%";
        QTest::newRow("open step") << "40"
                                   << ""
                                   << "";
    }
    void yieldOfARow() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(QString, text);
        QCOMPARE(YieldText(in, out), text);
    }

    // An empty in quantity must raise db::DbError number 13. QFAIL is reached only if YieldText
    // returns normally.
    void yieldWithoutInQuantityIsAnError() {
        try {
            YieldText("", "5");
            QFAIL("no error");
        } catch (const db::DbError& e) {
            QCOMPARE(e.number(), 13);
        }
    }

    // Only "00000" and "ZZZZZ" are renamed; any other id, "HOLD" included, comes back unchanged.
    void processTexts() {
        QCOMPARE(ProcessText("00000"), QString("INCOMING"));
        QCOMPARE(ProcessText("ZZZZZ"), QString("Complete"));
        QCOMPARE(ProcessText("10100"), QString("10100"));
        QCOMPARE(ProcessText("HOLD"), QString("HOLD"));
    }

    // Steps in step order with the hold and the rework; the defect total of a process on
    // every one of its rows; an operator user_list lacks reads as NULL.
    void stepsOfALotWithHoldAndRework() {
        const db::Recordset rs = LotStepHistory(Module::shopFloor(), "L1");
        QCOMPARE(rs.RecordCount(), 5);
        QStringList procs, statuses, counts, users;
        for (int i = 0; i < rs.RecordCount(); ++i) {
            procs << rs.textAt(i, rs.fieldIndex("proc_id"));
            statuses << rs.textAt(i, rs.fieldIndex("status_desc"));
            counts << rs.textAt(i, rs.fieldIndex("cnt"));
            users << rs.textAt(i, rs.fieldIndex("user_name"));
        }
        QCOMPARE(procs, (QStringList{"00000", "10100", "HOLD", "10100", "20100"}));
        QCOMPARE(statuses, (QStringList{"In Process", "In Process", "On Hold", "In Process", "In Process"}));
        // Both 10100 rows show "3", so the total belongs to the process and not to the single row;
        // HOLD and 20100 show none.
        QCOMPARE(counts, (QStringList{"1", "3", "", "3", ""}));
        QCOMPARE(users, (QStringList{"Operator One", "Operator One", "Quality One", "", "Operator One"}));
    }

    void stepsWhoseStatusIsUnknownAreLeftOut() {
        // Step 2 of L1 gets the status 'XX', which the history has no text for, so that step is
        // dropped and 5 rows become 4.
        db_->exec("UPDATE wip_info SET status = 'XX' WHERE lot_no = 'L1' AND proc_seq = 2");
        QCOMPARE(LotStepHistory(Module::shopFloor(), "L1").RecordCount(), 4);
    }

    // The latest change at or before the moment; one recorded by a deleted user still
    // counts, with its user empty.
    void lastMaterialChange_data() {
        QTest::addColumn<QString>("proc");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("user");
        QTest::newRow("first change") << "10100"
                                      << "MC1" << QDateTime(QDate(2024, 1, 1), QTime(10, 0)) << "CODE1"
                                      << "Operator One";
        QTest::newRow("the later one, by a deleted user")
            << "10100"
            << "MC1" << QDateTime(QDate(2024, 1, 1), QTime(13, 0)) << "CODE2"
            << "";
        // The 11:30 row must still return CODE2, so a change recorded at the moment asked for
        // counts as "at or before".
        QTest::newRow("at the very moment") << "10100"
                                            << "MC1" << QDateTime(QDate(2024, 1, 1), QTime(11, 30)) << "CODE2"
                                            << "";
        QTest::newRow("before any change") << "10100"
                                           << "MC1" << QDateTime(QDate(2024, 1, 1), QTime(6, 0)) << ""
                                           << "";
        // The incoming step is asked for by its id "00000", not by its shown text "INCOMING".
        QTest::newRow("the incoming step by its id") << "00000"
                                                     << "MC0" << QDateTime(QDate(2024, 1, 1), QTime(6, 10)) << "TAPE3"
                                                     << "Operator One";
        // The same process and time on MC2 finds nothing, so the machine is part of the match.
        QTest::newRow("another machine") << "10100"
                                         << "MC2" << QDateTime(QDate(2024, 1, 1), QTime(13, 0)) << ""
                                         << "";
    }
    void lastMaterialChange() {
        QFETCH(QString, proc);
        QFETCH(QString, machine);
        QFETCH(QDateTime, at);
        QFETCH(QString, code);
        QFETCH(QString, user);
        // Every row asks about part "PN-A".
        db::Recordset rs = LastMaterialChange(Module::shopFloor(), proc, "PN-A", machine, at);
        // An empty expected code means no change is expected: the recordset must be empty, and the
        // user is not checked.
        if (code.isEmpty()) {
            QVERIFY(rs.isEmpty());
            return;
        }
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.text("comp_code"), code);
        QCOMPARE(rs.text("user_name"), user);
    }

    void defectsAndRemarksOfALotAndOfItsMasterLot() {
        const db::Session s = Module::shopFloor();
        QCOMPARE(LotDefects(s, "L1").RecordCount(), 3);
        QCOMPARE(MasterLotDefects(s, "M1").RecordCount(), 3);
        QCOMPARE(LotRemarks(s, "L1").RecordCount(), 2);
        QCOMPARE(MasterLotRemarks(s, "M1").RecordCount(), 3);
        const db::Recordset marks = RemarkMarks(s, "L1");
        QCOMPARE(marks.RecordCount(), 2);
        // The first remark mark carries process "00000" in its second column.
        QCOMPARE(marks.textAt(0, 1), QString("00000"));
        // PartType tells apart a known part without a type (an optional that holds an empty
        // string) from an unknown part (no value at all).
        QCOMPARE(PartType(s, "PN-A"), std::optional<QString>(QString()));
        QCOMPARE(PartType(s, "PK-A"), std::optional<QString>("P"));
        QVERIFY(!PartType(s, "NOPE"));
    }
};

// QTEST_MAIN runs every private slot in turn. The .moc include is needed because the Q_OBJECT
// class is defined in this .cpp.
QTEST_MAIN(TestWipHistory)
#include "test_wip_history.moc"
