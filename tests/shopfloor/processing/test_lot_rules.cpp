// The lot, route and history rules of the data layer: chip positions and their
// labels, the chip-map and defect-list grids, the route order and the next step, the
// good quantity, the history's defect column, the status of a lot, and the Move In
// and Move Out writes landing whole.

#include "ProcessKit.h"
#include "shopfloor/common/Lots.h"
#include "shopfloor/common/Routes.h"
#include "shopfloor/processing/LotMoves.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shopfloor::common::goodQuantity;
using shopfloor::common::historyDefectQty;

using namespace pkit;
using shopfloor::common::RouteStep;

class TestLotRules : public QObject {
    Q_OBJECT
private slots:
    void columnLetters_data();
    void columnLetters();
    void chipPositions_data();
    void chipPositions();
    void panelMapGrid();
    void defectListGrid();

    void nextStep_data();
    void nextStep();
    void routeOrderAndLastStep();

    void goodQuantity_data();
    void goodQuantity();
    void historyDefectQty_data();
    void historyDefectQty();
    void historyLeavesOutUnknownStatuses();
    void statusOfALotWithoutMasterLot();
    void hostileTextIsJustAValue();

    void movesLandWhole_data();
    void movesLandWhole();
    void numbersBeyondSixteenBits();
};

// Columns are lettered in base 26 without a zero digit. 27 gives AA, and 53 gives BA. For 99: 98 /
// 26 = 3 remainder 20, so the last letter is U and the prefix 3 gives C, making CU.
void TestLotRules::columnLetters_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("letters");
    QTest::newRow("1") << 1 << "A";
    QTest::newRow("26") << 26 << "Z";
    QTest::newRow("27") << 27 << "AA";
    QTest::newRow("30") << 30 << "AD";
    QTest::newRow("52") << 52 << "AZ";
    QTest::newRow("53") << 53 << "BA";
    QTest::newRow("78") << 78 << "BZ";
    QTest::newRow("99") << 99 << "CU";
}

void TestLotRules::columnLetters() {
    QFETCH(int, col);
    QFETCH(QString, letters);
    QCOMPARE(shopfloor::common::chipColumnLetters(col), letters);
}

// Map ids run row by row from the top left, cols to a row. Id 5 with 4 columns is row 2, column 1.
// Id 58 with 30 columns is row 2, column 58 − 30 = 28, lettered AB. Row labels count down, so with
// 5 rows grid row 1 is labelled 5.
void TestLotRules::chipPositions_data() {
    QTest::addColumn<int>("mapId");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("gridRow");
    QTest::addColumn<int>("gridCol");
    QTest::addColumn<QString>("label");  // row label, column letters
    QTest::newRow("first") << 1 << 5 << 4 << 1 << 1 << "5 A";
    QTest::newRow("end of the top row") << 4 << 5 << 4 << 1 << 4 << "5 D";
    QTest::newRow("second row") << 5 << 5 << 4 << 2 << 1 << "4 A";
    QTest::newRow("last") << 20 << 5 << 4 << 5 << 4 << "1 D";
    QTest::newRow("wide panel") << 58 << 3 << 30 << 2 << 28 << "2 AB";
}

void TestLotRules::chipPositions() {
    QFETCH(int, mapId);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, gridRow);
    QFETCH(int, gridCol);
    QFETCH(QString, label);
    const shopfloor::common::ChipCell cell = shopfloor::common::chipCell(mapId, cols);
    QCOMPARE(cell.row, gridRow);
    QCOMPARE(cell.col, gridCol);
    // chipMapId undoes chipCell.
    QCOMPARE(shopfloor::common::chipMapId(gridRow, gridCol, cols), mapId);
    QCOMPARE(QString::number(shopfloor::common::chipRowLabel(gridRow, rows)) + " " +
                 shopfloor::common::chipColumnLetters(gridCol),
             label);
}

