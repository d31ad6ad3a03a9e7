#pragma once
// Reads of the parts' process routes (proc_seq) and the route rules the lot screens
// share: the route in its order, the last step, and the step that follows a lot's
// history. Every function takes the shop-floor session.

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "platform/Db.h"

namespace sfcommon {

// The sub item every route the system writes belongs to.
inline constexpr const char* kSmtPhase = "1.SMT phase";

struct RouteStep {
    QString procId;
    QString subItem;
    bool operator==(const RouteStep& o) const { return procId == o.procId && subItem == o.subItem; }
};

// A part's route over all its sub items, ordered by sub item, then step number.
QVector<RouteStep> partRoute(const db::Session& s, const QString& ltccPn);

// The process of the part's last route step (the last step of its last sub item);
// "" when the part has no route.
QString lastRouteProcess(const db::Session& s, const QString& ltccPn);

// The sub item of the part's route row of a process; nullopt when the process is not
// on the part's route.
std::optional<QString> routeSubItemOf(const db::Session& s, const QString& ltccPn, const QString& procId);

// Whether the process is a step of the part's route (any sub item).
bool routeHasProcess(const db::Session& s, const QString& ltccPn, const QString& procId);

// The step that follows a lot's history on its route. history holds the processes of
// the lot's history rows as shown (oldest first). The newest row whose process is on
// the route decides: the route row after its first match, or procId and subItem both
// "Complete" when that match is the route's last row. Rows whose process is not on
// the route (incoming, holds, removed steps) are passed over. Without any match: the
// first route row of the lot's own sub item, or an empty step.
RouteStep nextRouteStep(const QVector<RouteStep>& route, const QStringList& history,
                        const QString& lotSubItem);

}  // namespace sfcommon
