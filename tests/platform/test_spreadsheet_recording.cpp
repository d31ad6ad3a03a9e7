// The writer's shared rules (addresses, argument checks, typed values, series from a
// selection) and the recording double the screen tests rely on.
#include <QtTest>

#include "platform/SpreadsheetXlsx.h"
#include "support/RecordingSpreadsheet.h"

using namespace spreadsheet;

Q_DECLARE_METATYPE(spreadsheet::Range)

class TestSpreadsheetRecording : public QObject {
    Q_OBJECT
private slots:
    // Column names work in base 26 with no zero digit: 26 is Z, 27 is AA, 52 is AZ, 702 (26 + 26 ×
    // 26) is ZZ, 703 is AAA and the last column is XFD.
    void columnNames_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << 1 << "A";
        QTest::newRow("last single") << 26 << "Z";
        QTest::newRow("first double") << 27 << "AA";
        QTest::newRow("AZ") << 52 << "AZ";
        QTest::newRow("last double") << 702 << "ZZ";
        QTest::newRow("first triple") << 703 << "AAA";
        QTest::newRow("last column") << kMaxColumns << "XFD";
    }
    void columnNames() {
        QFETCH(int, col);
        QFETCH(QString, name);
        // Each name is checked both ways, and in lower case for the parse.
        QCOMPARE(columnName(col), name);
        QCOMPARE(columnNumber(name), col);
        QCOMPARE(columnNumber(name.toLower()), col);
    }

    void a1References_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Range>("range");
        // The Range constructor takes (row1, col1, row2, col2), so C5:F9 becomes Range(5, 3, 9,
        // 6); any text that is refused must give the default Range().
        QTest::newRow("cell") << "A2" << Range::cell(2, 1);
        QTest::newRow("block") << "C5:F9" << Range(5, 3, 9, 6);
        QTest::newRow("reversed corners") << "F9:C5" << Range(5, 3, 9, 6);
        QTest::newRow("absolute, lower case") << "$c$5:$f$9" << Range(5, 3, 9, 6);
        QTest::newRow("whole column") << "A:A" << Range::columns(1, 1);
        QTest::newRow("whole rows") << "1:3" << Range::rows(1, 3);
        QTest::newRow("row 0") << "A0" << Range();
        QTest::newRow("past last column") << "XFE1" << Range();
        QTest::newRow("past last row") << "A1048577" << Range();
        QTest::newRow("mixed kinds") << "A1:B" << Range();
        QTest::newRow("three parts") << "A1:B2:C3" << Range();
        QTest::newRow("empty") << "" << Range();
        QTest::newRow("garbage") << "1A" << Range();
    }
    void a1References() {
        QFETCH(QString, text);
        QFETCH(Range, range);
        QCOMPARE(Range::fromA1(text), range);
        // The round trip runs only for ranges that stop short of the last row and column; the
        // whole-column and whole-row rows are checked one way.
        if (range.isValid() && range.row2 < kMaxRows && range.col2 < kMaxColumns)
            QCOMPARE(Range::fromA1(range.toA1()), range);
    }

    void seriesFromSelection() {
        // Report layout: labels in C5:C7 (rows) and D5:F5 (days).
        const auto byRows = seriesFromRange(Range::fromA1("C5:F7"), PlotBy::Rows);
        QCOMPARE(byRows.size(), 2);
        QCOMPARE(byRows[0].name, Range::fromA1("C6"));
        QCOMPARE(byRows[0].categories, Range::fromA1("D5:F5"));
        QCOMPARE(byRows[0].values, Range::fromA1("D6:F6"));
        QCOMPARE(byRows[1].values, Range::fromA1("D7:F7"));

        const auto byColumns = seriesFromRange(Range::fromA1("C5:F7"), PlotBy::Columns);
        QCOMPARE(byColumns.size(), 3);
        QCOMPARE(byColumns[2].name, Range::fromA1("F5"));
        QCOMPARE(byColumns[2].categories, Range::fromA1("C6:C7"));
        QCOMPARE(byColumns[2].values, Range::fromA1("F6:F7"));

        // A single row leaves nothing below its header row, so it gives no series.
        QVERIFY(seriesFromRange(Range::fromA1("C5:F5"), PlotBy::Rows).isEmpty());
    }

    void factoryGivesTheDoubleWhileItLives() {
        {
            // While rec lives, createWriter hands out recording writers, never the .xlsx writer,
            // and each call starts a new recorded workbook.
            RecordingSpreadsheet rec;
            auto w = createWriter();
            QVERIFY(!dynamic_cast<XlsxSpreadsheetWriter*>(w.get()));
            w->setText(1, 1, "x");
            // The writer is dropped at once, yet it still counts as a workbook and becomes the one
            // the queries answer for.
            createWriter();
            QCOMPARE(rec.workbookCount(), 2);
            QCOMPARE(rec.workbook(0).cell(1, 1), QString("x"));
            QVERIFY(!rec.hasCell(1, 1));  // the queries answer for the last workbook
        }
        // Once the recording is gone, the factory gives the .xlsx writer again.
        QVERIFY(dynamic_cast<XlsxSpreadsheetWriter*>(createWriter().get()));
    }

    void recordsCellsAndFormatting() {
        RecordingSpreadsheet rec;
        auto w = createWriter();
        w->setFontSize(Range(1, 1, 1, 3), 14);  // before the values, as the exports do
        w->setText(1, 1, "ID");
        w->setText(1, 3, "Name");
        w->setText(2, 1, "*A01*");
        w->setValue(2, 2, "12.5");
        w->setText(2, 2, "");  // clears the cell again
        // A typed value with a leading zero is kept as text, so the key "007" is not turned into
        // 7.
        w->setValue(3, 2, "007");
        w->setBold(Range::cell(1, 3), true);
        w->setFontSize(Range::cell(1, 3), 12);  // a later setting wins
        w->setFontName(Range::rows(3, 3), "Arial");
        w->setHorizontalAlignment(Range(1, 1, 3, 1), HAlign::Left);
        w->setWrapText(w->usedRange(), false);
        // freezePanes takes the first cell that is not frozen, so (2, 1) freezes one row and no
        // columns.
        w->freezePanes(2, 1);
        w->autofitColumns(Range(1, 1, 3, 3));

        // Row texts run to the last written cell, with gaps as empty strings, so row 2 ends after
        // its only cell once (2, 2) has been cleared.
        QCOMPARE(rec.rowTexts(1), QStringList({"ID", "", "Name"}));
        QCOMPARE(rec.rowTexts(2), QStringList({"*A01*"}));
        QVERIFY(!rec.hasCell(2, 2));
        QVERIFY(!rec.isNumber(3, 2));
        QCOMPARE(rec.usedRange(), Range(1, 1, 3, 3));
        QCOMPARE(rec.fontSize(1, 1), 14.0);
        QCOMPARE(rec.fontSize(1, 3), 12.0);
        QCOMPARE(rec.fontSize(2, 1), kDefaultFontSize);
        QVERIFY(rec.bold(1, 3));
        QVERIFY(!rec.bold(1, 1));
        // A whole-row font covers any column, even 200, far past the written cells.
        QCOMPARE(rec.fontName(3, 200), QString("Arial"));
        QCOMPARE(rec.fontName(2, 1), QString());
        QCOMPARE(rec.alignment(3, 1), HAlign::Left);
        QCOMPARE(rec.alignment(1, 2), HAlign::General);
        QCOMPARE(rec.frozenRow(), 1);
        QCOMPARE(rec.frozenColumn(), 0);
        QVERIFY(rec.isAutofit(3));
        QVERIFY(!rec.isAutofit(4));
        QVERIFY(!rec.shown());

        w->show();
        QVERIFY(rec.shown());
    }

    // setValue makes a number only from plain decimal text: an optional minus, digits with no
    // leading zero before other digits, an optional fraction with digits on both sides of the
    // point, and at most 15 significant digits; anything else stays text.
    void typedValues_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("number");
        QTest::newRow("whole") << "12" << true;
        QTest::newRow("negative decimal") << "-3.5" << true;
        QTest::newRow("fraction") << "0.25" << true;
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("15 digits") << "123456789012.345" << true;
        QTest::newRow("16 digits") << "1234567890123456" << false;
        QTest::newRow("leading zero key") << "007" << false;
        QTest::newRow("exponent") << "1e5" << false;
        QTest::newRow("trailing point") << "12." << false;
        QTest::newRow("leading point") << ".5" << false;
        QTest::newRow("space") << " 12" << false;
        QTest::newRow("bar-code key") << "*12*" << false;
        QTest::newRow("date") << "2023/01/05" << false;
    }
    void typedValues() {
        QFETCH(QString, typed);
        QFETCH(bool, number);
        RecordingSpreadsheet rec;
        createWriter()->setValue(1, 1, typed);
        QCOMPARE(rec.isNumber(1, 1), number);
        if (number) QCOMPARE(rec.last().cells.value({1, 1}).number, typed.toDouble());
        else QCOMPARE(rec.cell(1, 1), typed);
    }

    void longTextIsCut() {
        RecordingSpreadsheet rec;
        // A text 10 characters over kMaxTextLength is cut to exactly kMaxTextLength.
        createWriter()->setText(1, 1, QString(kMaxTextLength + 10, QLatin1Char('x')));
        QCOMPARE(rec.cell(1, 1).size(), kMaxTextLength);
    }

    void badArgumentsAreRefused_data() {
        QTest::addColumn<int>("call");
        QTest::newRow("row 0") << 0;
        QTest::newRow("column past the sheet") << 1;
        QTest::newRow("invalid range") << 2;
        QTest::newRow("font size 0") << 3;
        QTest::newRow("empty font name") << 4;
        QTest::newRow("freeze outside") << 5;
        QTest::newRow("chart without series") << 6;
        QTest::newRow("chart values not a line") << 7;
        QTest::newRow("chart sheet name with colon") << 8;
        QTest::newRow("chart of 256 series") << 9;
    }
    // call picks one bad request; each must throw kErrWriter with a description and leave nothing
    // recorded.
    void badArgumentsAreRefused() {
        QFETCH(int, call);
        RecordingSpreadsheet rec;
        auto w = createWriter();
        Chart chart;
        chart.series = seriesFromRange(Range::fromA1("A1:C3"), PlotBy::Rows);
        try {
            switch (call) {
            case 0: w->setText(0, 1, "x"); break;
            case 1: w->setNumber(1, kMaxColumns + 1, 1); break;
            case 2: w->setBold(Range(), true); break;
            case 3: w->setFontSize(Range::cell(1, 1), 0); break;
            case 4: w->setFontName(Range::cell(1, 1), " "); break;
            case 5: w->freezePanes(kMaxRows + 1, 1); break;
            case 6:
                chart.series.clear();
                w->addChart(chart);
                break;
            case 7:
                // Values over two rows are not a single line of cells, so the chart is refused.
                chart.series[0].values = Range::fromA1("B2:C3");
                w->addChart(chart);
                break;
            case 8:
                chart.sheetName = "a:b";
                w->addChart(chart);
                break;
            case 9:
                // By rows, kMaxChartSeries + 2 rows give kMaxChartSeries + 1 series, since the
                // first row holds the categories, which is one series too many.
                chart.series = seriesFromRange(Range(1, 1, kMaxChartSeries + 2, 3), PlotBy::Rows);
                w->addChart(chart);
                break;
            }
            QFAIL("no error");
        } catch (const Error& e) {
            QCOMPARE(e.number(), kErrWriter);
            QVERIFY(!e.description().isEmpty());
        }
        // Nothing was kept, so each check runs before its request changes the workbook.
        QVERIFY(rec.last().cells.isEmpty());
        QVERIFY(rec.last().formats.isEmpty());
        QVERIFY(rec.charts().isEmpty());
    }

    // Streamed rows come downwards, each format and autofit before its rows; whatever
    // breaks that order is refused and nothing of it is recorded.
    void streamedRowsComeInOrder_data() {
        QTest::addColumn<int>("step");
        QTest::newRow("a cell above the last row") << 0;
        QTest::newRow("a format over a written row") << 1;
        QTest::newRow("an autofit over a written row") << 2;
        QTest::newRow("streaming after the first cell") << 3;
    }
    void streamedRowsComeInOrder() {
        QFETCH(int, step);
        RecordingSpreadsheet rec;
        auto w = createWriter();
        // streamRows is accepted only before the first cell.
        if (step == 3) {
            w->setText(1, 1, "a");
            QVERIFY_THROWS_EXCEPTION(Error, w->streamRows());
            QVERIFY(!rec.streamed());
            return;
        }
        w->streamRows();
        w->setText(1, 2, "b");
        w->setText(1, 1, "a");  // any order within a row
        // Row 3 follows row 1 with no row 2, which is allowed: rows must go downwards, not be
        // contiguous.
        w->setText(3, 1, "c");
        // A format is accepted here because it lies wholly below the last row written, which is
        // row 3 at this point.
        w->setFontSize(Range(4, 1, 9, 2), 12);  // below the rows written
        w->setText(4, 1, "d");
        try {
            switch (step) {
            // Row 2 lies above row 4, the last row written, so the cell is refused.
            case 0: w->setText(2, 1, "late"); break;
            case 1: w->setBold(Range(4, 1, 5, 1), true); break;
            // The autofit starts at row 1, which is already written, so it is refused.
            case 2: w->autofitColumns(Range(1, 1, 9, 2)); break;
            }
            QFAIL("no error");
        } catch (const Error& e) {
            QCOMPARE(e.number(), kErrWriter);
        }
        QVERIFY(rec.streamed());
        // The four cells and one format from before the refused request remain, and the format set
        // before row 4 still applies to it.
        QCOMPARE(rec.last().cells.size(), 4);
        QCOMPARE(rec.last().formats.size(), 1);
        QVERIFY(rec.autofits().isEmpty());
        QCOMPARE(rec.fontSize(4, 1), 12.0);
    }

    void chartsAreRecorded() {
        RecordingSpreadsheet rec;
        auto w = createWriter();
        Chart chart;
        chart.type = ChartType::Line;
        chart.series = seriesFromRange(Range::fromA1("C5:F7"), PlotBy::Rows);
        chart.title = "Line A Process Output Chart";
        chart.legend = LegendPosition::Bottom;
        chart.categoryAxis.numberFormat = "m/d/yy";
        w->addChart(chart);
        QCOMPARE(rec.charts().size(), 1);
        // The recorded chart compares equal to the one passed, field for field.
        QCOMPARE(rec.charts()[0], chart);
    }

    void missingProgramGivesTheError() {
        RecordingSpreadsheet rec;
        // With the program marked missing, show must throw noProgramError's number and text and
        // leave the workbook unshown.
        rec.programAvailable = false;
        auto w = createWriter();
        w->setText(1, 1, "x");
        try {
            w->show();
            QFAIL("no error");
        } catch (const Error& e) {
            QCOMPARE(e.number(), noProgramError().number());
            QCOMPARE(e.description(), noProgramError().description());
        }
        QVERIFY(!rec.shown());
    }
};

QTEST_MAIN(TestSpreadsheetRecording)
#include "test_spreadsheet_recording.moc"