void TestLotRules::panelMapGrid() {
    FlexGrid g("msfgMap");
    // With no chips the grid keeps its 2 rows untouched.
    shopfloor::common::BuildPanelMapGrid(&g, 0, 5, 30);  // no chips: the grid stays as it was
    QCOMPARE(g.rows(), 2);

    g.setRows(4);
    g.setTextMatrix(2, 1, "left over");
    g.setCellBackColor(2, 1, Qt::red);
    shopfloor::common::BuildPanelMapGrid(&g, 150, 5, 30);
    // 150 chips in 5 rows of 30 give 5 + 1 header row and 30 + 1 label column. Leftover text and
    // colour are cleared, and cells become bold black on the grid's background.
    QCOMPARE(g.rows(), 6);
    QCOMPARE(g.cols(), 31);
    QCOMPARE(g.fixedRows(), 1);
    QCOMPARE(g.fixedCols(), 1);
    QCOMPARE(gridColumn(&g, 0), (QStringList{"5", "4", "3", "2", "1"}));
    QStringList letters;
    for (int c = 1; c < g.cols(); ++c) letters << g.textMatrix(0, c);
    // Columns 25 to 30 are lettered Y, Z, AA, AB, AC and AD.
    QCOMPARE(letters.mid(24), (QStringList{"Y", "Z", "AA", "AB", "AC", "AD"}));
    QCOMPARE(g.colWidth(0), 500);
    QCOMPARE(g.colWidth(7), 1400);
    QCOMPARE(g.textMatrix(2, 1), QString());
    QCOMPARE(g.cellBackColor(2, 1), g.backColor());
    QVERIFY(g.cellFontBold(2, 1));
    QCOMPARE(g.cellForeColor(2, 1), QColor(Qt::black));
}

void TestLotRules::defectListGrid() {
    FlexGrid g("msfgMap");
    shopfloor::common::BuildDefectListGrid(&g);
    QCOMPARE(g.rows(), 1);
    QStringList headers;
    for (int c = 0; c < g.cols(); ++c) headers << g.textMatrix(0, c);
    QCOMPARE(headers, (QStringList{"", "Panel No", "Process", "Defect Code", "Defect Qty"}));
    // Column 0 is hidden with width 0. Cells merge only within panel, process and defect code, not
    // within the quantity.
    QCOMPARE(g.colWidth(0), 0);
    QCOMPARE(g.colWidth(1), 2300);
    QCOMPARE(g.mergeCells(), FlexGrid::MergeMode::RestrictColumns);
    QVERIFY(g.mergeCol(1) && g.mergeCol(2) && g.mergeCol(3) && !g.mergeCol(4));
}

void TestLotRules::nextStep_data() {
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QString>("subItem");
    QTest::addColumn<QString>("next");  // process / sub item
    // The route: 1.SMT phase P10 P20 P30, then 2.Test T10 T20.
    QTest::newRow("incoming only") << QStringList{"INCOMING"} << "1.SMT phase"
                                   << "P10/1.SMT phase";
    QTest::newRow("incoming only, second sub item") << QStringList{"INCOMING"} << "2.Test"
                                                    << "T10/2.Test";
    QTest::newRow("unknown sub item") << QStringList{"INCOMING"} << "9.None"
                                      << "/";
    QTest::newRow("after a step") << QStringList{"INCOMING", "P10"} << "1.SMT phase"
                                  << "P20/1.SMT phase";
    // HOLD is not a route step, so the step before it, P10, decides.
    QTest::newRow("released hold") << QStringList{"INCOMING", "P10", "HOLD"} << "1.SMT phase"
                                   << "P20/1.SMT phase";
    // P15 is not on the route, so the newest step that is, P20, decides and the next step is P30.
    QTest::newRow("removed step passed over") << QStringList{"INCOMING", "P20", "P15"} << "1.SMT phase"
                                              << "P30/1.SMT phase";
    // After a sub item's last step the route goes on to the first step of the next sub item.
    QTest::newRow("end of a sub item") << QStringList{"INCOMING", "P30"} << "1.SMT phase"
                                       << "T10/2.Test";
    // After the route's last step both fields read "Complete".
    QTest::newRow("last route step") << QStringList{"INCOMING", "T20"} << "2.Test"
                                     << "Complete/Complete";
    // The newest pass, P10 at the end of the history, decides, so the next step is P20.
    QTest::newRow("repeated step, the newest decides") << QStringList{"INCOMING", "P10", "P20", "P10"} << "1.SMT phase"
                                                       << "P20/1.SMT phase";
}

