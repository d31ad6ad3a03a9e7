// Defects on the lot screen and the defect modification window, driven as a user
// drives them: the gate, serial-mode entry on the chip map, the hand-over to the
// defect windows and back, modification per panel for "<ALL>" and a chosen process,
// the step-quantity re-balance over several kinds of history, quantity mode for parts
// without chip map, and a failing write leaving the lot as it was.

#include <QComboBox>
#include <QFontMetrics>

#include "ProcessKit.h"
#include "shell/frame/Shell.h"
#include "shopfloor/common/Defects.h"
#include "shopfloor/processing/LotMoves.h"
#include "shopfloor/processing/OPT_Defect.h"
#include "shopfloor/processing/OPT_DefectImport.h"
#include "shopfloor/processing/Register.h"
#include "support/Drive.h"
#include "support/Workstations.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shopfloor::processing::OPT_Defect;
using shopfloor::processing::OPT_DefectImport;
using shopfloor::processing::OPT_Process;
using shopfloor::processing::registerProcessingScreens;

using namespace pkit;

namespace {

// Matches only the shape of the box a failing write is expected to raise: an exclamation icon, the
// title "Information" and text ending in " ...". Any error wording passes, so the tests never
// depend on the database's own message.
bool isErrorBox(const RecordedMessage& m) {
    return m.icon == ui::Icon::Exclamation && m.title == "Information" && m.text.endsWith(" ...");
}

// The chip rows of a panel: "map_id:defect/proc/qty", in position order.
QString chips(Fixture& f, const QString& panel) {
    // COALESCE turns a null defect or process into "-" and a null quantity into -1. A position
    // saved as a removed defect reads "5:-/P20/0", while an untouched one built by Fixture::lot
    // reads "1:-/-/0".
    return f
        .column("SELECT map_id || ':' || COALESCE(defect_id, '-') || '/' || COALESCE(proc_id, '-') || '/' || "
                "COALESCE(defect_qty, -1) FROM panel_info WHERE panel_no = ? ORDER BY map_id",
                {panel})
        .join(' ');
}

// The lot's steps: "proc in/out", in history order.
QString steps(Fixture& f, const QString& lot) {
    // An open step has a null out_qty, so it prints as -1: the lot of chipLotInsideP20 reads
    // "00000 12/12, P10 12/11, P20 11/-1".
    return f
        .column("SELECT proc_id || ' ' || COALESCE(in_qty, -1) || '/' || COALESCE(out_qty, -1) FROM wip_info "
                "WHERE lot_no = ? ORDER BY proc_seq",
                {lot})
        .join(", ");
}

// A map cell as the user sees it: its text and, when coloured, the colour's name.
QString cell(FlexGrid* g, int r, int c) {
    // The cell's back colour is compared exactly with the three shared constants from
    // shopfloor/common/Defects.h.
    const QColor back = g->cellBackColor(r, c);
    QString colour;
    // When no constant matches, the colour stays empty and only the text is returned, so a plain
    // chip reads "L1101" with no bracket.
    if (back == shopfloor::common::kCurrentProcessBack) colour = "yellow";
    else if (back == shopfloor::common::kOtherProcessBack) colour = "red";
    else if (back == shopfloor::common::kMarkedChipBack) colour = "cyan";
    return colour.isEmpty() ? g->textMatrix(r, c) : g->textMatrix(r, c) + " [" + colour + "]";
}

// Every chip cell of a map, row by row.
QStringList cells(FlexGrid* g) {
    // Rows and columns start at 1, which skips the header row and header column. A 2 x 3 map
    // therefore gives positions 1..6 in order: cell (2, 1) is position 4.
    QStringList out;
    for (int r = 1; r < g->rows(); ++r)
        for (int c = 1; c < g->cols(); ++c) out << cell(g, r, c);
    return out;
}

// The chip cells whose text is wider than their column, in the font they are drawn with.
QStringList cutCells(FlexGrid* g) {
    // Each cell is measured in its own font against the view's column width. A text exactly as
    // wide as its column counts as cut (>=).
    QStringList out;
    for (int r = 1; r < g->rows(); ++r)
        for (int c = 1; c < g->cols(); ++c)
            if (QFontMetrics(g->cellFont(r, c)).horizontalAdvance(g->textMatrix(r, c)) >= g->view()->columnWidth(c))
                out << g->textMatrix(r, c);
    return out;
}

// Opens the cell editor on a map cell and types a code, ending with Enter.
void typeCode(FlexGrid* g, QLineEdit* editor, int r, int c, const QString& code) {
    // The editor must be visible after the click. On a cell that opens no editor, the verify stops
    // this helper before anything is typed.
    support::clickCell(g, r, c);
    QVERIFY2(editor->isVisible(), "the cell opens the editor");
    typeEnter(editor, code);
}

// A chip-map lot L1 (two panels of 2 x 3 chips, serials L1101..L1106, L1201..) inside
// P20, P10 done with a defect on L1-1 position 2; a second lot L2 beside it.
void chipLotInsideP20(Fixture& f, bool serials = true) {
    // The quantities agree with the chip rows. Two panels of 6 chips give 12. The single D1 at P10
    // on L1-1 position 2 makes P10 12/11, and the open P20 starts at 11. With serials false,
    // Fixture::lot leaves sn_no null on every chip, and that decides which window the lot screen's
    // map button opens.
    f.rows("defect_code", "defect_id", {{"D1"}, {"D2"}, {"D3"}});
    f.lot("L1", "CHIP", 2, serials);
    f.step("L1", 1, "00000", 12, 12);
    f.step("L1", 2, "P10", 12, 11);
    f.step("L1", 3, "P20", 11, kNull);
    f.defect("L1-1", 2, "P10", "D1");
    // L2 supplies chips that belong to another lot, such as L2101, for the cross-lot refusals.
    f.lot("L2", "CHIP");
    f.step("L2", 1, "00000", 6, 6);
}

// The screen is opened by its registered name. A window that never becomes active only logs a
// warning, and the lookup still types the lot and presses Enter.
OPT_Process* lotScreen(const QString& lot) {
    auto* w = qobject_cast<OPT_Process*>(shell::showScreen("OPT_Process"));
    if (!QTest::qWaitForWindowActive(w)) qWarning("the lot screen did not become active");
    lookup(w, lot);
    return w;
}

// The lot screen's buttons can open either defect window, so all three are unloaded after every
// test, whichever of them it left open.
void closeAll() {
    for (const char* n : {"OPT_Process", "OPT_Defect", "OPT_DefectImport"}) shell::unloadScreen(n);
}

}  // namespace

// Qt Test runs cleanup after every test function. Besides closing the windows, it resets Module
// state such as CurrentUserID, which the gate's "lee" row changes.
class TestDefects : public QObject {
    Q_OBJECT
private slots:
    // The screens are registered once, before the first test, so shell::showScreen and
    // shell::findScreen can resolve their names.
    void initTestCase() { registerProcessingScreens(); }
    void cleanup() {
        closeAll();
        Module::resetState();
    }

