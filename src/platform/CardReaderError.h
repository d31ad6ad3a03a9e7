#pragma once
// The failure of an identity-card reader that cannot be called.

#include <QString>

#include "platform/NumberedError.h"

namespace cardreader {

// The numbers of a reader that cannot be called.
inline constexpr int kErrLibraryNotLoaded = 48;      // the library is missing or cannot load
inline constexpr int kErrFunctionNotExported = 453;  // a function the reader needs is not exported
inline constexpr int kErrPortOverflow = 6;           // the port is no 16-bit number

// A reader that cannot be called (library missing, function not exported) throws this.
class ReaderError : public platform::NumberedError {
public:
    using NumberedError::NumberedError;
    QString text() const { return description(); }
};

}  // namespace cardreader