void TestLotRules::nextStep() {
    QFETCH(QStringList, history);
    QFETCH(QString, subItem);
    QFETCH(QString, next);
    const QVector<RouteStep> route{
        {"P10", "1.SMT phase"}, {"P20", "1.SMT phase"}, {"P30", "1.SMT phase"}, {"T10", "2.Test"}, {"T20", "2.Test"}};
    const RouteStep s = shopfloor::common::nextRouteStep(route, history, subItem);
    QCOMPARE(s.procId + "/" + s.subItem, next);
}

void TestLotRules::routeOrderAndLastStep() {
    Fixture f;
    // 2.Test is inserted first, yet partRoute still returns the 1.SMT phase steps first.
    f.route("DUO", "2.Test", {"T10", "T20"});
    f.route("DUO", "1.SMT phase", {"P10", "P20"});
    const db::Session s = Module::shopFloor();
    QStringList order;
    for (const RouteStep& r : shopfloor::common::partRoute(s, "DUO")) order << r.procId;
    QCOMPARE(order, (QStringList{"P10", "P20", "T10", "T20"}));
    QCOMPARE(shopfloor::common::lastRouteProcess(s, "DUO"), QString("T20"));
    // A part without a route gives an empty last process. A process off the route gives an empty
    // optional sub item.
    QCOMPARE(shopfloor::common::lastRouteProcess(s, "NONE"), QString());
    QCOMPARE(shopfloor::common::routeSubItemOf(s, "DUO", "T10").value_or("-"), QString("2.Test"));
    QVERIFY(!shopfloor::common::routeSubItemOf(s, "DUO", "INCOMING"));
    QVERIFY(shopfloor::common::routeHasProcess(s, "DUO", "P20"));
    QVERIFY(!shopfloor::common::routeHasProcess(s, "duo", "P20"));  // shop-floor texts compare as stored
}

void TestLotRules::goodQuantity_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("defects");   // chips rejected (chip map) / defect quantity per panel ("NN")
    QTest::addColumn<int>("incoming");  // the incoming row's in_qty; -1: no incoming row
    QTest::addColumn<QString>("good");  // "none": no chip rows
    QTest::newRow("chip map, no defects") << "CHIP" << 0 << 12 << "12";
    // Two panels with two rejected chips each: 12 − 4 = 8. With six each: 12 − 12 = 0.
    QTest::newRow("chip map, defects") << "CHIP" << 2 << 12 << "8";  // two a panel, two panels
    QTest::newRow("chip map, every chip rejected") << "CHIP" << 6 << 12 << "0";
    // BARE has no chip rows, so the result is an empty optional.
    QTest::newRow("chip map, no chip rows") << "BARE" << 0 << 12 << "none";
    // Without a chip map the defect quantities are subtracted: 20 − 3 × 2 = 14. With no incoming
    // row it is 0 − 6 = −6.
    QTest::newRow("no chip map") << "NOMAP" << 3 << 20 << "14";
    QTest::newRow("no chip map, no incoming row") << "NOMAP" << 3 << -1 << "-6";
}

void TestLotRules::goodQuantity() {
    QFETCH(QString, part);
    QFETCH(int, defects);
    QFETCH(int, incoming);
    QFETCH(QString, good);
    Fixture f;
    f.lot("L1", part, 2);
    if (incoming >= 0) f.step("L1", 1, "00000", incoming, incoming, "LP", part);
    for (int p = 1; p <= 2; ++p) {
        const QString panel = "L1-" + QString::number(p);
        if (part == QLatin1String("NOMAP")) {
            // Without a chip map there is one panel_info row per panel at map_id 0, carrying
            // defect_qty.
            f.rows("panel_info", "panel_no, map_id, proc_id, defect_id, defect_qty",
                   {{panel, 0, "P10", "D1", defects}});
        } else {
            // With a chip map there is one defect row per rejected chip, at map ids 1 to defects.
            for (int k = 1; k <= defects; ++k) f.defect(panel, k, "P10", "D1");
        }
    }
    const db::Session s = Module::shopFloor();
    const QString action = part == QLatin1String("NOMAP") ? "NN" : "LU";
    const auto q = shopfloor::common::goodQuantity(s, "L1", action);
    QCOMPARE(q ? QString::number(*q) : QString("none"), good);
}

