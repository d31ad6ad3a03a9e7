// The lot rules the shop-floor screens share.
#include <QtTest>

#include "shell/frame/Module.h"
#include "shopfloor/common/LotSerials.h"
#include "support/TestDb.h"

namespace Module = shell::Module;

class TestSfLots : public QObject {
    Q_OBJECT

private slots:
    // cleanup runs after every test function, so the module state that installAsHRConn sets up
    // does not carry into the next test.
    void cleanup() { Module::resetState(); }

    // Lot L1 is built with two panels of four chips each, and every chip has a serial number; lot
    // L2 has a lot_master row but no panel_info rows.
    void isLotSerialComplete() {
        TestDb db;
        db.installAsHRConn();
        // Lot L1: panels P1 and P2 of four chips, all with serial numbers.
        for (const char* panel : {"P1", "P2"}) {
            db.exec("INSERT INTO lot_master (lot_no, panel_no, status) VALUES (?, ?, 'LP')", {"L1", panel});
            for (int m = 1; m <= 4; ++m)
                db.exec("INSERT INTO panel_info (panel_no, map_id, sn_no) VALUES (?, ?, ?)",
                        {panel, m, QStringLiteral("%1%2").arg(panel).arg(m)});
        }
        db.exec("INSERT INTO lot_master (lot_no, panel_no, status) VALUES ('L2', 'P9', 'LP')");
        QVERIFY(shopfloor::common::IsLotSerialComplete(Module::shopFloor(), "L1", 4));
        // A count of 3 is refused even though every chip has a serial, so having more chip rows
        // than the count does not pass.
        QVERIFY(!shopfloor::common::IsLotSerialComplete(Module::shopFloor(), "L1", 3));
        QVERIFY(!shopfloor::common::IsLotSerialComplete(Module::shopFloor(), "L1", 0));
        QVERIFY(!shopfloor::common::IsLotSerialComplete(Module::shopFloor(), "", 4));
        QVERIFY(!shopfloor::common::IsLotSerialComplete(Module::shopFloor(), "L2", 4));  // no chip rows
        QVERIFY(!shopfloor::common::IsLotSerialComplete(Module::shopFloor(), "l1", 4));  // lot numbers compare exactly
        // One chip without its serial number.
        db.exec("UPDATE panel_info SET sn_no = NULL WHERE panel_no = 'P2' AND map_id = 3");
        QVERIFY(!shopfloor::common::IsLotSerialComplete(Module::shopFloor(), "L1", 4));
        db.exec("UPDATE panel_info SET sn_no = 'P23' WHERE panel_no = 'P2' AND map_id = 3");
        // Putting the serial back makes the lot pass again, so the NULL serial was the only reason
        // it was refused.
        QVERIFY(shopfloor::common::IsLotSerialComplete(Module::shopFloor(), "L1", 4));
        // One chip row missing.
        db.exec("DELETE FROM panel_info WHERE panel_no = 'P1' AND map_id = 4");
        // Without this row P1 has three chips, and the lot is refused even though every remaining
        // chip has its serial.
        QVERIFY(!shopfloor::common::IsLotSerialComplete(Module::shopFloor(), "L1", 4));
    }
};

QTEST_MAIN(TestSfLots)
#include "test_lot_serials.moc"
