#pragma once
// The lot-history windows as a screen outside their library opens them: the library
// that holds them gives its implementation at start-up, so that a caller needs neither
// their headers nor their controls.

#include <QString>

namespace shopfloor::common {

class LotHistories {
public:
    virtual ~LotHistories() = default;
    // Unloads the master-lot history, and the part-number history too when both, so
    // that the next one shown opens afresh.
    virtual void unload(bool both) = 0;
    // Loads the window, chooses the keys in its lists, searches, shows and focuses it.
    // A key its list does not hold throws db::DbError before any search; the window is
    // not shown then.
    virtual void showMasterLot(const QString& masterLot, const QString& lotNo) = 0;
    virtual void showPartNo(const QString& partNo, const QString& lotNo) = 0;
};

// The implementation in use (not owned; it outlives every screen), or nullptr while
// none is registered.
void setLotHistories(LotHistories* histories);
LotHistories* lotHistories();

}  // namespace shopfloor::common