    // The re-balance is tested as a pure function over parsed history, with no database or window.
    void rebalance_data();
    void rebalance();

    void gate_data();
    void gate();
    void serialLookup_data();
    void serialLookup();
    void serialEntryAndSave();
    void codeOnPositionWithoutChipIsReported();
    void failingSerialSaveLeavesPanelUnchanged();
    void serialSaveRaces_data();
    void serialSaveRaces();

    void handOverAndBack();
    void refusedLotIsHandedBack_data();
    void refusedLotIsHandedBack();
    void modificationWithAllAndAProcess();
    void modificationRebalancesRepeatedProcess();
    void failingModificationLeavesLotUnchanged();
    void modificationRaces_data();
    void modificationRaces();
    void totalBeyondFiveDigits();

    void quantityChecks_data();
    void quantityChecks();
    void quantityDeleteOnZero();
    void quantityRaces_data();
    void quantityRaces();

    void demoLots();
};

// ---------------- the re-balance ----------------

void TestDefects::rebalance_data() {
    // History: "seq proc in/out" rows, out "-" for an open step; defects "proc=n".
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QString>("defects");
    QTest::addColumn<int>("from");
    QTest::addColumn<QStringList>("written");
    // Worked case "from the chosen step", A=3 B=1 from seq 2. A starts at incoming's out, 100, and
    // leaves 100 - 3 = 97. B takes 97 in and leaves 96. The open C takes 96 in and stays open. Seq
    // 1 is not written.
    const QStringList worked{"1 00000 100/100", "2 A 100/98", "3 B 98/97", "4 C 97/-"};
    QTest::newRow("from the chosen step") << worked << "A=3 B=1" << 2 << QStringList{"2 100/97", "3 97/96", "4 96/-"};
    // From seq 1, incoming is rewritten unchanged at 100/100, because no defect count is keyed to
    // 00000. A then gives 100/98 and B gives 98/94.
    QTest::newRow("from incoming") << worked << "A=2 B=4" << 1
                                   << QStringList{"1 100/100", "2 100/98", "3 98/94", "4 94/-"};
    // Starting at the open step yields no rows at all, even though C has a count of 2.
    QTest::newRow("open chosen step writes nothing") << worked << "C=2" << 4 << QStringList{};
    // A's count of 2 is taken only at its first passage (seq 2: 10/8). The second passage at seq 4
    // just passes 8 through.
    QTest::newRow("process passed twice counts once")
        << QStringList{"1 00000 10/10", "2 A 10/9", "3 B 9/9", "4 A 9/8", "5 C 8/-"} << "A=2" << 1
        << QStringList{"1 10/10", "2 10/8", "3 8/8", "4 8/8", "5 8/-"};
    // HOLD rows carry their in quantity straight out. After A's 1 the first hold reads 9/9, and
    // after B's 2 the second reads 7/7.
    QTest::newRow("hold rows each get their own quantity")
        << QStringList{"1 00000 10/10", "2 A 10/10", "3 HOLD 10/10", "4 B 10/10", "5 HOLD 10/10", "6 C 10/-"}
        << "A=1 B=2" << 2 << QStringList{"2 10/9", "3 9/9", "4 9/7", "5 7/7", "6 7/-"};
    // Choosing the second passage puts A's 3 there (9/6) and leaves the first passage, seq 2,
    // unwritten.
    QTest::newRow("second passage chosen") << QStringList{"1 00000 10/10", "2 A 10/9", "3 A 9/9", "4 B 9/-"} << "A=3"
                                           << 3 << QStringList{"3 9/6", "4 6/-"};
    // A start sequence absent from the history, here 9, yields no rows.
    QTest::newRow("unknown start") << worked << "A=1" << 9 << QStringList{};
}

// Each history row "seq proc in/out" is split into a StepQuantity. A "-" leaves outQty unset,
// which marks the step open.
void TestDefects::rebalance() {
    QFETCH(QStringList, history);
    QFETCH(QString, defects);
    QFETCH(int, from);
    QFETCH(QStringList, written);
    QVector<shopfloor::common::StepQuantity> h;
    for (const QString& row : history) {
        const QStringList p = row.split(' ');
        const QStringList q = p[2].split('/');
        shopfloor::common::StepQuantity s;
        s.seq = p[0].toLongLong();
        s.procId = p[1];
        s.inQty = q[0].toLongLong();
        if (q[1] != "-") s.outQty = q[1].toLongLong();
        h << s;
    }
    QHash<QString, qint64> counts;
    // "A=3 B=1" becomes {A: 3, B: 1}. SkipEmptyParts makes an empty string give an empty hash, and
    // section('=', 1) keeps everything after the first '='.
    for (const QString& d : defects.split(' ', Qt::SkipEmptyParts))
        counts[d.section('=', 0, 0)] = d.section('=', 1).toLongLong();
    QStringList out;
    // Every written row is expected to carry an in quantity, because it is dereferenced without a
    // check. A missing out quantity prints as "-".
    for (const auto& s : shopfloor::common::rebalancedSteps(h, counts, from))
        out << QString::number(s.seq) + ' ' + QString::number(*s.inQty) + '/' +
                   (s.outQty ? QString::number(*s.outQty) : QString("-"));
    QCOMPARE(out, written);
}

// ---------------- the gate ----------------

void TestDefects::gate_data() {
    // setup names a change made to the lot before or after the lookup. opened names the frame or
    // window the button is expected to show, or nothing when refused.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("opened");
    // With serials, the map button opens the lot screen's own chip-map frame rather than a
    // separate window.
    QTest::newRow("serial mode") << ""
                                 << "cmdMap" << QStringList{} << "frameMap";
    // Without serials, the same button hands the lot over to the defect modification window
    // instead of refusing it.
    QTest::newRow("serials missing: modification") << "no serials"
                                                   << "cmdMap" << QStringList{} << "OPT_Defect";
    QTest::newRow("serials missing: no import")
        << "no serials"
        << "cmdImport" << QStringList{"Serial No. is not ready for this Lot No. [critical]"} << "";
    QTest::newRow("import") << ""
                            << "cmdImport" << QStringList{} << "OPT_DefectImport";
    // The hold is written after the lookup (see below), so the refusal can only come from a check
    // made when the button is pressed.
    QTest::newRow("held since the lookup") << "held later"
                                           << "cmdMap" << QStringList{"This LTCC is on hold now"} << "";
    // LEE's group PROD is granted only P10 in the fixture, while the lot stands inside P20.
    QTest::newRow("process not granted") << "lee"
                                         << "cmdMap" << QStringList{"You are not allowed to operate this Process"}
                                         << "";
    QTest::newRow("process left the route") << "off route"
                                            << "cmdMap" << QStringList{"This Process ID cannot be found"} << "";
    // What the lookup left in the process label.
    QTest::newRow("step without process") << "no process label"
                                          << "cmdMap" << QStringList{"Next Porcess cannot be found"} << "";
    QTest::newRow("open hold row") << "hold label"
                                   << "cmdImport" << QStringList{"This LTCC is on hold now"} << "";
    QTest::newRow("complete row") << "complete label"
                                  << "cmdMap" << QStringList{"This LTCC has completed all process already"} << "";
    // Part TWO routes P10 under "1.SMT phase" and P20 under "2.Test". Fixture::lot records L3
    // under "1.SMT phase", so its open P20 step belongs to the other sub item.
    QTest::newRow("step of another sub item")
        << "other sub item"
        << "cmdMap" << QStringList{"This Lot No can be used for 1.SMT phase only"} << "";
}

