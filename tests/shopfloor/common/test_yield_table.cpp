// The process yield table built from the rows the report reads, without a window.
#include <QtTest>

#include "platform/DbError.h"
#include "shopfloor/common/YieldTable.h"

using shopfloor::common::buildYieldTable;
using shopfloor::common::YieldHistoryRow;
using shopfloor::common::YieldMasterLot;
using shopfloor::common::YieldResult;
using shopfloor::common::YieldStep;
using shopfloor::common::YieldTable;
using Column = YieldTable::Column;

namespace {

QVector<YieldStep> stepsOf(const QStringList& route) {
    // Every step list starts with INCOMING, described "Lot Incoming", followed by the route's
    // steps in order.
    QVector<YieldStep> steps{{"INCOMING", "Lot Incoming"}};
    for (const QString& p : route) steps.append({p, "Step " + p});
    return steps;
}

// Master lots as "MA:L1,L2"; rows as "master lot process in out [out-at [in-at]]", the
// times in seconds, "-" for none.
QVector<YieldMasterLot> mastersOf(const QStringList& masters, const QStringList& rows) {
    // Each history row goes to every master lot named in its first field, and a row naming no
    // listed master lot is dropped. "MA:" gives a master lot with no lots.
    QVector<YieldMasterLot> out;
    for (const QString& m : masters) {
        YieldMasterLot ml;
        ml.master = m.section(':', 0, 0);
        ml.lots = m.section(':', 1).split(',', Qt::SkipEmptyParts);
        out.append(ml);
    }
    for (const QString& line : rows) {
        const QStringList f = line.split(' ');
        YieldHistoryRow r;
        r.lot = f[1];
        r.process = f[2];
        r.inQty = f[3].toInt();
        r.outQty = f[4].toInt();
        // A missing field or "-" gives kNoTime. The out time is read before the in time, at fields
        // 5 and 6.
        auto time = [&f](int i) { return f.size() > i && f[i] != "-" ? f[i].toLongLong() : YieldHistoryRow::kNoTime; };
        r.outAt = time(5);
        r.inAt = time(6);
        for (YieldMasterLot& ml : out)
            if (ml.master == f[0]) ml.rows.append(r);
    }
    return out;
}

// A block's five cells at every step, joined by '|'.
QStringList cellsOf(const YieldTable& t, const QString& head) {
    // The five cells come in the order Input, Output, Defect, Yield, Assembly, one joined string
    // per step, INCOMING first.
    QStringList cells;
    for (int b = 0; b < t.blocks.size(); ++b) {
        if (t.blocks[b].head != head) continue;
        for (int s = 0; s < t.steps.size(); ++s) {
            QStringList five;
            for (int k = 0; k < YieldTable::kBlockWidth; ++k) five << t.text(s, b, Column(k));
            cells << five.join('|');
        }
    }
    return cells;
}

}  // namespace

