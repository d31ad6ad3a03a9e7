// The process output table: the move-outs of a period tallied per process, part and
// production day, without a window.
#include <QtTest>

#include "platform/DbError.h"
#include "shopfloor/common/OutputTable.h"

using shopfloor::common::MoveOut;
using shopfloor::common::OutputLayout;
using shopfloor::common::OutputRow;
using shopfloor::common::OutputTable;

namespace {

// Three production days from 03/01/2024 07:00:00.
OutputLayout layoutOf(const QStringList& rows) {
    // Each "process|part" string becomes one row, described as "Step " plus the process. The
    // window is three production days, so move-outs count only from 03/01 07:00 up to 03/04 07:00.
    OutputLayout l;
    for (const QString& r : rows) {
        const QStringList f = r.split('|');
        l.rows << OutputRow{f[0], "Step " + f[0], f[1]};
        // Processes keep their first-seen order and drop repeats, so {"INCOMING|A", "P1|A",
        // "P2|A", "P1|A"} gives INCOMING, P1, P2 while all four rows stay.
        if (!l.processes.contains(f[0])) l.processes << f[0];
    }
    l.fromDate = QDate(2024, 3, 1);
    l.fromTime = QTime(7, 0);
    l.days = 3;
    return l;
}

// "part|proc_id|dd hh:mm:ss|qty[|lot]", in March 2024.
QVector<MoveOut> moveOutsOf(const QStringList& lines) {
    QVector<MoveOut> m;
    for (const QString& line : lines) {
        const QStringList f = line.split('|');
        const QStringList at = f[2].split(' ');
        // The day of the month comes from the text before the space, so "02 06:59:59" is 2 March
        // at 06:59:59. A line without a fifth field gets an empty lot, because value() returns a
        // default QString past the end.
        m << MoveOut{f[0],         f[1],      QDate(2024, 3, at[0].toInt()), QTime::fromString(at[1], "hh:mm:ss"),
                     f[3].toInt(), f.value(4)};
    }
    return m;
}

// A row's kept move-outs, of one day or all (-1): "process|part|lot|MM-dd hh:mm:ss|qty|day".
QStringList recordsOf(const OutputTable& t, int row, int day) {
    QStringList out;
    // The table reports a row's move-outs through the callback rather than returning a list. The
    // day shown is the index of the production day, counted from 0 at the From date.
    t.recordsOf(row, day, [&](const shopfloor::common::OutputRecord& m) {
        out << QStringList{m.process,
                           m.part,
                           m.lot,
                           m.date.toString("MM-dd") + " " + m.time.toString("hh:mm:ss"),
                           QString::number(m.qty),
                           QString::number(m.day)}
                   .join('|');
    });
    return out;
}

// "process|description|part|day cells|total".
QStringList rowsOf(const OutputTable& t) {
    QStringList out;
    // Day cells come from cellText, which is empty where no move-out counted, and the total comes
    // from totalText, which shows "0" for a row with none.
    for (int r = 0; r < t.rows.size(); ++r) {
        QStringList cells{t.rows[r].process, t.rows[r].description, t.rows[r].part};
        for (int d = 0; d < t.dayCount(); ++d) cells << t.cellText(r, d);
        cells << t.totalText(r);
        out << cells.join('|');
    }
    return out;
}

}  // namespace

