// Serial-number generation: the lot check, the chip map, the serial run, the placement
// by the part's numbering code and both save paths.

#include <QLabel>
#include <QPushButton>

#include <QTableView>

#include "PackingKit.h"
#include "shopfloor/common/LotSerials.h"
#include "shopfloor/common/Lots.h"
#include "shopfloor/packing/OPT_Load_SN.h"
#include "support/Workstations.h"

using shopfloor::packing::OPT_Load_SN;

using namespace pkit;

namespace {

// Settings that makeLot turns into rows. The defaults give a map of 2 rows by 3 columns with 6
// chips and the numbering code "LU", split over action1 and action2. The lot sits at P1, so the
// next step on its route is S1, the only step whose proc_type is "SN".
struct Lot {
    // rows times cols must not exceed chips, or the lot check refuses the lot. The "map larger
    // than the chip count" case uses 3 x 3 = 9 positions against 6 chips.
    int rows = 2, cols = 3, chips = 6;
    // The two letters of the numbering code, one per column. Tests fill them from a two-letter
    // code with left(1) and mid(1), so "UR" becomes a1 "U" and a2 "R".
    QString a1 = "L", a2 = "U";
    bool serialStepFirst = false;  // route S1, P1, Q1 instead of P1, S1, Q1
    QString current = "P1";        // the lot's latest 'LP' step
    // Written to every lot_master row of the lot. "LH" and "LZ" are the held and completed codes
    // that the Fixture puts in status_list.
    QString status = "LP";
};

// Part T, lot L1 of panels PN1 and PN2 (no chip rows yet), route P1 -> S1 (serial
// step) -> Q1; the lot has left its current step.
void makeLot(Fixture& f, const Lot& l = Lot()) {
    // "00000" is the incoming step. serialsWithoutTheIncomingProcess deletes this row to show that
    // serial saves depend on it.
    f.rows("proc_list", "proc_id, proc_desc, proc_type",
           {{"00000", "INCOMING", kNull}, {"P1", "PRINT", kNull}, {"S1", "MARK", "SN"}, {"Q1", "QA", kNull}});
    f.rows("ltcc_master", "ltcc_pn, panel_rows, panel_cols, max_chips, action1, action2",
           {{"T", l.rows, l.cols, l.chips, l.a1, l.a2}});
    // proc_seq numbers the route 1 to 3 in order. serialStepFirst puts S1 at seq 1, so the step
    // after incoming is the serial step.
    const QStringList route = l.serialStepFirst ? QStringList{"S1", "P1", "Q1"} : QStringList{"P1", "S1", "Q1"};
    for (int i = 0; i < route.size(); ++i)
        f.rows("proc_seq", "ltcc_pn, sub_item, proc_seq, proc_id", {{"T", "S", i + 1, route[i]}});
    // Both panels join lot L1 under master lot M1 with the same status, and both belong to part T
    // through prod_master.
    for (const char* p : {"PN1", "PN2"}) {
        f.rows("lot_master", "lot_no, panel_no, master_lot, status", {{"L1", p, "M1", l.status}});
        f.rows("prod_master", "panel_no, ltcc_pn", {{p, "T"}});
    }
    // The incoming row always records 12 in and 12 out, whatever the Lot's chip count.
    f.rows("wip_info", "lot_no, proc_seq, proc_id, in_time, out_time, in_qty, out_qty, status",
           {{"L1", 1, "00000", at(1), at(1), 12, 12, "LP"}});
    // With current "00000" the incoming row stays the latest one, which models a lot that has not
    // started its route.
    if (l.current != "00000")
        f.rows("wip_info", "lot_no, proc_seq, proc_id, in_time, out_time, in_qty, out_qty, status",
               {{"L1", 2, l.current, at(2), at(2, 10), 12, 12, "LP"}});
}

// Lot L1 as makeLot makes it with panels of one row of three chips, and lot L2 of the
// same part, panel PN3, at the same step.
void makeTwoLots(Fixture& f) {
    // One row of three chips per panel, so a run of three serials fills a panel.
    Lot l;
    l.rows = 1;
    l.cols = 3;
    l.chips = 3;
    makeLot(f, l);
    // L2 shares part T and master lot M1, so both lots draw serials from the same range.
    f.rows("lot_master", "lot_no, panel_no, master_lot, status", {{"L2", "PN3", "M1", "LP"}});
    f.rows("prod_master", "panel_no, ltcc_pn", {{"PN3", "T"}});
    // L2 has an incoming row and a P1 row, so it stands at the same step as L1. Its quantity of 3
    // matches its one 3-chip panel.
    f.rows("wip_info", "lot_no, proc_seq, proc_id, in_time, out_time, in_qty, out_qty, status",
           {{"L2", 1, "00000", at(1), at(1), 3, 3, "LP"}, {"L2", 2, "P1", at(2), at(2, 10), 3, 3, "LP"}});
}

// Adds one panel_info row. Passing kNull for map or sn gives a row without a position or without a
// serial.
void chipRow(Fixture& f, const QString& panel, const QVariant& map, const QVariant& sn,
             const QVariant& defect = kNull) {
    f.rows("panel_info", "panel_no, map_id, sn_no, defect_id", {{panel, map, sn, defect}});
}

// The panel's rows by chip position: map|serial|defect.
QStringList stored(Fixture& f, const QString& panel) {
    // Fixture::column renders each row as "map|sn|defect", with "-" for NULL. Ordering by map_id
    // makes a gap in positions show as a missing entry.
    return f.column("SELECT map_id, sn_no, defect_id FROM panel_info WHERE panel_no = ? ORDER BY map_id", {panel});
}

// Texts of the map's data cells, row by row ("|" between cells).
QStringList mapRows(OPT_Load_SN& w) {
    // Row 0 and column 0 of the grid hold the column letters and row numbers, so both loops start
    // at 1.
    QStringList out;
    for (int r = 1; r < w.msfgMap->rows(); ++r) {
        QStringList cells;
        for (int c = 1; c < w.msfgMap->cols(); ++c) cells << w.msfgMap->textMatrix(r, c);
        out << cells.join('|');
    }
    return out;
}

// Enters the lot number into txtLot. Each test reads any refusal from the prompt right afterwards.
void openLot(OPT_Load_SN& w, const QString& lot = "L1") { typeEnter(w.txtLot, lot); }

// QVERIFY only returns from this helper. A failed pick is still recorded, but the calling test
// goes on.
void choosePanel(OPT_Load_SN& w, const QString& panel) { QVERIFY(pick(w.cboPanel, panel)); }

// Clears txtSN first, so a serial copied in by a cell click or left from an earlier run does not
// prefix the new first serial.
void generate(OPT_Load_SN& w, const QString& first) {
    w.txtSN->clear();
    type(w.txtSN, first);
    press(w.cmdGenerate);
}

}  // namespace

