#pragma once
// Statements on packing lots that several shop-floor screens share: the packing lot
// (pt_list), the LTCC lots packed into it (pt_detail), the remnants of lots packed in
// part (pt_unit), the packing lot's own step rows in wip_info (status 'PP', lot_no =
// pt_no) and the hand-over row of the shop-floor pre-processing. Every function takes
// the session its statement runs on; quantities are whole numbers of any size.

#include <QDateTime>
#include <QList>
#include <QString>

#include "platform/Recordset.h"
#include "platform/Session.h"

// ---- packing lots ----

namespace shopfloor::common {

// Whether pt_list holds the packing lot number.
bool packingLotExists(const db::Session& s, const QString& ptNo);
// Whether lot_info holds the number as an LTCC lot (a packing lot may never take it).
bool isLtccLotNo(const db::Session& s, const QString& lotNo);
// The packing lot's row: pt_no, ltcc_pn (no row when unknown).
db::Recordset packingLot(const db::Session& s, const QString& ptNo);
// The packing lot's status: 'PZ' once complete (no row when unknown).
db::Recordset packingLotStatus(const db::Session& s, const QString& ptNo);
// The packing parts (pn_type 'P') that stand in part_info, by part number.
db::Recordset packingParts(const db::Session& s);

// ---- lots to pack ----

// Remnants of lots packed in part, for a packing part: lot_no, update_time (of
// lot_info), rest_qty; by update_time, lot_no.
db::Recordset remnantLots(const db::Session& s, const QString& packingPart);
// Completed lots ('LZ') of the parts packed into the packing part that were never
// packed: lot_no, out_time, out_qty; by update_time, lot_no.
db::Recordset completedLotsToPack(const db::Session& s, const QString& packingPart);
// Whether the lot stands in a packing lot already.
bool lotEverPacked(const db::Session& s, const QString& lotNo);
// Whether the lot still has a remnant row holding exactly that rest.
bool remnantHolds(const db::Session& s, const QString& lotNo, qint64 rest);

// ---- writes of a packing save (one transaction) ----

void insertPackingLot(const db::Session& s, const QString& ptNo, const QString& packingPart, const QString& user,
                      const QDateTime& t, qint64 chips);
void insertPackedLot(const db::Session& s, const QString& ptNo, const QString& lotNo, qint64 chips, const QString& user,
                     const QDateTime& t);
void deleteRemnants(const db::Session& s, const QString& lotNo);
void insertRemnant(const db::Session& s, const QString& lotNo, qint64 rest, const QString& user, const QDateTime& t);
// Sets the lot's lot_master rows 'LZ' (also takes the lot's rows for this save);
// returns the rows changed.
int markLotPacked(const db::Session& s, const QString& lotNo);
// The packing lot's incoming step row: '00000', step 1, 'PP', in and out at t.
void insertPackingIncoming(const db::Session& s, const QString& ptNo, const QString& packingPart, const QString& user,
                           const QDateTime& t, qint64 total);

// ---- a packing save, safe with other workstations ----

// A lot of the selection: its Goods Qty as listed, the chips packed, and whether it
// was listed as a remnant.
struct PackedLot {
    QString lotNo;
    qint64 goods = 0;
    qint64 packed = 0;
    bool remnant = false;
};
struct PackingSave {
    QString ptNo, packingPart, project, user;
    qint64 total = 0;
    QList<PackedLot> lots;  // those with chips packed
    bool handOver = false;  // record the hand-over as still to be sent
};
enum class PackingSaveResult {
    Saved,
    NumberTaken,  // the packing lot number stands in pt_list
    LtccLotNo,    // the number is an LTCC lot's
    LotTaken,     // a lot was packed meanwhile (lotNo says which)
    NoSeriesRow,  // the row the numbers' saves take turns on is missing (numberSeriesRowMissingText)
};
struct PackingSaved {
    PackingSaveResult result = PackingSaveResult::Saved;
    QString lotNo;
    QDateTime time;  // the database's clock of the save
};
// Writes the packing lot in one transaction: the lots' rows are locked first, then the
// number and every lot are checked again. Anything but Saved writes nothing.
PackingSaved savePackingLot(const db::Session& s, const PackingSave& p);

// ---- the packing lot's steps ----

// The history as the traveller shows it: proc_seq, ltcc_pn, proc_id ("INCOMING" for
// '00000'), in_time, in_qty, out_time, out_qty, mc_id, status, user_name,
// status_desc; rows whose status has no status_list row are left out.
db::Recordset packingLotHistory(const db::Session& s, const QString& ptNo);
// The packing lot's 'PP' rows, latest first: proc_seq, proc_id.
db::Recordset packingSteps(const db::Session& s, const QString& ptNo);
// The highest step number of a lot's history, 0 when it has none.
qint64 lastStepNo(const db::Session& s, const QString& lotNo);
// Move In of a packing lot: a new open 'PP' row.
void insertPackingStep(const db::Session& s, const QString& ptNo, qint64 stepNo, const QString& procId, qint64 inQty,
                       const QString& packingPart, const QString& machine, const QString& operatorId,
                       const QString& terminalIp);
// Move Out of a packing lot's step while it is still open; returns the rows changed
// (0: the step was closed already).
int closePackingStep(const db::Session& s, const QString& ptNo, qint64 stepNo, qint64 outQty, const QString& user);
// The packing lot is complete ('PZ'); returns the rows changed.
int completePackingLot(const db::Session& s, const QString& ptNo, const QString& user);
// The packing lot's pt_list row (pt_no, status), locked until the transaction ends.
db::Recordset lockPackingLot(const db::Session& s, const QString& ptNo);

// ---- a traveller's move, safe with other workstations ----

// How a move ended. Anything but Moved wrote nothing.
enum class PackingMove {
    Moved,
    Gone,         // the packing lot has no pt_list row any more
    Complete,     // the packing lot was completed meanwhile
    DoneAlready,  // the lot moved since it was shown: the step was done meanwhile
};

// Move In: a new open step numbered after the lot's highest step, which must still be
// shownLastStep (the lot stands where the screen showed it).
struct PackingMoveIn {
    QString ptNo;
    qint64 shownLastStep = 0;
    QString procId;
    qint64 inQty = 0;
    QString packingPart;
    QString machine, operatorId, terminalIp;
};
PackingMove movePackingIn(const db::Session& s, const PackingMoveIn& m);
// Move Out of the open step; the packing lot is complete when procId is the last step
// of the packing part's route.
PackingMove movePackingOut(const db::Session& s, const QString& ptNo, qint64 stepToClose, const QString& procId,
                           qint64 outQty, const QString& packingPart, const QString& user);

// ---- hand-over to the shop-floor pre-processing (on its own connection) ----

// A hand-over still to be sent, kept on the main connection (pt_handover) from the
// packing save until its row stands in the pre-processing table.
struct HandOver {
    QString ptNo, packingPart, project;
    QDateTime time;
    qint64 goods = 0;
};
void insertPendingHandOver(const db::Session& s, const HandOver& h, const QString& user);
void deletePendingHandOver(const db::Session& s, const QString& ptNo);
// Every hand-over still to be sent, by packing lot number.
QList<HandOver> pendingHandOvers(const db::Session& s);
// Whether the database has no pt_handover table (a factory database its keys script
// has not been run on); another failure of the look throws.
bool handOverTableMissing(const db::Session& s);
// What a user is told when that table is missing: the table, what it is for, and the
// script that creates it on the database's server.
QString handOverTableMissingText(const db::Session& s);

void deleteHandOver(const db::Session& link, const QString& ptNo);
void insertHandOver(const db::Session& link, const QString& ptNo, const QString& packingPart, const QDateTime& t,
                    qint64 goods, const QString& customer, const QString& project);

// ---- clock ----

// The database's clock, to the second.
QDateTime databaseNow(const db::Session& s);

}  // namespace shopfloor::common
