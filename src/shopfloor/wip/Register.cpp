/*
 * Maps each wip screen name to a factory that builds a new window, and hands the common library a
 * LotHistories object whose calls forward to this library's lot-history functions, so other
 * screens drill down without naming the wip windows.
 */
#include "shopfloor/wip/Register.h"

#include "shell/frame/Shell.h"
#include "shopfloor/common/LotHistories.h"
#include "shopfloor/wip/LotHistoryLink.h"
#include "shopfloor/wip/QY_CHANGEMATERIEL.h"
#include "shopfloor/wip/QY_Hardware.h"
#include "shopfloor/wip/QY_PROCWIP_CHART.h"
#include "shopfloor/wip/QY_QTIME_ALERT.h"
#include "shopfloor/wip/QY_WIP_LOTPRIO.h"
#include "shopfloor/wip/QY_WIP_MAST.h"
#include "shopfloor/wip/QY_WIP_PARTNO.h"
#include "shopfloor/wip/QY_WIP_Serial.h"

namespace shopfloor::wip {

namespace {

// The drill-down of the screens outside this library.
class WipLotHistories final : public shopfloor::common::LotHistories {
public:
    void unload(bool both) override { UnloadLotHistories(both); }
    void showMasterLot(const QString& masterLot, const QString& lotNo) override {
        ShowMasterLotHistory(masterLot, lotNo);
    }
    void showPartNo(const QString& partNo, const QString& lotNo) override { ShowPartNoHistory(partNo, lotNo); }
};

}  // namespace

void registerWipScreens() {
    // Each factory makes a fresh window on every call.
    shell::registerScreen("QY_WIP_MAST", [] { return new QY_WIP_MAST; });
    shell::registerScreen("QY_WIP_PARTNO", [] { return new QY_WIP_PARTNO; });
    shell::registerScreen("QY_WIP_Serial", [] { return new QY_WIP_Serial; });
    shell::registerScreen("QY_WIP_LOTPRIO", [] { return new QY_WIP_LOTPRIO; });
    shell::registerScreen("QY_QTIME_ALERT", [] { return new QY_QTIME_ALERT; });
    shell::registerScreen("QY_Hardware", [] { return new QY_Hardware; });
    shell::registerScreen("QY_CHANGEMATERIEL", [] { return new QY_CHANGEMATERIEL; });
    // No command of its own: the process loading analysis's View Chart shows it.
    shell::registerScreen("QY_PROCWIP_CHART", [] { return new QY_PROCWIP_CHART; });
    // Static so the pointer given to setLotHistories stays valid after this returns; a second call
    // hands over the same object.
    static WipLotHistories histories;
    shopfloor::common::setLotHistories(&histories);
}

}  // namespace shopfloor::wip