void TestLotRules::historyDefectQty_data() {
    QTest::addColumn<QVariant>("cnt");
    QTest::addColumn<QVariant>("in");
    QTest::addColumn<QVariant>("out");
    QTest::addColumn<QString>("shown");
    const QVariant none{QMetaType(QMetaType::Int)};
    // A recorded count wins. Otherwise the value is in − out (10 − 8 = 2). Equal quantities or a
    // null out give an empty text.
    QTest::newRow("recorded defects win") << QVariant(3) << QVariant(10) << QVariant(10) << "3";
    QTest::newRow("difference of the quantities") << none << QVariant(10) << QVariant(8) << "2";
    QTest::newRow("equal quantities") << none << QVariant(10) << QVariant(10) << "";
    QTest::newRow("open step") << none << QVariant(10) << none << "";
}

void TestLotRules::historyDefectQty() {
    QFETCH(QVariant, cnt);
    QFETCH(QVariant, in);
    QFETCH(QVariant, out);
    QFETCH(QString, shown);
    QCOMPARE(shopfloor::common::historyDefectQty(cnt, in, out), shown);
}

void TestLotRules::historyLeavesOutUnknownStatuses() {
    Fixture f;
    f.lot("L1", "CHIP");
    // Steps with status XX and YY are left out of the history. Both passes of P10 show the one
    // recorded defect, even step 4, which is still open.
    f.step("L1", 1, "00000", 6, 6, "XX");
    f.step("L1", 2, "P10", 6, 6);
    f.step("L1", 3, "P20", 6, 6, "YY");
    f.step("L1", 4, "P10", 6, kNull);  // a process passed twice
    f.defect("L1-1", 2, "P10", "D1");
    const db::Recordset rs = shopfloor::common::lotHistory(Module::shopFloor(), "L1");
    QStringList rows;
    for (int i = 0; i < rs.RecordCount(); ++i)
        rows << rs.textAt(i, 0) + " " + rs.textAt(i, 2) + " " + rs.textAt(i, 8) + " " + rs.textAt(i, 7);
    QCOMPARE(rows, (QStringList{"2 P10 1 Operator One", "4 P10 1 Operator One"}));
}

void TestLotRules::statusOfALotWithoutMasterLot() {
    Fixture f;
    // L1 has a null master lot and is matched with an empty master-lot argument. A master lot that
    // does not match gives an empty status.
    f.lot("L1", "CHIP", 2, true, kNull, "1.SMT phase", "LH");
    f.lot("L2", "CHIP", 1, true, "M-2", "1.SMT phase", "LZ");
    const db::Session s = Module::shopFloor();
    QCOMPARE(shopfloor::common::lotStatus(s, "L1", ""), QString("LH"));
    QCOMPARE(shopfloor::common::lotStatus(s, "L2", "M-2"), QString("LZ"));
    QCOMPARE(shopfloor::common::lotStatus(s, "L2", "M-9"), QString());
}

void TestLotRules::hostileTextIsJustAValue() {
    Fixture f;
    f.lot("L1", "CHIP");
    f.step("L1", 1, "00000", 6, 6);
    const db::Session s = Module::shopFloor();
    // The quote-laden text is bound as a plain value. It matches no lot, and the move out changes
    // no row, so out_qty stays 6.
    const QString hostile = "L1' OR 'A'='A";
    QVERIFY(!shopfloor::common::lotHeader(s, hostile).found);
    QVERIFY(shopfloor::common::lotHistory(s, hostile).isEmpty());
    QCOMPARE(shopfloor::common::lotStatus(s, hostile, "x' OR 'A'='A"), QString());
    QVERIFY(!shopfloor::common::goodQuantity(s, hostile, "LU"));
    shopfloor::processing::writeMoveOut(s, {hostile, "P10", 1, 0, "CHIP", "ADMIN", ""});
    QCOMPARE(f.row("SELECT out_qty FROM wip_info"), QString("6"));
}

