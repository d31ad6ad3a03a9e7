#include "shopfloor/common/Lots.h"

namespace sfcommon {}
