#pragma once
// The writes of a Move In and a Move Out on the lot processing screen. Each move is
// one transaction: the history row, the lot's current step and (after the last route
// step) the lot's completion land together or not at all.

#include <QString>

#include "platform/Session.h"

namespace processing {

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

// A new 'LP' step row (stamped with the chosen operator) and the lot's current step.
void writeMoveIn(const db::Session& s, const MoveIn& m);

struct MoveOut {
    QString lotNo;
    QString procId;
    qint64 stepNo = 0;  // the open step's number
    qint64 qty = 0;     // the good quantity
    QString ltccPn;
    QString userId;
};

// Closes the open step and the lot's current step; after the part's last route step
// every panel row of the lot becomes 'LZ'. Returns whether the lot was completed.
bool writeMoveOut(const db::Session& s, const MoveOut& m);

}  // namespace processing
