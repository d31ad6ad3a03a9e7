// Material changes on machines: the part, process and material lists that follow each
// other, the machine list, the replacing time that cannot lie ahead, the checks of Save
// in their order, and the record written.

#include <QDateTimeEdit>
#include <QPushButton>

#include "MaterialKit.h"
#include "shopfloor/settings/OPT_CHG_Materiel.h"
#include "support/Drive.h"
#include "support/Workstations.h"

using shopfloor::settings::OPT_CHG_Materiel;

using namespace matkit;

namespace {

// Adds routes and materials to the MaterialFixture data. Part A lists P1 under two sub items and
// P2 once, so its process list shows P1 twice. Part B lists only P2, which no material is given,
// so choosing B then P2 leaves the material list empty.
struct ChangeFixture : MaterialFixture {
    ChangeFixture() {
        // Part A runs P1 twice (two sub items) and P2; part B runs P2 only.
        rows("proc_seq", "ltcc_pn, sub_item, proc_seq, proc_id",
             {{"A", "1.SMT phase", 1, "P1"},
              {"A", "1.SMT phase", 2, "P2"},
              {"A", "2.Rework", 1, "P1"},
              {"B", "1.SMT phase", 1, "P2"}});
        vendor("V1", "Vendor 1", "PN1");
        // Both materials under P1 appear in that process's list, the higher id first. 401020002 is
        // given no process, so it shows under neither P1 nor P2.
        material("401010001", "V1", "OLD", "P1");
        material("401020001", "V1", "NEW", "P1");
        material("401020002", "V1", "NOPROC");
    }
};

// Reads the seven detail boxes in a fixed order (code, name, lot, reference, check, date, RT), so
// a single comparison checks everything a chosen material fills in.
QStringList details(OPT_CHG_Materiel* w) {
    QStringList out;
    for (QLineEdit* e : {w->txtCode, w->txtName, w->txtLot, w->txtRef, w->txtCheck, w->txtDate, w->txtRT})
        out << e->text();
    return out;
}

// Takes the absolute difference so the check holds whether the shown time is slightly before or
// after now. Callers compare it with 5 seconds to mean "set to the current time".
qint64 secondsFromNow(const QDateTime& t) { return qAbs(t.secsTo(QDateTime::currentDateTime())); }

}  // namespace

// Each slot builds its own fixture and window, so no choice or record carries over from one slot
// to the next.
class TestMaterialChanges : public QObject {
    Q_OBJECT
private slots:
    void startingState();
    void choicesFollowEachOther();
    void changingThePartLeavesNoProcess();
    void saveChecksInOrder_data();
    void saveChecksInOrder();
    void timeCannotLieAhead();
    void saveRecordsTheChange();
    void racesWithAnotherWorkstation_data();
    void racesWithAnotherWorkstation();
};

void TestMaterialChanges::startingState() {
    ChangeFixture f;
    auto w = open<OPT_CHG_Materiel>();
    QCOMPARE(w->windowTitle(), QString("Operation - Material Changing"));
    QCOMPARE(w->dtpTime->displayFormat(), QString("MM/dd/yyyy HH:mm:ss"));
    // Allows 5 seconds between the window setting its time and this read.
    QVERIFY(secondsFromNow(w->dtpTime->dateTime()) < 5);
    QCOMPARE(items(w->cboPN), (QStringList{"A", "B"}));
    QCOMPARE(items(w->cboMC), (QStringList{"M1", "M2", "M3"}));
    // Both lists are filled but nothing is chosen. The process and material lists stay empty until
    // a part and then a process are chosen.
    QCOMPARE(w->cboPN->currentIndex(), -1);
    QCOMPARE(w->cboMC->currentIndex(), -1);
    QCOMPARE(w->cboProc->count(), 0);
    QCOMPARE(w->cboLink->count(), 0);
    QVERIFY(!w->txtCode->isEnabled());
    // The box is named "Material ID" for accessibility, but Save's message for it still says "Link
    // ID".
    QCOMPARE(w->cboLink->accessibleName(), QString("Material ID"));
}

