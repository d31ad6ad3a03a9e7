#pragma once
// The spreadsheet writer as one include: ranges, charts, the writer, its factory and the
// errors.

#include "platform/SpreadsheetChart.h"
#include "platform/SpreadsheetError.h"
#include "platform/SpreadsheetRange.h"
#include "platform/SpreadsheetWriter.h"
#include "platform/SpreadsheetWriterFactory.h"
