#include "shopfloor/processing/Set_Hold.h"

#include <QPushButton>

#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "platform/Transaction.h"
#include "shell/frame/Module.h"
#include "shell/grid/FlexGrid.h"
#include "shell/shapes/ScreenKit.h"
#include "shopfloor/common/Lots.h"

namespace Module = shell::Module;

namespace processing {

namespace {

// Step numbers are 16-bit in the lot screens.
constexpr long long kMaxStepNo = 32767;

// The listed "Seq" against the lot's highest step now.
bool sameStep(const QString& listed, const QVariant& highest) {
    bool ok = false;
    const long long n = listed.trimmed().toLongLong(&ok);
    return ok ? n == highest.toLongLong() : listed == highest.toString();
}

}  // namespace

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
    cmdHold = writeButton();
    connect(cmdHold, &QPushButton::clicked, this, &Set_Hold::cmdHold_Click);
    LoadHoldableLotList();
}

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
            {sfcommon::kLotCompleted}));
    } catch (const db::DbError& e) {
        ui::ShowError(e);
    }
}

void Set_Hold::cmdHold_Click() {
    if (!passwordConfirmed()) return;
    if (!ui::confirm(QStringLiteral("Confirm to hold this LTCC?"))) return;

    const db::Session s = Module::shopFloor();
    bool stopped = false;
    try {
        for (int r : tickedRows()) {
            const QString lot = msfgInfo->textMatrix(r, 1);
            // The hold row and the lot's status land together.
            db::Transaction t(s);
            const db::Recordset last = s.query("SELECT lot_no, max(proc_seq) " + QStringLiteral(" FROM wip_info ") +
                                                   "WHERE lot_no = ? " + "GROUP BY lot_no",
                                               {lot});
            if (last.isEmpty()) continue;
            // The lot moved on since the list was read.
            if (!sameStep(msfgInfo->textMatrix(r, 3), last.at(0, 1))) {
                stopped = true;
                break;
            }
            const qint64 seq = last.at(0, 1).toLongLong();
            const db::Recordset step = s.query("SELECT out_qty, ltcc_pn " + QStringLiteral(" FROM wip_info ") +
                                                   "WHERE lot_no = ? " + "AND proc_seq = ?",
                                               {lot, seq});
            if (step.isEmpty() || step.isNull(0)) {
                stopped = true;
                break;
            }
            const qint64 holdSeq = sfcommon::nextStepNumber(seq);
            if (holdSeq > kMaxStepNo) throw db::DbError(6, QStringLiteral("Overflow"));
            s.execute("INSERT INTO wip_info (lot_no, proc_id, proc_seq, in_time, operator_id, in_qty, ltcc_pn, "
                      "update_user, update_time, status) VALUES (?, ?, ?, " +
                          s.dialect().now() + ", ?, ?, ?, ?, " + s.dialect().now() + ", ?)",
                      {lot, sfcommon::kHoldProc, holdSeq, Module::CurrentUserID, step.at(0, 0), step.text(1),
                       Module::CurrentUserID, sfcommon::kLotOnHold});
            s.execute("UPDATE lot_master SET status = ? " + QStringLiteral("WHERE lot_no = ?"),
                      {sfcommon::kLotOnHold, lot});
            t.commit();
        }
    } catch (const db::DbError& e) {
        ui::ShowError(e);
        return;
    }
    ui::msgBox(stopped ? QStringLiteral("Cannot hold at this moment")
                       : QStringLiteral("Record has been hold successfully"));
    LoadHoldableLotList();
}

}  // namespace processing
