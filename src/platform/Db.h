#pragma once
// Database access as one include: results, connections, side-bound sessions,
// transactions and the errors of the database layer.

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "platform/SqlDialect.h"
#include "platform/Transaction.h"
