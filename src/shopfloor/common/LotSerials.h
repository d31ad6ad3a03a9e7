#pragma once
// The serial numbers of a lot's chips: whether every chip of a lot has its number.
// Every function takes the shop-floor session.

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/Recordset.h"
#include "platform/Session.h"

// ---- the chips of a lot (panel_info of the lot's panels in lot_master) ----

namespace shopfloor::common {

// Chips of the lot's panels.
qint64 countLotChips(const db::Session& s, const QString& lotNo);
// Chips of the lot's panels that have no serial number yet.
qint64 countLotChipsWithoutSerial(const db::Session& s, const QString& lotNo);
// Panels of the lot.
qint64 countLotPanels(const db::Session& s, const QString& lotNo);

// True when every chip of the lot has a serial number and the lot holds pcsPerPanel
// chips for each of its panels. Statement errors throw db::DbError.
bool IsLotSerialComplete(const db::Session& s, const QString& lotNo, int pcsPerPanel);

// ---- serial-number generation ----

// The part's first serial-number step: proc_id (no row when the route has none).
db::Recordset firstSerialStep(const db::Session& s, const QString& part);
// Whether the lot has entered the step (an 'LP' row of it).
bool lotEnteredStep(const db::Session& s, const QString& lotNo, const QString& procId);
// The lot's serials can no longer be changed: they are complete and the lot has
// entered the part's first serial-number step.
bool lotSerialsLocked(const db::Session& s, const QString& lotNo, const QString& part, int pcsPerPanel);

// A chip row of a panel as the serial save compares it: "map_id|sn_no".
QString chipRowKey(const QVariant& mapId, const QVariant& serial);
// The panel's chip rows (those with a map_id) by map_id, as chipRowKey gives them.
QStringList panelChipRows(const db::Session& s, const QString& panelNo);

// A panel's serials as the screen confirmed them.
struct PanelSerials {
    QString lotNo, part, panelNo, user;
    int pcsPerPanel = 0;
    // The panel's chip rows when the screen showed it (panelChipRows); the save
    // refuses a panel changed since.
    QStringList shownRows;
    // The serial of chip position k + 1 ("" for none).
    QStringList cells;
};
// NoSeriesRow: the row the serial numbers' saves take turns on is missing
// (numberSeriesRowMissingText).
enum class SerialSave { Saved, Held, Completed, Locked, PanelChanged, SerialTaken, NoSeriesRow };
struct SerialSaved {
    SerialSave outcome = SerialSave::Saved;
    QString serial;  // the serial stored elsewhere (SerialTaken)
};
// Saves the serials in one transaction, after locking the lot's rows and checking
// again its status, the lock test and the panel's rows. With chip rows shown, each
// position's row is updated (a missing one inserted); without, the panel's rows are
// written afresh. progress(k) follows every position. Anything but Saved writes nothing.
SerialSaved savePanelSerials(const db::Session& s, const PanelSerials& p,
                             const std::function<void(int)>& progress = {});

}  // namespace shopfloor::common
