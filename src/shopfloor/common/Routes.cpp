#include "shopfloor/common/Routes.h"

#include "shopfloor/common/Lots.h"

namespace sfcommon {

QStringList subItems() {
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
    for (int i = 0; i < rs.RecordCount(); ++i) out.append({rs.textAt(i, 0), rs.textAt(i, 1)});
    return out;
}

QString lastRouteProcess(const db::Session& s, const QString& ltccPn) {
    const db::Recordset rs = s.query(QStringLiteral("SELECT proc_id "
                                                    "  FROM proc_seq "
                                                    " WHERE ltcc_pn = ? "
                                                    " ORDER BY sub_item DESC, proc_seq DESC"),
                                     {ltccPn});
    return rs.isEmpty() ? QString() : rs.text(0);
}

std::optional<QString> routeSubItemOf(const db::Session& s, const QString& ltccPn, const QString& procId) {
    const db::Recordset rs = s.query(QStringLiteral("SELECT sub_item "
                                                    "  FROM proc_seq "
                                                    " WHERE ltcc_pn = ? "
                                                    "   AND proc_id = ?"),
                                     {ltccPn, procId});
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
    for (int h = history.size() - 1; h >= 0; --h) {
        for (int r = 0; r < route.size(); ++r) {
            if (route[r].procId != history[h]) continue;
            if (r + 1 < route.size()) return route[r + 1];
            return {QString::fromLatin1(kCompleteText), QString::fromLatin1(kCompleteText)};
        }
    }
    for (const RouteStep& step : route)
        if (step.subItem == lotSubItem) return step;
    return {};
}

}  // namespace sfcommon
