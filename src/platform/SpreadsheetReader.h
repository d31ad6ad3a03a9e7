#pragma once
// The spreadsheet reader as one include: the sheet reader, its factory and the errors.

#include "platform/SheetReader.h"
#include "platform/SpreadsheetError.h"
#include "platform/SpreadsheetReaderFactory.h"
