#include "shopfloor/common/LotHistories.h"

namespace sfcommon {

namespace {

LotHistories* g_histories = nullptr;

}  // namespace

void setLotHistories(LotHistories* histories) { g_histories = histories; }

LotHistories* lotHistories() { return g_histories; }

}  // namespace sfcommon
