// The lot screen's next move decided from a lot's records, without a window or a
// database: which move the lot waits for, into or out of which step, with which
// quantity, and the refusals of the lookup in their order.
#include <QtTest>

#include "shopfloor/common/NextMove.h"

using shopfloor::common::HistoryStep;
using shopfloor::common::LotRecords;
using shopfloor::common::Move;
using shopfloor::common::MoveRefusal;
using shopfloor::common::NextMove;
using shopfloor::common::RouteStep;
using shopfloor::common::StepFacts;

namespace {

// route() turns this into five steps: P10, P20 and P30 under "1.SMT phase", then T10 and T20 under
// "2.Test".
const QString kRoute = QStringLiteral("1.SMT phase: P10 P20 P30; 2.Test: T10 T20");

// "1 INCOMING 6 6, 2 P10 6 -": step number, process as shown, in and out quantity;
// "-" for a NULL quantity, an out quantity "-" for a step still open, "done" for a
// step closed without out quantity. A fifth word names the part (CHIP otherwise).
QVector<HistoryStep> history(const QString& text) {
    // Each row needs at least four words. For example, "2 P10 6 -" gives seq 2, procId P10, inQty
    // 6, open true, no outQty and part CHIP.
    QVector<HistoryStep> steps;
    for (const QString& row : text.split(',', Qt::SkipEmptyParts)) {
        const QStringList w = row.split(' ', Qt::SkipEmptyParts);
        HistoryStep s;
        s.seq = w[0].toLongLong();
        s.procId = w[1];
        if (w[2] != "-") s.inQty = w[2].toLongLong();
        // Only "-" marks a step as open. "done" closes it but leaves outQty empty, and any other
        // word is read as the out quantity.
        s.open = w[3] == "-";
        if (!s.open && w[3] != "done") s.outQty = w[3].toLongLong();
        s.ltccPn = w.size() > 4 ? w[4] : QStringLiteral("CHIP");
        steps.append(s);
    }
    return steps;
}

// "1.SMT phase: P10 P20; 2.Test: T10": the route in its order, by sub item.
QVector<RouteStep> route(const QString& text) {
    // "2.Test: T10" yields {T10, "2.Test"}, with the item trimmed and the processes split on
    // spaces. An empty text yields no steps, which the "no route" rows rely on.
    QVector<RouteStep> steps;
    for (const QString& part : text.split(';', Qt::SkipEmptyParts)) {
        const QString item = part.section(':', 0, 0).trimmed();
        for (const QString& proc : part.section(':', 1).split(' ', Qt::SkipEmptyParts)) steps.append({proc, item});
    }
    return steps;
}

// Words of what the lookup reads once the step is known; by default a chip-map lot
// with its serial numbers, a plain step, 6 good chips and machines for the process.
StepFacts facts(const QString& text) {
    // chipMap keeps whatever StepFacts starts with, and only "NN" clears it. An unknown word stops
    // the run with qFatal, so a typo in a data row cannot pass silently as the defaults.
    StepFacts f;
    f.serialComplete = true;
    f.goodQty = 6;
    f.hasMachines = true;
    for (const QString& w : text.split(',', Qt::SkipEmptyParts)) {
        const QString word = w.trimmed();
        if (word == "NN") f.chipMap = false;
        else if (word == "no serials") f.serialComplete = false;
        else if (word == "SN") f.serialStep = true;
        else if (word == "no chip rows") f.goodQty.reset();
        else if (word.startsWith("good ")) f.goodQty = word.mid(5).toLongLong();
        else if (word == "no machines") f.hasMachines = false;
        else qFatal("unknown fact %s", qPrintable(word));
    }
    return f;
}

// Maps each refusal to the words the data rows expect. None gives an empty text, and "?" is
// reached only by a value outside the listed cases.
QString refusal(MoveRefusal r) {
    switch (r) {
    case MoveRefusal::None: return {};
    case MoveRefusal::NoHistory: return QStringLiteral("no history");
    case MoveRefusal::Completed: return QStringLiteral("completed");
    case MoveRefusal::NoRoute: return QStringLiteral("no route");
    case MoveRefusal::SerialsMissing: return QStringLiteral("serials missing");
    case MoveRefusal::NoChipRows: return QStringLiteral("no chip rows");
    case MoveRefusal::NoMachine: return QStringLiteral("no machine");
    }
    return QStringLiteral("?");
}

// "Move In P20/1.SMT phase after 2 CHIP, qty 6": direction ("-" none), process, its
// sub item ("(kept)": none), the last step and its part, the quantity; then the
// refusal after " | ".
QString describe(const NextMove& m) {
    // An empty history gives no direction, no process item and no last step, which reads "-
    // /(kept), qty 0 | no history".
    QString out = m.direction ? shopfloor::common::moveCaption(*m.direction) : QStringLiteral("-");
    out += ' ' + m.process + '/' + m.processItem.value_or(QStringLiteral("(kept)"));
    if (m.last) out += QStringLiteral(" after %1 %2").arg(m.last->seq).arg(m.last->ltccPn);
    out += QStringLiteral(", qty %1").arg(m.quantity());
    if (m.refusal != MoveRefusal::None) out += " | " + refusal(m.refusal);
    return out;
}

}  // namespace

