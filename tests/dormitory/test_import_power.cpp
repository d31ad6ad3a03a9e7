#include <QDate>
#include <QFile>
#include <QPushButton>
#include <QtTest>

#include "dormitory/OPT_Import_Power.h"
#include "dormitory/Register.h"
#include "platform/SpreadsheetReader.h"
#include "shell/FlexGrid.h"
#include "shell/ScreenServices.h"
#include "support/MenuCommand.h"
#include "support/RecordingPrompt.h"
#include "support/TestDb.h"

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
        QCOMPARE(sheet->text(2, 3), QString("101"));      // a whole number
        QCOMPARE(sheet->text(2, 7), QString("3400.5"));
        QCOMPARE(sheet->text(4, 4), QString());           // empty cell
        QCOMPARE(sheet->text(99, 99), QString());         // outside the sheet
        QVERIFY_THROWS_EXCEPTION(spreadsheet::Error, spreadsheet::openFirstSheet(data("make_fixtures.py")));
    }

    void importUpdatesRoomsAndLogsTheMissing() {
        RecordingPrompt prompt;
        OPT_Import_Power w;
        QCOMPARE(w.msfgPowerLimit->rows(), 3);
        const QString logBefore = dayLog();
        prompt.fileNames << data("meters.xls");
        QTest::mouseClick(w.cmdImport, Qt::LeftButton);
        QCOMPARE(prompt.messages.size(), 2);
        QCOMPARE(prompt.messages[0].text, QString("The success import 3 records."));
        QVERIFY(prompt.messages[1].text.startsWith("Please check the error log file "));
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
        QTest::mouseClick(w.cmdImport, Qt::LeftButton);
        QTest::mouseClick(w.cmdImport, Qt::LeftButton);  // the dialog cancelled
        QVERIFY(prompt.messages.isEmpty());
        QCOMPARE(room("P1", "101"), QString("1|0|55|0|0|0|old"));
    }

    void unreadableWorkbookChangesNothing() {
        RecordingPrompt prompt;
        OPT_Import_Power w;
        prompt.fileNames << data("make_fixtures.py");
        QTest::mouseClick(w.cmdImport, Qt::LeftButton);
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
        QTest::mouseClick(w.cmdImport, Qt::LeftButton);
        QCOMPARE(prompt.messages.size(), 1);
        QVERIFY(prompt.messages[0].text.contains("declares more cells"));
        QCOMPARE(room("P1", "101"), QString("1|0|55|0|0|0|old"));
    }

    // Workbooks whose structure freexl would follow past its own buffers.
    void malformedWorkbooksAreRefused_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("record past the stream") << "regression-record-past-buffer.xls";
        QTest::newRow("directory name longer than an entry") << "regression-directory-name-length-only.xls";
        QTest::newRow("sheet position off any record") << "regression-sheet-position.xls";
    }
    void malformedWorkbooksAreRefused() {
        QFETCH(QString, file);
        QVERIFY_THROWS_EXCEPTION(spreadsheet::Error,
                                 spreadsheet::openFirstSheet(QStringLiteral(FUZZ_XLS_DATA "/") + file));
    }

    void menuCommandOpensTheWindow() {
        registerDormitoryScreens();
        TestDb demo(TestDb::Data::Demo);
        RecordingPrompt prompt;
        QWidget* w = nullptr;
        support::openThroughCommand(demo, prompt, "OPR_ImportPower", "OPT_Import_Power", w);
    }
};

QTEST_MAIN(TestImportPower)
#include "test_import_power.moc"
