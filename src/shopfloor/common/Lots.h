#pragma once
// Statements and rules on lots that several shop-floor screens share. Every
// function takes the shop-floor session.

#include "platform/Db.h"

namespace sfcommon {}
