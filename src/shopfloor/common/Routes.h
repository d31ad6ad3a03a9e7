#pragma once
// Reads of the parts' process routes (proc_seq) and the route rules the shop-floor
// screens share: choosing a part by its project, the route in its order, the last
// step, the step that follows a lot's history, and the process list. Every function
// takes the shop-floor session.

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "platform/Recordset.h"
#include "platform/Session.h"

namespace shopfloor::common {

// The sub item every route the system writes belongs to.
inline constexpr const char* kSmtPhase = "1.SMT phase";

// The sub items a lot may follow, in list order; the first is kSmtPhase.
QStringList subItems();

// proj_id of every project, ordered by proj_id.
db::Recordset projectList(const db::Session& s);
// ltcc_pn of the project's parts, ordered by ltcc_pn.
db::Recordset projectParts(const db::Session& s, const QString& projectId);

// The part's route of one sub item in route order: proc_seq, proc_id, proc_desc.
// A step whose process has no proc_list row is listed too, its description NULL, so
// that a screen that rewrites the route keeps it.
db::Recordset routeSteps(const db::Session& s, const QString& part, const QString& subItem);

// The part's route of one sub item as stored, "seq|proc_id" in route order: what a
// route save compares with the route its screen loaded.
QStringList storedRoute(const db::Session& s, const QString& part, const QString& subItem);

// Saving a part's route (one sub item) while other workstations work on the part. In
// one transaction, with the part locked: the part still exists, still has no lot
// (lot_info) and no packing lot (pt_list), at most one history row (wip_info), and its
// route is still `loaded` (storedRoute as the screen read it); only then is the route
// replaced by `steps` (number, process; the queue times go). Anything else writes
// nothing and says what stood in the way. Throws db::DbError.
enum class RouteSaveOutcome { Saved, PartGone, HasLots, HasHistory, RouteChanged };
struct RouteStepRow {
    int seq = 0;
    QString procId;
};
RouteSaveOutcome saveRoute(const db::Session& s, const QString& part, const QString& subItem, const QStringList& loaded,
                           const QVector<RouteStepRow>& steps, const QString& user);

// The route steps of the part with their queue-time settings, of every sub item,
// as the queue-time window lists them: ltcc_pn, proc_seq, proc_id, proc_desc,
// send_msg, std_queue_time, remind_time; by proc_seq.
db::Recordset queueTimeSteps(const db::Session& s, const QString& part);
// Those steps as the window loaded them, one text per step: what its save compares.
QStringList queueTimeSnapshot(const db::Recordset& steps);

// Saving the queue-time settings of a part's steps: in one transaction, with the
// part's route rows locked, the steps are still as `loaded` (queueTimeSnapshot when
// the window read them), and each step's row is updated. False, with nothing
// written, when they were changed meanwhile. Throws db::DbError.
struct QueueTimeRow {
    int seq = 0;
    QString procId;
    bool watched = false;
    QVariant stdHours;       // NULL: none
    QVariant remindMinutes;  // NULL: none
};
bool saveQueueTimes(const db::Session& s, const QString& part, const QStringList& loaded,
                    const QVector<QueueTimeRow>& rows, const QString& user);

// proc_id and proc_desc of every process, ordered by proc_id.
db::Recordset processList(const db::Session& s);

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
RouteStep nextRouteStep(const QVector<RouteStep>& route, const QStringList& history, const QString& lotSubItem);

}  // namespace shopfloor::common
