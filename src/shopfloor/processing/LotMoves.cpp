#include "shopfloor/processing/LotMoves.h"

#include "platform/Transaction.h"
#include "shopfloor/common/Routes.h"

namespace processing {

void writeMoveIn(const db::Session& s, const MoveIn& m) {
    const QString now = s.dialect().now();
    db::Transaction t(s);
    s.execute(QStringLiteral("INSERT INTO wip_info (mc_id, lot_no, proc_id, proc_seq, in_time, operator_id, in_qty, "
                             "                      ltcc_pn, status, master_lot, gw21_ip, update_user, update_time) "
                             "VALUES (?, ?, ?, ?, %1, ?, ?, ?, 'LP', ?, ?, ?, %1)")
                  .arg(now),
              {m.machineId, m.lotNo, m.procId, m.stepNo, m.operatorId, m.qty, m.ltccPn, m.masterLot, m.gatewayIp,
               m.operatorId});
    s.execute(QStringLiteral("UPDATE lot_info "
                             "   SET proc_id = ?, proc_seq = ?, in_time = %1, in_qty = ?, out_time = NULL, "
                             "       out_qty = 0, status = 'LP', operator_id = ?, update_user = ?, update_time = %1 "
                             " WHERE lot_no = ?")
                  .arg(now),
              {m.procId, m.stepNo, m.qty, m.operatorId, m.userId, m.lotNo});
    t.commit();
}

bool writeMoveOut(const db::Session& s, const MoveOut& m) {
    const QString now = s.dialect().now();
    db::Transaction t(s);
    s.execute(QStringLiteral("UPDATE wip_info "
                             "   SET out_time = %1, out_qty = ?, update_user = ?, update_time = %1 "
                             " WHERE lot_no = ? "
                             "   AND proc_seq = ?")
                  .arg(now),
              {m.qty, m.userId, m.lotNo, m.stepNo});
    s.execute(QStringLiteral("UPDATE lot_info "
                             "   SET out_time = %1, out_qty = ?, update_user = ?, update_time = %1 "
                             " WHERE lot_no = ? "
                             "   AND proc_seq = ?")
                  .arg(now),
              {m.qty, m.userId, m.lotNo, m.stepNo});
    const bool last = sfcommon::lastRouteProcess(s, m.ltccPn) == m.procId;
    if (last) s.execute(QStringLiteral("UPDATE lot_master SET status = 'LZ' WHERE lot_no = ?"), {m.lotNo});
    t.commit();
    return last;
}

}  // namespace processing
