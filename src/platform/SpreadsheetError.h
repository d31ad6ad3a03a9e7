#pragma once
// The failures of the spreadsheet writer and reader: a number and a description, shown
// with ui::ShowError(e).

#include <QString>

#include "platform/NumberedError.h"

namespace spreadsheet {

// No spreadsheet program could be opened to show the workbook.
inline constexpr int kErrNoProgram = 429;
// Any other failure: a bad argument, or the workbook could not be written.
inline constexpr int kErrWriter = 1004;

class Error : public platform::NumberedError {
public:
    using NumberedError::NumberedError;
};

// Error(kErrNoProgram, "Cannot open the spreadsheet program"): the one the writers throw
// from show() when the desktop has no program for the workbook.
inline Error noProgramError() { return Error(kErrNoProgram, QStringLiteral("Cannot open the spreadsheet program")); }

}  // namespace spreadsheet