class TestYieldTable : public QObject {
    Q_OBJECT

private slots:
    // The cells of one block at INCOMING and the route's steps.
    void cells_data() {
        QTest::addColumn<QStringList>("route");
        QTest::addColumn<QStringList>("masters");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QStringList>("cells");
        const QStringList route{"P1", "P2"};
        const QStringList ma{"MA:L1,L2"};
        const QStringList both{"MA:L1,L2", "MB:L3"};
        const QStringList incoming{"MA L1 INCOMING 10 10", "MA L2 INCOMING 10 10"};
        // Trace at P2: input 9 + 10 = 19, output 9 + 8 = 17, defect 2, yield 17/19 = 89.47%.
        // Assembly is 17/20 = 85.%, which is P1's 95% times P2's 89.47%. Trailing zeros are
        // dropped but the point is kept.
        QTest::newRow("every lot through")
            << route << ma
            << (incoming + QStringList{"MA L1 P1 10 9", "MA L2 P1 10 10", "MA L1 P2 9 9", "MA L2 P2 10 8"}) << "MA"
            << QStringList{"20|20|0|100%|100%", "20|19|1|95.%|95.%", "19|17|2|89.47%|85.%"};
        // L2 has no P2 row, so the P2 cells stay empty.
        QTest::newRow("a lot missing at a step")
            << route << ma << (incoming + QStringList{"MA L1 P1 10 9", "MA L2 P1 10 10", "MA L1 P2 9 9"}) << "MA"
            << QStringList{"20|20|0|100%|100%", "20|19|1|95.%|95.%", "||||"};
        // Rows, not lots, would pass here: one lot twice, the other never.
        QTest::newRow("a lot twice, another missing")
            << route << ma << (incoming + QStringList{"MA L1 P1 10 10", "MA L1 P1 10 9"}) << "MA"
            << QStringList{"20|20|0|100%|100%", "||||", "||||"};
        // A step some lot went through twice stays empty: its rows are more than its
        // lots, and no passage alone holds the step's losses.
        QTest::newRow("every lot twice") << route << ma
                                         << (incoming + QStringList{"MA L1 P1 10 10", "MA L1 P1 10 9", "MA L2 P1 10 10",
                                                                    "MA L2 P1 10 10"})
                                         << "MA" << QStringList{"20|20|0|100%|100%", "||||", "||||"};
        // L1 passed P1 twice, at out times 100 and 200, so P1 stays empty, and P2 has no rows.
        QTest::newRow("a reworked lot") << route << ma
                                        << (incoming +
                                            QStringList{"MA L1 P1 10 8 100", "MA L1 P1 8 8 200", "MA L2 P1 10 10"})
                                        << "MA" << QStringList{"20|20|0|100%|100%", "||||", "||||"};
        // The product restarts below a reworked step.
        QTest::newRow("a reworked step, the next through")
            << route << ma
            << (incoming +
                QStringList{"MA L1 P1 10 8", "MA L1 P1 8 8", "MA L2 P1 10 10", "MA L1 P2 8 8", "MA L2 P2 10 9"})
            << "MA" << QStringList{"20|20|0|100%|100%", "||||", "18|17|1|94.44%|94.44%"};
        // No input, no yield; the Assembly above passes through it.
        QTest::newRow("zero input") << route << ma
                                    << (incoming +
                                        QStringList{"MA L1 P1 10 9", "MA L2 P1 10 9", "MA L1 P2 0 0", "MA L2 P2 0 0"})
                                    << "MA" << QStringList{"20|20|0|100%|100%", "20|18|2|90.%|90.%", "0|0|0||90.%"};
        // INCOMING has no yield but Assembly starts at 100%, so P1's Assembly equals its own
        // 18/20.
        QTest::newRow("zero input at the top")
            << route << ma << QStringList{"MA L1 INCOMING 0 0", "MA L2 INCOMING 0 0", "MA L1 P1 10 9", "MA L2 P1 10 9"}
            << "MA" << QStringList{"0|0|0||100%", "20|18|2|90.%|90.%", "||||"};
        // A step without numbers restarts the product below it.
        QTest::newRow("a gap restarts the Assembly")
            << route << ma
            << QStringList{"MA L1 INCOMING 10 5", "MA L2 INCOMING 10 5", "MA L1 P2 10 9", "MA L2 P2 10 9"} << "MA"
            << QStringList{"20|10|10|50.%|50.%", "||||", "20|18|2|90.%|90.%"};
        // A zero fraction shows ".%". P2's yield of 100% multiplies an Assembly of 0, so it stays
        // ".%".
        QTest::newRow("output zero") << route << ma
                                     << (incoming +
                                         QStringList{"MA L1 P1 10 0", "MA L2 P1 10 0", "MA L1 P2 5 5", "MA L2 P2 5 5"})
                                     << "MA" << QStringList{"20|20|0|100%|100%", "20|0|20|.%|.%", "10|10|0|100%|.%"};
        // Output above input gives a negative defect and a yield over 100%.
        QTest::newRow("more out than in") << route << ma << (incoming + QStringList{"MA L1 P1 10 12", "MA L2 P1 10 12"})
                                          << "MA" << QStringList{"20|20|0|100%|100%", "20|24|-4|120.%|120.%", "||||"};
        // A process the route holds twice gets its numbers in its first row only.
        QTest::newRow("a process twice in the route")
            << QStringList{"P1", "P1", "P2"} << ma << (incoming + QStringList{"MA L1 P1 10 9", "MA L2 P1 10 9"}) << "MA"
            << QStringList{"20|20|0|100%|100%", "20|18|2|90.%|90.%", "||||", "||||"};
        // No lot is listed, so every cell is empty, even though INCOMING rows exist for MA.
        QTest::newRow("no lot listed") << route << QStringList{"MA:"} << incoming << "MA"
                                       << QStringList{"||||", "||||", "||||"};
        // TOTAL: the master lots summed; its Defect is Input less Output (10 and -5).
        QTest::newRow("the total of a negative defect")
            << route << both << QStringList{"MA L1 P1 10 5",        "MA L2 P1 10 5",        "MB L3 P1 10 15",
                                            "MA L1 INCOMING 10 10", "MA L2 INCOMING 10 10", "MB L3 INCOMING 10 10"}
            << "TOTAL" << QStringList{"30|30|0|100%|100%", "30|25|5|83.33%|83.33%", "||||"};
        // MB has no P1 rows, so TOTAL at P1 holds only MA's 20 in and 18 out.
        QTest::newRow("the total of a step one master lot lacks")
            << route << both
            << QStringList{"MA L1 INCOMING 10 10", "MA L2 INCOMING 10 10", "MA L1 P1 10 9", "MA L2 P1 10 9",
                           "MB L3 INCOMING 10 10"}
            << "TOTAL" << QStringList{"30|30|0|100%|100%", "20|18|2|90.%|90.%", "||||"};
        QTest::newRow("the total's output zero")
            << route << both << QStringList{"MA L1 P1 10 0",        "MA L2 P1 10 0",        "MB L3 P1 10 0",
                                            "MA L1 INCOMING 10 10", "MA L2 INCOMING 10 10", "MB L3 INCOMING 10 10"}
            << "TOTAL" << QStringList{"30|30|0|100%|100%", "30|0|30|.%|.%", "||||"};
    }
    void cells() {
        QFETCH(QStringList, route);
        QFETCH(QStringList, masters);
        QFETCH(QStringList, rows);
        QFETCH(QString, head);
        QFETCH(QStringList, cells);
        // The result carries the table, the records behind it and, in records(), the passed
        // processes.
        const YieldResult r = buildYieldTable(stepsOf(route), mastersOf(masters, rows));
        QCOMPARE(cellsOf(r.table, head), cells);
        // One block per master lot, and TOTAL with more than one.
        QCOMPARE(r.table.blocks.size(), masters.size() + (masters.size() > 1 ? 1 : 0));
        // A block flagged as total appears last, and only when there is more than one master lot.
        QCOMPARE(r.table.blocks.last().total, masters.size() > 1);
    }