class TestOutputTable : public QObject {
    Q_OBJECT

private slots:
    // An expected row reads "process|description|part|day0|day1|day2|total", in the shape rowsOf
    // builds.
    void table_data() {
        QTest::addColumn<QStringList>("layout");
        QTest::addColumn<QStringList>("moveOuts");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("processes");
        const QStringList a{"INCOMING|A", "P1|A"};
        // Trace: 01 07:00 (1) and 02 06:59:59 (2) fall in day 0, which gives 3. 02 07:00 (4) opens
        // day 1. 01 06:59:59 (8) comes before the window and 04 07:00 (16) comes after it, so
        // neither counts. The total is 3 + 4 = 7.
        QTest::newRow("a production day starts at From's time of day")
            << a
            << QStringList{"A|P1|01 07:00:00|1", "A|P1|02 06:59:59|2", "A|P1|02 07:00:00|4", "A|P1|01 06:59:59|8",
                           "A|P1|04 07:00:00|16"}
            << QStringList{"INCOMING|Step INCOMING|A||||0", "P1|Step P1|A|3|4||7"} << QStringList{"INCOMING", "P1"};
        // Process id "00000" counts in the INCOMING row.
        QTest::newRow("the incoming step")
            << a << QStringList{"A|00000|01 08:00:00|10"}
            << QStringList{"INCOMING|Step INCOMING|A|10|||10", "P1|Step P1|A||||0"} << QStringList{"INCOMING", "P1"};
        // A cell holding 0 or -5 still shows its number, but the total is 6, not 1, so only the
        // positive amount adds to it.
        QTest::newRow("no quantity shows 0; the total counts what is above 0")
            << a << QStringList{"A|P1|01 08:00:00|0", "A|P1|02 08:00:00|-5", "A|P1|03 08:00:00|6"}
            << QStringList{"INCOMING|Step INCOMING|A||||0", "P1|Step P1|A|0|-5|6|6"} << QStringList{"INCOMING", "P1"};
        // 5 + 7 on the same day give 12, and the "00000" move-out goes to INCOMING on its own.
        QTest::newRow("a cell sums its move-outs")
            << a << QStringList{"A|P1|01 08:00:00|5", "A|P1|01 09:00:00|7", "A|00000|01 09:00:00|1"}
            << QStringList{"INCOMING|Step INCOMING|A|1|||1", "P1|Step P1|A|12|||12"} << QStringList{"INCOMING", "P1"};
        // The move-out lands in the first P1 row, and the second P1 row stays empty with total 0.
        QTest::newRow("a process twice in a route counts in its first row")
            << QStringList{"INCOMING|A", "P1|A", "P2|A", "P1|A"} << QStringList{"A|P1|02 08:00:00|5"}
            << QStringList{"INCOMING|Step INCOMING|A||||0", "P1|Step P1|A||5||5", "P2|Step P2|A||||0",
                           "P1|Step P1|A||||0"}
            << QStringList{"INCOMING", "P1", "P2"};
        QTest::newRow("each part counts in its own row")
            << QStringList{"INCOMING|A", "INCOMING|B", "P1|A", "P1|B"}
            << QStringList{"B|P1|01 08:00:00|3", "A|P1|01 08:00:00|2", "B|00000|03 08:00:00|1"}
            << QStringList{"INCOMING|Step INCOMING|A||||0", "INCOMING|Step INCOMING|B|||1|1", "P1|Step P1|A|2|||2",
                           "P1|Step P1|B|3|||3"}
            << QStringList{"INCOMING", "P1"};
        // P3 and P9 are off part A's route, so they get rows after P1|A, which is A's last row, in
        // process-id order. P3 takes its description "Step 3" from the map passed in table(), and
        // P9 is not in that map, so its description stays empty. P9's move-out on the 4th falls
        // outside the window, so its total is 2. P9 joins the processes list at the end.
        QTest::newRow("a process off the route gets a row after its part's last, by process id")
            << QStringList{"INCOMING|A", "INCOMING|B", "P1|A", "P1|B", "P3|B"}
            << QStringList{"A|P9|01 08:00:00|2", "A|P3|02 08:00:00|1", "A|P9|04 08:00:00|4"}
            << QStringList{"INCOMING|Step INCOMING|A||||0",
                           "INCOMING|Step INCOMING|B||||0",
                           "P1|Step P1|A||||0",
                           "P3|Step 3|A||1||1",
                           "P9||A|2|||2",
                           "P1|Step P1|B||||0",
                           "P3|Step P3|B||||0"}
            << QStringList{"INCOMING", "P1", "P3", "P9"};
        // Part C has no rows in the layout, so its row is added after every existing row and takes
        // "Step 1" from the map.
        QTest::newRow("a part without rows gets its rows at the end")
            << a << QStringList{"C|P1|01 08:00:00|2"}
            << QStringList{"INCOMING|Step INCOMING|A||||0", "P1|Step P1|A||||0", "P1|Step 1|C|2|||2"}
            << QStringList{"INCOMING", "P1"};
        // Process id "ZZZZZ" adds no row and fills no cell.
        QTest::newRow("the completion mark counts nowhere")
            << a << QStringList{"A|ZZZZZ|01 08:00:00|2"}
            << QStringList{"INCOMING|Step INCOMING|A||||0", "P1|Step P1|A||||0"} << QStringList{"INCOMING", "P1"};
    }
    void table() {
        QFETCH(QStringList, layout);
        QFETCH(QStringList, moveOuts);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, processes);
        const QVector<MoveOut> m = moveOutsOf(moveOuts);
        // The third argument maps process ids to descriptions for rows the layout lacks. The other
        // calls leave it out.
        const OutputTable t = shopfloor::common::outputTable(layoutOf(layout), m, {{"P1", "Step 1"}, {"P3", "Step 3"}});
        // The day headings run from the From date for the layout's three days, written as
        // MM/dd/yyyy.
        QCOMPARE(t.dayHeads, (QStringList{"03/01/2024", "03/02/2024", "03/03/2024"}));
        QCOMPARE(rowsOf(t), rows);
        QCOMPARE(t.processes, processes);
        QCOMPARE(t.moveOuts, qint64(m.size()));  // also those that count in no cell
    }

    // The routes merged: the first as it is; each further step where the sequence holds
    // it, or new right after the route's step before; a row for each part holding it.
    void layout_data() {
        // A routes string reads "part:step step;part:step...". An expected row reads
        // "process|part".
        QTest::addColumn<QString>("routes");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("processes");
        // Trace: A gives INCOMING P1 P2 P4. In B, P1 is found, and P3 is new, so it goes right
        // after P1, B's step before it. P4 is found, and P5 is new, so it goes after P4. Each
        // process then gets a row for every part whose route holds it.
        QTest::newRow("two routes") << "A:P1 P2 P4;B:P1 P3 P4 P5"
                                    << QStringList{"INCOMING|A", "INCOMING|B", "P1|A", "P1|B", "P3|B",
                                                   "P2|A",       "P4|A",       "P4|B", "P5|B"}
                                    << QStringList{"INCOMING", "P1", "P3", "P2", "P4", "P5"};
        // B's P3 is found and B's P1 sits above it. P4 is new, so it goes right after P1, B's step
        // before it, and lands ahead of P2.
        QTest::newRow("a step found above the step before")
            << "A:P1 P2 P3;B:P3 P1 P4"
            << QStringList{"INCOMING|A", "INCOMING|B", "P1|A", "P1|B", "P4|B", "P2|A", "P3|A", "P3|B"}
            << QStringList{"INCOMING", "P1", "P4", "P2", "P3"};
        // Both P1 entries of route A stay as separate steps. Each one gets a row for A and for B,
        // even though B's route holds P1 only once.
        QTest::newRow("a process twice in the first route")
            << "A:P1 P2 P1;B:P1" << QStringList{"INCOMING|A", "INCOMING|B", "P1|A", "P1|B", "P2|A", "P1|A", "P1|B"}
            << QStringList{"INCOMING", "P1", "P2", "P1"};
        // Route A has no steps, so part A gets only its INCOMING row.
        QTest::newRow("a route without steps")
            << "A:;B:P1" << QStringList{"INCOMING|A", "INCOMING|B", "P1|B"} << QStringList{"INCOMING", "P1"};
        // P0 has no step before it in route B, so it goes right after INCOMING.
        QTest::newRow("a new first step goes after the incoming row")
            << "A:P1;B:P0 P1" << QStringList{"INCOMING|A", "INCOMING|B", "P0|B", "P1|A", "P1|B"}
            << QStringList{"INCOMING", "P0", "P1"};
    }
    void layout() {
        QFETCH(QString, routes);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, processes);
        QVector<shopfloor::common::PartRoute> parts;
        for (const QString& r : routes.split(';')) {
            shopfloor::common::PartRoute route{r.section(':', 0, 0), {}};
            // SkipEmptyParts lets "A:" produce a route with no steps instead of one empty step.
            for (const QString& step : r.section(':', 1).split(' ', Qt::SkipEmptyParts))
                route.steps.append({step, "Step " + step});
            parts << route;
        }
        const OutputLayout l = shopfloor::common::outputLayout(parts, QDate(2024, 3, 1), QTime(7, 0), 3);
        QStringList got;
        for (const OutputRow& row : l.rows) {
            got << row.process + "|" + row.part;
            // INCOMING rows take "Lot Incoming", and every other row takes its step's description.
            QCOMPARE(row.description, row.process == "INCOMING" ? QString("Lot Incoming") : "Step " + row.process);
        }
        QCOMPARE(got, rows);
        QCOMPARE(l.processes, processes);
        QCOMPARE(l.days, 3);
    }

    // What the table counted is kept: a row lists the move-outs behind its cells, of a day
    // or of all, in order of move-out time and lot number; a move-out that counts in no
    // cell is listed nowhere.
    void records_data() {
        QTest::addColumn<QString>("row");  // "process|part", "#2" for its second row
        QTest::addColumn<int>("day");
        QTest::addColumn<QStringList>("records");
        // The move-outs are given in the order L2, L1, L9. L9 comes first by time, and the tie at
        // 09:00 is broken by lot, so L1 comes before L2.
        QTest::newRow("a day, by time and then lot")
            << "P1|A" << 0
            << QStringList{"P1|A|L9|03-01 08:00:00|7|0", "P1|A|L1|03-01 09:00:00|3|0", "P1|A|L2|03-01 09:00:00|5|0"};
        // All days adds day 1's L1 record. L0 at 01 06:00 falls before the window and does not
        // appear.
        QTest::newRow("every day") << "P1|A" << -1
                                   << QStringList{"P1|A|L9|03-01 08:00:00|7|0", "P1|A|L1|03-01 09:00:00|3|0",
                                                  "P1|A|L2|03-01 09:00:00|5|0", "P1|A|L1|03-02 08:00:00|2|1"};
        // The second P1|A row lists exactly what the first row lists.
        QTest::newRow("the second row of a process twice in the route")
            << "P1|A#2" << -1
            << QStringList{"P1|A|L9|03-01 08:00:00|7|0", "P1|A|L1|03-01 09:00:00|3|0", "P1|A|L2|03-01 09:00:00|5|0",
                           "P1|A|L1|03-02 08:00:00|2|1"};
        // Move-outs under "00000" and under "INCOMING" both count here, and both are shown with
        // process INCOMING.
        QTest::newRow("the incoming step by either id")
            << "INCOMING|A" << -1
            << QStringList{"INCOMING|A|L1|03-01 10:00:00|4|0", "INCOMING|A|L4|03-01 11:00:00|1|0"};
        QTest::newRow("a process off the route") << "P9|A" << 1 << QStringList{"P9|A|L3|03-02 09:00:00|6|1"};
        // M2 at 04 07:00 starts a fourth production day and is left out.
        QTest::newRow("another part's") << "P1|B" << -1 << QStringList{"P1|B|M1|03-03 09:00:00|1|2"};
        QTest::newRow("a day without move-outs") << "P1|A" << 2 << QStringList{};
        QTest::newRow("a row without move-outs") << "P2|A" << -1 << QStringList{};
    }
    void records() {
        QFETCH(QString, row);
        QFETCH(int, day);
        QFETCH(QStringList, records);
        // The layout holds P1|A twice and part B only at INCOMING and P1, and the move-outs
        // include one off-route process (P9) and one completion mark (ZZZZZ).
        const OutputTable t = shopfloor::common::outputTable(
            layoutOf({"INCOMING|A", "P1|A", "P2|A", "P1|A", "INCOMING|B", "P1|B"}),
            moveOutsOf({"A|P1|01 09:00:00|5|L2", "A|P1|01 09:00:00|3|L1", "A|P1|01 08:00:00|7|L9",
                        "A|00000|01 10:00:00|4|L1", "A|INCOMING|01 11:00:00|1|L4", "A|ZZZZZ|01 12:00:00|9|L1",
                        "A|P1|01 06:00:00|8|L0", "A|P1|02 08:00:00|2|L1", "A|P9|02 09:00:00|6|L3",
                        "B|P1|03 09:00:00|1|M1", "B|P1|04 07:00:00|1|M2"}));
        const QString key = row.section('#', 0, 0);
        // "#n" picks the nth row with that key. Without it, the first row is used.
        const int nth = row.contains('#') ? row.section('#', 1).toInt() : 1;
        int r = -1;
        for (int i = 0, seen = 0; i < t.rows.size() && r < 0; ++i)
            if (t.rows[i].process + "|" + t.rows[i].part == key && ++seen == nth) r = i;
        QVERIFY(r >= 0);
        QCOMPARE(recordsOf(t, r, day), records);
        // recordCount matches the number of records listed across all days.
        QCOMPARE(t.recordCount(r), qint64(recordsOf(t, r, -1).size()));
        QCOMPARE(t.moveOuts, qint64(11));  // every move-out read, also one kept nowhere
        // Each cell is the sum of what its first row lists for its day.
        for (int i = 0; i < t.rows.size(); ++i) {
            // Only the first row of a process and part holds cells, since rowOf returns that first
            // index, so later duplicates are skipped.
            if (t.rowOf(t.rows[i].process, t.rows[i].part) != i) continue;
            for (int d = 0; d < t.dayCount(); ++d) {
                qint64 sum = 0;
                int n = 0;
                t.recordsOf(i, d, [&](const shopfloor::common::OutputRecord& m) { sum += m.qty, ++n; });
                // A cell is empty exactly when no record backs it. Otherwise it holds the sum of
                // the quantities, even when that sum is 0.
                QCOMPARE(t.cell(i, d).value_or(0), qint32(sum));
                QCOMPARE(bool(t.cell(i, d)), n > 0);
            }
        }
    }

    // A row has output when a day cell holds more than 0 (what gives it a chart label).
    void output() {
        // P1 has only 0, so it has no output. P2 has -1 then 1, so it has output. The INCOMING
        // move-out on the 5th falls outside the window.
        const OutputTable t = shopfloor::common::outputTable(
            layoutOf({"INCOMING|A", "P1|A", "P2|A"}),
            moveOutsOf({"A|P1|01 08:00:00|0", "A|P2|01 08:00:00|-1", "A|P2|02 08:00:00|1", "A|00000|05 08:00:00|9"}));
        QVERIFY(!t.hasOutput(0));
        QVERIFY(!t.hasOutput(1));
        QVERIFY(t.hasOutput(2));
        QCOMPARE(t.rowOf("P2", "A"), 2);
        // rowOf returns -1 for a process and part with no row.
        QCOMPARE(t.rowOf("P2", "B"), -1);
    }

    // Sums are 32-bit numbers: a cell or a total beyond that range stops with "Overflow".
    void overflow_data() {
        QTest::addColumn<QStringList>("moveOuts");
        // 2147483647 + 1 on the same day exceeds the 32-bit maximum inside one cell.
        QTest::newRow("a cell") << QStringList{"A|P1|01 08:00:00|2147483647", "A|P1|01 09:00:00|1"};
        // On separate days each cell fits, but the row total of 2147483648 does not.
        QTest::newRow("a total") << QStringList{"A|P1|01 08:00:00|2147483647", "A|P1|02 09:00:00|1"};
    }
    void overflow() {
        QFETCH(QStringList, moveOuts);
        try {
            shopfloor::common::outputTable(layoutOf({"INCOMING|A", "P1|A"}), moveOutsOf(moveOuts));
            QFAIL("no overflow");
        } catch (const db::DbError& e) {
            // The failure arrives as a DbError carrying number 6.
            QCOMPARE(e.number(), 6);
            QCOMPARE(e.description(), QString("Overflow"));
        }
    }
};

QTEST_GUILESS_MAIN(TestOutputTable)
#include "test_output_table.moc"