void TestDefects::gate() {
    QFETCH(QString, setup);
    QFETCH(QString, button);
    QFETCH(QStringList, messages);
    QFETCH(QString, opened);
    Fixture f;
    chipLotInsideP20(f, setup != "no serials");
    // The current user is switched before the lookup, so the whole visit runs as LEE.
    if (setup == "lee") Module::CurrentUserID = "LEE";
    if (setup.endsWith("label")) {
        // For the label rows, P20 is closed with 11 out and an open step 4 is added whose process
        // is "HOLD" (status LH), "ZZZZZ" or "". That row is what the lookup puts in the process
        // label.
        f.db.exec("UPDATE wip_info SET out_qty = 11, out_time = in_time WHERE lot_no = 'L1' AND proc_seq = 3");
        const QString proc = setup == "hold label" ? "HOLD" : setup == "complete label" ? "ZZZZZ" : "";
        f.step("L1", 4, proc, 11, kNull, proc == "HOLD" ? "LH" : "LP");
    }
    const bool otherSubItem = setup == "other sub item";
    if (otherSubItem) {
        f.lot("L3", "TWO");
        f.step("L3", 1, "00000", 6, 6, "LP", "TWO");
        f.step("L3", 2, "P10", 6, 6, "LP", "TWO");
        f.step("L3", 3, "P20", 6, kNull, "LP", "TWO");
    }
    OPT_Process* w = lotScreen(otherSubItem ? "L3" : "L1");
    QVERIFY(f.prompt.messages.isEmpty());
    // These three changes land between the lookup and the button press, so they test the checks
    // made at the press itself.
    if (setup == "held later") f.db.exec("UPDATE lot_master SET status = 'LH' WHERE lot_no = 'L1'");
    if (setup == "off route") f.db.exec("DELETE FROM proc_seq WHERE ltcc_pn = 'CHIP' AND proc_id = 'P20'");
    if (setup == "lee") f.db.exec("UPDATE user_list SET user_group = 'PROD' WHERE user_id = 'LEE'");
    press(w, button);
    QCOMPARE(shown(f.prompt), messages);
    // frameMap is compared through isHidden, because isVisible would also depend on the parent
    // window being shown.
    QCOMPARE(!w->frameMap->isHidden(), opened == "frameMap");
    QCOMPARE(shell::findScreen("OPT_Defect") != nullptr, opened == "OPT_Defect");
    QCOMPARE(shell::findScreen("OPT_DefectImport") != nullptr, opened == "OPT_DefectImport");
    // Opened: the lot screen's header waits; refused: it stays usable.
    QCOMPARE(w->frmHeader->isEnabled(), opened.isEmpty());
    QCOMPARE(w->cmdExit->isEnabled(), opened.isEmpty());
}

// ---------------- serial mode ----------------

void TestDefects::serialLookup_data() {
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("panel");
    // Fixture::lot builds serials as the lot's last five characters, the panel number and a
    // two-digit position. L1105 is therefore L1-1 position 5, and L1203 is L1-2 position 3.
    QTest::newRow("own chip") << "L1105" << QStringList{} << "L1-1";
    // L1203 carries the D2 added below at P20, the lot's current process, and is still accepted.
    QTest::newRow("chip rejected here") << "L1203" << QStringList{} << "L1-2";
    QTest::newRow("unknown") << "ZZ999" << QStringList{"This Serial No cannot be found"} << "";
    QTest::newRow("another lot's") << "L2101" << QStringList{"This Serial No cannot be matched"} << "";
    // L1102 holds D1 from P10, a process other than the current one, and that refuses the serial.
    QTest::newRow("rejected at another process")
        << "L1102" << QStringList{"Defect D1 had been assigned for this Serial No already"} << "";
}

void TestDefects::serialLookup() {
    QFETCH(QString, serial);
    QFETCH(QStringList, messages);
    QFETCH(QString, panel);
    Fixture f;
    chipLotInsideP20(f);
    // A defect at the current process on the second panel, needed by the "chip rejected here" row.
    f.defect("L1-2", 3, "P20", "D2");
    OPT_Process* w = lotScreen("L1");
    press(w->cmdMap);
    support::retypeEnter(w->txtSerial, serial.toLower());  // typed in lower case, upper-cased by the box
    QCOMPARE(shown(f.prompt), messages);
    QCOMPARE(w->txtPanel->text(), panel);
    QCOMPARE(w->cmdMapSave->isEnabled(), !panel.isEmpty());
    // After a refusal, the serial box and the whole map are emptied, so no stale panel can be
    // saved.
    if (panel.isEmpty()) {
        QCOMPARE(w->txtSerial->text(), QString());
        QCOMPARE(cells(w->msfgMap).join(""), QString());
    }
}

