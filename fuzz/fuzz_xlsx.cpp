// The .xlsx workbook reader of the defect import: a workbook chosen by the user.
//
// An input starting with "PK" is the workbook file itself (the archive is fuzzed).
// Any other input is the workbook's XML parts, separated by a line "@@": the first
// sheet, the shared strings, the workbook and its relations, in that order. They are
// packed into a sound archive first, so that the fuzzer spends its time in the parts'
// reading rather than in the archive's checksums.
#include <minizip/zip.h>
#include <algorithm>

#include "FuzzSupport.h"
#include "platform/SpreadsheetReader.h"

namespace {

const char* const kParts[] = {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/workbook.xml",
                              "xl/_rels/workbook.xml.rels"};

QString packParts(const QByteArray& input) {
    const QString path = fuzz::scratch().filePath(QStringLiteral("parts.xlsx"));
    zipFile z = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!z) return {};
    const QList<QByteArray> parts = input.split('\n');
    QByteArray part;
    int index = 0;
    auto flush = [&] {
        if (index < int(std::size(kParts))) {
            zip_fileinfo info{};
            if (zipOpenNewFileInZip(z, kParts[index], &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_BEST_SPEED) == ZIP_OK) {
                zipWriteInFileInZip(z, part.constData(), unsigned(part.size()));
                zipCloseFileInZip(z);
            }
        }
        part.clear();
        ++index;
    };
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (parts[i] == "@@") {
            flush();
            continue;
        }
        part += parts[i];
        if (i + 1 < parts.size()) part += '\n';
    }
    flush();
    zipClose(z, nullptr);
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path =
        input.startsWith("PK") ? fuzz::writeFile(QStringLiteral("book.xlsx"), data, size) : packParts(input);
    if (path.isEmpty()) return 0;
    try {
        const auto sheet = spreadsheet::openFirstSheet(path);
        // The defect import walks column A from row 2 down until an empty cell, and
        // reads column B beside it.
        for (int r = 2; r < 100000; ++r) {
            if (sheet->text(r, 1).trimmed().isEmpty()) break;
            (void)sheet->text(r, 2);
        }
        const int rows = std::min(sheet->rowCount(), 500);
        const int cols = std::min(sheet->columnCount(), 32);
        for (int r = 0; r <= rows + 1; ++r)
            for (int c = 0; c <= cols + 1; ++c) (void)sheet->text(r, c);
    } catch (const spreadsheet::Error&) {
        // A refusal of the reader's own is the sound outcome.
    }
    return 0;
}