void TestMaterialChanges::choicesFollowEachOther() {
    ChangeFixture f;
    auto w = open<OPT_CHG_Materiel>();
    QVERIFY(support::pick(w->cboPN, "A"));
    // P1 appears twice because part A runs it under two sub items; each routing row gives one
    // entry.
    QCOMPARE(items(w->cboProc), (QStringList{"P1", "P1", "P2"}));
    QVERIFY(support::pick(w->cboProc, "P1"));
    QCOMPARE(items(w->cboLink), (QStringList{"401020001", "401010001"}));  // newest first
    QVERIFY(support::pick(w->cboLink, "401010001"));
    QCOMPARE(details(w.get()), (QStringList{"OLD", "V1", "VL001", "R1", "Up", "2024/01/02", "RT001"}));

    // A process without materials leaves the list empty; the boxes keep the last material.
    QVERIFY(support::pick(w->cboProc, "P2"));
    // Choosing a process with no materials empties the list without clearing the detail boxes, so
    // they still show the earlier material's texts.
    QCOMPARE(w->cboLink->count(), 0);
    QCOMPARE(w->txtCode->text(), QString("OLD"));
    QVERIFY(support::pick(w->cboMC, "M2"));
    press(w->cmdSave);
    // The kept texts do not count as a choice: with no list entry chosen, Save still asks for the
    // material.
    QCOMPARE(shown(f.prompt), QStringList{"Please choose the Link ID"});
}

void TestMaterialChanges::changingThePartLeavesNoProcess() {
    ChangeFixture f;
    auto w = open<OPT_CHG_Materiel>();
    QVERIFY(support::pick(w->cboPN, "A"));
    QVERIFY(support::pick(w->cboProc, "P1"));
    QVERIFY(support::pick(w->cboLink, "401020001"));
    QVERIFY(support::pick(w->cboMC, "M1"));
    // Changing the part rebuilds the process list with no current entry, even though a material
    // and a machine are still chosen.
    QVERIFY(support::pick(w->cboPN, "B"));
    QCOMPARE(items(w->cboProc), QStringList{"P2"});
    QCOMPARE(w->cboProc->currentIndex(), -1);
    press(w->cmdSave);
    // The stale material does not get past the process check.
    QCOMPARE(shown(f.prompt), QStringList{"Please choose the Process ID"});
    // Choosing B's process rebuilds the material list: A's material is gone.
    QVERIFY(support::pick(w->cboProc, "P2"));
    QCOMPARE(w->cboLink->count(), 0);
    // Neither refused save wrote a change record.
    QCOMPARE(f.count("SELECT count(*) FROM component_chg_hist"), 0);
}

// Save's checks fire in a fixed order: part, material, then machine. A part chosen without a
// process already fails at the material ("Link ID") check, because an empty material list leaves
// nothing chosen.
void TestMaterialChanges::saveChecksInOrder_data() {
    QTest::addColumn<QStringList>("picks");  // list name, entry
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing chosen") << QStringList{} << "Please choose the Part No";
    QTest::newRow("machine only") << QStringList{"cboMC", "M1"} << "Please choose the Part No";
    QTest::newRow("part") << QStringList{"cboPN", "A"} << "Please choose the Link ID";
    QTest::newRow("part and process") << QStringList{"cboPN", "A", "cboProc", "P1"} << "Please choose the Link ID";
    QTest::newRow("no machine") << QStringList{"cboPN", "A", "cboProc", "P1", "cboLink", "401010001"}
                                << "Please choose the Machine ID";
}

void TestMaterialChanges::saveChecksInOrder() {
    QFETCH(QStringList, picks);
    QFETCH(QString, message);
    ChangeFixture f;
    auto w = open<OPT_CHG_Materiel>();
    // The picks run as pairs of object name and entry, so the loop steps by two and stops before
    // an odd trailing name.
    for (int i = 0; i + 1 < picks.size(); i += 2)
        QVERIFY(support::pick(child<QComboBox>(w.get(), picks[i]), picks[i + 1]));
    press(w->cmdSave);
    QCOMPARE(shown(f.prompt), QStringList{message});
    // These refusals carry no title, unlike database errors.
    QCOMPARE(f.prompt.messages[0].title, QString());
    QCOMPARE(f.count("SELECT count(*) FROM component_chg_hist"), 0);
}

void TestMaterialChanges::timeCannotLieAhead() {
    ChangeFixture f;
    auto w = open<OPT_CHG_Materiel>();
    // A time one day ahead is pulled back to the current time rather than kept.
    w->dtpTime->setDateTime(QDateTime::currentDateTime().addDays(1));
    QVERIFY(secondsFromNow(w->dtpTime->dateTime()) < 5);
    const QDateTime lastWeek = QDateTime(QDate::currentDate().addDays(-7), QTime(6, 30, 15));
    w->dtpTime->setDateTime(lastWeek);
    // A time in the past is kept exactly, to the second.
    QCOMPARE(w->dtpTime->dateTime(), lastWeek);
}