void TestDefects::serialEntryAndSave() {
    Fixture f;
    chipLotInsideP20(f);
    f.defect("L1-1", 4, "P20", "D2");
    OPT_Process* w = lotScreen("L1");
    press(w->cmdMap);
    support::retypeEnter(w->txtSerial, "L1105");
    // Red marks a defect at another process (P10), yellow a defect at this process (P20) and cyan
    // the typed serial's own chip. Coded cells show "serial,code".
    QCOMPARE(cells(w->msfgMap),
             (QStringList{"L1101", "L1102,D1 [red]", "L1103", "L1104,D2 [yellow]", "L1105 [cyan]", "L1106"}));
    // A red cell and another serial's good chip open no editor.
    support::clickCell(w->msfgMap, 1, 2);
    QVERIFY(!w->txtValue->isVisible());
    support::clickCell(w->msfgMap, 1, 1);
    QVERIFY(!w->txtValue->isVisible());
    // A refused code on the yellow cell puts its old text back.
    typeCode(w->msfgMap, w->txtValue, 2, 1, "d9");
    QCOMPARE(shown(f.prompt), QStringList{"Defect code cannot be found"});
    w->txtValue->clear();
    QTest::keyClick(w->txtValue, Qt::Key_Escape);
    support::clickCell(w->msfgMap, 1, 1);
    QCOMPARE(cell(w->msfgMap, 2, 1), QString("L1104,D2 [yellow]"));
    // The typed serial's cell takes a code (typed in lower case).
    typeCode(w->msfgMap, w->txtValue, 2, 2, "d3");
    QCOMPARE(cell(w->msfgMap, 2, 2), QString("D3 [cyan]"));
    f.prompt.messages.clear();
    press(w->cmdMapSave);
    QCOMPARE(shown(f.prompt), (QStringList{"Confirm to Save? [yes/no]", "Save completed"}));
    // Only position 5 is new: D3 at the current process P20 with quantity 1. The P10 and P20
    // defects already stored are left as they were.
    QCOMPARE(chips(f, "L1-1"), QString("1:-/-/0 2:D1/P10/1 3:-/-/0 4:D2/P20/1 5:D3/P20/1 6:-/-/0"));
    // The lot screen writes no step quantity.
    QCOMPARE(steps(f, "L1"), QString("00000 12/12, P10 12/11, P20 11/-1"));
    // After a successful save the map is cleared and Save is disabled until another serial is
    // looked up.
    QCOMPARE(cells(w->msfgMap).join(""), QString());
    QVERIFY(!w->cmdMapSave->isEnabled());

    // A refused code on the typed serial's cell empties it: saved as a removed defect.
    support::retypeEnter(w->txtSerial, "L1105");
    // Looking the serial up again shows the saved code next to it.
    QCOMPARE(cell(w->msfgMap, 2, 2), QString("L1105,D3 [cyan]"));
    f.prompt.messages.clear();
    typeCode(w->msfgMap, w->txtValue, 2, 2, "X");
    // The refused "X" leaves the cell empty instead of restoring "L1105,D3".
    QCOMPARE(cell(w->msfgMap, 2, 2), QString(" [cyan]"));
    press(w->cmdMapSave);
    QCOMPARE(shown(f.prompt),
             (QStringList{"Defect code cannot be found", "Confirm to Save? [yes/no]", "Save completed"}));
    // The emptied cell is saved with no defect and quantity 0 but keeps P20 as its process, which
    // is different from an untouched position's "-/-/0".
    QCOMPARE(chips(f, "L1-1"), QString("1:-/-/0 2:D1/P10/1 3:-/-/0 4:D2/P20/1 5:-/P20/0 6:-/-/0"));

    // Close gives the header back and looks the lot up again.
    press(w->cmdClose);
    QVERIFY(w->frameMap->isHidden());
    QVERIFY(w->frmHeader->isEnabled());
    QVERIFY(w->cmdExit->isEnabled());
    // The lookup counts good chips. 12 chips minus the defects at positions 2 and 4 gives 10;
    // position 5 no longer counts as a defect.
    QCOMPARE(w->txtQTY->text(), QString("10"));
}

void TestDefects::codeOnPositionWithoutChipIsReported() {
    Fixture f;
    chipLotInsideP20(f);
    // The lot keeps its chip count, but position 6 of L1-1 has no chip row.
    f.db.exec("UPDATE panel_info SET panel_no = 'L1-2', map_id = 7 WHERE panel_no = 'L1-1' AND map_id = 6");
    OPT_Process* w = lotScreen("L1");
    press(w->cmdMap);
    support::retypeEnter(w->txtSerial, "L1101");
    // A position without a chip row shows an empty, uncoloured cell, yet it still opens the
    // editor.
    QCOMPARE(cell(w->msfgMap, 2, 3), QString());
    typeCode(w->msfgMap, w->txtValue, 2, 3, "D1");
    QCOMPARE(cell(w->msfgMap, 2, 3), QString("D1"));
    press(w->cmdMapSave);
    // Save goes ahead for the other positions, warns about the code that had no row to land on,
    // and still ends with "Save completed".
    QCOMPARE(shown(f.prompt),
             (QStringList{"Confirm to Save? [yes/no]",
                          "These positions have no chip, so their defect codes were not saved: C1 [exclamation]",
                          "Save completed"}));

    // The same in the defect modification window.
    press(w->cmdClose);
    f.prompt.messages.clear();
    // The modification window is opened on its own, without a hand-over, so its lot box accepts
    // typing.
    auto* d = qobject_cast<OPT_Defect*>(shell::showScreen("OPT_Defect"));
    support::retypeEnter(d->txtLot, "L1");
    // Double-clicking a panel row opens that panel's map; row 1 is L1-1.
    support::doubleClickCell(d->msfgPanel, 1);
    QVERIFY(support::pick(d->cboProc, "P20"));
    typeCode(d->msfgMap, d->txtValue, 2, 3, "D2");
    press(d->cmdMapSave);
    QCOMPARE(shown(f.prompt),
             (QStringList{"Confirm to Save? [yes/no]",
                          "These positions have no chip, so their defect codes were not saved: C1 [exclamation]",
                          "Save completed"}));
}

void TestDefects::failingSerialSaveLeavesPanelUnchanged() {
    Fixture f;
    chipLotInsideP20(f);
    f.defect("L1-1", 4, "P20", "D2");
    OPT_Process* w = lotScreen("L1");
    press(w->cmdMap);
    support::retypeEnter(w->txtSerial, "L1105");
    // Two entries on the same map: D3 on the serial's cell and D1 on the yellow one, whose D2 it
    // replaces.
    typeCode(w->msfgMap, w->txtValue, 2, 2, "D3");  // position 5
    typeCode(w->msfgMap, w->txtValue, 2, 1, "D1");  // position 4, written first
    // Only the write carrying D3 is refused. The D1 write made before it must be undone as well
    // for the panel to match its earlier state, so the whole save is tested as one unit.
    f.failOn("panel_info", "UPDATE", "defect_id", "D3");
    const QString before = chips(f, "L1-1");
    press(w->cmdMapSave);
    // Exactly two messages: the confirmation and then the error box.
    QCOMPARE(f.prompt.messages.size(), 2);
    QVERIFY2(isErrorBox(f.prompt.messages[1]), qPrintable(describe(f.prompt.messages[1])));
    QCOMPARE(chips(f, "L1-1"), before);
    QCOMPARE(cell(w->msfgMap, 2, 2), QString("D3 [cyan]"));  // the frame keeps the entries
}

// Both workstations save defects of the same lot; the other one's write lands between
// this frame's confirmation and its save. This frame writes nothing and says why.
void TestDefects::serialSaveRaces_data() {
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("panel");  // panel L1-1 afterwards
    QTest::addColumn<bool>("frameOpen");
    // kPanelChanged is the message constant of shopfloor/processing/LotMoves.h, so the row follows
    // its text instead of repeating it.
    QTest::newRow("same chip") << "chip" << shopfloor::processing::kPanelChanged
                               << "1:D3/P20/1 2:D1/P10/1 3:-/-/0 4:-/-/0 5:-/-/0 6:-/-/0" << true;
    QTest::newRow("lot held") << "hold"
                              << "This LTCC is on hold now"
                              << "1:-/-/0 2:D1/P10/1 3:-/-/0 4:-/-/0 5:-/-/0 6:-/-/0" << false;
    // The other session moves L1 out of P20 (seq 3, 11 chips). This window's save then finds the
    // step it was editing closed.
    QTest::newRow("step moved out") << "move out" << shopfloor::processing::kMovedMeanwhile
                                    << "1:-/-/0 2:D1/P10/1 3:-/-/0 4:-/-/0 5:-/-/0 6:-/-/0" << false;
}

