/*
 * Lists lots whose latest step is finished and which are not completed, and puts the ticked ones
 * on hold. LotHoldScreen builds the window and grid from the layout given here. It also supplies
 * the write button, the password check, the ticked rows and listedLots. This class fills the list
 * through showLots. On Hold it calls holdLot for each ticked row, stops at the first lot that has
 * moved since listing, reports the outcome and reloads the list.
 */
#include "shopfloor/processing/Set_Hold.h"

#include <QPushButton>

#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "shell/frame/Module.h"
#include "shell/grid/FlexGrid.h"
#include "shell/shapes/ScreenKit.h"
#include "shopfloor/common/Lots.h"
#include "shopfloor/processing/LotMoves.h"

namespace Module = shell::Module;

namespace shopfloor::processing {

Set_Hold::Set_Hold(QWidget* parent)
    : LotHoldScreen({.name = QStringLiteral("Set_Hold"),
                     .caption = QStringLiteral("Setting - Hold LTCC"),
                     .widthTwips = 10908,
                     .heightTwips = 6864,
                     .gridWidthTwips = 10720,
                     .gridName = QStringLiteral("Lots between steps"),
                     .writeName = QStringLiteral("cmdHold"),
                     .writeCaption = QStringLiteral("Hold"),
                     .headers = {"A", "Lot No", "Current Process", "Seq", "In Time", "Out Time", "Part No"},
                     .widthsTwips = {400, 1500, 1500, 700, 2200, 2200, 1800}},
                    parent) {
    // The base class builds the write button from writeName and writeCaption; keeping it in
    // cmdHold lets the click be wired.
    cmdHold = writeButton();
    connect(cmdHold, &QPushButton::clicked, this, &Set_Hold::cmdHold_Click);
    // The list is filled at construction; loadList calls the same query whenever the base class
    // asks for a reload.
    LoadHoldableLotList();
}

// Subquery b gives each lot's highest proc_seq, and joining on it keeps only that step's row.
// DISTINCT still lists a lot twice if two rows at its top sequence differ in a selected column.
void Set_Hold::LoadHoldableLotList() {
    try {
        // Each lot's highest step, when it is finished and the lot is not complete.
        showLots(Module::shopFloor().query(
            "SELECT DISTINCT a.lot_no, a.proc_id, a.proc_seq, a.in_time, a.out_time , a.ltcc_pn "
            " FROM wip_info a, "
            "(SELECT   lot_no, MAX (proc_seq) AS mseq  FROM wip_info GROUP BY lot_no) b, "
            "lot_master c "
            "WHERE a.lot_no = b.lot_no "
            "AND a.lot_no = c.lot_no "
            "AND a.proc_seq = b.mseq "
            "AND c.status <> ? "
            "AND a.out_time IS NOT NULL "
            "ORDER BY a.lot_no",
            {shopfloor::common::kLotCompleted}));
    } catch (const platform::NumberedError& e) {
        // The query throws before showLots runs, so the grid is not refilled.
        ui::ShowError(e);
    }
}

void Set_Hold::cmdHold_Click() {
    if (!passwordConfirmed()) return;
    if (!ui::confirm(QStringLiteral("Confirm to hold this LTCC?"))) return;

    const db::Session s = Module::shopFloor();
    bool stopped = false;
    try {
        // Grid rows count from 1 past the header, so r - 1 indexes the recordset. Column 0 is
        // lot_no and column 2 is proc_seq, as in the SELECT.
        for (int r : tickedRows()) {
            // Each lot is held whole or not at all, after checking it still stands as listed.
            const db::Recordset& listed = listedLots();
            const HoldOutcome held =
                holdLot(s, listed.textAt(r - 1, 0), listed.at(r - 1, 2).toLongLong(), Module::CurrentUserID);
            // Moved means the lot no longer stands as listed. The loop stops there, so ticked rows
            // after it are not tried.
            if (held == HoldOutcome::Moved) {
                stopped = true;
                break;
            }
        }
    } catch (const platform::NumberedError& e) {
        // Returning here skips both the message and the reload, so the grid keeps the list read
        // before the click.
        ui::ShowError(e);
        return;
    }
    ui::msgBox(stopped ? QStringLiteral("Cannot hold at this moment")
                       : QStringLiteral("Record has been hold successfully"));
    // The list is re-read whether or not the loop stopped.
    LoadHoldableLotList();
}

}  // namespace shopfloor::processing
