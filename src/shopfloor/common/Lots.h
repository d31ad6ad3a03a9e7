#pragma once
// Statements and rules on lots that several shop-floor screens share. Every
// function takes the shop-floor session.
//
// A lot (lot_no) is a set of panels (lot_master, one row per panel); its part comes
// through its panels (prod_master -> ltcc_master); its current step is its lot_info
// row and its step history the wip_info rows. Chip rows (panel_info) hold the serial
// numbers and defects of parts with a chip map; parts marked "NN" keep defect
// quantities per panel, process and code instead (map_id 0).

#include <QString>
#include <QVariant>
#include <optional>

#include "platform/NumberedError.h"
#include "platform/Recordset.h"
#include "platform/Session.h"

namespace shell {
class FlexGrid;
}

// ---- statuses (lot_master, lot_info, wip_info) ----

namespace shopfloor::common {

inline constexpr const char* kLotInProcess = "LP";
inline constexpr const char* kLotOnHold = "LH";
inline constexpr const char* kLotCompleted = "LZ";
inline constexpr const char* kPackingInProcess = "PP";  // a packing lot's wip_info rows
inline constexpr const char* kPackingCompleted = "PZ";  // pt_list only

// ---- processes with a fixed meaning; none of them is a route step ----

inline constexpr const char* kIncomingProc = "00000";
inline constexpr const char* kHoldProc = "HOLD";
inline constexpr const char* kCompleteProc = "ZZZZZ";
inline constexpr const char* kIncomingText = "INCOMING";
inline constexpr const char* kCompleteText = "Complete";

// A process id as lists and history grids show it: '00000' as "INCOMING", 'ZZZZZ' as
// "Complete", any other unchanged.
QString processShown(const QString& procId);
// A shown process back as stored: "INCOMING" is '00000'.
QString processStored(const QString& shown);

// A new history row takes the lot's last step number + 1 (it counts passages, not
// route positions).
inline qint64 nextStepNumber(qint64 lastStep) { return lastStep + 1; }

// ---- parts ----

// action1 followed by action2 of the part; "NN" marks a part without chip map.
inline constexpr const char* kNoChipMap = "NN";
inline bool hasChipMap(const QString& actionCode) { return actionCode != QLatin1String(kNoChipMap); }

// ---- chip positions ----

// Position k (map_id k) is the k-th cell counted row by row from the top-left cell:
// grid row ((k - 1) div cols) + 1, grid column ((k - 1) mod cols) + 1.
struct ChipCell {
    int row = 0;
    int col = 0;
    bool operator==(const ChipCell& o) const { return row == o.row && col == o.col; }
};
ChipCell chipCell(int mapId, int panelCols);
int chipMapId(int gridRow, int gridCol, int panelCols);
// Rows are labelled from panelRows at the top down to 1.
int chipRowLabel(int gridRow, int panelRows);
// Columns are labelled A .. Z, AA, AB .. from the left (grid column 1 is A).
QString chipColumnLetters(int gridCol);

// ---- chip-map grids ----

// The chip map of one panel: a fixed row of column letters, a fixed column of row
// labels, panelCols x panelRows empty chip cells. Nothing happens when maxChips <= 0.
void BuildPanelMapGrid(shell::FlexGrid* grid, int maxChips, int panelRows, int panelCols);
// Every chip cell of the map emptied: no text, the grid's back colour, black bold text.
void ClearPanelMap(shell::FlexGrid* grid);
// Widens the chip columns, all alike, until the longest chip text fits (a serial number
// with its code); never narrower than the map is built.
void FitChipColumns(shell::FlexGrid* grid);
// The defect quantity list of a part without chip map: a hidden column 0, then
// "Panel No", "Process", "Defect Code" and "Defect Qty"; the first three merge.
void BuildDefectListGrid(shell::FlexGrid* grid);

// ---- statements ----

struct LotHeader {
    bool found = false;
    QString masterLot;  // "" when the lot has none
    QString subItem;
};
// Master lot and sub item of the lot's panels (the first row when they differ).
LotHeader lotHeader(const db::Session& s, const QString& lotNo);

struct LotPart {
    bool found = false;
    QString partNo;
    int maxChips = 0;
    int panelRows = 0;
    int panelCols = 0;
    QString actionCode;
};
// The part of the lot's panels, from ltcc_master. A part without chip count or map
// size is a broken part setting: DbError.
LotPart lotPart(const db::Session& s, const QString& lotNo);

// The lot's step history as the lot screens show it, by step number, its fields in the
// history grid's order: proc_seq, ltcc_pn, proc_id (shown: "INCOMING" for '00000'),
// in_time, in_qty, out_time, out_qty, user_name (the operator), cnt (the lot's recorded
// defect quantity at the row's process), status_desc, mc_id, then status. Rows whose
// status has no status_list row are left out.
db::Recordset lotHistory(const db::Session& s, const QString& lotNo);

// Text of a history row's "Defect Qty": the recorded defects at its process; without
// any, in_qty - out_qty when both are known and differ; else "".
QString historyDefectQty(const QVariant& cnt, const QVariant& inQty, const QVariant& outQty);

// The lot's status in lot_master; by its master lot too when it has one. "" when the
// lot has no row.
QString lotStatus(const db::Session& s, const QString& lotNo, const QString& masterLot);

// proc_type of a process; nullopt when the process is unknown.
std::optional<QString> processType(const db::Session& s, const QString& procId);
// Whether the process is a serial-number step (proc_type "SN").
bool isSerialStep(const db::Session& s, const QString& procId);

// The lot's good quantity. Parts with a chip map: the chip rows without a defect;
// nullopt when the lot has no chip rows at all. "NN" parts: the incoming quantity
// (0 without an incoming row) less every recorded defect quantity of the lot.
std::optional<qint64> goodQuantity(const db::Session& s, const QString& lotNo, const QString& actionCode);

// The usage-control rows of a process with the operators' names (empty for an
// operator without a user_list row): mc_id, user_id, user_name, gw21_ip, ordered by
// machine and operator name.
db::Recordset machinesOfProcess(const db::Session& s, const QString& procId);

struct StepRow {
    bool found = false;
    qint64 seq = 0;
    QString procId;
};
// The lot's latest step row in process ('LP', the highest step number).
StepRow latestInProcessStep(const db::Session& s, const QString& lotNo);

struct LastStep {
    bool found = false;
    qint64 seq = 0;
    QString procId;  // as stored
    bool open = false;
};
// The lot's last history row as the lot screen shows it (rows whose status has no
// status_list row are not shown).
LastStep lastShownStep(const db::Session& s, const QString& lotNo);

// ---- many workstations ----

// Locks the lot's panel rows until the caller's transaction ends, so that another
// workstation's write of the lot waits for it. The first statement of every
// transaction that re-checks a lot before writing it.
void lockLot(const db::Session& s, const QString& lotNo);

// Locks, until the caller's transaction ends, the row that saves drawing a new number
// of a series without a row of its own (serial numbers, material ids, packing lot
// numbers) take turns on: the incoming step's proc_list row ('00000'). A save takes it
// before it checks that its number is free, so a second save waits and then sees the
// first's rows, on a database without keys too. Taken before any lot's rows. False
// when the row is missing: nothing is locked then, and the save must write nothing
// (numberSeriesRowMissingText says why).
[[nodiscard]] bool lockNumberSeries(const db::Session& s);
// What a user is told when that row is missing: the row, why the save needs it, and
// how to add it again.
QString numberSeriesRowMissingText();

// Whether the failure is a key collision: a row with that key was written meanwhile,
// by another workstation as a rule.
bool isKeyCollision(const platform::NumberedError& e);

}  // namespace shopfloor::common