void TestDefects::serialSaveRaces() {
    QFETCH(QString, other);
    QFETCH(QString, message);
    QFETCH(QString, panel);
    QFETCH(bool, frameOpen);
    Fixture f;
    chipLotInsideP20(f);
    OPT_Process* w = lotScreen("L1");
    press(w->cmdMap);
    support::retypeEnter(w->txtSerial, "L1101");
    typeCode(w->msfgMap, w->txtValue, 1, 1, "D2");
    OtherWorkstation elsewhere(f.db);
    // The hook fires when the confirmation is shown, so the other session writes after this window
    // has read the panel and before it saves. It captures other and elsewhere by reference, and
    // both outlive the press.
    f.prompt.onMessage = onceOn("Confirm", [&] {
        const db::Session s = elsewhere.shopFloor();
        if (other == "chip") shopfloor::common::writeChipDefect(s, "L1-1", 1, "P20", "D3", "LEE");
        if (other == "hold") s.execute("UPDATE lot_master SET status = 'LH' WHERE lot_no = 'L1'");
        // QVERIFY inside the lambda can only leave the lambda. A failed move-out then shows up as
        // the later comparisons failing.
        if (other == "move out")
            QVERIFY(shopfloor::processing::writeMoveOut(s, {"L1", "P20", 3, 11, "CHIP", "LEE", "M-1"}).written());
    });
    press(w->cmdMapSave);
    QCOMPARE(shown(f.prompt), (QStringList{"Confirm to Save? [yes/no]", message}));
    QCOMPARE(chips(f, "L1-1"), panel);
    QCOMPARE(!w->frameMap->isHidden(), frameOpen);
    if (frameOpen) QCOMPARE(cell(w->msfgMap, 1, 1), QString("L1101,D3 [cyan]"));  // shown as it stands
    else QVERIFY(w->frmHeader->isEnabled());                                      // looked up again
}

// The lot's good chips are counted, never typed: a total beyond the five digits of a
// typed quantity is shown whole.
void TestDefects::totalBeyondFiveDigits() {
    Fixture f;
    // Without serials the lot still has its 12 chip rows and the one P10 defect, which is where
    // the 11 good chips come from.
    chipLotInsideP20(f, false);  // 11 good chips
    // The recursive query adds positions 7 up to last. L1-1 gets 61722 more rows and L1-2 gets
    // 61723. The bound values come in order: first the limit, then the panel.
    for (const auto& [panel, last] : {std::pair{"L1-1", 61728}, std::pair{"L1-2", 61729}})
        f.db.exec("INSERT INTO panel_info (panel_no, map_id, defect_qty) "
                  "WITH RECURSIVE n(i) AS (SELECT 7 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                  "SELECT ?, i, 0 FROM n",
                  {last, QString::fromLatin1(panel)});
    auto* d = qobject_cast<OPT_Defect*>(shell::showScreen("OPT_Defect"));
    support::retypeEnter(d->txtLot, "L1");
    // Per panel, good chips are L1-1: 6 + 61722 - 1 = 61727 and L1-2: 6 + 61723 = 61729.
    QCOMPARE(gridColumn(d->msfgPanel, 2), (QStringList{"61727", "61729"}));
    // The total is 61727 + 61729 = 123456, six digits, and it is shown whole.
    QCOMPARE(d->txtQTY->text(), QString("123456"));
}

// ---------------- the defect windows ----------------

void TestDefects::handOverAndBack() {
    Fixture f;
    chipLotInsideP20(f, false);
    OPT_Process* w = lotScreen("L1");
    press(w->cmdMap);
    // Without serials the map button opened OPT_Defect, which already holds the lot and the locked
    // process.
    auto* d = qobject_cast<OPT_Defect*>(shell::findScreen("OPT_Defect"));
    QVERIFY(d);
    QCOMPARE(d->txtLot->text(), QString("L1"));
    QCOMPARE(d->cboProc->currentText(), QString("P20"));
    QCOMPARE(d->LockedProcess, QString("P20"));
    QVERIFY(!d->txtLot->isEnabled());
    QCOMPARE(gridColumn(d->msfgPanel, 1), (QStringList{"L1-1", "L1-2"}));
    // 11 good chips: the lot's 12 chips less the D1 at P10.
    QCOMPARE(d->txtQTY->text(), QString("11"));
    // While the defect window has the lot, the lot screen's header, Import and info grid are all
    // disabled.
    QVERIFY(!w->frmHeader->isEnabled() && !w->cmdImport->isEnabled() && !w->MsfgInfo->isEnabled());
    // Locked use: after a save the lot box and the process stay fixed.
    support::doubleClickCell(d->msfgPanel, 2);
    QVERIFY(!d->cboProc->isEnabled());
    press(d->cmdMapCancel);
    QVERIFY(!d->txtLot->isEnabled());
    press(d->cmdExit);
    // Exit hands the lot back: every control returns, and the quantity is recounted as 11.
    QVERIFY(w->frmHeader->isEnabled() && w->cmdExit->isEnabled() && w->MsfgInfo->isEnabled());
    QCOMPARE(w->txtQTY->text(), QString("11"));

    // The import window hands the lot back the same way.
    f.db.exec("UPDATE panel_info SET sn_no = 'S' || panel_no || map_id");
    // The lot is looked up again so the lot screen sees the new serials before Import is pressed.
    lookup(w, "L1");
    press(w->cmdImport);
    auto* i = qobject_cast<OPT_DefectImport*>(shell::findScreen("OPT_DefectImport"));
    QVERIFY(i);
    QCOMPARE(i->LockedProcess, QString("P20"));
    QVERIFY(!w->frmHeader->isEnabled());
    press(i->cmdExit);
    QVERIFY(w->frmHeader->isEnabled() && w->cmdImport->isEnabled());
}

// The lot screen hands its lot over and the defect window refuses it: Exit still gives
// the lot screen its controls back and looks the lot up again.
void TestDefects::refusedLotIsHandedBack_data() {
    QTest::addColumn<QString>("window");
    // The change is written after the lookup and before the button, so the lot screen lets the lot
    // through and the opened window refuses it.
    QTest::addColumn<QString>("change");  // after the lot screen's lookup and gate
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QStringList>("lookup");  // what the lot screen's lookup says afterwards
    QTest::addColumn<QString>("masterLot");   // and shows
    QTest::newRow("modification: on hold under another master lot")
        << "OPT_Defect"
        << "UPDATE lot_master SET master_lot = 'M-2', status = 'LH' WHERE lot_no = 'L1'"
        << "This Lot No is on hold now" << QStringList{} << "M-2";
    QTest::newRow("import: part setting removed")
        << "OPT_DefectImport"
        << "DELETE FROM ltcc_master WHERE ltcc_pn = 'CHIP'"
        << "Please check the LTCC Part No setting!" << QStringList{"Please check the LTCC Part No setting!"} << "M-1";
}