void TestLotRules::movesLandWhole_data() {
    QTest::addColumn<QString>("move");
    QTest::addColumn<QString>("failingTable");
    QTest::newRow("move in, lot_info refused") << "in"
                                               << "lot_info";
    QTest::newRow("move out, lot_info refused") << "out"
                                                << "lot_info";
    QTest::newRow("last move out, lot_master refused") << "last"
                                                       << "lot_master";
}

void TestLotRules::movesLandWhole() {
    QFETCH(QString, move);
    QFETCH(QString, failingTable);
    Fixture f;
    f.lot("L1", "CHIP");
    f.step("L1", 1, "00000", 6, 6);
    // The "last" case moves out of P40. Its data row expects that write to reach lot_master.
    const QString proc = move == QLatin1String("last") ? "P40" : "P10";
    if (move != QLatin1String("in")) {
        // Step 2 is left open, and lot_info points at it.
        f.step("L1", 2, proc, 6, kNull);
        f.db.exec("UPDATE lot_info SET proc_id = ?, proc_seq = 2, out_time = NULL WHERE lot_no = 'L1'", {proc});
    }
    auto snapshot = [&f] {
        return f.column("SELECT proc_seq || ' ' || COALESCE(out_qty, -1) FROM wip_info ORDER BY proc_seq").join(',') +
               " / " + f.row("SELECT proc_id, proc_seq, out_qty FROM lot_info") + " / " +
               f.row("SELECT status FROM lot_master");
    };
    const QString before = snapshot();
    // The failure is set after the snapshot, so only the move's own write is refused.
    f.failOn(failingTable, "UPDATE", "lot_no", "L1");

    const db::Session s = Module::shopFloor();
    bool failed = false;
    try {
        if (move == QLatin1String("in")) {
            shopfloor::processing::MoveIn m{"L1", "P10", 2, 6, "CHIP", "M-1", "M1", "OP1", "10.0.0.1", "ADMIN"};
            shopfloor::processing::writeMoveIn(s, m);
        } else {
            shopfloor::processing::MoveOut m{"L1", proc, 2, 5, "CHIP", "ADMIN", "M-1"};
            shopfloor::processing::writeMoveOut(s, m);
        }
    } catch (const db::DbError&) {
        failed = true;
    }
    QVERIFY(failed);
    QCOMPARE(snapshot(), before);
    // After the DbError, every table is as before and no transaction is left open.
    QVERIFY(!f.db.conn().inTransaction());
}

void TestLotRules::numbersBeyondSixteenBits() {
    Fixture f;
    f.lot("L1", "NOMAP");
    // Sequence 40000 and quantity 70000 are beyond 16 bits.
    f.step("L1", 40000, "00000", 70000, 70000, "LP", "NOMAP");
    const db::Session s = Module::shopFloor();
    QVERIFY(shopfloor::processing::writeMoveIn(
                s, {"L1", "P10", 40001, 69000, "NOMAP", "", "M1", "OP1", "10.0.0.1", "ADMIN"})
                .written());
    // The values are stored exactly, and the empty master lot is stored as empty.
    QCOMPARE(f.row("SELECT proc_seq, in_qty, master_lot FROM wip_info WHERE proc_id = 'P10'"), QString("40001|69000|"));
    const shopfloor::processing::MoveResult out =
        shopfloor::processing::writeMoveOut(s, {"L1", "P10", 40001, 68000, "NOMAP", "ADMIN", ""});
    // Moving out of P10 does not complete the lot.
    QVERIFY(out.written() && !out.completed);
    QCOMPARE(f.row("SELECT out_qty FROM wip_info WHERE proc_seq = 40001"), QString("68000"));
    QCOMPARE(f.row("SELECT proc_seq, in_qty, out_qty FROM lot_info"), QString("40001|69000|68000"));
    // There are no defects, so the good quantity is the incoming 70000.
    QCOMPARE(shopfloor::common::goodQuantity(s, "L1", "NN").value_or(-1), qint64(70000));
}

QTEST_MAIN(TestLotRules)
#include "test_lot_rules.moc"
