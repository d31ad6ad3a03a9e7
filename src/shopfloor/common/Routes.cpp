/*
 * Reads the parts' routes from proc_seq and saves route and queue-time edits made on a screen.
 * Each save opens a transaction and locks rows. It then compares what is stored now with the
 * snapshot the screen loaded (storedRoute or queueTimeSnapshot), and writes and commits only when
 * they still match, so a change from another workstation is refused rather than overwritten.
 * partRoute feeds nextRouteStep, which picks the step after a lot's history in memory.
 */
#include "shopfloor/common/Routes.h"

#include "platform/Transaction.h"
#include "shopfloor/common/Lots.h"

namespace shopfloor::common {

QStringList subItems() {
    // The first entry comes from kSmtPhase, so the list's first sub item is the same text the
    // route saves write.
    return {QString::fromLatin1(kSmtPhase), QStringLiteral("2.SIP phase"), QStringLiteral("3.Shipment")};
}

db::Recordset projectList(const db::Session& s) {
    return s.query(QStringLiteral("SELECT proj_id FROM proj_info ORDER BY proj_id"));
}

db::Recordset projectParts(const db::Session& s, const QString& projectId) {
    return s.query(QStringLiteral("SELECT ltcc_pn FROM part_info WHERE proj_id = ? ORDER BY ltcc_pn"), {projectId});
}

db::Recordset routeSteps(const db::Session& s, const QString& part, const QString& subItem) {
    return s.query(QStringLiteral("SELECT a.proc_seq, a.proc_id, b.proc_desc "
                                  "FROM proc_seq a LEFT JOIN proc_list b ON a.proc_id = b.proc_id "
                                  "WHERE a.ltcc_pn = ? AND a.sub_item = ? ORDER BY a.proc_seq"),
                   {part, subItem});
}

QStringList storedRoute(const db::Session& s, const QString& part, const QString& subItem) {
    const db::Recordset rs = s.query(QStringLiteral("SELECT proc_seq, proc_id FROM proc_seq "
                                                    "WHERE ltcc_pn = ? AND sub_item = ? ORDER BY proc_seq"),
                                     {part, subItem});
    QStringList out;
    // Each step becomes "seq|proc_id", for example step 10 of process X gives "10|X"; saveRoute
    // compares these lists whole, order included.
    for (int i = 0; i < rs.RecordCount(); ++i) out << rs.textAt(i, 0) + QLatin1Char('|') + rs.textAt(i, 1);
    return out;
}

namespace {

// Locks the part's row, so that route and queue-time saves of one part take turns;
// false when the part is gone.
bool lockPart(const db::Session& s, const QString& part) {
    // lockRows lets the dialect add its row-lock form to the select; an empty result means the
    // part row is gone, and a found row stays locked until the transaction ends.
    return !s.query(s.dialect().lockRows(QStringLiteral("SELECT ltcc_pn FROM part_info WHERE ltcc_pn = ?")), {part})
                .isEmpty();
}

long long countFor(const db::Session& s, const QString& sql, const QString& part) {
    return s.scalar(sql, {part}).toLongLong();
}

}  // namespace

RouteSaveOutcome saveRoute(const db::Session& s, const QString& part, const QString& subItem, const QStringList& loaded,
                           const QVector<RouteStepRow>& steps, const QString& user) {
    db::Transaction t(s);
    if (!lockPart(s, part)) return RouteSaveOutcome::PartGone;
    // Any LTCC lot or packing lot on the part blocks the save, since lots already follow its
    // route.
    if (countFor(s, QStringLiteral("SELECT COUNT(*) FROM lot_info WHERE ltcc_pn = ?"), part) > 0 ||
        countFor(s, QStringLiteral("SELECT COUNT(*) FROM pt_list WHERE ltcc_pn = ?"), part) > 0)
        return RouteSaveOutcome::HasLots;
    // One wip_info row of the part is allowed; two or more count as history.
    if (countFor(s, QStringLiteral("SELECT COUNT(*) FROM wip_info WHERE ltcc_pn = ?"), part) > 1)
        return RouteSaveOutcome::HasHistory;
    // Compared only after the part lock is held, so a route saved meanwhile by another workstation
    // shows up here; every early return leaves the transaction uncommitted.
    if (storedRoute(s, part, subItem) != loaded) return RouteSaveOutcome::RouteChanged;

    // The sub item's rows are deleted and inserted again, and the insert sets no queue-time
    // columns, so those settings of the old rows do not carry over.
    s.execute(QStringLiteral("DELETE FROM proc_seq WHERE ltcc_pn = ? AND sub_item = ?"), {part, subItem});
    // The dialect's current-time expression is spliced into the SQL text, so update_time takes the
    // database's clock rather than the workstation's.
    const QString insert = "INSERT INTO proc_seq (proc_id, proc_seq, ltcc_pn, sub_item, update_user, update_time) "
                           "VALUES (?, ?, ?, ?, ?, " +
                           s.dialect().now() + ")";
    for (const RouteStepRow& step : steps) s.execute(insert, {step.procId, step.seq, part, subItem, user});
    // Reached only when every insert has run, so the route is replaced whole or not at all.
    t.commit();
    return RouteSaveOutcome::Saved;
}

db::Recordset queueTimeSteps(const db::Session& s, const QString& part) {
    return s.query(QStringLiteral("SELECT a.ltcc_pn, a.proc_seq, a.proc_id, b.proc_desc, a.send_msg, a.std_queue_time, "
                                  "a.remind_time FROM proc_seq a INNER JOIN proc_list b ON a.proc_id = b.proc_id "
                                  "WHERE a.ltcc_pn = ? ORDER BY a.ltcc_pn, a.proc_seq"),
                   {part});
}

QStringList queueTimeSnapshot(const db::Recordset& steps) {
    QStringList out;
    for (int i = 0; i < steps.RecordCount(); ++i) {
        QStringList fields;
        for (int f = 0; f < steps.fieldCount(); ++f) {
            const QVariant v = steps.at(i, f);
            // Numbers as numbers: a driver may give 2.5 as "2.50" one time and 2.5 the next.
            bool number = false;
            const double d = v.toDouble(&number);
            // NULL becomes "-". From field 4 on (send_msg, std_queue_time, remind_time), numbers
            // are re-printed, so "2.50" and 2.5 both give "2.5"; fields 0 to 3 are compared as
            // text.
            fields << (v.isNull() ? QStringLiteral("-") : f >= 4 && number ? QString::number(d) : v.toString());
        }
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

bool saveQueueTimes(const db::Session& s, const QString& part, const QStringList& loaded,
                    const QVector<QueueTimeRow>& rows, const QString& user) {
    db::Transaction t(s);
    // The rows are read only to lock them; the result is discarded and the check below reads them
    // again.
    s.query(s.dialect().lockRows(QStringLiteral("SELECT proc_seq FROM proc_seq WHERE ltcc_pn = ?")), {part});
    // A snapshot that differs from the loaded one returns false before any update runs.
    if (queueTimeSnapshot(queueTimeSteps(s, part)) != loaded) return false;
    const QString update = "UPDATE proc_seq SET send_msg = ?, std_queue_time = ?, remind_time = ?, "
                           "update_user = ?, update_time = " +
                           s.dialect().now() + " WHERE ltcc_pn = ? AND proc_seq = ? AND proc_id = ?";
    for (const QueueTimeRow& r : rows) {
        // An update that matches no row returns false before the commit, so the rows updated
        // earlier in the loop are not committed either.
        if (s.execute(update, {r.watched ? 1 : 0, r.stdHours, r.remindMinutes, user, part, r.seq, r.procId}) == 0)
            return false;
    }
    t.commit();
    return true;
}

db::Recordset processList(const db::Session& s) {
    return s.query(QStringLiteral("SELECT proc_id, proc_desc FROM proc_list ORDER BY proc_id"));
}

QVector<RouteStep> partRoute(const db::Session& s, const QString& ltccPn) {
    const db::Recordset rs = s.query(QStringLiteral("SELECT proc_id, sub_item "
                                                    "  FROM proc_seq "
                                                    " WHERE ltcc_pn = ? "
                                                    " ORDER BY sub_item, proc_seq"),
                                     {ltccPn});
    QVector<RouteStep> out;
    out.reserve(rs.RecordCount());
    // Sub items sort as text, so "1.SMT phase" comes before "2.SIP phase" and "3.Shipment", and
    // each sub item's steps follow in proc_seq order.
    for (int i = 0; i < rs.RecordCount(); ++i) out.append({rs.textAt(i, 0), rs.textAt(i, 1)});
    return out;
}

QString lastRouteProcess(const db::Session& s, const QString& ltccPn) {
    // Both keys descending, so the first row is the last step of the last sub item.
    const db::Recordset rs = s.query(QStringLiteral("SELECT proc_id "
                                                    "  FROM proc_seq "
                                                    " WHERE ltcc_pn = ? "
                                                    " ORDER BY sub_item DESC, proc_seq DESC"),
                                     {ltccPn});
    // A part with no proc_seq rows gives an empty string.
    return rs.isEmpty() ? QString() : rs.text(0);
}

std::optional<QString> routeSubItemOf(const db::Session& s, const QString& ltccPn, const QString& procId) {
    const db::Recordset rs = s.query(QStringLiteral("SELECT sub_item "
                                                    "  FROM proc_seq "
                                                    " WHERE ltcc_pn = ? "
                                                    "   AND proc_id = ?"),
                                     {ltccPn, procId});
    // The statement has no ORDER BY, so when the process stands under more than one sub item it
    // does not fix which row comes first.
    if (rs.isEmpty()) return std::nullopt;
    return rs.text(0);
}

bool routeHasProcess(const db::Session& s, const QString& ltccPn, const QString& procId) {
    return !s.query(QStringLiteral("SELECT proc_seq "
                                   "  FROM proc_seq "
                                   " WHERE ltcc_pn = ? "
                                   "   AND proc_id = ?"),
                    {ltccPn, procId})
                .isEmpty();
}

RouteStep nextRouteStep(const QVector<RouteStep>& route, const QStringList& history, const QString& lotSubItem) {
    // History is walked newest first, and each entry is matched against the first route row with
    // that process. With route A, B, C and history A, X: X matches nothing, A matches row 0, so B
    // is returned; history ending in C gives the kCompleteText pair.
    for (int h = history.size() - 1; h >= 0; --h) {
        for (int r = 0; r < route.size(); ++r) {
            if (route[r].procId != history[h]) continue;
            if (r + 1 < route.size()) return route[r + 1];
            return {QString::fromLatin1(kCompleteText), QString::fromLatin1(kCompleteText)};
        }
    }
    // No history entry is on the route, so the lot starts at the first step of its own sub item.
    for (const RouteStep& step : route)
        if (step.subItem == lotSubItem) return step;
    // A route without that sub item gives a RouteStep with both fields empty.
    return {};
}

}  // namespace shopfloor::common