void TestMaterialChanges::saveRecordsTheChange() {
    ChangeFixture f;
    auto w = open<OPT_CHG_Materiel>();
    const QDateTime lastWeek = QDateTime(QDate::currentDate().addDays(-7), QTime(6, 30, 15));
    // Saving the same choices twice shows that a save resets the window and that a repeated change
    // is stored again as a new row, not refused or merged.
    for (int twice = 0; twice < 2; ++twice) {
        // The time is set again on each pass because a successful save puts it back to now.
        w->dtpTime->setDateTime(lastWeek);
        QVERIFY(support::pick(w->cboPN, "A"));
        QVERIFY(support::pick(w->cboProc, "P1"));
        QVERIFY(support::pick(w->cboLink, "401020001"));
        QVERIFY(support::pick(w->cboMC, "M3"));
        press(w->cmdSave);
        QCOMPARE(f.prompt.lastText(), QString("Save successful"));
        // Back to the start: now, nothing chosen.
        QVERIFY(secondsFromNow(w->dtpTime->dateTime()) < 5);
        QCOMPARE(w->cboPN->currentIndex(), -1);
        QCOMPARE(w->cboProc->count(), 0);
        QCOMPARE(w->txtCode->text(), QString());
    }
    // Recorded twice: two rows.
    const db::Recordset rs = f.db.personnel().query(
        "SELECT comp_id, proc_id, ltcc_pn, mc_id, chg_time, update_user, update_time FROM component_chg_hist");
    QCOMPARE(rs.RecordCount(), 2);
    QCOMPARE(rs.row(0).mid(0, 4), (QVector<QVariant>{"401020001", "P1", "A", "M3"}));
    // chg_time holds the time picked in the window, while update_time comes from the database's
    // clock. The 120-second tolerance covers the gap between the two clocks.
    QCOMPARE(rs.dateTime(4), lastWeek);
    QCOMPARE(rs.text(5), QString("ADMIN"));
    QVERIFY(f.secondsFromDbNow(rs.value(6)) < 120);
}

// The other workstation runs its statement after all four choices are made and before Save. An
// identical change recorded there is no obstacle and both rows stay. A deleted material stops the
// save and rereads the process's materials, leaving only 401010001.
void TestMaterialChanges::racesWithAnotherWorkstation_data() {
    QTest::addColumn<QString>("other");  // the other workstation's statement while the choices stand
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("records");
    QTest::addColumn<QStringList>("materials");  // of the process, listed afterwards
    QTest::newRow("nothing meanwhile") << "" << QStringList{"Save successful"} << 1 << QStringList();
    QTest::newRow("a change recorded there too")
        << "INSERT INTO component_chg_hist (comp_id, proc_id, ltcc_pn, mc_id) VALUES ('401020001', 'P1', 'A', 'M3')"
        << QStringList{"Save successful"} << 2 << QStringList();
    QTest::newRow("the material deleted")
        << "DELETE FROM component_list WHERE comp_id = '401020001'"
        << QStringList{"Nothing was saved: the material 401020001 was deleted on another workstation meanwhile. The "
                       "materials of the process have been read again. [exclamation]"}
        << 0 << QStringList{"401010001"};
}

void TestMaterialChanges::racesWithAnotherWorkstation() {
    QFETCH(QString, other);
    QFETCH(QStringList, messages);
    QFETCH(int, records);
    QFETCH(QStringList, materials);
    ChangeFixture f;
    auto w = open<OPT_CHG_Materiel>();
    QVERIFY(support::pick(w->cboPN, "A"));
    QVERIFY(support::pick(w->cboProc, "P1"));
    QVERIFY(support::pick(w->cboLink, "401020001"));
    QVERIFY(support::pick(w->cboMC, "M3"));
    // A second connection to the same database plays the other workstation. An empty statement
    // means it does nothing.
    OtherWorkstation there(f.db);
    if (!other.isEmpty()) there.shopFloor().execute(other);  // this one holds nothing while its user chooses
    press(w->cmdSave);
    QCOMPARE(shown(f.prompt), messages);
    QCOMPARE(f.count("SELECT count(*) FROM component_chg_hist"), records);
    // The list and the kept part are checked only in the row where the save was refused.
    if (!materials.isEmpty()) {
        QCOMPARE(items(w->cboLink), materials);
        QCOMPARE(w->cboPN->currentText(), QString("A"));  // the other choices stay
    }
}

QTEST_MAIN(TestMaterialChanges)
#include "test_material_changes.moc"
