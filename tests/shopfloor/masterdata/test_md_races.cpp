// Deletes while another workstation works: a use of the row added between the
// confirmation and the write stops the delete, in the window's own words, and the
// row stays; nothing added meanwhile, the row goes.

#include "MasterDataKit.h"
#include "shopfloor/common/Packing.h"
#include "shopfloor/masterdata/Mtc_DT200.h"
#include "shopfloor/masterdata/Mtc_Defect.h"
#include "shopfloor/masterdata/Mtc_Machine.h"
#include "shopfloor/masterdata/Mtc_Marking.h"
#include "shopfloor/masterdata/Mtc_Part.h"
#include "shopfloor/masterdata/Mtc_Process.h"
#include "support/Workstations.h"

using namespace mdkit;

namespace {

// Maps the short names used in the data rows to windows; any other name opens the part window.
std::unique_ptr<QWidget> openWindow(const QString& name) {
    if (name == "machine") return open<shopfloor::masterdata::Mtc_Machine>();
    if (name == "terminal") return open<shopfloor::masterdata::Mtc_DT200>();
    if (name == "defect") return open<shopfloor::masterdata::Mtc_Defect>();
    if (name == "marking") return open<shopfloor::masterdata::Mtc_Marking>();
    if (name == "process") return open<shopfloor::masterdata::Mtc_Process>();
    return open<shopfloor::masterdata::Mtc_Part>();
}

}  // namespace

// Each case lets a second connection, OtherWorkstation, write while this window waits on a
// confirmation.
class TestMdRaces : public QObject {
    Q_OBJECT
private slots:
    void deleteAgainstANewUse_data();
    void deleteAgainstANewUse();
    void partEditAgainstProduction_data();
    void partEditAgainstProduction();
    void partEditAgainstAPackingAtTheSameMoment();
};

// use runs on the other workstation while the delete confirmation is showing. Its row points at
// the key, so the check that runs after the answer sees a use that did not exist when Delete was
// pressed.
void TestMdRaces::deleteAgainstANewUse_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("use");  // the other workstation's statement; "" for none
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("refusal");  // "" when the row goes
    QTest::newRow("machine, nothing meanwhile") << "machine"
                                                << "M3"
                                                << ""
                                                << "mc_master"
                                                << "mc_id"
                                                << "";
    // The second case covers each window: one row that references the key, added on the other
    // workstation.
    QTest::newRow("machine") << "machine"
                             << "M3"
                             << "INSERT INTO equip_list (proc_id, mc_id, operator) VALUES ('P1', 'M3', 'LEE')"
                             << "mc_master"
                             << "mc_id"
                             << "This Machine cannot be removed, 1 Process is linked... [critical, CAUTION]";
    QTest::newRow("data terminal")
        << "terminal"
        << "10.0.0.3"
        << "INSERT INTO equip_list (proc_id, mc_id, operator, gw21_ip) VALUES ('P1', 'M1', 'LEE', '10.0.0.3')"
        << "dt200_info"
        << "gw21_ip"
        << "This Data Terminal cannot be removed, 1 Process is in use [critical, CAUTION]";
    QTest::newRow("defect code") << "defect"
                                 << "D3"
                                 << "INSERT INTO panel_info (panel_no, map_id, defect_id) VALUES ('PN1', 1, 'D3')"
                                 << "defect_code"
                                 << "defect_id"
                                 << "This Defect code cannot be removed, 1 Panel is in use [critical, CAUTION]";
    QTest::newRow("marking") << "marking"
                             << "URG"
                             << "INSERT INTO lot_master (lot_no, panel_no, marking_id) VALUES ('L1', 'PN1', 'URG')"
                             << "marking_list"
                             << "marking_id"
                             << "This Marking cannot be removed, 1 Lots is in use [critical, CAUTION]";
    QTest::newRow("process") << "process"
                             << "P1"
                             << "INSERT INTO proc_seq (ltcc_pn, sub_item, proc_seq, proc_id) "
                                "VALUES ('B', '1.SMT phase', 1, 'P1')"
                             << "proc_list"
                             << "proc_id"
                             << "This Process ID cannot be removed, 1 Part No. is in use [critical, CAUTION]";
    // The part's refusal has no icon suffix and ends with a blank, unlike the other windows'
    // refusals.
    QTest::newRow("part") << "part"
                          << "B"
                          << "INSERT INTO lot_info (lot_no, ltcc_pn) VALUES ('L9', 'B')"
                          << "part_info"
                          << "ltcc_pn"
                          << "Part No. B cannot be deleted... ";
}

// The confirmation must come first; the refusal, if any, must be the only message after it.
void TestMdRaces::deleteAgainstANewUse() {
    QFETCH(QString, window);
    QFETCH(QString, key);
    QFETCH(QString, use);
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QString, refusal);
    Fixture f;
    f.standardRows();
    auto w = openWindow(window);
    // A key missing from the grid gives row 0, which the next check stops on.
    const int row = gridColumn(grid(w.get()), 1).indexOf(key) + 1;
    QVERIFY(row > 0);
    clickCell(grid(w.get()), row);

    OtherWorkstation there(f.db);
    // onceOn runs the statement the first time a message starting "Confirm to delete" appears,
    // before the window acts on the answer.
    f.prompt.onMessage = onceOn("Confirm to delete", [&] {
        if (!use.isEmpty()) there.shopFloor().execute(use);
    });
    press(w.get(), "cmdDelete");
    const QStringList seen = shown(f.prompt);
    QVERIFY2(seen.size() >= 1 && seen[0].startsWith("Confirm to delete"), qPrintable(seen.join('\n')));
    const long long left = f.count("SELECT count(*) FROM " + table + " WHERE " + field + " = ?", {key});
    if (refusal.isEmpty()) {
        QCOMPARE(left, 0);
        QVERIFY(!gridColumn(grid(w.get()), 1).contains(key));
    } else {
        QCOMPARE(seen.mid(1), QStringList{refusal});
        QCOMPARE(left, 1);
        // Back to browsing over the list read again.
        QVERIFY(gridColumn(grid(w.get()), 1).contains(key));
        QCOMPARE(child<QWidget>(w.get(), "cmdNew")->isEnabled(), true);
    }
}

