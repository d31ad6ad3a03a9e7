#pragma once
// Statements and rules on chip defects that the lot screen, the defect modification
// and the defect import share. Every function takes the shop-floor session.
//
// A chip-map part keeps one panel_info row per chip position (map_id k, its serial
// number in sn_no) and at most one defect a chip: the code in defect_id, the process
// that recorded it in proc_id, defect_qty 1 (0 once the defect is removed). A part
// without chip map ("NN") keeps one row per panel, process and code with map_id 0 and
// the number of rejected chips in defect_qty.

#include <QColor>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "platform/Recordset.h"
#include "platform/Session.h"

// ---- chip-map colours ----

namespace shopfloor::common {

inline const QColor kCurrentProcessBack{0xFF, 0xFF, 0x00};  // a defect of the process worked on
inline const QColor kOtherProcessBack{0xFF, 0x00, 0x00};    // a defect of another process (white text)
inline const QColor kMarkedChipBack{0x00, 0xFF, 0xFF};      // the chip looked for, or a serial of another lot
inline const QColor kLegendCurrentProcess{0xFF, 0xFF, 0x80};
inline const QColor kLegendOtherProcess{0xFF, 0x00, 0x00};
inline const QColor kLegendOtherLot{0x00, 0xFF, 0xFF};
inline const QColor kDefectFrameBack{0x00, 0xC0, 0x00};
inline const QColor kHeaderBack{0xE0, 0xE0, 0xE0};

// ---- defect codes ----

// Whether the code is a defect_code row (as stored: no case folding).
bool isDefectCode(const db::Session& s, const QString& code);
// Every defect code, for checking many rows at once.
QSet<QString> defectCodes(const db::Session& s);

// ---- chips ----

// Whether any chip row carries the serial number.
bool serialExists(const db::Session& s, const QString& serial);
// The chip of a serial number among the lot's panels: panel_no, map_id, defect_id,
// proc_id, ordered by panel_no, map_id (empty when the serial is on another lot).
db::Recordset serialInLot(const db::Session& s, const QString& lotNo, const QString& serial);
// A panel's chip rows in position order: map_id, defect_id, proc_id, sn_no.
db::Recordset panelChips(const db::Session& s, const QString& panelNo);
// What a panel's chip rows hold, one text a row in position order (position, serial,
// code, process), to tell whether they changed since they were shown.
QStringList panelSnapshot(const db::Session& s, const QString& panelNo);
// Writes the defect of chip position k of a panel: the code (an empty code removes
// the defect: NULL, defect_qty 0), the process, the user and the database's time.
// Returns the rows written: 0 when the position has no chip row.
int writeChipDefect(const db::Session& s, const QString& panelNo, int mapId, const QString& procId, const QString& code,
                    const QString& userId);

// The lot's panels with their good chips (rows without a defect code): panel_no, cnt
// (NULL for a panel without good chips), ordered by panel_no.
db::Recordset lotPanelGoodCounts(const db::Session& s, const QString& lotNo);
// The lot's history steps, oldest first: proc_seq, proc_id.
db::Recordset lotSteps(const db::Session& s, const QString& lotNo);

// ---- the import ----

// The lot's steps that an import may record defects at: its history rows whose
// process lies on the part's route (any sub item) at or after the route's first
// serial-number step, oldest first: proc_seq, proc_id.
db::Recordset importSteps(const db::Session& s, const QString& lotNo, const QString& partNo);
// The lot's serialised chips, listed for the import screen: proc_id, panel_no, sn_no,
// defect_id, update_user, update_time, user_name, ordered by panel_no, sn_no. With a
// process: only the chips with a defect recorded by that process.
db::Recordset recordedChips(const db::Session& s, const QString& lotNo, const QString& procId);
// serial number -> proc_id ("" for NULL) of every serialised chip of the lot.
QHash<QString, QString> lotSerials(const db::Session& s, const QString& lotNo);
// The lots holding chips with these serial numbers: serial -> lot_no, for those that
// some lot holds.
QHash<QString, QString> lotsOfSerials(const db::Session& s, const QStringList& serials);
// Clears the defect of a chip by its serial number (NULL code, defect_qty 0); the chip
// keeps the process it had. Returns the rows written.
int clearSerialDefect(const db::Session& s, const QString& serial, const QString& userId);
// Records a defect on a chip by its serial number. Returns the rows written.
int writeSerialDefect(const db::Session& s, const QString& serial, const QString& procId, const QString& code,
                      const QString& userId);

// ---- step quantities ----

// The step number of the lot's (first) incoming row; nullopt without one.
std::optional<qint64> incomingStep(const db::Session& s, const QString& lotNo);

// One history row as the re-balance sees it.
struct StepQuantity {
    qint64 seq = 0;
    QString procId;
    std::optional<qint64> inQty;
    std::optional<qint64> outQty;  // nullopt: the step is open
};

// The new quantities of the lot's steps from step number fromSeq on, in history
// order, given each process's defect count. A process's defects are taken off once,
// at its first passage from fromSeq on (chips carry no step number, only a process),
// so a later passage of the same process and every 'HOLD' row pass the running
// quantity on. The first step keeps its in quantity and gets out = in - defects;
// each later finished step gets in = the running quantity and out = in - defects;
// an open step gets in = the running quantity. Nothing changes when the first step
// is open or absent. Returns the rows to write, by step number.
QVector<StepQuantity> rebalancedSteps(const QVector<StepQuantity>& history, const QHash<QString, qint64>& defects,
                                      qint64 fromSeq);

// Re-balances the lot's step quantities from step number fromSeq on (see
// rebalancedSteps), writing each step by its own number. Runs inside the caller's
// transaction.
void rebalanceStepQuantities(const db::Session& s, const QString& lotNo, qint64 fromSeq);

// ---- quantities of parts without chip map ----

struct PanelOwner {
    bool found = false;
    QString lotNo;
};
// The lot of a panel (the first lot_master row of the panel).
PanelOwner panelOwner(const db::Session& s, const QString& panelNo);
// The defect quantity the process recorded on the panel for the code.
qint64 markedQuantity(const db::Session& s, const QString& panelNo, const QString& procId, const QString& code);
// Every defect quantity recorded on the panel, any process and code.
qint64 panelDefectTotal(const db::Session& s, const QString& panelNo);
// The lot's defect quantities recorded by the process: panel_no, proc_id, defect_id,
// defect_qty, ordered by panel_no, proc_id, defect_id.
db::Recordset lotDefectQuantities(const db::Session& s, const QString& lotNo, const QString& procId);
// The rows of a panel, process and code.
qint64 panelDefectRows(const db::Session& s, const QString& panelNo, const QString& procId, const QString& code);
// Records the quantity of a panel, process and code: the rows already there take it,
// else a new row (map_id 0, no serial number) is inserted.
void writePanelDefectQuantity(const db::Session& s, const QString& panelNo, const QString& procId, const QString& code,
                              qint64 qty, const QString& userId);
// Removes the rows of a panel, process and code.
void deletePanelDefect(const db::Session& s, const QString& panelNo, const QString& procId, const QString& code);

}  // namespace shopfloor::common
