// The workbook reader of the imports: the same rows read from .xls and .xlsx, and the
// .xlsx archives it refuses (a part that unpacks far beyond its size, cells outside a
// worksheet, a damaged part) with its own error rather than a crash.

#include <minizip/zip.h>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/Spreadsheet.h"
#include "platform/SpreadsheetReader.h"

namespace {

// Joins a file name onto the DEFECT_DATA folder.
QString data(const char* name) { return QStringLiteral(DEFECT_DATA "/") + name; }

// The SpreadsheetML main namespace that every worksheet root written here carries.
const char* kNs = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

// An .xlsx of the given parts.
QString writeZip(const QTemporaryDir& dir, const QList<QPair<QString, QByteArray>>& parts) {
    // Each call writes to the same name in dir, so each test needs its own QTemporaryDir.
    const QString path = dir.filePath("book.xlsx");
    zipFile z = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    for (const auto& [name, bytes] : parts) {
        zip_fileinfo info{};
        // Parts are deflated at level 9, so a part made of repeated bytes packs far smaller than
        // it unpacks.
        zipOpenNewFileInZip(z, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9);
        zipWriteInFileInZip(z, bytes.constData(), unsigned(bytes.size()));
        zipCloseFileInZip(z);
    }
    zipClose(z, nullptr);
    return path;
}

QByteArray sheetOf(const QByteArray& rows) {
    // Wraps the given rows in a worksheet element and its sheetData, as the reader's sheet part.
    return QByteArray("<?xml version=\"1.0\"?><worksheet ") + kNs + "><sheetData>" + rows + "</sheetData></worksheet>";
}

}  // namespace

class TestSpreadsheetReader : public QObject {
    Q_OBJECT
private slots:
    void sameRowsFromBothFormats_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("xls") << "defects.xls";
        QTest::newRow("xlsx") << "defects.xlsx";
    }
    // The .xls and .xlsx copies must read the same: 11 rows, the spaces around " L1101 " kept, an
    // empty second cell read as empty, and a row past the end read as an empty string.
    void sameRowsFromBothFormats() {
        QFETCH(QString, file);
        const auto sheet = spreadsheet::openFirstSheet(data(file.toUtf8().constData()));
        QStringList rows;
        for (int r = 1; r <= sheet->rowCount(); ++r) rows << sheet->text(r, 1) + "|" + sheet->text(r, 2);
        QCOMPARE(rows.first(), QString("Serial No|Defect Code"));
        QCOMPARE(rows.mid(1, 3), (QStringList{" L1101 |D1", "L1102|", "L1103|d2"}));
        QCOMPARE(rows.last(), QString("L1106|D1"));
        QCOMPARE(sheet->rowCount(), 11);
        QCOMPARE(sheet->text(99, 1), QString());
    }

    void refusedArchives_data() {
        QTest::addColumn<QByteArray>("sheet");
        // 4 MiB of spaces deflate to a tiny part, which gives the case of a part that unpacks far
        // beyond its size.
        QByteArray spaces(4 * 1024 * 1024, ' ');
        QTest::newRow("unpacks far beyond its size") << sheetOf(spaces);
        // Row 1048577 is one past the last worksheet row, and column XFE is one past XFD.
        QTest::newRow("row outside a worksheet") << sheetOf("<row r=\"1048577\"><c><v>1</v></c></row>");
        QTest::newRow("cell outside a worksheet") << sheetOf("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>");
        // The <v> element is closed by </c>, so the tags do not match.
        QTest::newRow("not well-formed") << sheetOf("<row r=\"1\"><c r=\"A1\"><v>1</c></row>");
        // The document ends inside an open row.
        QTest::newRow("cut short") << QByteArray("<?xml version=\"1.0\"?><worksheet ") + kNs + "><sheetData><row>";
    }
    void refusedArchives() {
        QFETCH(QByteArray, sheet);
        QTemporaryDir dir;
        const QString path = writeZip(dir, {{"xl/worksheets/sheet1.xml", sheet}});
        // Every case must end in spreadsheet::Error, never a crash or another kind of exception.
        QVERIFY_THROWS_EXCEPTION(spreadsheet::Error, spreadsheet::openFirstSheet(path));
    }

    void plainSheetWithoutWorkbookPart() {
        // Numbers as numbers, a shared text out of range as empty, cells without a reference
        // in order.
        QTemporaryDir dir;
        // Only the sheet part is written, with no workbook part; cells without an r attribute take
        // the next columns, A to D, and shared string 7 has no shared strings table to index.
        const QString path =
            writeZip(dir, {{"xl/worksheets/sheet1.xml",
                            sheetOf("<row r=\"2\"><c><v>12</v></c><c><v>0.5</v></c><c t=\"s\"><v>7</v></c>"
                                    "<c t=\"str\"><v>x</v></c></row>")}});
        const auto sheet = spreadsheet::openFirstSheet(path);
        // Two rows even though only row 2 is present, because the count runs up to the highest
        // row.
        QCOMPARE(sheet->rowCount(), 2);
        QCOMPARE(sheet->columnCount(), 4);
        QCOMPARE(QStringList({sheet->text(2, 1), sheet->text(2, 2), sheet->text(2, 3), sheet->text(2, 4)}),
                 (QStringList{"12", "0.5", "", "x"}));
    }
};

QTEST_GUILESS_MAIN(TestSpreadsheetReader)
#include "test_spreadsheet_reader.moc"
