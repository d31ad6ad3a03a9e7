#include <QDate>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QtTest>

#include "dormitory/OPT_Import_Power.h"
#include "platform/SpreadsheetReader.h"
#include "shell/frame/DayLog.h"
#include "shell/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/MenuCommand.h"
#include "support/RecordingPrompt.h"
#include "support/TestDb.h"

using dormitory::OPT_Import_Power;
using shell::DayLogPath;

namespace {

// A first sheet of meter rows, room after room from the list, down to lastRow; with
// outOfMemoryAt, reading that row runs out of memory.
class MeterSheet : public spreadsheet::SheetReader {
public:
    MeterSheet(QStringList rooms, int lastRow, int outOfMemoryAt)
        : rooms_(std::move(rooms)), lastRow_(lastRow), outOfMemoryAt_(outOfMemoryAt) {}
    int rowCount() const override { return lastRow_; }
    int columnCount() const override { return 9; }
    QString text(int row, int col) const override {
        if (row == outOfMemoryAt_) throw std::bad_alloc();
        if (row == 1) return QStringLiteral("heading");
        if (row < 2 || row > lastRow_ || col < 1 || col > 9) return QString();
        if (col == 1) return QStringLiteral("P1");
        if (col == 2) return QStringLiteral("A");
        if (col == 3) return rooms_[(row - 2) % rooms_.size()];
        return col == 9 ? QStringLiteral("new") : QStringLiteral("7");
    }

private:
    QStringList rooms_;
    int lastRow_;
    int outOfMemoryAt_;
};

class MeterSheets : public spreadsheet::ReaderFactory {
public:
    MeterSheets(QStringList rooms, int lastRow, int outOfMemoryAt = 0)
        : rooms_(std::move(rooms)), lastRow_(lastRow), outOfMemoryAt_(outOfMemoryAt) {
        previous_ = spreadsheet::setReaderFactory(this);
    }
    ~MeterSheets() override { spreadsheet::setReaderFactory(previous_); }
    std::unique_ptr<spreadsheet::SheetReader> openFirstSheet(const QString&) override {
        return std::make_unique<MeterSheet>(rooms_, lastRow_, outOfMemoryAt_);
    }

private:
    QStringList rooms_;
    int lastRow_;
    int outOfMemoryAt_;
    spreadsheet::ReaderFactory* previous_ = nullptr;
};

}  // namespace

