#pragma once
// The lot screen's next move: from a lot's step history, its status and its part's
// route, whether the lot waits for a Move In into the next step of its route or for a
// Move Out of the step it is in, with what that move writes, or why the screen offers
// none. Values only: the screen reads the records and shows what is decided here.

#include <QString>
#include <QVector>
#include <optional>

#include "platform/Recordset.h"
#include "shopfloor/common/Routes.h"

namespace shopfloor::common {

enum class Move { In, Out };
// "Move In" or "Move Out", as the lot screen names the move.
QString moveCaption(Move move);

// A row of a lot's step history as the lot screen shows it.
struct HistoryStep {
    qint64 seq = 0;
    QString ltccPn;
    QString procId;  // as shown: "INCOMING", "HOLD", "Complete" or a process id
    std::optional<qint64> inQty;
    std::optional<qint64> outQty;
    bool open = false;  // no out time yet: the lot is inside this step
};
// The rows of a history as lotHistory() reads it, oldest first.
QVector<HistoryStep> historySteps(const db::Recordset& history);

// What the lookup reads of a lot before it decides.
struct LotRecords {
    QVector<HistoryStep> history;  // as shown, by step number
    QString status;                // of the lot's lot_master rows
    QString subItem;               // the lot's own sub item
    QVector<RouteStep> route;      // of the last step's part, every sub item (partRoute)
};

// Why the screen offers no move, in the order the lookup meets it.
enum class MoveRefusal {
    None,
    NoHistory,       // no history row shown
    Completed,       // the lot's status is 'LZ'
    NoRoute,         // a Move In, but the part has no route
    SerialsMissing,  // a serial-number step, and the lot's serial numbers are not complete
    NoChipRows,      // a part with a chip map, but the lot has no chip rows
    NoMachine,       // a Move In into a process without machines
};

struct NextMove {
    MoveRefusal refusal = MoveRefusal::None;
    // None for a lot without history or completed: the screen keeps the one before.
    std::optional<Move> direction;
    // The step to move out of (as shown) or the next route step to move into;
    // "Complete" after the route's last step and for a completed lot; "" when no
    // route step follows.
    QString process;
    // The route's sub item of that process; none when the route lacks the process
    // of the open step (the screen then keeps the one it showed).
    std::optional<QString> processItem;
    QString subItem;                  // the lot's own
    std::optional<HistoryStep> last;  // the last step shown: the open step of a Move Out
    qint64 stepQty = 0;               // the last step's in (Move Out) or out (Move In) quantity
    std::optional<qint64> goodQty;    // the lot's good quantity, once the step checks reach it
    // The quantity shown and written by the move: the good quantity once known.
    qint64 quantity() const { return goodQty.value_or(stepQty); }
};

// Direction, step and quantity from the lot's records; or NoHistory, Completed or
// NoRoute.
NextMove nextMove(const LotRecords& lot);

// What the lookup reads once the step is known.
struct StepFacts {
    bool chipMap = true;            // the part has a chip map (not "NN")
    bool serialComplete = false;    // every chip of the lot has its serial number
    bool serialStep = false;        // the step's process is a serial-number step ("SN")
    std::optional<qint64> goodQty;  // none: a chip-map lot without chip rows
    bool hasMachines = false;       // the step's process has usage-control rows
};
// A chip-map lot whose serial numbers are incomplete cannot move into or out of a
// serial-number step. The lookup reads no further then.
bool serialsMissing(const StepFacts& facts);
// The checks of a decided move, in the lookup's order: serial numbers, good quantity,
// and, for a Move In, a machine for the process.
NextMove checkStep(NextMove move, const StepFacts& facts);

}  // namespace shopfloor::common
