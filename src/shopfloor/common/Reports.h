#pragma once
// Statements the shop-floor report windows share (process loading, output, yield).
// Every function takes the shop-floor session.

#include <QString>
#include <limits>

#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "platform/Session.h"

namespace shopfloor::common {

// Part numbers with description and type (ltcc_pn, ltcc_desc, pn_type), in part order:
// LTCC parts only, or packing parts too.
db::Recordset reportParts(const db::Session& s, bool withPacking);
// Markings (priority, marking_id, marking_desc) in priority order.
db::Recordset reportMarkings(const db::Session& s);
// A part's route with descriptions (proc_id, proc_desc, proc_seq), every sub item, in
// route order; steps whose process is not in proc_list are left out.
db::Recordset partRouteWithDesc(const db::Session& s, const QString& part);
// A part's type (pn_type): NULL for an LTCC part, 'P' for a packing part. No row for an
// unknown part.
db::Recordset partType(const db::Session& s, const QString& part);

// A sum as the reports keep it, a 32-bit whole number: beyond it the "Overflow" error
// (db::DbError 6).
inline qint64 checked32(qint64 v) {
    if (v > std::numeric_limits<qint32>::max() || v < std::numeric_limits<qint32>::min())
        throw db::DbError(6, QStringLiteral("Overflow"));
    return v;
}

}  // namespace shopfloor::common