// The meter workbook reader and the import into the rooms' rows.
class TestImportPower : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;

    static QString data(const char* name) { return QStringLiteral(DORM_DATA "/") + name; }
    QString room(const QString& period, const QString& room) {
        const db::Recordset rs = db_->personnel().query(
            "SELECT num, c1, c2, c16, c7, c18, memo FROM rom_rent_dbf WHERE periodname=? AND hostel_code='A' "
            "AND room_dbf=?",
            {period, room});
        QStringList out;
        for (int c = 0; c < rs.fieldCount(); ++c) out << rs.text(c);
        return out.join('|');
    }
    static QString dayLog() {
        QFile f(DayLogPath(QDate::currentDate()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    void init() {
        db_ = std::make_unique<TestDb>();
        for (const char* r : {"101", "102"})
            db_->exec("INSERT INTO rom_rent_dbf (periodname, hostel_code, room_dbf, num, c1, c2, c16, c7, c18, memo) "
                      "VALUES ('P1','A',?,'1','0','55','0','0','0','old')",
                      {QString::fromLatin1(r)});
        db_->installAsHRConn("CHAN", "HR", "Chan");
    }
    void cleanup() {
        support::closeMainWindow();
        db_.reset();
    }

    void readerGivesTheFirstSheetAsText() {
        const auto sheet = spreadsheet::openFirstSheet(data("meters.xls"));
        QCOMPARE(sheet->text(1, 1), QString("periodname"));
        QCOMPARE(sheet->text(2, 1), QString(" P1 "));
        QCOMPARE(sheet->text(2, 3), QString("101"));  // a whole number
        QCOMPARE(sheet->text(2, 7), QString("3400.5"));
        QCOMPARE(sheet->text(4, 4), QString());    // empty cell
        QCOMPARE(sheet->text(99, 99), QString());  // outside the sheet
        QVERIFY_THROWS_EXCEPTION(spreadsheet::Error, spreadsheet::openFirstSheet(data("make_fixtures.py")));
    }

    void importUpdatesRoomsAndLogsTheMissing() {
        RecordingPrompt prompt;
        OPT_Import_Power w;
        QCOMPARE(w.msfgPowerLimit->rows(), 3);
        const QString logBefore = dayLog();
        prompt.fileNames << data("meters.xls");
        support::press(w.cmdImport);
        QCOMPARE(prompt.messages.size(), 2);
        QCOMPARE(prompt.messages[0].text, QString("The success import 3 records."));
        QVERIFY(prompt.messages[1].text.startsWith("Please check the error log file "));
        // The file named is the one the missing rooms went to.
        QCOMPARE(prompt.messages[1].text,
                 "Please check the error log file " + QDir::toNativeSeparators(DayLogPath(QDate::currentDate())));
        QVERIFY(QFile::exists(DayLogPath(QDate::currentDate())));
        // The second row for 101 wins; blanks are dropped; c2 is not set; empty cells
        // write empty text; the rows after the first empty A are never read.
        QCOMPARE(room("P1", "101"), QString("4|130|55|12|3500|110|O'Brien"));
        QCOMPARE(room("P1", "102"), QString("||55||||"));
        const QString added = dayLog().mid(logBefore.size());
        QCOMPARE(added.count("Cannot found the Line ID "), 1);
        QVERIFY(added.contains("Cannot found the Line ID ROOM 999"));
        QCOMPARE(prompt.busyDepth, 0);
    }

    void nothingToImport() {
        RecordingPrompt prompt;
        OPT_Import_Power w;
        prompt.fileNames << data("empty.xls") << "";
        support::press(w.cmdImport);
        support::press(w.cmdImport);  // the dialog cancelled
        QVERIFY(prompt.messages.isEmpty());
        QCOMPARE(room("P1", "101"), QString("1|0|55|0|0|0|old"));
    }

    void unreadableWorkbookChangesNothing() {
        RecordingPrompt prompt;
        OPT_Import_Power w;
        prompt.fileNames << data("make_fixtures.py");
        support::press(w.cmdImport);
        QCOMPARE(prompt.messages.size(), 1);
        QCOMPARE(prompt.messages[0].title, QString("Information"));
        QCOMPARE(prompt.messages[0].icon, ui::Icon::Information);
        QCOMPARE(room("P1", "101"), QString("1|0|55|0|0|0|old"));
    }

    // A few kilobytes declaring a sheet of 65,536 x 256 cells are refused before
    // anything is allocated for them; the rooms stay as they were.
    void workbookDeclaringTooManyCellsIsRefused() {
        QVERIFY_THROWS_EXCEPTION(spreadsheet::Error, spreadsheet::openFirstSheet(data("huge_dimensions.xls")));
        RecordingPrompt prompt;
        OPT_Import_Power w;
        prompt.fileNames << data("huge_dimensions.xls");
        support::press(w.cmdImport);
        QCOMPARE(prompt.messages.size(), 1);
        QVERIFY(prompt.messages[0].text.contains("declares more cells"));
        QCOMPARE(room("P1", "101"), QString("1|0|55|0|0|0|old"));
    }

    // Workbooks whose structure freexl would follow past its own buffers.
    void malformedWorkbooksAreRefused_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("damaged");  // refused by its records before freexl reads them
        QTest::newRow("record past the stream") << "regression-record-past-buffer.xls" << false;
        QTest::newRow("directory name longer than an entry") << "regression-directory-name-length-only.xls" << false;
        QTest::newRow("sheet position off any record") << "regression-sheet-position.xls" << false;
        QTest::newRow("format text longer than its record") << "regression-format-length-only.xls" << true;
        QTest::newRow("format text longer, as fuzzed") << "regression-format-length.xls" << true;
        QTest::newRow("sheet name longer than its record") << "regression-sheet-name-length.xls" << true;
        QTest::newRow("cell text longer than its record") << "regression-cell-text-length.xls" << true;
        QTest::newRow("dimensions shorter than their record") << "regression-dimensions-length.xls" << true;
        QTest::newRow("dimensions shorter, as fuzzed") << "regression-oom-dimensions.xls" << true;
        QTest::newRow("more columns than a worksheet holds") << "regression-dimensions-columns.xls" << true;
        QTest::newRow("more columns, as fuzzed") << "regression-oom-columns.xls" << true;
        QTest::newRow("first row past the last") << "regression-dimensions-order.xls" << true;
        QTest::newRow("first row past the last, as fuzzed") << "regression-oom-row-order.xls" << true;
        QTest::newRow("shared text longer than its records") << "regression-shared-text-length.xls" << true;
        QTest::newRow("shared text longer, as fuzzed") << "regression-shared-text-overread.xls" << true;
    }
    void malformedWorkbooksAreRefused() {
        QFETCH(QString, file);
        QFETCH(bool, damaged);
        const QString path = QStringLiteral(FUZZ_XLS_DATA "/") + file;
        QVERIFY_THROWS_EXCEPTION(spreadsheet::Error, spreadsheet::openFirstSheet(path));
        if (!damaged) return;
        try {
            spreadsheet::openFirstSheet(path);
        } catch (const spreadsheet::Error& e) {
            QCOMPARE(e.description(), QString("The workbook '%1' is damaged and cannot be read.").arg(path));
        }
    }

    // The import lands whole or not at all: a sheet filled down to the last row the
    // import reads stops there with an error, and a row the database refuses or a row
    // that runs out of memory undoes the rows before it, with the error box.
    void importLandsWholeOrNotAtAll_data() {
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<bool>("refuse102");
        QTest::addColumn<int>("outOfMemoryAt");
        QTest::addColumn<QString>("message");
        QTest::newRow("filled to the sheet's end") << OPT_Import_Power::kLastSheetRow + 10 << false << 0 << "Overflow";
        QTest::newRow("a row refused") << 5 << true << 0 << "forced failure";
        QTest::newRow("out of memory") << 5 << false << 4 << "Out of memory";
    }
    void importLandsWholeOrNotAtAll() {
        QFETCH(int, lastRow);
        QFETCH(bool, refuse102);
        QFETCH(int, outOfMemoryAt);
        QFETCH(QString, message);
        // The stop is the reader's, the same on every database; a server would take
        // minutes for the tens of thousands of statements before it.
        if (lastRow > OPT_Import_Power::kLastSheetRow && db_->isPostgres()) QSKIP("the sheet's end on SQLite only");
        if (refuse102) db_->failOn("rom_rent_dbf", "UPDATE", "room_dbf", "102");
        MeterSheets sheets({"101", "102"}, lastRow, outOfMemoryAt);
        RecordingPrompt prompt;
        OPT_Import_Power w;
        prompt.fileNames << "meters.xls";
        support::press(w.cmdImport);
        QCOMPARE(prompt.messages.size(), 1);
        QVERIFY2(prompt.messages[0].text.contains(message), qPrintable(prompt.messages[0].text));
        QCOMPARE(room("P1", "101"), QString("1|0|55|0|0|0|old"));
        QCOMPARE(room("P1", "102"), QString("1|0|55|0|0|0|old"));
    }
};

QTEST_MAIN(TestImportPower)
#include "test_import_power.moc"
