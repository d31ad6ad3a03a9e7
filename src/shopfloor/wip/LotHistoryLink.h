#pragma once
// The drill-down into the lot-history windows, as every caller runs it: the question,
// unloading the target so that it opens afresh, writing the keys into its drop-down
// lists (which selects the entries and runs their Click), its Search, then showing it
// with the focus. A key that is not an entry of the target's list stops the drill-down
// before any search, with the error box.

#include <QString>

class QComboBox;

namespace shopfloor::wip {

// "Confirm to retrieve the Lot WIP history? " (Yes/No): true on Yes.
bool ConfirmLotHistory();

// Selects the entry whose text equals text (exactly, case-sensitively), as a user's
// choice does: the list's activated signal runs the window's Click. No such entry
// throws db::DbError(383, "'Text' property is read-only").
void WriteListText(QComboBox* cbo, const QString& text);

// Unloads QY_WIP_MAST, and QY_WIP_PARTNO too when both.
void UnloadLotHistories(bool both);

// Loads the (unloaded) window, writes the keys, searches, shows and focuses it. A key
// missing from a list throws db::DbError; the window is not shown then.
void ShowMasterLotHistory(const QString& masterLot, const QString& lotNo);
void ShowPartNoHistory(const QString& partNo, const QString& lotNo);

// The whole drill-down into QY_WIP_MAST: the question; on Yes unloading it (and its
// twin when unloadTwin), then ShowMasterLotHistory. A failure shows the error box.
// True when the window was shown.
bool DrillToMasterLot(const QString& masterLot, const QString& lotNo, bool unloadTwin = false);
// The same into QY_WIP_PARTNO; both windows are unloaded.
bool DrillToPartNo(const QString& partNo, const QString& lotNo);

}  // namespace shopfloor::wip
