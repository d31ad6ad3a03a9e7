#pragma once
// Where the imports' workbooks are read: freexl and the .xlsx reader, or a test's double.

#include <QString>
#include <memory>

#include "platform/SheetReader.h"

namespace spreadsheet {

class ReaderFactory {
public:
    virtual ~ReaderFactory() = default;
    virtual std::unique_ptr<SheetReader> openFirstSheet(const QString& path) = 0;
};

// Installs another factory (tests); returns the previous one. Null restores freexl.
ReaderFactory* setReaderFactory(ReaderFactory* factory);

}  // namespace spreadsheet
