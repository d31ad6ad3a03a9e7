/*
 * Lists lots with an open on-hold step and releases the ticked ones. As with Set_Hold,
 * LotHoldScreen supplies the window, the password check, the ticked rows and listedLots. Each
 * ticked row goes to releaseLot, which returns false when that hold is no longer open. The loop
 * counts the releases, collects the lots found already released and carries on to the next row.
 * Afterwards it reports both outcomes and reloads the list.
 */
#include "shopfloor/processing/Set_Release.h"

#include <QPushButton>

#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/Session.h"
#include "shell/frame/Module.h"
#include "shell/grid/FlexGrid.h"
#include "shell/shapes/ScreenKit.h"
#include "shopfloor/common/Lots.h"
#include "shopfloor/processing/LotMoves.h"

namespace Module = shell::Module;

namespace shopfloor::processing {

Set_Release::Set_Release(QWidget* parent)
    : LotHoldScreen({.name = QStringLiteral("Set_Release"),
                     .caption = QStringLiteral("Setting - Release LTCC"),
                     .widthTwips = 8952,
                     .heightTwips = 6876,
                     .gridWidthTwips = 8775,
                     .gridName = QStringLiteral("Lots on hold"),
                     .writeName = QStringLiteral("cmdSave"),
                     .writeCaption = QStringLiteral("Release"),
                     .headers = {"A", "Lot No", "Current Process", "Seq", "Hold Time", "QTY", "Part No"},
                     .widthsTwips = {300, 1200, 1500, 800, 1800, 700, 1500}},
                    parent) {
    cmdSave = writeButton();
    connect(cmdSave, &QPushButton::clicked, this, &Set_Release::cmdSave_Click);
    LoadHeldLotList();
}

void Set_Release::LoadHeldLotList() {
    try {
        // Rows with status kLotOnHold and no out_time are the holds still open; in_time fills Hold
        // Time and in_qty fills QTY.
        showLots(Module::shopFloor().query("select lot_no,proc_id,proc_seq,in_time,in_qty,ltcc_pn " +
                                               QStringLiteral(" from wip_info ") +
                                               "where status=? and out_time is null " + "order by lot_no",
                                           {shopfloor::common::kLotOnHold}));
    } catch (const platform::NumberedError& e) {
        // The query throws before showLots, so the grid is not refilled.
        ui::ShowError(e);
    }
}

void Set_Release::cmdSave_Click() {
    if (!passwordConfirmed()) return;
    if (!ui::confirm(QStringLiteral("Confirm to release this LTCC?"))) return;

    const db::Session s = Module::shopFloor();
    int released = 0;
    QStringList gone;
    try {
        // The recordset is read once, before the loop. Columns 0, 1 and 2 are lot_no, proc_id and
        // proc_seq, and r - 1 maps a grid row past the header.
        const db::Recordset& listed = listedLots();
        for (int r : tickedRows()) {
            const QString lot = listed.textAt(r - 1, 0);
            // Only a hold row still open is closed: another workstation may have
            // released the lot since the list was read.
            if (releaseLot(s, lot, listed.textAt(r - 1, 1), listed.at(r - 1, 2).toLongLong(), Module::CurrentUserID))
                ++released;
            else gone << lot;
        }
    } catch (const platform::NumberedError& e) {
        // An error ends the loop with no message for rows already released, and the grid is not
        // reloaded.
        ui::ShowError(e);
        return;
    }
    // Both messages can show. With three lots ticked, two released and one gone, the success
    // message appears, then the warning naming the one lot.
    if (released > 0) ui::msgBox(QStringLiteral("This LTCC has been released"));
    if (!gone.isEmpty())
        ui::msgBox("Already released at another workstation, not released again: " + gone.join(QStringLiteral(", ")),
                   ui::Buttons::Ok, ui::Icon::Exclamation);
    // Reloading drops the rows that are no longer on hold in the query.
    LoadHeldLotList();
}

}  // namespace shopfloor::processing
