#pragma once
// The failure of a label printer that did not take a job.

#include "platform/NumberedError.h"

namespace labelprinter {

// The printer (or the file) did not take a job.
inline constexpr int kErrPrinter = 482;

class Error : public platform::NumberedError {
public:
    using NumberedError::NumberedError;
};

}  // namespace labelprinter