class TestLoadSn : public QObject {
    Q_OBJECT

private slots:
    // Before any lot is opened, the map has one header row and one data row, labelled 1 under
    // column A. Generate and Save are off and the serial box is read-only.
    void opensEmpty() {
        Fixture f;
        OPT_Load_SN w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Operation - Serial No Generation"));
        QCOMPARE(w.msfgMap->rows(), 2);
        QCOMPARE(w.msfgMap->textMatrix(1, 0), QStringLiteral("1"));
        QCOMPARE(w.msfgMap->textMatrix(0, 1), QStringLiteral("A"));
        QVERIFY(!w.cmdGenerate->isEnabled());
        QVERIFY(!w.cmdSave->isEnabled());
        QVERIFY(w.txtSN->isReadOnly());
        QCOMPARE(w.txtLot->accessibleName(), QStringLiteral("LTCC Lot No"));
        QCOMPARE(w.txtSN->accessibleName(), QStringLiteral("First Serial No"));
    }

    // Worked examples of column naming: 26 gives Z, 27 wraps to AA, 52 gives AZ and 53 gives BA.
    void columnNames_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << 1 << "A";
        QTest::newRow("26") << 26 << "Z";
        QTest::newRow("27") << 27 << "AA";
        QTest::newRow("52") << 52 << "AZ";
        QTest::newRow("53") << 53 << "BA";
        QTest::newRow("78") << 78 << "BZ";
    }
    void columnNames() {
        QFETCH(int, column);
        QFETCH(QString, name);
        QCOMPARE(OPT_Load_SN::columnName(column), name);
    }

    // The default 2 x 3 lot grows the map to 3 rows and 4 columns, headers included, with column 3
    // labelled C. No prompt is shown.
    void acceptedLotListsPanelsAndShapesTheMap() {
        Fixture f;
        makeLot(f);
        OPT_Load_SN w;
        showActive(w);
        openLot(w);
        QCOMPARE(f.shown(), QStringList());
        QCOMPARE(items(w.cboPanel), (QStringList{"PN1", "PN2"}));
        QCOMPARE(w.txtMax->text(), QStringLiteral("6"));
        QCOMPARE(w.txtPartNo->text(), QStringLiteral("T"));
        QCOMPARE(w.msfgMap->rows(), 3);
        QCOMPARE(w.msfgMap->cols(), 4);
        // Rows are labelled from the row count at the top down to 1.
        QCOMPARE(w.msfgMap->textMatrix(1, 0), QStringLiteral("2"));
        QCOMPARE(w.msfgMap->textMatrix(2, 0), QStringLiteral("1"));
        QCOMPARE(w.msfgMap->textMatrix(0, 3), QStringLiteral("C"));
        // Generate stays off until a panel is chosen. Only then does txtSN become editable.
        QVERIFY(!w.cmdGenerate->isEnabled());
        choosePanel(w, "PN1");
        QVERIFY(w.cmdGenerate->isEnabled());
        QVERIFY(!w.txtSN->isReadOnly());
    }

    // Each row builds one lot through makeLot and expects exactly one message. rows and chips go
    // straight into the Lot, and the columns stay at 3.
    void lotCheckRefusals_data() {
        QTest::addColumn<QString>("lot");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("chips");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("serialStepFirst");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("message");
        // Shared by every case where the step after the current one is not S1: current S1 (next
        // Q1), current Q1 (the last step), and incoming with P1 first on the route.
        const QString ready = "Serial No. is not ready for this Lot No.";
        QTest::newRow("unknown lot") << "L9" << 2 << 6 << "LU" << false << "P1"
                                     << "LP"
                                     << "This Lot No. cannot be found";
        // The code "NN" stands for a part that the check treats as having no chip map.
        QTest::newRow("part without chip map") << "L1" << 2 << 6 << "NN" << false << "P1"
                                               << "LP"
                                               << "This Lot No. does not need to generate serial No";
        QTest::newRow("next step is no serial step") << "L1" << 2 << 6 << "LU" << false << "S1"
                                                     << "LP" << ready;
        QTest::newRow("last step") << "L1" << 2 << 6 << "LU" << false << "Q1"
                                   << "LP" << ready;
        QTest::newRow("incoming, first step no serial step") << "L1" << 2 << 6 << "LU" << false << "00000"
                                                             << "LP" << ready;
        QTest::newRow("held") << "L1" << 2 << 6 << "LU" << false << "P1"
                              << "LH"
                              << "This Lot is on hold now";
        QTest::newRow("completed") << "L1" << 2 << 6 << "LU" << false << "P1"
                                   << "LZ"
                                   << "This Lot has completed";
        // Held and completed lots are refused at their incoming step too.
        QTest::newRow("held at incoming") << "L1" << 2 << 6 << "LU" << true << "00000"
                                          << "LH"
                                          << "This Lot is on hold now";
        QTest::newRow("completed at incoming") << "L1" << 2 << 6 << "LU" << true << "00000"
                                               << "LZ"
                                               << "This Lot has completed";
        // More map positions than chips.
        QTest::newRow("map larger than the chip count")
            << "L1" << 3 << 6 << "LU" << false << "P1"
            << "LP"
            << "The chip map of Part No T has 3 x 3 positions but only 6 chips, please check the Part No. setting";
    }
    // Besides the message, a refusal empties the lot box, lists no panels and leaves Generate off.
    void lotCheckRefusals() {
        QFETCH(QString, lot);
        QFETCH(int, rows);
        QFETCH(int, chips);
        QFETCH(QString, code);
        QFETCH(bool, serialStepFirst);
        QFETCH(QString, current);
        QFETCH(QString, status);
        QFETCH(QString, message);
        Fixture f;
        Lot l;
        l.rows = rows;
        l.cols = 3;
        l.chips = chips;
        l.a1 = code.left(1);
        l.a2 = code.mid(1, 1);
        l.serialStepFirst = serialStepFirst;
        l.current = current;
        l.status = status;
        makeLot(f, l);
        OPT_Load_SN w;
        showActive(w);
        openLot(w, lot);
        QCOMPARE(f.shown(), QStringList{message});
        QCOMPARE(w.txtLot->text(), QString());
        QCOMPARE(w.cboPanel->count(), 0);
        QVERIFY(!w.cmdGenerate->isEnabled());
    }

    // With S1 at seq 1, a lot still at its incoming step is accepted, because its next step is the
    // serial step.
    void incomingLotAcceptedWhenTheRouteStartsWithTheSerialStep() {
        Fixture f;
        Lot l;
        l.serialStepFirst = true;
        l.current = "00000";
        makeLot(f, l);
        OPT_Load_SN w;
        showActive(w);
        openLot(w);
        QCOMPARE(f.shown(), QStringList());
        QCOMPARE(w.cboPanel->count(), 2);
    }

    // At current step S1, every chip of both panels already has a serial, so the check refuses the
    // lot with a critical icon.
    void completeSerialsAtTheSerialStepAreLocked() {
        Fixture f;
        Lot l;
        l.current = "S1";
        makeLot(f, l);
        int n = 1;
        for (const char* p : {"PN1", "PN2"})
            for (int k = 1; k <= 6; ++k) chipRow(f, p, k, QStringLiteral("6B21%1").arg(n++, 5, 10, QChar('0')));
        OPT_Load_SN w;
        showActive(w);
        openLot(w);
        QCOMPARE(f.shown(), QStringList{"Serial No. cannot be changed for this Lot No."});
        QCOMPARE(f.prompt.messages.last().icon, ui::Icon::Critical);
    }

    // The part's numbering code decides which serial lands in which cell; Save stores
    // each cell's serial under its row-major position.
    void placementByNumberingCode_data() {
        // byPosition[k] is the serial's last two digits stored at map_id k+1. Positions 1 to 3 are
        // the map's top row and 4 to 6 its bottom row. For example, under "UR", position 1 gets 05
        // and position 3 gets 01.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("byPosition");  // last two digits at map_id 1..6
        QTest::newRow("UR") << "UR" << QStringList{"05", "03", "01", "06", "04", "02"};
        QTest::newRow("LD") << "LD" << QStringList{"04", "05", "06", "01", "02", "03"};
        QTest::newRow("LU") << "LU" << QStringList{"01", "02", "03", "04", "05", "06"};
        QTest::newRow("RU") << "RU" << QStringList{"03", "02", "01", "06", "05", "04"};
        QTest::newRow("RD") << "RD" << QStringList{"06", "05", "04", "03", "02", "01"};
        QTest::newRow("UL") << "UL" << QStringList{"01", "03", "05", "02", "04", "06"};
        QTest::newRow("DL") << "DL" << QStringList{"02", "04", "06", "01", "03", "05"};
        QTest::newRow("DR") << "DR" << QStringList{"06", "04", "02", "05", "03", "01"};
        // A code outside the list places serials as "LU" does, in row-major order.
        QTest::newRow("unknown walks as LU") << "LX" << QStringList{"01", "02", "03", "04", "05", "06"};
    }
    void placementByNumberingCode() {
        QFETCH(QString, code);
        QFETCH(QStringList, byPosition);
        Fixture f;
        Lot l;
        l.a1 = code.left(1);
        l.a2 = code.mid(1);
        makeLot(f, l);
        OPT_Load_SN w;
        showActive(w);
        openLot(w);
        choosePanel(w, "PN1");
        // Six serials from 6B2100001 end in 01 to 06. The save shows only the confirmation and
        // then "Save completed".
        generate(w, "6B2100001");
        QCOMPARE(f.shown(), QStringList());
        QVERIFY(w.cmdSave->isEnabled());
        press(w.cmdSave);
        QCOMPARE(f.shown(), (QStringList{"Confirm to Save?", "Save completed"}));
        QStringList expected;
        // No chip has a defect, so every expected row ends in "-".
        for (int k = 0; k < 6; ++k) expected << QStringLiteral("%1|6B21000%2|-").arg(k + 1).arg(byPosition[k]);
        QCOMPARE(stored(f, "PN1"), expected);
        // Choosing the panel again shows the saved serials where they were placed.
        choosePanel(w, "PN1");
        QCOMPARE(
            mapRows(w),
            (QStringList{
                QStringLiteral("6B21000%1|6B21000%2|6B21000%3").arg(byPosition[0], byPosition[1], byPosition[2]),
                QStringLiteral("6B21000%1|6B21000%2|6B21000%3").arg(byPosition[3], byPosition[4], byPosition[5])}));
    }

    // The panel has one row of three chips, and panel PX already holds 6B2100003. The map column
    // gives the one map row after the stop.
    void runStops_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("map");
        QTest::addColumn<bool>("numbered");  // the part's numbering is set
        // 98 and 99 fill two cells, and the third would need 100000, which is six digits, so the
        // run stops with those two cells filled.
        QTest::newRow("past the end of the range")
            << "6B2199998" << QStringList{"Invalid Serial No"} << QStringList{"6B2199998|6B2199999|"} << true;
        // The run fills 01 and 02, then meets the stored 03 at the third cell and stops.
        QTest::newRow("meets a stored serial")
            << "6B2100001" << QStringList{"This Serial No 6B2100003 is already exist"}
            << QStringList{"6B2100001|6B2100002|"} << true;
        // When the first serial itself is taken, the message ends in "..." and no cell is filled.
        QTest::newRow("first serial stored")
            << "6B2100003" << QStringList{"This Serial No 6B2100003 is already exist..."} << QStringList{"||"} << true;
        QTest::newRow("letter in the running number")
            << "6B21A0001" << QStringList{"Invalid Serial No"} << QStringList{"||"} << true;
        QTest::newRow("too short") << "6B2100" << QStringList{"Invalid Serial No"} << QStringList{"||"} << true;
        QTest::newRow("no first serial") << "" << QStringList{"Please enter the first Serial No"} << QStringList{"||"}
                                         << true;
        // numbered false nulls action2 only after the panel is chosen. The lot check has then
        // passed, and Generate alone sees the missing numbering.
        QTest::newRow("numbering not set")
            << "6B2100001" << QStringList{"Please setup the Part No. Numbering first"} << QStringList{"||"} << false;
    }
    void runStops() {
        QFETCH(QString, first);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, map);
        QFETCH(bool, numbered);
        Fixture f;
        Lot l;
        l.rows = 1;
        l.cols = 3;
        l.chips = 3;
        makeLot(f, l);
        // PX belongs to part T but to no lot. It exists only to hold a stored serial.
        f.rows("prod_master", "panel_no, ltcc_pn", {{"PX", "T"}});
        chipRow(f, "PX", 1, "6B2100003");
        OPT_Load_SN w;
        showActive(w);
        openLot(w);
        choosePanel(w, "PN1");
        if (!numbered) f.db.exec("UPDATE ltcc_master SET action2 = NULL");
        generate(w, first);
        QCOMPARE(f.shown(), messages);
        QCOMPARE(mapRows(w), map);
        // Save stays off in every stop case, even where some cells got serials.
        QVERIFY(!w.cmdSave->isEnabled());
    }

    // Stored rows are shown and saved by their map_id: a gap stays a gap on the map,
    // and the save writes every position, inserting the missing row.
    void gapInStoredPositions() {
        // Positions 1, 2 and 4 are stored, with defect D1 at 4. Cell 4 shows white on red, and the
        // empty cell 3 is not red.
        Fixture f;
        Lot l;
        l.rows = 1;
        l.cols = 4;
        l.chips = 4;
        makeLot(f, l);
        chipRow(f, "PN1", 1, "OLD000001");
        chipRow(f, "PN1", 2, "OLD000002");
        chipRow(f, "PN1", 4, "OLD000004", "D1");
        OPT_Load_SN w;
        showActive(w);
        openLot(w);
        choosePanel(w, "PN1");
        QCOMPARE(mapRows(w), QStringList{"OLD000001|OLD000002||OLD000004"});
        QCOMPARE(w.msfgMap->cellBackColor(1, 4), QColor(255, 0, 0));
        QCOMPARE(w.msfgMap->cellForeColor(1, 4), QColor(255, 255, 255));
        QVERIFY(w.msfgMap->cellBackColor(1, 3) != QColor(255, 0, 0));
        QVERIFY(!w.cmdSave->isEnabled());

        // Generate fills all four cells, the defect cell included. The save then keeps D1 at
        // position 4 and inserts the missing row 3.
        generate(w, "6B2100001");
        QCOMPARE(mapRows(w), QStringList{"6B2100001|6B2100002|6B2100003|6B2100004"});
        QCOMPARE(w.msfgMap->cellBackColor(1, 4), QColor(255, 0, 0));  // the defect keeps its red
        press(w.cmdSave);
        QCOMPARE(f.prompt.lastText(), QStringLiteral("Save completed"));
        QCOMPARE(stored(f, "PN1"), (QStringList{"1|6B2100001|-", "2|6B2100002|-", "3|6B2100003|-", "4|6B2100004|D1"}));
    }

    // A panel without chip rows gets its rows afresh: every row of the panel goes first.
    void panelWithoutChipRows() {
        // PN2's only row has no position and no serial, just defect D9. After the save, positions
        // 1 to 4 exist and none carries D9.
        Fixture f;
        Lot l;
        l.rows = 1;
        l.cols = 4;
        l.chips = 4;
        makeLot(f, l);
        chipRow(f, "PN2", kNull, kNull, "D9");
        OPT_Load_SN w;
        showActive(w);
        openLot(w);
        choosePanel(w, "PN2");
        generate(w, "6B2100011");
        press(w.cmdSave);
        QCOMPARE(f.prompt.lastText(), QStringLiteral("Save completed"));
        QCOMPARE(stored(f, "PN2"), (QStringList{"1|6B2100011|-", "2|6B2100012|-", "3|6B2100013|-", "4|6B2100014|-"}));
    }

    // A save that fails half-way keeps nothing of itself: the panel's rows stay as they were.
    void failedSaveKeepsThePanel_data() {
        // PN1 has rows at 1, 2 and 4, so only position 3 is inserted. PN2 has none, so positions 1
        // to 4 are inserted. The refused insert of map_id 3 falls inside both saves.
        QTest::addColumn<QString>("panel");
        QTest::newRow("rows updated in place") << "PN1";
        QTest::newRow("rows written afresh") << "PN2";
    }
    void failedSaveKeepsThePanel() {
        QFETCH(QString, panel);
        Fixture f;
        Lot l;
        l.rows = 1;
        l.cols = 4;
        l.chips = 4;
        makeLot(f, l);
        chipRow(f, "PN1", 1, "OLD000001");
        chipRow(f, "PN1", 2, "OLD000002", "D1");
        chipRow(f, "PN1", 4, "OLD000004");
        chipRow(f, "PN2", kNull, kNull, "D9");
        f.failOn("panel_info", "INSERT", "ROW.map_id = 3");
        const QStringList before = stored(f, panel);
        OPT_Load_SN w;
        showActive(w);
        openLot(w);
        choosePanel(w, panel);
        generate(w, "6B2100021");
        press(w.cmdSave);
        // The refusal is reported under the title "Information" with the database's text, and
        // "Save completed" never appears.
        QCOMPARE(f.prompt.messages.last().title, QStringLiteral("Information"));
        QVERIFY(f.prompt.lastText().contains("forced failure"));
        QVERIFY(!f.shown().contains("Save completed"));
        QCOMPARE(stored(f, panel), before);
    }

    // Another workstation saved one of the serials between Generate and Save.
    void serialTakenMeanwhile() {
        // PN1 has four rows without serials. After Generate, PX takes 6B2100033, the third of the
        // run. The save names that serial, leaves PN1's serials NULL, and the serial stays on one
        // row only.
        Fixture f;
        Lot l;
        l.rows = 1;
        l.cols = 4;
        l.chips = 4;
        makeLot(f, l);
        for (int k = 1; k <= 4; ++k) chipRow(f, "PN1", k, kNull);
        OPT_Load_SN w;
        showActive(w);
        openLot(w);
        choosePanel(w, "PN1");
        generate(w, "6B2100031");
        f.rows("prod_master", "panel_no, ltcc_pn", {{"PX", "T"}});
        chipRow(f, "PX", 1, "6B2100033");
        press(w.cmdSave);
        QCOMPARE(f.prompt.lastText(), QStringLiteral("This Serial No 6B2100033 is already exist"));
        QCOMPARE(stored(f, "PN1"), (QStringList{"1|-|-", "2|-|-", "3|-|-", "4|-|-"}));
        QCOMPARE(f.count("SELECT count(*) FROM panel_info WHERE sn_no = '6B2100033'"), 1LL);
    }

    // Both workstations save serials for one panel, or the same serials for two: one
    // stands, the other is told and writes nothing. The other saves between this
    // screen's confirmation and its write.
    void raceOnSave_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<bool>("chipRows");  // the panel has its chip rows already
        QTest::addColumn<QString>("otherPanel");
        QTest::addColumn<QString>("message");
        const QString changed = "The Serial No. of Panel No. PN1 have been changed meanwhile, please check them again";
        QTest::newRow("same panel, written afresh") << "PN1" << false << "PN1" << changed;
        QTest::newRow("same panel, rows updated") << "PN1" << true << "PN1" << changed;
        QTest::newRow("same serials, other panel") << "PN1" << false << "PN2"
                                                   << "This Serial No 6B2100051 is already exist";
    }
    void raceOnSave() {
        QFETCH(QString, panel);
        QFETCH(bool, chipRows);
        QFETCH(QString, otherPanel);
        QFETCH(QString, message);
        Fixture f;
        Lot l;
        l.rows = 1;
        l.cols = 3;
        l.chips = 3;
        makeLot(f, l);
        if (chipRows)
            for (int k = 1; k <= 3; ++k) chipRow(f, panel, k, kNull, k == 2 ? QVariant("D1") : kNull);
        OPT_Load_SN w;
        showActive(w);
        openLot(w);
        choosePanel(w, panel);
        generate(w, "6B2100051");

        // OtherWorkstation ws opens a second session on the same database. The other save reads
        // the chip rows of its panel through that session, and it must succeed itself.
        OtherWorkstation ws(f.db);
        const QStringList theirs = {"6B2100051", "6B2100052", "6B2100053"};
        f.prompt.onMessage = onceOn("Confirm", [&] {
            const shopfloor::common::PanelSerials other{
                "L1",  "T", otherPanel, "OTHER", 3, shopfloor::common::panelChipRows(ws.shopFloor(), otherPanel),
                theirs};
            QCOMPARE(int(shopfloor::common::savePanelSerials(ws.shopFloor(), other).outcome),
                     int(shopfloor::common::SerialSave::Saved));
        });
        // Clears the earlier prompts, so shown() holds only what the save displays.
        f.prompt.clear();
        press(w.cmdSave);
        QCOMPARE(f.shown(), (QStringList{"Confirm to Save?", message}));
        // One serial at every position, the other's; defects kept.
        QCOMPARE(f.column("SELECT panel_no, map_id, sn_no, defect_id, update_user FROM panel_info ORDER BY panel_no, "
                          "map_id"),
                 (QStringList{otherPanel + "|1|6B2100051|-|OTHER",
                              otherPanel + "|2|6B2100052|" + (chipRows ? "D1" : "-") + "|OTHER",
                              otherPanel + "|3|6B2100053|-|OTHER"}));
        // The panel changed under the screen is shown as it stands now.
        if (otherPanel == panel) QCOMPARE(mapRows(w), QStringList{theirs.join('|')});
    }

    // Two workstations save one serial run for panels of two lots at the same moment:
    // the second waits for the first, then is told, and writes nothing, on a database
    // without keys too.
    void sameSerialsForTwoLotsAtTheSameMoment() {
        // Skipped unless the database is PostgreSQL. The other save keeps its transaction open
        // until this save waits on its rows, and then commits.
        Fixture f;
        if (!f.db.isPostgres()) QSKIP("the embedded database lets one save begin at a time");
        makeTwoLots(f);
        OPT_Load_SN w;
        showActive(w);
        openLot(w);
        choosePanel(w, "PN1");
        generate(w, "6B2100051");
        f.prompt.clear();
        // Starts as a value other than Saved, so the check after the race proves the other save
        // ran and succeeded.
        auto other = shopfloor::common::SerialSave::Held;
        whileAnotherSaves(
            f.db,
            [&](const db::Session& s) {
                // PN3 is L2's panel, and its chip rows are read inside the other session. The
                // serial run is the same as this screen's.
                const shopfloor::common::PanelSerials p{"L2",
                                                        "T",
                                                        "PN3",
                                                        "OTHER",
                                                        3,
                                                        shopfloor::common::panelChipRows(s, "PN3"),
                                                        QStringList{"6B2100051", "6B2100052", "6B2100053"}};
                other = shopfloor::common::savePanelSerials(s, p).outcome;
            },
            [&] { press(w.cmdSave); });
        QCOMPARE(int(other), int(shopfloor::common::SerialSave::Saved));
        QCOMPARE(f.shown(), (QStringList{"Confirm to Save?", "This Serial No 6B2100051 is already exist"}));
        // Only PN3's three rows exist, all under user OTHER. This screen wrote nothing for PN1.
        QCOMPARE(f.column("SELECT panel_no, map_id, sn_no, update_user FROM panel_info ORDER BY panel_no, map_id"),
                 (QStringList{"PN3|1|6B2100051|OTHER", "PN3|2|6B2100052|OTHER", "PN3|3|6B2100053|OTHER"}));
    }

    // Without the incoming step's process row, which serial runs take turns on, two
    // workstations saving one run for panels of two lots are both refused, in words that
    // name the row and how to add it again, and nothing is written, on a database
    // without keys too. The other saves between this screen's confirmation and its save.
    void serialsWithoutTheIncomingProcess() {
        // Removes the incoming process row before the lot is opened. The lot check still accepts
        // the lot.
        Fixture f;
        makeTwoLots(f);
        f.db.exec("DELETE FROM proc_list WHERE proc_id = '00000'");
        OPT_Load_SN w;
        showActive(w);
        openLot(w);
        choosePanel(w, "PN1");
        generate(w, "6B2100051");
        OtherWorkstation ws(f.db);
        // Starts as Saved, so the NoSeriesRow check proves the other call returned that outcome.
        auto other = shopfloor::common::SerialSave::Saved;
        f.prompt.onMessage = onceOn("Confirm", [&] {
            // The chip rows are passed empty because PN3 has none stored.
            const shopfloor::common::PanelSerials theirs{
                "L2", "T", "PN3", "OTHER", 3, {}, QStringList{"6B2100051", "6B2100052", "6B2100053"}};
            other = shopfloor::common::savePanelSerials(ws.shopFloor(), theirs).outcome;
        });
        f.prompt.clear();
        press(w.cmdSave);
        QCOMPARE(int(other), int(shopfloor::common::SerialSave::NoSeriesRow));
        // The expected text comes from numberSeriesRowMissingText, so the test follows that
        // wording.
        QCOMPARE(f.shown(), (QStringList{"Confirm to Save?", shopfloor::common::numberSeriesRowMissingText()}));
        QCOMPARE(f.prompt.messages.last().icon, ui::Icon::Critical);
        QCOMPARE(f.count("SELECT count(*) FROM panel_info"), 0LL);
        // The run stays on the map, to be saved once the row is back.
        QCOMPARE(mapRows(w), QStringList{"6B2100051|6B2100052|6B2100053"});
    }

    // A defect chip in the current row shows red: the map selects cells, not rows.
    void defectChipInTheCurrentRowShowsRed() {
        // Position 2 is a defect in the top row. Clicking cell (1,1) makes row 1 current, yet the
        // defect cell keeps its red and its model index is not selected.
        Fixture f;
        makeLot(f);
        for (int k = 1; k <= 6; ++k) chipRow(f, "PN1", k, kNull, k == 2 ? QVariant("D1") : kNull);
        OPT_Load_SN w;
        showActive(w);
        openLot(w);
        choosePanel(w, "PN1");
        clickCell(w.msfgMap, 1, 1);
        QCOMPARE(w.msfgMap->row(), 1);
        QCOMPARE(w.msfgMap->cellBackColor(1, 2), QColor(255, 0, 0));
        const QModelIndex defect = w.msfgMap->view()->model()->index(0, 2);
        QVERIFY(!w.msfgMap->view()->selectionModel()->isSelected(defect));
    }

    // A lot put on hold between its check and the save takes no serials.
    void lotHeldBeforeSave() {
        Fixture f;
        makeLot(f);
        OPT_Load_SN w;
        showActive(w);
        openLot(w);
        choosePanel(w, "PN1");
        generate(w, "6B2100041");
        // The hold is set after Generate, so only a check made at save time can catch it.
        f.db.exec("UPDATE lot_master SET status = 'LH' WHERE lot_no = 'L1'");
        press(w.cmdSave);
        QCOMPARE(f.prompt.lastText(), QStringLiteral("This Lot is on hold now"));
        QCOMPARE(f.count("SELECT count(*) FROM panel_info"), 0LL);
    }

    // Under "LU" on a 2 x 3 map, the second row holds 04, 05 and 06, so cell (2,2), column B,
    // shows 6B2100005.
    void clickingACellCopiesItsSerial() {
        Fixture f;
        makeLot(f);
        OPT_Load_SN w;
        showActive(w);
        openLot(w);
        choosePanel(w, "PN1");
        generate(w, "6B2100001");
        clickCell(w.msfgMap, 2, 2);
        QCOMPARE(w.txtSN->text(), QStringLiteral("6B2100005"));
    }

    // Typing "6b-21.0" gives "6B210": the minus and the dot are dropped and the letter shows in
    // upper case.
    void serialBoxRefusesMinusAndDot() {
        Fixture f;
        makeLot(f);
        OPT_Load_SN w;
        showActive(w);
        openLot(w);
        choosePanel(w, "PN1");
        type(w.txtSN, "6b-21.0");
        QCOMPARE(w.txtSN->text(), QStringLiteral("6B210"));
    }

    // Reset after a lot is open returns the map to the 2 x 2 shape of a new window and clears the
    // panel list and the part number.
    void resetBringsBackTheOneCellMap() {
        Fixture f;
        makeLot(f);
        OPT_Load_SN w;
        showActive(w);
        openLot(w);
        press(w.cmdReset);
        QCOMPARE(w.msfgMap->rows(), 2);
        QCOMPARE(w.msfgMap->cols(), 2);
        QCOMPARE(w.msfgMap->textMatrix(1, 0), QStringLiteral("1"));
        QCOMPARE(w.msfgMap->textMatrix(0, 1), QStringLiteral("A"));
        QCOMPARE(w.cboPanel->count(), 0);
        QCOMPARE(w.txtPartNo->text(), QString());
    }
};

// QTEST_MAIN builds the application and runs each private slot as a test. A slot with a _data
// companion runs once per newRow.
QTEST_MAIN(TestLoadSn)
#include "test_load_sn.moc"
