#pragma once
// The error of the database layer.

#include "platform/NumberedError.h"

namespace db {

// A failed statement or connection: the driver's number and description.
class DbError : public platform::NumberedError {
public:
    using NumberedError::NumberedError;
};

}  // namespace db