// after is compared only on its first 30 characters. desc is part A's description in the database
// afterwards: the new text only when nothing happened meanwhile.
void TestMdRaces::partEditAgainstProduction_data() {
    QTest::addColumn<QString>("use");  // the other workstation's statement; "" for none
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("desc");  // part A's description afterwards
    QTest::newRow("nothing meanwhile") << ""
                                       << "Part No. A has been saved successfully..."
                                       << "Part A, new";
    const QString refused = "Nothing was saved: Part No. A went into production on another workstation meanwhile, so "
                            "less of it may change now. The list has been reloaded; choose the part and edit it "
                            "again. [exclamation]";
    QTest::newRow("a lot started") << "INSERT INTO lot_info (lot_no, ltcc_pn) VALUES ('L9', 'A')" << refused
                                   << "Part A";
    QTest::newRow("a packing lot made") << "INSERT INTO pt_list (pt_no, ltcc_pn) VALUES ('PT9', 'A')" << refused
                                        << "Part A";
}

// The lot or packing lot of part A is added while the save confirmation is showing. The window
// must then refuse rather than save over a part that is now in production.
void TestMdRaces::partEditAgainstProduction() {
    QFETCH(QString, use);
    QFETCH(QString, after);
    QFETCH(QString, desc);
    Fixture f;
    f.standardRows();
    auto w = open<shopfloor::masterdata::Mtc_Part>();
    clickCell(grid(w.get()), gridColumn(grid(w.get()), 1).indexOf("A") + 1);
    press(w.get(), "cmdEdit");
    QVERIFY(box(w.get(), "txtRows")->isEnabled());  // not in production: the panel may change
    retype(box(w.get(), "txtDesc"), "Part A, new");
    OtherWorkstation there(f.db);
    f.prompt.onMessage = onceOn("Confirm to Save?", [&] {
        if (!use.isEmpty()) there.shopFloor().execute(use);
    });
    press(w.get(), "cmdSave");
    const QStringList seen = shown(f.prompt);
    QCOMPARE(seen.value(0), QString("Confirm to Save? [yes/no]"));
    // Both messages are long; matching their first 30 characters tells success from refusal.
    QVERIFY2(seen.value(1).startsWith(after.left(30)), qPrintable(seen.join('\n')));
    QCOMPARE(f.column("SELECT ltcc_desc FROM ltcc_master WHERE ltcc_pn = 'A'"), QStringList{desc});
    // The window is back in Browse whether the save went through or was refused.
    QCOMPARE(w->EditMode, shell::Mode::Browse);
}

// A packing lot of the part saved at the same moment as the part's edit in full: the
// edit waits for the packing save (the packing part's row) and is refused in words, on
// a database without keys too.
void TestMdRaces::partEditAgainstAPackingAtTheSameMoment() {
    // Only a PostgreSQL database lets the two saves overlap; the embedded one is skipped.
    Fixture f;
    if (!f.db.isPostgres()) QSKIP("the embedded database lets one save begin at a time");
    f.standardRows();
    auto w = open<shopfloor::masterdata::Mtc_Part>();
    clickCell(grid(w.get()), gridColumn(grid(w.get()), 1).indexOf("A") + 1);
    press(w.get(), "cmdEdit");
    QVERIFY(box(w.get(), "txtRows")->isEnabled());
    retype(box(w.get(), "txtDesc"), "Part A, new");
    // Starts as a value other than Saved, so the check at the end passes only if the packing save
    // ran and returned Saved.
    auto other = shopfloor::common::PackingSaveResult::LotTaken;
    // The packing save runs in its own session while Save is pressed on this window. The packing
    // lot is saved, and the part edit is refused with the reload message.
    whileAnotherSaves(
        f.db,
        [&](const db::Session& s) {
            other = shopfloor::common::savePackingLot(s, {"PT9", "A", "", "OTHER", 0, {}, false}).result;
        },
        [&] { press(w.get(), "cmdSave"); });
    QCOMPARE(int(other), int(shopfloor::common::PackingSaveResult::Saved));
    QCOMPARE(shown(f.prompt),
             (QStringList{"Confirm to Save? [yes/no]",
                          "Nothing was saved: Part No. A went into production on another workstation meanwhile, so "
                          "less of it may change now. The list has been reloaded; choose the part and edit it "
                          "again. [exclamation]"}));
    // The refused edit leaves part A's description as it was.
    QCOMPARE(f.column("SELECT ltcc_desc FROM ltcc_master WHERE ltcc_pn = 'A'"), QStringList{"Part A"});
}

QTEST_MAIN(TestMdRaces)
#include "test_md_races.moc"