    // The rows behind the numbers: those of the steps every lot finished once, one per
    // lot and step, master lot by master lot in the order read; a reworked step's rows
    // stay out.
    void records() {
        // MA's L1 passed P2 twice, so MA keeps only P1. MB has only a P2 row, so it keeps P2.
        const YieldResult r =
            buildYieldTable(stepsOf({"P1", "P2"}),
                            mastersOf({"MA:L1,L2", "MB:L3"},
                                      {"MA L1 P1 10 8 100 50", "MA L2 P1 10 10 120 60", "MA L1 P2 8 7 200 150",
                                       "MA L1 P2 7 7 300 250", "MA L2 P2 10 10 310 260", "MB L3 P2 10 10 300 250"}));
        QStringList recs;
        for (const auto& rec : r.records)
            recs << QStringList{rec.master,
                                rec.lot,
                                rec.process,
                                QString::number(rec.inQty),
                                QString::number(rec.outQty),
                                QString::number(rec.defectQty),
                                "in " + QString::number(rec.inAt),
                                "out " + QString::number(rec.outAt)}
                        .join('|');
        // Defect is input less output: L1 at P1 gives 10 - 8 = 2. The in and out times come from
        // fields 6 and 5.
        QCOMPARE(recs, (QStringList{"MA|L1|P1|10|8|2|in 50|out 100", "MA|L2|P1|10|10|0|in 60|out 120",
                                    "MB|L3|P2|10|10|0|in 250|out 300"}));
        // In this case there is one list of kept processes for each master lot, in the order read.
        QCOMPARE(r.passed, (QVector<QStringList>{{"P1"}, {"P2"}}));
    }