void TestDefects::refusedLotIsHandedBack() {
    QFETCH(QString, window);
    QFETCH(QString, change);
    QFETCH(QString, refusal);
    QFETCH(QStringList, lookup);
    QFETCH(QString, masterLot);
    Fixture f;
    const bool import = window == "OPT_DefectImport";
    // Serials only for the import row, because without them the map button opens the modification
    // window.
    chipLotInsideP20(f, import);  // without serials the lot screen hands over to the modification
    OPT_Process* w = lotScreen("L1");
    f.db.exec(change);
    press(import ? w->cmdImport : w->cmdMap);
    QVERIFY(shell::findScreen(window));
    // The window opens first and only then shows its refusal, while the lot screen stays locked
    // behind it.
    QCOMPARE(shown(f.prompt), QStringList{refusal});
    QVERIFY(!w->frmHeader->isEnabled() && !w->cmdExit->isEnabled());
    f.prompt.clear();
    press(shell::findScreen(window), "cmdExit");
    QVERIFY(w->frmHeader->isEnabled() && w->cmdExit->isEnabled() && w->MsfgInfo->isEnabled());
    QCOMPARE(shown(f.prompt), lookup);
    QCOMPARE(w->txtMasterLot->text(), masterLot);
}

void TestDefects::modificationWithAllAndAProcess() {
    Fixture f;
    chipLotInsideP20(f);
    // P20 is closed with 11 out and P30 becomes the open step, so the lot has a closed step to
    // modify.
    f.db.exec("UPDATE wip_info SET out_qty = 11 WHERE lot_no = 'L1' AND proc_seq = 3");
    f.step("L1", 4, "P30", 11, kNull);
    f.defect("L1-1", 4, "P20", "D2");
    auto* d = qobject_cast<OPT_Defect*>(shell::showScreen("OPT_Defect"));
    // The lot number is typed with spaces around it and is still found.
    support::retypeEnter(d->txtLot, " L1 ");
    // Good chips per panel: L1-1 has 6 less its two defects, which gives 4, and L1-2 has 6.
    QCOMPARE(gridColumn(d->msfgPanel, 2), (QStringList{"4", "6"}));
    QCOMPARE(d->cboProc->currentText(), QString("<ALL>"));
    support::doubleClickCell(d->msfgPanel, 1);
    // Under "<ALL>" every defect is red and no cell opens the editor.
    QCOMPARE(cells(d->msfgMap), (QStringList{"", "D1 [red]", "", "D2 [red]", "", ""}));
    support::clickCell(d->msfgMap, 1, 1);
    QVERIFY(!d->txtValue->isVisible());
    press(d->cmdMapSave);
    // Save refuses to write anything until a single process is chosen.
    QCOMPARE(shown(f.prompt), QStringList{"Please choose a Process ID"});

    // P20: its own defect turns yellow; a typed code is upper-cased.
    support::pick(d->cboProc, "P20");
    QCOMPARE(cells(d->msfgMap), (QStringList{"", "D1 [red]", "", "D2 [yellow]", "", ""}));
    typeCode(d->msfgMap, d->txtValue, 1, 3, "d3");
    QCOMPARE(cell(d->msfgMap, 1, 3), QString("D3"));
    f.prompt.messages.clear();
    press(d->cmdMapSave);
    QCOMPARE(shown(f.prompt), (QStringList{"Confirm to Save? [yes/no]", "Save completed"}));
    QCOMPARE(chips(f, "L1-1"), QString("1:-/-/0 2:D1/P10/1 3:D3/P20/1 4:D2/P20/1 5:-/-/0 6:-/-/0"));
    // From P20 on: P20 out = 11 - 2, P30 in = 9; earlier steps untouched.
    QCOMPARE(steps(f, "L1"), QString("00000 12/12, P10 12/11, P20 11/9, P30 9/-1"));
    // The window's quantity is recounted after the save: 12 chips less three defects leaves 9.
    QCOMPARE(d->txtQTY->text(), QString("9"));
    // Opened directly rather than by hand-over, the lot box stays enabled after a save.
    QVERIFY(d->txtLot->isEnabled());
}

void TestDefects::modificationRebalancesRepeatedProcess() {
    // P10 passed twice with a hold between: each row is written by its own step.
    Fixture f;
    // Six history rows, all closed except the last; both P10 passages and both holds pass 6.
    f.rows("defect_code", "defect_id", {{"D1"}});
    f.lot("L1", "CHIP");
    f.step("L1", 1, "00000", 6, 6);
    f.step("L1", 2, "P10", 6, 6);
    f.step("L1", 3, "HOLD", 6, 6, "LH");
    f.step("L1", 4, "P10", 6, 6);
    f.step("L1", 5, "HOLD", 6, 6, "LH");
    f.step("L1", 6, "P20", 6, kNull);
    auto* d = qobject_cast<OPT_Defect*>(shell::showScreen("OPT_Defect"));
    support::retypeEnter(d->txtLot, "L1");
    // Seven entries: the six history rows plus "<ALL>", so each passage of P10 is its own entry.
    QCOMPARE(d->cboProc->count(), 7);
    support::doubleClickCell(d->msfgPanel, 1);
    QVERIFY(pick(d->cboProc, d->cboProc->itemText(2)));  // the first P10
    typeCode(d->msfgMap, d->txtValue, 1, 1, "D1");
    press(d->cmdMapSave);
    QCOMPARE(shown(f.prompt), (QStringList{"Confirm to Save? [yes/no]", "Save completed"}));
    // Only the chosen first passage loses the chip (6/5). The holds and the second P10 pass 5
    // through, down to the open P20.
    QCOMPARE(steps(f, "L1"), QString("00000 6/6, P10 6/5, HOLD 5/5, P10 5/5, HOLD 5/5, P20 5/-1"));
}

void TestDefects::failingModificationLeavesLotUnchanged() {
    Fixture f;
    chipLotInsideP20(f);
    f.db.exec("UPDATE wip_info SET out_qty = 11 WHERE lot_no = 'L1' AND proc_seq = 3");
    f.step("L1", 4, "P30", 11, kNull);
    auto* d = qobject_cast<OPT_Defect*>(shell::showScreen("OPT_Defect"));
    support::retypeEnter(d->txtLot, "L1");
    support::doubleClickCell(d->msfgPanel, 1);
    // P10 is a closed step, so saving at it has to re-balance every later step up to the open P30.
    support::pick(d->cboProc, "P10");
    typeCode(d->msfgMap, d->txtValue, 1, 1, "D2");
    // The positions are written, then the re-balance fails at the open step.
    f.failOn("wip_info", "UPDATE", "proc_id", "P30");
    const QString before = chips(f, "L1-1") + " | " + steps(f, "L1");
    press(d->cmdMapSave);
    QCOMPARE(f.prompt.messages.size(), 2);
    QVERIFY2(isErrorBox(f.prompt.messages[1]), qPrintable(describe(f.prompt.messages[1])));
    // Both the positions and the step quantities must be back as they were, so the chip write was
    // undone together with the failed re-balance.
    QCOMPARE(chips(f, "L1-1") + " | " + steps(f, "L1"), before);
    QVERIFY(d->cmdMapSave->isEnabled());  // still editing
}

