#pragma once
// The writes that move a lot: Move In and Move Out on the lot processing screen, hold
// and release. Each is one transaction that first locks the lot, then checks again
// what the screen showed and the user confirmed (another workstation may have moved,
// held or released the lot since), and only then writes: the rows land together, or
// nothing is written and the caller is told why.

#include <QString>

#include "platform/Session.h"

namespace shopfloor::processing {

// Refusals of a move whose lot changed after the screen showed it.
inline const QString kOnHoldNow = QStringLiteral("This LTCC is on hold now");
inline const QString kCompletedAll = QStringLiteral("This LTCC has completed all process");
inline const QString kDoneAlready = QStringLiteral("This process has been done already");
inline const QString kNoStepInProcess = QStringLiteral("No information can be found...");
inline const QString kDataMismatch = QStringLiteral("Data mismatch");
inline const QString kMovedMeanwhile =
    QStringLiteral("This LTCC has been moved at another workstation since it was shown, so nothing was written. "
                   "It is shown again as it stands now.");

// Refusal of a defect save whose panel changed after the screen showed it.
inline const QString kPanelChanged =
    QStringLiteral("This panel has been changed at another workstation since it was shown, so nothing was saved. "
                   "It is shown again as it stands now.");

// For a save of defects at the lot's open step (inside its transaction, the lot locked):
// the refusal when the lot is held or complete, or no longer inside the step procId;
// "" when the save may write.
QString inStepRefusal(const db::Session& s, const QString& lotNo, const QString& masterLot, const QString& procId);

struct MoveResult {
    QString refusal;  // "" when the move was written
    bool completed = false;
    bool written() const { return refusal.isEmpty(); }
};

struct MoveIn {
    QString lotNo;
    QString procId;
    qint64 stepNo = 0;  // the lot's last shown step number + 1
    qint64 qty = 0;     // the good quantity
    QString ltccPn;     // the part of the lot's last history row
    QString masterLot;  // "" when the lot has none
    QString machineId;
    QString operatorId;
    QString gatewayIp;
    QString userId;  // the logged-in user, who stamps lot_info
};

// A new 'LP' step row (stamped with the chosen operator) and the lot's current step,
// when the lot is neither held nor complete, is not already in the process, and still
// ends with the finished step the screen showed (stepNo - 1). A key collision (the
// step number taken meanwhile) is refused in the same words.
MoveResult writeMoveIn(const db::Session& s, const MoveIn& m);

struct MoveOut {
    QString lotNo;
    QString procId;
    qint64 stepNo = 0;  // the open step's number
    qint64 qty = 0;     // the good quantity
    QString ltccPn;
    QString userId;
    QString masterLot;  // "" when the lot has none
};

// Closes the open step and the lot's current step; after the part's last route step
// every panel row of the lot becomes 'LZ' (completed). Only a step still open is
// closed: a step closed meanwhile is refused as done already.
MoveResult writeMoveOut(const db::Session& s, const MoveOut& m);

enum class HoldOutcome { Held, NoHistory, Moved };
// Puts the lot on hold after its last step, when that step is still the one the list
// showed (listedSeq), is finished with an out quantity, and the lot is neither held nor
// complete: a 'HOLD' row and the status 'LH' on every panel row. NoHistory: the lot has
// no step rows (passed over). Moved: the lot changed since the list was read (a key
// collision included); nothing written.
HoldOutcome holdLot(const db::Session& s, const QString& lotNo, qint64 listedSeq, const QString& userId);

// Closes the lot's hold row as the list showed it (out quantity = in quantity) and
// sets the lot in process again; false, with nothing written, when that row is no
// longer open (released meanwhile).
bool releaseLot(const db::Session& s, const QString& lotNo, const QString& procId, qint64 seq, const QString& userId);

}  // namespace shopfloor::processing
