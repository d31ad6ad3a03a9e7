#pragma once
// The serial numbers of a lot's chips: whether every chip of a lot has its number.
// Every function takes the shop-floor session.

#include <QString>

#include "platform/Session.h"

// ---- the chips of a lot (panel_info of the lot's panels in lot_master) ----

namespace sfcommon {

// Chips of the lot's panels.
qint64 countLotChips(const db::Session& s, const QString& lotNo);
// Chips of the lot's panels that have no serial number yet.
qint64 countLotChipsWithoutSerial(const db::Session& s, const QString& lotNo);
// Panels of the lot.
qint64 countLotPanels(const db::Session& s, const QString& lotNo);

// True when every chip of the lot has a serial number and the lot holds pcsPerPanel
// chips for each of its panels. Statement errors throw db::DbError.
bool IsLotSerialComplete(const db::Session& s, const QString& lotNo, int pcsPerPanel);

}  // namespace sfcommon
