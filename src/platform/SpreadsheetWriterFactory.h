#pragma once
// Where new workbooks come from: libxlsxwriter, or a test's double.

#include <memory>

#include "platform/SpreadsheetWriter.h"

namespace spreadsheet {

class WriterFactory {
public:
    virtual ~WriterFactory() = default;
    virtual std::unique_ptr<SpreadsheetWriter> create() = 0;
};

// Installs another factory; returns the previous one. Null restores libxlsxwriter.
WriterFactory* setWriterFactory(WriterFactory* factory);

}  // namespace spreadsheet
