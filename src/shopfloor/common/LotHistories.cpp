/*
 * Keeps the registered LotHistories in one file-local pointer that setLotHistories replaces and
 * lotHistories reads, without locking.
 */
#include "shopfloor/common/LotHistories.h"

namespace shopfloor::common {

namespace {

LotHistories* g_histories = nullptr;

}  // namespace

void setLotHistories(LotHistories* histories) { g_histories = histories; }

LotHistories* lotHistories() { return g_histories; }

}  // namespace shopfloor::common