// Both workstations save the same panel in the defect modification window.
void TestDefects::modificationRaces_data() {
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("panel");  // panel L1-1 afterwards
    QTest::newRow("same panel") << "chip" << shopfloor::processing::kPanelChanged
                                << "1:D3/P10/1 2:D1/P10/1 3:-/-/0 4:-/-/0 5:-/-/0 6:-/-/0";
    QTest::newRow("lot held") << "hold"
                              << "This Lot No is on hold now"
                              << "1:-/-/0 2:D1/P10/1 3:-/-/0 4:-/-/0 5:-/-/0 6:-/-/0";
}

void TestDefects::modificationRaces() {
    QFETCH(QString, other);
    QFETCH(QString, message);
    QFETCH(QString, panel);
    Fixture f;
    chipLotInsideP20(f);
    auto* d = qobject_cast<OPT_Defect*>(shell::showScreen("OPT_Defect"));
    support::retypeEnter(d->txtLot, "L1");
    support::doubleClickCell(d->msfgPanel, 1);
    support::pick(d->cboProc, "P20");
    typeCode(d->msfgMap, d->txtValue, 1, 1, "D2");
    const QString stepsBefore = steps(f, "L1");
    OtherWorkstation elsewhere(f.db);
    f.prompt.onMessage = onceOn("Confirm", [&] {
        const db::Session s = elsewhere.shopFloor();
        if (other == "chip") shopfloor::common::writeChipDefect(s, "L1-1", 1, "P10", "D3", "LEE");
        if (other == "hold") s.execute("UPDATE lot_master SET status = 'LH' WHERE lot_no = 'L1'");
    });
    press(d->cmdMapSave);
    QCOMPARE(shown(f.prompt), (QStringList{"Confirm to Save? [yes/no]", message}));
    QCOMPARE(chips(f, "L1-1"), panel);
    // Neither race changes any step quantity.
    QCOMPARE(steps(f, "L1"), stepsBefore);
    QVERIFY(!d->cmdMapSave->isEnabled());  // the panels listed again, none on the map
}

// ---------------- quantity mode ----------------

void TestDefects::quantityChecks_data() {
    // Panel L1-1 of a 10-chip part holds 7 rejected chips: D1 5 at P20, D2 2 at P10;
    // panel L1-2 holds 10 at P10.
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("written");
    // The expected writes cover only P20 rows. This string is L1-1's one existing P20 row, meaning
    // nothing was written.
    const QString none = "L1-1 P20 D1 5";
    // L1-1 holds 5 + 2 = 7 of the part's 10 chips, so 3 more fit.
    QTest::newRow("within the limit") << "L1-1"
                                      << "D2"
                                      << "3" << QStringList{"Confirm to Save? [yes/no]", "Save completed"}
                                      << "L1-1 P20 D1 5,L1-1 P20 D2 3";
    // 4 exceeds the 3 remaining chips, and the message states the remainder.
    QTest::newRow("over the limit")
        << "L1-1"
        << "D2"
        << "4" << QStringList{"The total defect cannot exceed 10 within this panel, remaining 3 chips can be marked"}
        << none;
    // D1 already has 5 at P20 on this panel. A new quantity for the same code and process is
    // refused until the old one is emptied.
    QTest::newRow("already marked")
        << "L1-1"
        << "D1"
        << "1" << QStringList{"This kind of defect was marked 5 chips, you must be empty it before reassign"} << none;
    QTest::newRow("panel of another lot") << "L2-1"
                                          << "D2"
                                          << "1" << QStringList{"This Panel No was assigned to Lot No of L2"} << none;
    QTest::newRow("unknown panel") << "NOPE"
                                   << "D2"
                                   << "1" << QStringList{"This Panel No cannot be found"} << none;
    QTest::newRow("unknown code") << "L1-1"
                                  << "D9"
                                  << "1" << QStringList{"This Defect Code cannot be found"} << none;
    // L1-2 already holds 10 at P10, the part's full count, so no chip is left to mark.
    QTest::newRow("panel full") << "L1-2"
                                << "D2"
                                << "1" << QStringList{"No chips can be marked within this panel"} << none;
    // A zero quantity with no existing row at this code and process is asked for again, rather
    // than treated as an emptying.
    QTest::newRow("zero without a row") << "L1-1"
                                        << "D2"
                                        << "0" << QStringList{"Please entry the Defect Qty"} << none;
    QTest::newRow("no panel") << ""
                              << "D2"
                              << "1" << QStringList{"Please entry the Panel No."} << none;
}

void TestDefects::quantityChecks() {
    QFETCH(QString, panel);
    QFETCH(QString, code);
    QFETCH(QString, qty);
    QFETCH(QStringList, messages);
    QFETCH(QString, written);
    Fixture f;
    f.rows("defect_code", "defect_id", {{"D1"}, {"D2"}});
    // NOMAP lots get no chip rows. The rows added below use map_id 0 and hold one quantity per
    // panel, process and code.
    f.lot("L1", "NOMAP", 2);
    f.step("L1", 1, "00000", 20, 20, "LP", "NOMAP");
    f.step("L1", 2, "P10", 20, 18, "LP", "NOMAP");
    f.step("L1", 3, "P20", 18, kNull, "LP", "NOMAP");
    f.rows("panel_info", "panel_no, map_id, proc_id, defect_id, defect_qty",
           {{"L1-1", 0, "P20", "D1", 5}, {"L1-1", 0, "P10", "D2", 2}, {"L1-2", 0, "P10", "D1", 10}});
    f.lot("L2", "NOMAP");
    OPT_Process* w = lotScreen("L1");
    press(w->cmdMap);
    QVERIFY(!w->frameMap->isHidden());
    // In quantity mode the serial box is read-only.
    QVERIFY(w->txtSerial->isReadOnly());
    // The grid lists the marks at the current process P20, here only L1-1's D1; the P10 rows are
    // not listed.
    QCOMPARE(gridColumn(w->msfgMap, 3), QStringList{"D1"});
    // Typed straight into the boxes, then Save checks everything again itself.
    w->txtPanel->setText(panel);
    w->txtDefectcode->setText(code);
    w->txtDefectQty->setText(qty);
    press(w->cmdMapSave);
    QCOMPARE(shown(f.prompt), messages);
    QCOMPARE(f.column("SELECT panel_no || ' ' || proc_id || ' ' || defect_id || ' ' || defect_qty FROM panel_info "
                      "WHERE proc_id = 'P20' ORDER BY panel_no, defect_id")
                 .join(','),
             written);
    // Saving a quantity never changes the step quantities.
    QCOMPARE(steps(f, "L1"), QString("00000 20/20, P10 20/18, P20 18/-1"));
}

