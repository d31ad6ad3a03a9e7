#pragma once
// Fixtures for the material windows' tests: the master-data fixture with vendors and
// materials, the database's own day, and the window's material list.

#include <QTreeWidget>

#include "shopfloor/masterdata/MasterDataKit.h"
#include "shopfloor/settings/MaterialId.h"

namespace matkit {

using namespace mdkit;

struct MaterialFixture : Fixture {
    MaterialFixture() { standardRows(); }
    void vendor(const QString& id, const QVariant& desc, const QVariant& pn) {
        rows("vendor_list", "vendor_id, vendor_desc, vendor_pn, update_user", {{id, desc, pn, "LEE"}});
    }
    // A material with its code and process; the other fields from its id.
    void material(const QString& id, const QString& vendorId, const QString& code = "CODE",
                  const QVariant& proc = QVariant(QMetaType(QMetaType::QString))) {
        rows("component_list",
             "comp_id, comp_code, vendor_lot_no, vendor_id, ship_date, rt_no, ref_designator, polarity_check, "
             "proc_id, update_user, update_time",
             {{id, code, "VL" + id.right(3), vendorId, "2024/01/02", "RT" + id.right(3), "R1", "Up", proc, "LEE",
               QDateTime(QDate(2024, 1, 2), QTime(9, 0))}});
    }
    // The day's prefix by the database's clock.
    QString todayPrefix() {
        const QDateTime now =
            db.personnel().query("SELECT " + db.conn().dialect().now() + db.conn().dialect().fromDual()).dateTime(0);
        return shopfloor::settings::idPrefix(now.date());
    }
};

inline QTreeWidget* list(QWidget* w) { return child<QTreeWidget>(w, "LvData"); }

}  // namespace matkit
