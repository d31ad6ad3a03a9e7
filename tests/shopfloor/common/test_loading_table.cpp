// The process loading table built from the routes and lots the analysis reads, without
// a window.
#include <QtTest>

#include "platform/DbError.h"
#include "shopfloor/common/LoadingTable.h"

using shopfloor::common::LoadingLot;
using shopfloor::common::LoadingRoute;
using shopfloor::common::LoadingTable;

namespace {

// Routes as "A:P1,P2"; lots as "part process quantity".
QVector<LoadingRoute> routesOf(const QStringList& routes) {
    QVector<LoadingRoute> out;
    for (const QString& r : routes) {
        LoadingRoute route;
        route.part = r.section(':', 0, 0);
        for (const QString& p : r.section(':', 1).split(',', Qt::SkipEmptyParts)) route.steps.append({p, "Step " + p});
        out.append(route);
    }
    return out;
}

QVector<LoadingLot> lotsOf(const QStringList& lots) {
    QVector<LoadingLot> out;
    for (const QString& l : lots) {
        const QStringList f = l.split(' ');
        LoadingLot lot;
        lot.part = f[0];
        lot.process = f[1];
        lot.inQty = f[2].toInt();
        out.append(lot);
    }
    return out;
}

// Rows as "process|cells...", the TOTAL row last once the lots are in.
QStringList matrixOf(const LoadingTable& t) {
    QStringList m;
    for (int s = 0; s < t.steps.size(); ++s) {
        QStringList cells{t.steps[s].process};
        for (int p = 0; p < t.parts.size(); ++p) cells << t.text(s, p);
        m << cells.join('|');
    }
    if (t.counted) {
        QStringList cells{"TOTAL"};
        for (int p = 0; p < t.parts.size(); ++p) cells << t.totalText(p);
        m << cells.join('|');
    }
    return m;
}

}  // namespace

class TestLoadingTable : public QObject {
    Q_OBJECT

private slots:
    // The routes merged into one sequence of rows, and "--" where a route lacks a row.
    void layout_data() {
        QTest::addColumn<QStringList>("routes");
        QTest::addColumn<QStringList>("rows");
        // A new process lands directly below the last row the part matched.
        QTest::newRow("two routes") << QStringList{"A:P1,P2,P4", "B:P1,P3,P4,P5"}
                                    << QStringList{"INCOMING||", "P1||", "P3|--|", "P2||--", "P4||", "P5|--|"};
        // A process already listed becomes the position, even above the last one.
        QTest::newRow("the position moves up")
            << QStringList{"A:P1,P2,P3", "B:P3,P1,P9"} << QStringList{"INCOMING||", "P1||", "P9|--|", "P2||--", "P3||"};
        QTest::newRow("a new first step")
            << QStringList{"A:P1", "B:P0,P1"} << QStringList{"INCOMING||", "P0|--|", "P1||"};
        QTest::newRow("a first part without route") << QStringList{"A:", "B:P1"} << QStringList{"INCOMING||", "P1|--|"};
        QTest::newRow("a later part without route")
            << QStringList{"A:P1,P2", "B:"} << QStringList{"INCOMING||", "P1||--", "P2||--"};
        QTest::newRow("no route at all") << QStringList{"A:", "B:"} << QStringList{"INCOMING||"};
        // The first route gives a row per step, a repeated process twice; later routes
        // find its first row.
        QTest::newRow("a process twice") << QStringList{"A:P1,P2,P1", "B:P1,P3"}
                                         << QStringList{"INCOMING||", "P1||", "P3|--|", "P2||--", "P1||"};
    }
    void layout() {
        QFETCH(QStringList, routes);
        QFETCH(QStringList, rows);
        const LoadingTable t = shopfloor::common::loadingLayout(routesOf(routes));
        QCOMPARE(matrixOf(t), rows);
        QCOMPARE(t.hasProcesses(), rows.size() > 1);
        QVERIFY(!t.counted);
        QCOMPARE(t.steps.first().description, QString("Lot Incoming"));
    }

    // The lots added in: the cells and the TOTAL row.
    void lots_data() {
        QTest::addColumn<QStringList>("lots");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("no lot") << QStringList{} << QStringList{"INCOMING||", "P1||", "P3|--|", "P2||--", "TOTAL|0|0"};
        QTest::newRow("lots summed") << QStringList{"A P1 10", "A P1 7", "A INCOMING 5", "B P3 3"}
                                     << QStringList{"INCOMING|5|", "P1|17|", "P3|--|3", "P2||--", "TOTAL|22|3"};
        // An empty quantity counts 0: the cell reads "0", the total passes over it.
        QTest::newRow("a zero") << QStringList{"B P1 0"}
                                << QStringList{"INCOMING||", "P1||0", "P3|--|", "P2||--", "TOTAL|0|0"};
        QTest::newRow("a negative quantity") << QStringList{"A P1 -4", "A P2 6"}
                                             << QStringList{"INCOMING||", "P1|-4|", "P3|--|", "P2|6|--", "TOTAL|6|0"};
        // Nothing is added where the route lacks the process, nor for an unknown part or
        // process.
        QTest::newRow("passed over") << QStringList{"A P3 9", "C P1 9", "A P7 9"}
                                     << QStringList{"INCOMING||", "P1||", "P3|--|", "P2||--", "TOTAL|0|0"};
    }
    void lots() {
        QFETCH(QStringList, lots);
        QFETCH(QStringList, rows);
        const LoadingTable layout = shopfloor::common::loadingLayout(routesOf({"A:P1,P2", "B:P1,P3"}));
        const LoadingTable t = shopfloor::common::withLoadingLots(layout, lotsOf(lots));
        QCOMPARE(matrixOf(t), rows);
        QVERIFY(t.counted);
    }

    // The chart's parts: a quantity above 0 at a process or in the TOTAL.
    void chartLabels_data() {
        QTest::addColumn<QStringList>("lots");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("no lot") << QStringList{} << QStringList{};
        QTest::newRow("both, in column order") << QStringList{"B P3 3", "A INCOMING 5"} << QStringList{"A", "B"};
        QTest::newRow("zero and negative give none") << QStringList{"A P1 0", "B P1 -2"} << QStringList{};
        QTest::newRow("a negative beside a positive") << QStringList{"A P1 -4", "A P2 6"} << QStringList{"A"};
    }
    void chartLabels() {
        QFETCH(QStringList, lots);
        QFETCH(QStringList, labels);
        const LoadingTable layout = shopfloor::common::loadingLayout(routesOf({"A:P1,P2", "B:P1,P3"}));
        QCOMPARE(shopfloor::common::loadingChartLabels(layout), QStringList{});
        QCOMPARE(shopfloor::common::loadingChartLabels(shopfloor::common::withLoadingLots(layout, lotsOf(lots))),
                 labels);
    }

    // Sums beyond 32 bits stop the table with the "Overflow" error.
    void overflow_data() {
        QTest::addColumn<QStringList>("lots");
        QTest::newRow("a cell") << QStringList{"A P1 2147483647", "A P1 1"};
        QTest::newRow("a total") << QStringList{"A P1 2147483647", "A P2 1"};
    }
    void overflow() {
        QFETCH(QStringList, lots);
        try {
            shopfloor::common::withLoadingLots(shopfloor::common::loadingLayout(routesOf({"A:P1,P2"})), lotsOf(lots));
            QFAIL("no error");
        } catch (const db::DbError& e) {
            QCOMPARE(e.number(), 6);
            QCOMPARE(e.description(), QString("Overflow"));
        }
    }
};

QTEST_MAIN(TestLoadingTable)
#include "test_loading_table.moc"