    // Sums beyond 32 bits stop the table with the "Overflow" error.
    void overflow_data() {
        QTest::addColumn<QStringList>("rows");
        // The master lot's input at P1 is 2147483647 + 1.
        QTest::newRow("a master lot's input") << QStringList{"MA L1 P1 2147483647 0", "MA L2 P1 1 0"};
        // L1's defect is 2147483647 - (-1), which exceeds the 32-bit range even though the master
        // lot's defect sum would fit.
        QTest::newRow("a lot's defect") << QStringList{"MA L1 P1 2147483647 -1", "MA L2 P1 1 1"};
    }
    void overflow() {
        QFETCH(QStringList, rows);
        try {
            buildYieldTable(stepsOf({"P1"}), mastersOf({"MA:L1,L2"}, rows));
            QFAIL("no error");
        } catch (const db::DbError& e) {
            QCOMPARE(e.number(), 6);
            QCOMPARE(e.description(), QString("Overflow"));
        }
    }

    // The grid's texts: two heading rows, the keys, the blocks.
    void gridTexts() {
        // There are two steps (INCOMING and P1) and two master lots, so the table has three blocks
        // with TOTAL.
        const YieldResult r =
            buildYieldTable(stepsOf({"P1"}), mastersOf({"MA:L1", "MB:L3"}, {"MA L1 P1 10 9", "MB L3 P1 10 10"}));
        const YieldTable& t = r.table;
        QCOMPARE(t.gridRows(), 4);
        // The grid has 2 + 2 rows: two headings, then two steps. It has 2 key columns plus 3
        // blocks × 5 columns = 17.
        QCOMPARE(t.gridCols(), 17);
        auto row = [&t](int r) {
            QStringList cells;
            for (int c = 0; c < t.gridCols(); ++c) cells << t.gridText(r, c);
            return cells.join('|');
        };
        QCOMPARE(row(0), QString("Process|Process|MA|MA|MA|MA|MA|MB|MB|MB|MB|MB|TOTAL|TOTAL|TOTAL|TOTAL|TOTAL"));
        QCOMPARE(row(1), QString("ID|Description|Input|Output|Defect|Yield|Assembly|Input|Output|Defect|Yield|"
                                 "Assembly|Input|Output|Defect|Yield|Assembly"));
        // No master lot has INCOMING rows, so that step's cells are all empty.
        QCOMPARE(row(2), QString("INCOMING|Lot Incoming|||||||||||||||"));
        QCOMPARE(row(3), QString("P1|Step P1|10|9|1|90.%|90.%|10|10|0|100%|100%|20|19|1|95.%|95.%"));
        // A row past the grid's end yields an empty string.
        QCOMPARE(t.gridText(4, 0), QString());
    }

    // A percentage as the number it shows: what the export hands the sheet.
    void shownFraction_data() {
        QTest::addColumn<int>("out");
        QTest::addColumn<int>("in");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("fraction");
        QTest::newRow("exactly one") << 10 << 10 << "100%" << 1.0;
        // 143/150 = 0.95333, shown as 95.33% and handed over as 0.9533, the shown number rather
        // than the exact ratio.
        QTest::newRow("two decimals") << 143 << 150 << "95.33%" << 0.9533;
        QTest::newRow("the point stays") << 19 << 20 << "95.%" << 0.95;
        // 99999/100000 rounds to 100.00, which keeps the point, "100.%", unlike an exact 100%.
        QTest::newRow("rounded up to one") << 99999 << 100000 << "100.%" << 1.0;
        QTest::newRow("zero") << 0 << 10 << ".%" << 0.0;
        QTest::newRow("negative") << -5 << 10 << "-50.%" << -0.5;
    }
    void shownFraction() {
        QFETCH(int, out);
        QFETCH(int, in);
        QFETCH(QString, text);
        QFETCH(double, fraction);
        // The single row reads "in out", so the input is placed before the output in the
        // arguments.
        const YieldResult r = buildYieldTable({{"INCOMING", "Lot Incoming"}},
                                              mastersOf({"MA:L1"}, {QString("MA L1 INCOMING %1 %2").arg(in).arg(out)}));
        QCOMPARE(r.table.text(0, 0, Column::Yield), text);
        double value = -9;
        QVERIFY(r.table.shownFraction(0, 0, Column::Yield, &value));
        QCOMPARE(value, fraction);
        // Input is not a percentage, so shownFraction returns false for it.
        QVERIFY(!r.table.shownFraction(0, 0, Column::Input, &value));
    }
};

QTEST_MAIN(TestYieldTable)
#include "test_yield_table.moc"