class TestNextMove : public QObject {
    Q_OBJECT
private slots:
    void decision_data();
    void decision();
    void captions();
    void historyAsShown();
};

// Each row holds the lot's history in history() form, its status, its sub item, the route text,
// the fact words for checkStep, and the expected describe() text.
void TestNextMove::decision_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("subItem");
    QTest::addColumn<QString>("routeText");
    QTest::addColumn<QString>("factText");
    QTest::addColumn<QString>("move");

    // Direction and step.
    QTest::newRow("no history") << ""
                                << "LP"
                                << "1.SMT phase" << kRoute << ""
                                << "- /(kept), qty 0 | no history";
    // The incoming step is closed with out 6, so the lot moves into the first route step of its
    // own sub item, P10, carrying that out quantity.
    QTest::newRow("incoming done: first step of its own sub item") << "1 INCOMING 6 6"
                                                                   << "LP"
                                                                   << "1.SMT phase" << kRoute << ""
                                                                   << "Move In P10/1.SMT phase after 1 CHIP, qty 6";
    QTest::newRow("incoming done, second sub item") << "1 INCOMING 6 6"
                                                    << "LP"
                                                    << "2.Test" << kRoute << ""
                                                    << "Move In T10/2.Test after 1 CHIP, qty 6";
    // Here the sub item has no steps in the route. The process and its item come back empty rather
    // than "(kept)", with no refusal, because the route as a whole is not empty.
    QTest::newRow("incoming done, sub item without route") << "1 INCOMING 6 6"
                                                           << "LP"
                                                           << "9.None" << kRoute << ""
                                                           << "Move In / after 1 CHIP, qty 6";
    // The open step gives a Move Out of that same step. The quantity is the good count 5 from the
    // facts, not the in quantity 6.
    QTest::newRow("inside a step") << "1 INCOMING 6 6, 2 P10 6 -"
                                   << "LP"
                                   << "1.SMT phase" << kRoute << "good 5"
                                   << "Move Out P10/1.SMT phase after 2 CHIP, qty 5";
    // The open step T10 belongs to "2.Test", so the move reports that sub item. decision() still
    // checks that the lot's own subItem comes back unchanged.
    QTest::newRow("inside a step of the next sub item") << "1 INCOMING 6 6, 2 P30 6 6, 3 T10 6 -"
                                                        << "LP"
                                                        << "1.SMT phase" << kRoute << ""
                                                        << "Move Out T10/2.Test after 3 CHIP, qty 6";
    // INCOMING is not in the route, so no process item is found and the item stays unset.
    QTest::newRow("inside the incoming step: its sub item kept") << "1 INCOMING 6 -"
                                                                 << "LP"
                                                                 << "1.SMT phase" << kRoute << ""
                                                                 << "Move Out INCOMING/(kept) after 1 CHIP, qty 6";
    // An open HOLD step gives a Move Out of HOLD even under status LH.
    QTest::newRow("on hold: out of the hold, whatever the status") << "1 INCOMING 6 6, 2 P10 6 6, 3 HOLD 6 -"
                                                                   << "LH"
                                                                   << "1.SMT phase" << kRoute << ""
                                                                   << "Move Out HOLD/(kept) after 3 CHIP, qty 6";
    // After a closed HOLD, the next step follows P10, the last step that is in the route, so P20
    // comes next rather than the route's first step.
    QTest::newRow("released hold: after the last route step, not the first")
        << "1 INCOMING 6 6, 2 P10 6 6, 3 HOLD 6 6"
        << "LP"
        << "1.SMT phase" << kRoute << ""
        << "Move In P20/1.SMT phase after 3 CHIP, qty 6";
    // P15 is not in the route, so the step after P20, the last route step in the history, is
    // chosen.
    QTest::newRow("a step removed from the route passed over") << "1 INCOMING 6 6, 2 P20 6 6, 3 P15 6 6"
                                                               << "LP"
                                                               << "1.SMT phase" << kRoute << ""
                                                               << "Move In P30/1.SMT phase after 3 CHIP, qty 6";
    // P30 ends "1.SMT phase", so the next move goes into T10, the first step of "2.Test".
    QTest::newRow("end of a sub item: the next sub item's first step") << "1 INCOMING 6 6, 2 P30 6 6"
                                                                       << "LP"
                                                                       << "1.SMT phase" << kRoute << ""
                                                                       << "Move In T10/2.Test after 2 CHIP, qty 6";
    // After T20, the last route step, the move goes into "Complete" with item "Complete". Status
    // LP is not completed, so the machine check still runs and refuses.
    QTest::newRow("last route step done, not completed")
        << "1 INCOMING 6 6, 2 T20 6 6"
        << "LP"
        << "2.Test" << kRoute << "no machines"
        << "Move In Complete/Complete after 2 CHIP, qty 6 | no machine";
    // The description names NEW, the part of the last history step, not OLD.
    QTest::newRow("the last step's part gives the route") << "1 INCOMING 6 6 OLD, 2 P10 6 5 NEW"
                                                          << "LP"
                                                          << "1.SMT phase" << kRoute << "good 5"
                                                          << "Move In P20/1.SMT phase after 2 NEW, qty 5";

    // Quantities.
    QTest::newRow("Move In carries the last out quantity until the good one")
        << "1 INCOMING 6 4"
        << "LP"
        << "1.SMT phase" << kRoute << "no chip rows"
        << "Move In P10/1.SMT phase after 1 CHIP, qty 4 | no chip rows";
    // With goodQty unset by "no chip rows", a Move Out falls back to the open step's in quantity
    // 5. The refusal is still reported alongside it.
    QTest::newRow("Move Out carries the in quantity until the good one")
        << "1 INCOMING 6 6, 2 P10 5 -"
        << "LP"
        << "1.SMT phase" << kRoute << "no chip rows"
        << "Move Out P10/1.SMT phase after 2 CHIP, qty 5 | no chip rows";
    // A NULL in quantity on the open step gives quantity 0.
    QTest::newRow("NULL quantities as 0") << "1 INCOMING 6 6, 2 P10 - -"
                                          << "LP"
                                          << "1.SMT phase" << kRoute << "no chip rows"
                                          << "Move Out P10/1.SMT phase after 2 CHIP, qty 0 | no chip rows";
    // A step closed without an out quantity gives the following Move In quantity 0.
    QTest::newRow("done without out quantity") << "1 INCOMING 6 done"
                                               << "LP"
                                               << "1.SMT phase" << kRoute << "no chip rows"
                                               << "Move In P10/1.SMT phase after 1 CHIP, qty 0 | no chip rows";
    // A good count of 0 sets quantity 0 with no refusal, so zero good chips differs from having no
    // chip rows.
    QTest::newRow("every chip rejected") << "1 INCOMING 6 6, 2 P10 6 -"
                                         << "LP"
                                         << "1.SMT phase" << kRoute << "good 0"
                                         << "Move Out P10/1.SMT phase after 2 CHIP, qty 0";
    // A part without a chip map also takes its quantity from goodQty: 17, not the out quantity 18.
    QTest::newRow("a part without chip map: the quantity left") << "1 INCOMING 20 20, 2 P10 20 18"
                                                                << "LP"
                                                                << "1.SMT phase" << kRoute << "NN, good 17"
                                                                << "Move In P20/1.SMT phase after 2 CHIP, qty 17";

    // Refusals, in the lookup's order.
    QTest::newRow("completed") << "1 INCOMING 6 6, 2 T20 6 6"
                               << "LZ"
                               << "2.Test" << kRoute << ""
                               << "- Complete/(kept) after 2 CHIP, qty 0 | completed";
    // Status LZ refuses even with an open step, so the completed check comes before any Move Out.
    // The process reads Complete with quantity 0.
    QTest::newRow("completed before an open step") << "1 INCOMING 6 6, 2 T20 6 -"
                                                   << "LZ"
                                                   << "2.Test" << kRoute << ""
                                                   << "- Complete/(kept) after 2 CHIP, qty 0 | completed";
    // An empty route refuses a Move In, but the quantity 6 is still carried.
    QTest::newRow("no route for a Move In") << "1 INCOMING 6 6"
                                            << "LP"
                                            << "1.SMT phase"
                                            << ""
                                            << ""
                                            << "Move In / after 1 CHIP, qty 6 | no route";
    // A Move Out of the open step needs no route, so nothing is refused and the process item stays
    // unset.
    QTest::newRow("no route for a Move Out: none asked") << "1 INCOMING 6 6, 2 P10 6 -"
                                                         << "LP"
                                                         << "1.SMT phase"
                                                         << ""
                                                         << ""
                                                         << "Move Out P10/(kept) after 2 CHIP, qty 6";
    // At a serial step with serials missing, the quantity stays at the out quantity 6 rather than
    // good 4. The serial refusal is decided before the good count would apply.
    QTest::newRow("serials missing before the serial step")
        << "1 INCOMING 6 6, 2 P20 6 6"
        << "LP"
        << "1.SMT phase" << kRoute << "no serials, SN, good 4"
        << "Move In P30/1.SMT phase after 2 CHIP, qty 6 | serials missing";
    // Serials missing is reported even inside the serial step, and it shows instead of any machine
    // refusal.
    QTest::newRow("serials missing inside the serial step")
        << "1 INCOMING 6 6, 2 P30 6 -"
        << "LP"
        << "1.SMT phase" << kRoute << "no serials, SN, no machines"
        << "Move Out P30/1.SMT phase after 2 CHIP, qty 6 | serials missing";
    // Serials missing is reported ahead of the missing chip rows.
    QTest::newRow("serials missing before the chip rows")
        << "1 INCOMING 6 6, 2 P20 6 6"
        << "LP"
        << "1.SMT phase" << kRoute << "no serials, SN, no chip rows"
        << "Move In P30/1.SMT phase after 2 CHIP, qty 6 | serials missing";
    // Without "SN" the step is plain, and missing serials are not checked.
    QTest::newRow("serials missing at a plain step") << "1 INCOMING 6 6"
                                                     << "LP"
                                                     << "1.SMT phase" << kRoute << "no serials"
                                                     << "Move In P10/1.SMT phase after 1 CHIP, qty 6";
    // For a part without a chip map, serials are not checked even at a serial step.
    QTest::newRow("no serials asked of a part without chip map") << "1 INCOMING 6 6, 2 P20 6 6"
                                                                 << "LP"
                                                                 << "1.SMT phase" << kRoute << "NN, no serials, SN"
                                                                 << "Move In P30/1.SMT phase after 2 CHIP, qty 6";
    // No chip rows is reported ahead of the missing machines.
    QTest::newRow("no chip rows before the machines") << "1 INCOMING 6 6"
                                                      << "LP"
                                                      << "1.SMT phase" << kRoute << "no chip rows, no machines"
                                                      << "Move In P10/1.SMT phase after 1 CHIP, qty 6 | no chip rows";
    // The good quantity 5 is applied before the machine refusal, so both show.
    QTest::newRow("no machine for the next step") << "1 INCOMING 6 6"
                                                  << "LP"
                                                  << "1.SMT phase" << kRoute << "no machines, good 5"
                                                  << "Move In P10/1.SMT phase after 1 CHIP, qty 5 | no machine";
    // Machines are checked only for a Move In.
    QTest::newRow("no machine asked for a Move Out") << "1 INCOMING 6 6, 2 P10 6 -"
                                                     << "LP"
                                                     << "1.SMT phase" << kRoute << "no machines"
                                                     << "Move Out P10/1.SMT phase after 2 CHIP, qty 6";
    // Even when no step is found for the sub item, the machine check still runs and refuses.
    QTest::newRow("no step found: no machine") << "1 INCOMING 6 6"
                                               << "LP"
                                               << "9.None" << kRoute << "no machines"
                                               << "Move In / after 1 CHIP, qty 6 | no machine";
}