void TestDefects::quantityDeleteOnZero() {
    Fixture f;
    f.rows("defect_code", "defect_id", {{"D1"}});
    f.lot("L1", "NOMAP");
    f.step("L1", 1, "00000", 10, 10, "LP", "NOMAP");
    f.step("L1", 2, "P10", 10, kNull, "LP", "NOMAP");
    f.rows("panel_info", "panel_no, map_id, proc_id, defect_id, defect_qty", {{"L1-1", 0, "P10", "D1", 4}});
    OPT_Process* w = lotScreen("L1");
    press(w->cmdMap);
    // Leaving the code box for the quantity box checks the code against the quantity.
    support::retypeEnter(w->txtPanel, "L1-1");
    typeEnter(w->txtDefectcode, "d1");
    // The minus sign is not accepted by the box, so the typed "-3" becomes 3.
    type(w->txtDefectQty, "-3");
    QCOMPARE(w->txtDefectQty->text(), QString("3"));
    support::clickCell(w->msfgMap, 1, 1);  // leaving for the grid runs the check
    QCOMPARE(shown(f.prompt),
             QStringList{"This kind of defect was marked 4 chips, you must be empty it before reassign"});
    // The refusal resets the quantity to 0, which turns the next save into the emptying of the
    // existing row.
    QCOMPARE(w->txtDefectQty->text(), QString("0"));
    f.prompt.messages.clear();
    press(w->cmdMapSave);
    QCOMPARE(shown(f.prompt), (QStringList{"Confirm to empty this defect qty? [yes/no]", "Save completed"}));
    // The only row, D1 at P10, is deleted rather than kept with quantity 0.
    QCOMPARE(f.count("SELECT count(*) FROM panel_info"), 0LL);
    // Only the header is left in the grid once the mark is gone.
    QCOMPARE(w->msfgMap->rows(), 1);
}

// Both workstations mark the same panel of a part without chip map.
void TestDefects::quantityRaces_data() {
    QTest::addColumn<QString>("other");  // the other workstation's marking: "code qty" at its process
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("rows");
    // The other session writes D2 3 at P20 first, so this window's D2 counts as already marked.
    QTest::newRow("same code") << "P20 D2 3"
                               << "This kind of defect was marked 3 chips, you must be empty it before reassign"
                               << "L1-1 P10 D2 2 -,L1-1 P20 D1 5 -,L1-1 P20 D2 3 LEE";
    // The other's D3 2 at P10 brings L1-1 to 5 + 2 + 2 = 9. Only 1 chip remains, fewer than the 3
    // typed here.
    QTest::newRow("panel filled") << "P10 D3 2"
                                  << "The total defect cannot exceed 10 within this panel, remaining 1 chips can be "
                                     "marked"
                                  << "L1-1 P10 D2 2 -,L1-1 P10 D3 2 LEE,L1-1 P20 D1 5 -";
}

void TestDefects::quantityRaces() {
    QFETCH(QString, other);
    QFETCH(QString, message);
    QFETCH(QString, rows);
    Fixture f;
    // L1-2 has no rows here, so both races are about L1-1.
    f.rows("defect_code", "defect_id", {{"D1"}, {"D2"}, {"D3"}});
    f.lot("L1", "NOMAP", 2);
    f.step("L1", 1, "00000", 20, 20, "LP", "NOMAP");
    f.step("L1", 2, "P10", 20, 18, "LP", "NOMAP");
    f.step("L1", 3, "P20", 18, kNull, "LP", "NOMAP");
    f.rows("panel_info", "panel_no, map_id, proc_id, defect_id, defect_qty",
           {{"L1-1", 0, "P20", "D1", 5}, {"L1-1", 0, "P10", "D2", 2}});
    OPT_Process* w = lotScreen("L1");
    press(w->cmdMap);
    w->txtPanel->setText("L1-1");
    w->txtDefectcode->setText("D2");
    w->txtDefectQty->setText("3");
    OtherWorkstation elsewhere(f.db);
    f.prompt.onMessage = onceOn("Confirm", [&] {
        // other holds "process code qty", for example "P20 D2 3", split for
        // writePanelDefectQuantity.
        const QStringList o = other.split(' ');
        shopfloor::common::writePanelDefectQuantity(elsewhere.shopFloor(), "L1-1", o[0], o[1], o[2].toLongLong(),
                                                    "LEE");
    });
    press(w->cmdMapSave);
    QCOMPARE(shown(f.prompt), (QStringList{"Confirm to Save? [yes/no]", message}));
    // Rows written by the other session carry LEE. Fixture rows have no update_user and print "-".
    QCOMPARE(f.column("SELECT panel_no || ' ' || proc_id || ' ' || defect_id || ' ' || defect_qty || ' ' || "
                      "COALESCE(update_user, '-') FROM panel_info ORDER BY panel_no, proc_id, defect_id")
                 .join(','),
             rows);
    // After the refusal the grid shows the panel as it now stands: D2 appears only when the other
    // session marked it at P20.
    QCOMPARE(gridColumn(w->msfgMap, 3), (QStringList{"D1", "D2"}).mid(0, other.startsWith("P20") ? 2 : 1));
}

void TestDefects::demoLots() {
    // A demo user records a defect on a chip of the serialised demo lot, then a
    // quantity on a panel of the demo lot without chip map.
    Fixture f(TestDb::Data::Demo);
    OPT_Process* w = lotScreen("A2404001");
    QCOMPARE(shown(f.prompt), QStringList{});
    QCOMPARE(w->lblProc->text(), QString("40100"));
    press(w->cmdMap);
    support::retypeEnter(w->txtSerial, "AS4001105");
    QCOMPARE(w->txtPanel->text(), QString("A2404001-01"));
    // Cell (3, 2) shows a serial with a code at the current process in yellow.
    QCOMPARE(cell(w->msfgMap, 3, 2), QString("AS4001112,D03 [yellow]"));
    QCOMPARE(cutCells(w->msfgMap), QStringList{});  // a serial with its code is read whole
    typeCode(w->msfgMap, w->txtValue, 1, 5, "D02");
    press(w->cmdMapSave);
    QCOMPARE(shown(f.prompt), (QStringList{"Confirm to Save? [yes/no]", "Save completed"}));
    // The chip is saved at the lot's current process shown in the label, 40100.
    QCOMPARE(f.row("SELECT defect_id, proc_id FROM panel_info WHERE sn_no = 'AS4001105'"), QString("D02|40100"));
    press(w->cmdClose);
    QCOMPARE(w->txtQTY->text(), QString("35"));

    f.prompt.messages.clear();
    lookup(w, "A2402002");
    press(w->cmdMap);
    // The second demo lot has no chip map, so the map button opens quantity mode and its grid
    // lists the codes marked at the current process.
    QCOMPARE(gridColumn(w->msfgMap, 3), (QStringList{"D02", "D04"}));
    w->txtPanel->setText("A2402002-01");
    w->txtDefectcode->setText("D05");
    w->txtDefectQty->setText("5");
    press(w->cmdMapSave);
    QCOMPARE(shown(f.prompt), (QStringList{"Confirm to Save? [yes/no]", "Save completed"}));
    QCOMPARE(gridColumn(w->msfgMap, 4), (QStringList{"3", "5", "1"}));
}

QTEST_MAIN(TestDefects)
#include "test_defects.moc"