void TestNextMove::decision() {
    QFETCH(QString, steps);
    QFETCH(QString, status);
    QFETCH(QString, subItem);
    QFETCH(QString, routeText);
    QFETCH(QString, factText);
    QFETCH(QString, move);
    LotRecords lot;
    lot.history = history(steps);
    lot.status = status;
    lot.subItem = subItem;
    lot.route = route(routeText);
    // nextMove picks the direction and step from the records alone, and checkStep then applies the
    // facts' quantity and refusals to that result.
    const NextMove m = shopfloor::common::checkStep(shopfloor::common::nextMove(lot), facts(factText));
    QCOMPARE(describe(m), move);
    QCOMPARE(m.subItem, subItem);
}

void TestNextMove::captions() {
    QCOMPARE(shopfloor::common::moveCaption(Move::In), QString("Move In"));
    QCOMPARE(shopfloor::common::moveCaption(Move::Out), QString("Move Out"));
}

// The history rows as lotHistory() reads them become the steps the screen shows.
void TestNextMove::historyAsShown() {
    // The history is given as a Recordset built straight from Data. An empty QVariant stands for
    // each NULL column, and every row but the last has both times set.
    const QVariant null;
    const QDateTime t(QDate(2024, 3, 1), QTime(8, 0));
    auto data = std::make_shared<db::Recordset::Data>();
    data->names = QStringList{"proc_seq", "ltcc_pn", "proc_id", "in_time", "in_qty", "out_time", "out_qty"};
    // Parts repeat from row to row, change, and may be numbers.
    data->rows = {{1, "CHIP", "INCOMING", t, 6, t, 6},
                  {2, "CHIP", "ZZZZZ", t, 6, t, null},
                  {3, 123, "P10", t, 6, t, 6},
                  {4, 124, "P11", t, 6, t, 6},
                  {5, "CHIP-B", "P12", t, 6, t, 6},
                  {6, null, "P13", t, 6, t, 6},
                  {40000, "CHIP", "P10", t, null, null, null}};
    const QVector<HistoryStep> steps = shopfloor::common::historySteps(db::Recordset(data));
    QStringList shown;
    // .arg(s.ltccPn, s.procId) fills %2 and %3 in one call.
    for (const HistoryStep& s : steps)
        shown << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(s.seq)
                     .arg(s.ltccPn, s.procId)
                     .arg(s.inQty ? QString::number(*s.inQty) : "-")
                     .arg(s.outQty ? QString::number(*s.outQty) : "-")
                     .arg(s.open ? "open" : "done");
    // Numbers in ltcc_pn come out as text, and a NULL part comes out empty. ZZZZZ with a NULL
    // out_qty but an out_time reads as a closed Complete step. Only row 40000, whose out_time is
    // NULL, stays open, with "-" for its NULL quantities.
    QCOMPARE(shown, (QStringList{"1 CHIP INCOMING 6 6 done", "2 CHIP Complete 6 - done", "3 123 P10 6 6 done",
                                 "4 124 P11 6 6 done", "5 CHIP-B P12 6 6 done", "6  P13 6 6 done",
                                 "40000 CHIP P10 - - open"}));
}

QTEST_MAIN(TestNextMove)
#include "test_next_move.moc"
