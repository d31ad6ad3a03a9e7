// The libxlsxwriter writer: what it writes reads back from the .xlsx package.
#include <QColor>
#include <QRandomGenerator>
#include <QtTest>

#include <sys/stat.h>

#include "platform/SpreadsheetXlsx.h"
#include "support/RecordingPrompt.h"
#include "support/XlsxReadBack.h"

using namespace spreadsheet;

namespace {

// Texts that exercise escaping and typing: CJK, the literal _x0041_ form, surrounding spaces, XML
// specials, digit strings that setValue may type, an empty text and a surrogate pair.
const QStringList kTexts = {
    u"张三 車間"_qs,        "_x0041_", "  x  ", "<a & b>", "12", "007", "-12.5", "", u"a😀b"_qs, "0.25",
    "Line A Process Output"};
// Spreads the 11 texts so neighbouring cells differ: (2, 1) gives (14 + 3) % 11 = 6, which is
// "-12.5".
QString textAt(int r, int c) { return kTexts[(r * 7 + c * 3) % kTexts.size()]; }

// The exports that revisit cells, in small: the writer is filled as each of them fills it.
void fillLayout(XlsxSpreadsheetWriter& w, const QString& layout) {
    if (layout == "header after the rows") {
        // 399 rows are written before row 1, so the header revisits the top of the sheet after its
        // lower rows.
        for (int r = 2; r <= 400; ++r)
            for (int c = 1; c <= 6; ++c) w.setValue(r, c, textAt(r, c));
        for (int c = 1; c <= 6; ++c) w.setText(1, c, QStringLiteral("Column %1").arg(c));
        w.setFontSize(Range(1, 1, 1, 6), 14);
        w.setBold(Range::rows(1, 1), true);
        w.freezePanes(2, 1);
        w.autofitColumns(w.usedRange());
        w.setWrapText(w.usedRange(), false);
    } else if (layout == "cells changed after") {
        // Every 7th row's column 2 is overwritten, every 11th row's column 3 is emptied and every
        // 13th row's column 1 becomes a number, all after the first pass.
        for (int r = 1; r <= 400; ++r)
            for (int c = 1; c <= 5; ++c) w.setValue(r, c, textAt(r, c));
        for (int r = 1; r <= 400; r += 7) w.setText(r, 2, QStringLiteral("changed in row %1").arg(r));
        for (int r = 3; r <= 400; r += 11) w.setText(r, 3, QString());
        for (int r = 5; r <= 400; r += 13) w.setNumber(r, 1, r / 8.0);
        w.setText(1, 1, "first");
        w.autofitColumns(Range(1, 1, 400, 5));
        w.setText(2, 4, "written after the fit, wider than the column");  // not fitted
    } else if (layout == "rows out of order and a chart") {
        // Two header rows filled beside each row below them, then blocks below.
        w.setText(1, 1, "Process Yield");
        w.freezePanes(7, 1);
        w.setText(6, 1, "Master Lot");
        // L tracks the last row written.
        int L = 6;
        for (int block = 0; block < 60; ++block) {
            w.setValue(++L, 1, QStringLiteral("P%1").arg(block));
            for (int col = 2; col <= 9; ++col) {
                w.setNumber(L, col, (block * col % 100) / 100.0);
                // Rows 5 and 6 are rewritten in every block, so the top rows are revisited 60
                // times after later rows have gone in.
                w.setValue(5, col, QStringLiteral("M%1").arg(col));
                w.setValue(6, col, textAt(block, col));
            }
        }
        w.autofitColumns(Range(1, 1, L, 9));
        w.setText(L + 2, 1, "Detail");
        for (int k = 1; k <= 200; ++k)
            for (int c = 1; c <= 4; ++c) w.setValue(L + 2 + k, c, textAt(k, c));
        // Empties A6, the corner cell of the chart's range.
        w.setText(6, 1, QString());
        Chart chart;
        chart.type = ChartType::Line;
        chart.series = seriesFromRange(Range(6, 1, L, 9), PlotBy::Columns);
        chart.title = "Process Yield Chart";
        chart.valueAxis.numberFormat = "0%";
        w.addChart(chart);
        w.setWrapText(w.usedRange(), false);
    } else if (layout == "formats cell by cell") {
        // The priority list: a title, a header, each cell centred, a band row bold and blue.
        w.setValue(1, 2, "Lot traveler Priority List");
        w.setBold(Range::cell(1, 2), true);
        w.freezePanes(4, 2);
        for (int c = 1; c <= 6; ++c) w.setValue(3, c, QStringLiteral("Head %1").arg(c));
        w.setHorizontalAlignment(Range(3, 1, 3, 6), HAlign::Center);
        for (int r = 4; r <= 400; ++r) {
            for (int c = 1; c <= 6; ++c) {
                // Every 37th row is a band; its first cell is made bold and blue, and the break
                // leaves the rest of that row empty.
                const bool band = r % 37 == 0;
                w.setValue(r, c, band ? QStringLiteral("Priority %1").arg(r) : textAt(r, c));
                w.setHorizontalAlignment(Range::cell(r, c), HAlign::Center);
                // Every 5th row fills columns 1 and 4 red.
                if (r % 5 == 0 && (c == 1 || c == 4)) w.setFillColor(Range::cell(r, c), QColor(255, 0, 0));
                if (band) {
                    w.setBold(Range::cell(r, c), true);
                    w.setFontColor(Range::cell(r, c), QColor(0, 0, 255));
                    break;
                }
            }
        }
        const Range used = w.usedRange();
        w.setWrapText(used, false);
        w.autofitColumns(used);
        // Font name and size are set over the whole used range after everything else has been
        // written.
        w.setFontName(used, "Tahoma");
        w.setFontSize(used, 9);
    } else if (layout == "a report with a chart sheet") {
        w.setText(1, 1, "Process Output");
        for (int c = 1; c <= 8; ++c)
            w.setValue(5, c, c <= 3 ? QStringLiteral("H%1").arg(c) : QStringLiteral("1/%1/24").arg(c));
        for (int r = 6; r <= 120; ++r)
            for (int c = 1; c <= 8; ++c) w.setValue(r, c, c <= 3 ? textAt(r, c) : QString::number(r * c % 97));
        w.freezePanes(6, 1);
        w.autofitColumns(Range(1, 1, 120, 8));
        for (int r = 122; r <= 300; ++r)
            for (int c = 1; c <= 6; ++c) w.setValue(r, c, textAt(r, c));
        // A second autofit over a taller range, after rows 122 to 300 were added below the first
        // one.
        w.autofitColumns(Range(1, 1, 300, 8));
        Chart chart;
        chart.series = seriesFromRange(Range(5, 3, 120, 8), PlotBy::Rows);
        chart.title = "Output Chart";
        chart.legend = LegendPosition::Bottom;
        chart.categoryAxis.numberFormat = "m/d/yy";
        chart.borderColor = QColor(0, 0, 0);
        w.addChart(chart);
        w.setWrapText(w.usedRange(), false);
    }
}

// Two workbooks alike cell for cell: values, styles, column widths, pane and charts.
void compareWorkbooks(const XlsxReadBack& a, const XlsxReadBack& b) {
    QVERIFY(a.ok());
    QVERIFY(b.ok());
    QCOMPARE(b.cells.size(), a.cells.size());
    for (auto it = a.cells.cbegin(); it != a.cells.cend(); ++it) {
        const int r = it.key().first, c = it.key().second;
        const QByteArray where = QStringLiteral("%1:%2").arg(r).arg(c).toUtf8();
        QVERIFY2(b.cells.contains(it.key()), where.constData());
        QVERIFY2(b.cell(r, c) == it->text, where.constData());
        QVERIFY2(b.cells.value(it.key()).isNumber == it->isNumber, where.constData());
        const ReadStyle sa = a.style(r, c), sb = b.style(r, c);
        QVERIFY2(sb.fontName == sa.fontName && sb.fontSize == sa.fontSize && sb.bold == sa.bold &&
                     sb.horizontal == sa.horizontal && sb.wrap == sa.wrap && sb.fill == sa.fill &&
                     sb.fontColor == sa.fontColor,
                 where.constData());
    }
    QCOMPARE(b.widths, a.widths);
    QCOMPARE(b.paneTopLeft, a.paneTopLeft);
    QCOMPARE(b.paneRows, a.paneRows);
    QCOMPARE(b.parts(), a.parts());
    for (const QString& part : a.parts())
        if (part.startsWith("xl/charts/") || part.startsWith("xl/chartsheets/") || part.startsWith("xl/drawings/"))
            QCOMPARE(b.part(part), a.part(part));
}

}  // namespace

class TestSpreadsheetXlsx : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // A path in the folder shared by all tests of this object; names are reused, so each save
    // replaces the file before it.
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

private slots:
    void textsAndNumbersRoundTrip_data() {
        QTest::addColumn<QString>("written");
        // Texts must come back unchanged, control characters and the literal _x0041_ form
        // included; typed "-12.5" becomes a number while typed "007" stays text.
        QTest::addColumn<bool>("typed");  // setValue rather than setText
        QTest::addColumn<QString>("read");
        QTest::addColumn<bool>("number");
        QTest::newRow("plain") << "Line A" << false << "Line A" << false;
        QTest::newRow("chinese") << u"张三 車間"_qs << false << u"张三 車間"_qs << false;
        QTest::newRow("surrogate pair") << u"a😀b"_qs << false << u"a😀b"_qs << false;
        QTest::newRow("xml specials") << "<a & \"b\">" << false << "<a & \"b\">" << false;
        QTest::newRow("spaces kept") << "  x  " << false << "  x  " << false;
        QTest::newRow("control character") << "a\x01z" << false << "a\x01z" << false;
        QTest::newRow("literal escape text") << "_x0041_ and _X00e9_" << false << "_x0041_ and _X00e9_" << false;
        QTest::newRow("digits as text") << "12" << false << "12" << false;
        QTest::newRow("typed number") << "-12.5" << true << "-12.5" << true;
        QTest::newRow("typed key") << "007" << true << "007" << false;
    }
    void textsAndNumbersRoundTrip() {
        QFETCH(QString, written);
        QFETCH(bool, typed);
        QFETCH(QString, read);
        QFETCH(bool, number);
        XlsxSpreadsheetWriter w;
        if (typed) w.setValue(2, 3, written);
        else w.setText(2, 3, written);
        w.saveAs(path("cells.xlsx"));
        XlsxReadBack x(path("cells.xlsx"));
        QVERIFY(x.ok());
        QCOMPARE(x.cells.size(), 1);
        QCOMPARE(x.cell(2, 3), read);
        QCOMPARE(x.cells.value({2, 3}).isNumber, number);
    }

    // A text handed over as UTF-8 makes the same cell as the same bytes read into a text
    // first, kept or streamed, whatever the bytes hold.
    void utf8TextsWriteTheSameCells_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain") << QByteArray("Line A");
        QTest::newRow("non-Latin") << QByteArray("张三 車間 a😀b");
        QTest::newRow("xml specials") << QByteArray("<a & \"b\">");
        QTest::newRow("literal escape text") << QByteArray("_x0041_ and _X00e9_");
        QTest::newRow("number") << QByteArray("-12.5");
        QTest::newRow("whole number") << QByteArray("42");
        QTest::newRow("key") << QByteArray("007");
        QTest::newRow("sixteen digits") << QByteArray("1234567890123456");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFx");
        QTest::newRow("NUL inside") << QByteArray("a\0b", 3);
        QTest::newRow("NUL among eight letters") << QByteArray("abcd\0fghijk", 11);
        QTest::newRow("stray continuation after eight letters") << QByteArray("abcdefghij\x80klmnopq");
        QTest::newRow("cut sequence") << QByteArray("ab\xE5\xBC");
        QTest::newRow("stray continuation") << QByteArray("a\x80z");
        QTest::newRow("overlong") << QByteArray("\xC0\xAFz");
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80z");
        QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80");
        QTest::newRow("longer than a cell") << QByteArray(40000, 'w');
        QTest::newRow("long non-Latin") << QString(10000, QChar(0x6728)).toUtf8();  // 30,000 bytes
        QTest::newRow("non-Latin longer than a cell") << QString(20000, QChar(0x6728)).toUtf8();
    }
    void utf8TextsWriteTheSameCells() {
        QFETCH(QByteArray, bytes);
        // QString::fromUtf8 replaces bad sequences, NULs are dropped and the text is cut to
        // kMaxTextLength, which is what both writers must give.
        QString expected = QString::fromUtf8(bytes).remove(QChar(0));
        expected.truncate(kMaxTextLength);
        // Runs once with cells kept until the save and once with rows streamed.
        for (const bool stream : {false, true}) {
            XlsxSpreadsheetWriter viaText, viaUtf8;
            if (stream) {
                viaText.streamRows();
                viaUtf8.streamRows();
            }
            viaText.setValue(2, 3, QString::fromUtf8(bytes));
            viaUtf8.setValueUtf8(2, 3, bytes.constData(), bytes.size());
            viaText.setText(3, 1, "end");
            viaUtf8.setText(3, 1, "end");
            viaText.saveAs(path("text.xlsx"));
            viaUtf8.saveAs(path("utf8.xlsx"));
            // The UTF-8 path must match the QString path in count, type and text, and both must
            // match the expected text.
            XlsxReadBack a(path("text.xlsx")), b(path("utf8.xlsx"));
            QVERIFY(a.ok());
            QVERIFY(b.ok());
            QCOMPARE(b.cells.size(), a.cells.size());
            QCOMPARE(b.cell(2, 3), a.cell(2, 3));
            QCOMPARE(b.cells.value({2, 3}).isNumber, a.cells.value({2, 3}).isNumber);
            QCOMPARE(b.cell(2, 3), expected);
        }
    }

    // Values written in any order, formats set before and after them: the sheet holds
    // each cell once, in place, with the formatting that covers it last.
    void layoutAndFormats() {
        XlsxSpreadsheetWriter w;
        // The font size is set before any cell exists and must still reach the cells written
        // later.
        w.setFontSize(Range(1, 1, 1, 3), 14);
        w.setText(3, 2, "b3");
        w.setText(1, 3, "Name");
        w.setText(1, 1, "ID");
        w.setText(2, 1, "old");
        w.setText(2, 1, "*A01*");
        w.setNumber(3, 3, 42);
        w.setText(3, 1, "*B02*");
        w.setBold(Range::cell(1, 3), true);
        w.setFontSize(Range::cell(1, 3), 12);
        w.setFontName(Range::rows(3, 3), "Arial");
        w.setHorizontalAlignment(Range(1, 1, 3, 1), HAlign::Left);
        w.setWrapText(Range::cell(3, 2), true);
        w.setWrapText(w.usedRange(), false);
        QCOMPARE(w.usedRange(), Range(1, 1, 3, 3));
        w.saveAs(path("layout.xlsx"));

        XlsxReadBack x(path("layout.xlsx"));
        QVERIFY(x.ok());
        // Six cells, because "old" at (2, 1) was replaced by "*A01*".
        QCOMPARE(x.cells.size(), 6);
        QCOMPARE(x.cell(1, 1), QString("ID"));
        QCOMPARE(x.cell(2, 1), QString("*A01*"));
        QCOMPARE(x.cell(3, 3), QString("42"));
        QVERIFY(x.cells.value({3, 3}).isNumber);

        // (1, 1) gets 14 points from the first setting, left from the column-1 alignment and no
        // bold; (1, 3) gets 12 points because the later setting wins, bold, and no alignment.
        QCOMPARE(x.style(1, 1).fontSize, 14.0);
        QCOMPARE(x.style(1, 1).horizontal, QString("left"));
        QVERIFY(!x.style(1, 1).bold);
        QCOMPARE(x.style(1, 3).fontSize, 12.0);
        QVERIFY(x.style(1, 3).bold);
        QCOMPARE(x.style(1, 3).horizontal, QString());
        QCOMPARE(x.style(2, 1).fontSize, kDefaultFontSize);
        QCOMPARE(x.style(2, 1).horizontal, QString("left"));
        QCOMPARE(x.style(3, 2).fontName, QString("Arial"));
        QCOMPARE(x.style(3, 1).fontName, QString("Arial"));
        QCOMPARE(x.style(3, 1).horizontal, QString("left"));
        // Wrap was set on and then off over the whole used range, so the later "off" wins.
        QVERIFY(!x.style(3, 2).wrap);
        QCOMPARE(x.style(2, 1).fontName, x.style(1, 2).fontName);  // the default font
    }

    // Text colours and solid fills, as the alert and priority exports colour their cells.
    void coloursAndFills() {
        XlsxSpreadsheetWriter w;
        w.setText(1, 1, "title");
        w.setText(2, 1, "late");
        w.setText(2, 2, "plain");
        w.setFontColor(Range::cell(1, 1), QColor(0, 0, 255));
        w.setFillColor(Range::cell(2, 1), QColor(255, 0, 0));
        w.setFillColor(Range::cell(2, 2), QColor(255, 255, 0));
        w.setFillColor(Range::cell(2, 2), QColor());
        w.saveAs(path("colours.xlsx"));

        XlsxReadBack x(path("colours.xlsx"));
        QVERIFY(x.ok());
        // Colours read back as ARGB hex with an FF alpha; an invalid QColor clears the fill set
        // before it.
        QCOMPARE(x.style(1, 1).fontColor, QString("FF0000FF"));
        QCOMPARE(x.style(1, 1).fill, QString());
        QCOMPARE(x.style(2, 1).fill, QString("FFFF0000"));
        QCOMPARE(x.style(2, 1).fontColor, QString());
        QCOMPARE(x.style(2, 2).fill, QString());
    }

    // Rows streamed top to bottom make the same workbook as the same cells and formats
    // kept until the save: cells, styles, widths and pane, cell for cell.
    void streamedRowsReadBackCellForCell() {
        const QStringList texts = {u"张三 車間"_qs, "_x0041_", "  x  ", "<a & b>", QString(200, QLatin1Char('w')),
                                   "007",           "-12.5",   "",      u"a😀b"_qs, "42"};
        auto fill = [&](XlsxSpreadsheetWriter& w, bool stream) {
            // The fit leaves out row 1, so the wide title in column 4 does not widen its column.
            const Range fit(2, 1, 300, 4);  // the title row left out
            if (stream) w.streamRows();
            w.setFontSize(Range(1, 1, 1, 4), 14);
            w.setBold(Range::cell(1, 2), true);
            w.setHorizontalAlignment(Range(1, 1, 300, 1), HAlign::Left);
            w.setFillColor(Range::rows(5, 5), QColor(255, 0, 0));
            w.freezePanes(2, 1);
            // Streaming needs the autofit before the rows it covers, while the kept writer fits at
            // the end; both must give the same widths.
            if (stream) w.autofitColumns(fit);
            w.setText(1, 2, "Name");
            w.setText(1, 1, "ID");
            w.setText(1, 4, "A title wider than its column");
            for (int r = 2; r <= 300; ++r)
                for (int c = 4; c >= 1; --c)  // right to left within a row
                    w.setValue(r, c, texts[(r * 4 + c) % texts.size()]);
            // The font for row 301 is set before its cell, as streaming needs.
            w.setFontName(Range(301, 1, 301, 4), "Arial");
            w.setText(301, 2, "end");
            if (!stream) w.autofitColumns(fit);
        };
        XlsxSpreadsheetWriter kept, streamed;
        fill(kept, false);
        fill(streamed, true);
        QCOMPARE(streamed.usedRange(), kept.usedRange());
        kept.saveAs(path("kept.xlsx"));
        streamed.saveAs(path("streamed.xlsx"));

        XlsxReadBack a(path("kept.xlsx")), b(path("streamed.xlsx"));
        QVERIFY(a.ok());
        QVERIFY(b.ok());
        QCOMPARE(b.cells.size(), a.cells.size());
        for (auto it = a.cells.cbegin(); it != a.cells.cend(); ++it) {
            const int r = it.key().first, c = it.key().second;
            const QByteArray where = QStringLiteral("%1:%2").arg(r).arg(c).toUtf8();
            QVERIFY2(b.cell(r, c) == it->text, where.constData());
            QVERIFY2(b.cells.value(it.key()).isNumber == it->isNumber, where.constData());
            const ReadStyle sa = a.style(r, c), sb = b.style(r, c);
            QVERIFY2(sb.fontName == sa.fontName && sb.fontSize == sa.fontSize && sb.bold == sa.bold &&
                         sb.horizontal == sa.horizontal && sb.wrap == sa.wrap && sb.fill == sa.fill,
                     where.constData());
        }
        QCOMPARE(b.widths, a.widths);
        QCOMPARE(b.paneTopLeft, QString("A2"));
        QCOMPARE(b.paneRows, a.paneRows);
        // And what they hold.
        QCOMPARE(b.cell(1, 4), QString("A title wider than its column"));
        // (2 × 4 + 1) % 10 = 9, so the cell holds "42".
        QCOMPARE(b.cell(2, 1), texts[(2 * 4 + 1) % texts.size()]);
        QCOMPARE(b.style(1, 2).fontSize, 14.0);
        QVERIFY(b.style(1, 2).bold);
        QCOMPARE(b.style(5, 3).fill, QString("FFFF0000"));
        QCOMPARE(b.style(301, 2).fontName, QString("Arial"));
        QCOMPARE(b.style(300, 1).horizontal, QString("left"));
        QVERIFY(b.widths.value(1) > 0);
    }

    // Cells past the writer's memory go to a temporary file in sorted runs: the workbook
    // is the one the same cells make kept in memory, for the layouts that revisit cells.
    void spilledCellsMakeTheSameWorkbook_data() {
        QTest::addColumn<QString>("layout");
        for (const char* layout : {"header after the rows", "cells changed after", "rows out of order and a chart",
                                   "formats cell by cell", "a report with a chart sheet"})
            QTest::newRow(layout) << QString::fromLatin1(layout);
    }
    void spilledCellsMakeTheSameWorkbook() {
        QFETCH(QString, layout);
        XlsxSpreadsheetWriter kept, spilled;
        // 2048 bytes of cell memory forces the spilled writer to send its cells to the temporary
        // file in runs.
        spilled.setCellMemory(2048);
        fillLayout(kept, layout);
        fillLayout(spilled, layout);
        QCOMPARE(kept.spilledRuns(), size_t(0));
        // More than three runs, so cells revisited across runs must still merge into a single last
        // value.
        QVERIFY(spilled.spilledRuns() > 3);
        QCOMPARE(spilled.usedRange(), kept.usedRange());
        kept.saveAs(path("kept.xlsx"));
        spilled.saveAs(path("spilled.xlsx"));
        compareWorkbooks(XlsxReadBack(path("kept.xlsx")), XlsxReadBack(path("spilled.xlsx")));
    }

    // Formats set over cells, rows and blocks in any order: each cell reads with the last
    // setting of each property that covered it, however the settings were joined.
    void formatsReadAsTheirLastSettingPerCell() {
        // A 9 by 7 sheet with the model indexed from 1, hence the extra row and column.
        constexpr int kRows = 9, kCols = 7;
        struct Expected {
            bool bold = false;
            QString horizontal;
            QString fill;
            double size = kDefaultFontSize;
        };
        Expected model[kRows + 1][kCols + 1];
        XlsxSpreadsheetWriter w;
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kCols; ++c) w.setText(r, c, "x");
        QRandomGenerator rng(11);
        int r = 1, c = 1;
        for (int i = 0; i < 3000; ++i) {
            // Mostly a walk from cell to neighbouring cell, as the exports format; now and
            // then a block or a whole row.
            const int step = int(rng.bounded(10));
            // Steps 0 to 3 move right and wrap from column 7 to 1, steps 4 to 6 move down and
            // wrap, and steps 7 to 9 jump; step 8 formats a block of up to 3 by 2 clipped to the
            // grid, and step 9 formats the grid's whole row.
            if (step < 4) c = c % kCols + 1;
            else if (step < 7) r = r % kRows + 1;
            else r = 1 + int(rng.bounded(kRows)), c = 1 + int(rng.bounded(kCols));
            Range range = Range::cell(r, c);
            if (step == 8) range = Range(r, c, std::min(kRows, r + 2), std::min(kCols, c + 1));
            if (step == 9) range = Range(r, 1, r, kCols);
            // choice turns each property on or off; "off" is not bold, General (read as an empty
            // alignment), an invalid colour (no fill) or 14 points.
            const int choice = int(rng.bounded(2));
            auto each = [&](auto set) {
                for (int y = range.row1; y <= range.row2; ++y)
                    for (int x = range.col1; x <= range.col2; ++x) set(model[y][x]);
            };
            switch (rng.bounded(4)) {
            case 0:
                w.setBold(range, choice == 1);
                each([&](Expected& e) { e.bold = choice == 1; });
                break;
            case 1:
                w.setHorizontalAlignment(range, choice ? HAlign::Center : HAlign::General);
                each([&](Expected& e) { e.horizontal = choice ? "center" : ""; });
                break;
            case 2:
                w.setFillColor(range, choice ? QColor(255, 0, 0) : QColor());
                each([&](Expected& e) { e.fill = choice ? "FFFF0000" : ""; });
                break;
            default:
                w.setFontSize(range, choice ? 10.5 : 14);
                each([&](Expected& e) { e.size = choice ? 10.5 : 14; });
                break;
            }
        }
        w.saveAs(path("formats.xlsx"));
        XlsxReadBack x(path("formats.xlsx"));
        QVERIFY(x.ok());
        for (int y = 1; y <= kRows; ++y)
            for (int xc = 1; xc <= kCols; ++xc) {
                const QByteArray where = QStringLiteral("%1:%2").arg(y).arg(xc).toUtf8();
                const ReadStyle s = x.style(y, xc);
                const Expected& e = model[y][xc];
                QVERIFY2(s.bold == e.bold, where.constData());
                QVERIFY2(s.horizontal == e.horizontal, where.constData());
                QVERIFY2(s.fill == e.fill, where.constData());
                QVERIFY2(s.fontSize == e.size, where.constData());
            }
    }

    // A streamed workbook given up before it is shown leaves no file behind.
    void abandonedStreamLeavesNoFile() {
        // TMPDIR points at a private folder so the files counted there are only the writer's; its
        // old value, or its absence, is restored afterwards.
        const QByteArray oldTmp = qgetenv("TMPDIR");
        QVERIFY(QDir(dir_.path()).mkpath("tmp"));
        qputenv("TMPDIR", path("tmp").toLocal8Bit());
        {
            XlsxSpreadsheetWriter w;
            w.streamRows();
            w.setText(1, 1, "a");
            // Once streaming has started, the first cell leaves exactly one temporary file.
            QCOMPARE(QDir(path("tmp")).entryList(QDir::Files).size(), 1);
        }
        QCOMPARE(QDir(path("tmp")).entryList(QDir::Files), QStringList());
        if (oldTmp.isNull()) qunsetenv("TMPDIR");
        else qputenv("TMPDIR", oldTmp);
    }

    // A format per distinct style, however many cells carry it.
    void oneFormatPerStyle() {
        XlsxSpreadsheetWriter w;
        for (int r = 1; r <= 2000; ++r) {
            w.setText(r, 1, QString::number(r));
            w.setText(r, 2, "x");
            // 2000 bold settings alternate row by row, yet only the distinct styles may become
            // formats.
            w.setBold(Range::cell(r, 1), r % 2 == 0);  // one operation per row
        }
        w.setHorizontalAlignment(Range::columns(1, 1), HAlign::Left);
        w.saveAs(path("styles.xlsx"));
        XlsxReadBack x(path("styles.xlsx"));
        QVERIFY(x.ok());
        QCOMPARE(x.cells.size(), 4000);
        QVERIFY(x.style(2, 1).bold);
        QVERIFY(!x.style(1999, 1).bold);
        QCOMPARE(x.style(1999, 1).horizontal, QString("left"));
        QVERIFY(x.styleCount() <= 4);  // default, left, left bold (+ libxlsxwriter's own)
    }

    void frozenPanes_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("topLeft");
        // freezePanes(row, 1) freezes row - 1 rows, and the pane's top-left cell is the first
        // unfrozen one, so row 6 freezes five rows and starts at A6.
        QTest::newRow("below the header") << 2 << 1 << "A2";
        QTest::newRow("below a title block") << 6 << 5 << "A6";
    }
    void frozenPanes() {
        QFETCH(int, row);
        QFETCH(int, rows);
        QFETCH(QString, topLeft);
        XlsxSpreadsheetWriter w;
        w.freezePanes(row, 1);
        for (int r = 1; r <= 10; ++r) w.setText(r, 1, "x");
        w.saveAs(path("freeze.xlsx"));
        XlsxReadBack x(path("freeze.xlsx"));
        QVERIFY(x.ok());
        QCOMPARE(x.paneRows, rows);
        QCOMPARE(x.paneTopLeft, topLeft);
    }

    void autofitFromContents() {
        XlsxSpreadsheetWriter w;
        w.setFontSize(Range(1, 1, 1, 4), 14);
        w.setText(1, 1, "Id");
        w.setText(2, 1, "abcd");
        w.setText(2, 2, u"张三李四"_qs);  // four wide characters
        w.setText(2, 3, "abcd");
        w.setText(1, 4, "abcd");  // under the 14-point header font
        w.setText(2, 5, "outside the range");
        w.setText(9, 1, "a row below the range, long");
        // Only columns 1 to 4 and rows 1 to 2 are measured, so column 5 gets no width and row 9
        // does not widen column 1.
        w.autofitColumns(Range(1, 1, 2, 4));
        w.saveAs(path("widths.xlsx"));

        XlsxReadBack x(path("widths.xlsx"));
        QVERIFY(x.ok());
        QVERIFY(x.widths.value(3) >= 4);
        // Four CJK characters count as eight, so column 2 is wider than column 3 ("abcd") by more
        // than three.
        QVERIFY(x.widths.value(2) > x.widths.value(3) + 3);  // CJK counts double
        QVERIFY(x.widths.value(4) > x.widths.value(3));      // the bigger font
        QCOMPARE(x.widths.value(1), x.widths.value(3));      // row 9 is outside the range
        QVERIFY(!x.widths.contains(5));
    }

    // A column of one number is as wide as one of a text of the number's shortest form
    // (eleven significant digits), whether the rows stream or are kept.
    void autofitOfNumbers_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("characters");
        QTest::newRow("zero") << 0.0 << 1;
        QTest::newRow("negative zero") << -0.0 << 2;
        QTest::newRow("one digit") << 7.0 << 1;
        QTest::newRow("negative") << -42.0 << 3;
        QTest::newRow("ten digits") << 1234567890.0 << 10;
        QTest::newRow("eleven digits") << 99999999999.0 << 11;
        QTest::newRow("negative, eleven digits") << -99999999999.0 << 12;
        QTest::newRow("twelve digits, in exponent form") << 100000000000.0 << 5;  // 1e+11
        QTest::newRow("twelve digits, rounded") << -123456789012.0 << 17;         // -1.2345678901e+11
        QTest::newRow("fraction") << 123456.5 << 8;
        QTest::newRow("small") << 0.00001 << 5;            // 1e-05
        QTest::newRow("long fraction") << 0.1 + 0.2 << 3;  // 0.3
    }
    void autofitOfNumbers() {
        QFETCH(double, value);
        QFETCH(int, characters);
        for (const bool stream : {false, true}) {
            XlsxSpreadsheetWriter w;
            if (stream) {
                w.streamRows();
                // When streaming, the autofit must come before the row it covers.
                w.autofitColumns(Range(1, 1, 1, 2));
            }
            w.setNumber(1, 1, value);
            w.setText(1, 2, QString(characters, QLatin1Char('x')));
            if (!stream) w.autofitColumns(Range(1, 1, 1, 2));
            w.saveAs(path("number-width.xlsx"));
            XlsxReadBack x(path("number-width.xlsx"));
            QVERIFY(x.ok());
            QVERIFY(x.widths.value(2) > 0);
            // The number column and the column of characters x's must come out equally wide.
            QCOMPARE(x.widths.value(1), x.widths.value(2));
        }
    }

    void columnChartOnItsOwnSheet() {
        XlsxSpreadsheetWriter w;
        const QStringList days{"Part", "01/01", "01/02", "01/03"};
        for (int c = 0; c < days.size(); ++c) w.setText(5, 3 + c, days[c]);
        for (int r = 6; r <= 7; ++r) {
            w.setText(r, 3, QString("P%1").arg(r));
            for (int c = 4; c <= 6; ++c) w.setNumber(r, c, r * c);
        }
        Chart chart;
        // No type is set, so the chart is a clustered column chart on its own sheet; by rows, C6
        // and C7 name two series over the categories D5:F5.
        chart.series = seriesFromRange(Range::fromA1("C5:F7"), PlotBy::Rows);
        chart.title = u"Line A Process Output Chart (01/01/2023 08:00:00 - 01/03/2023 08:00:00)"_qs;
        chart.legend = LegendPosition::Bottom;
        chart.categoryAxis.fontName = "Arial";
        chart.categoryAxis.fontSize = 8;
        chart.categoryAxis.numberFormat = "m/d/yy";
        chart.borderColor = QColor(0x33, 0x33, 0x99);
        w.addChart(chart);
        w.saveAs(path("chart.xlsx"));

        XlsxReadBack x(path("chart.xlsx"));
        QVERIFY(x.ok());
        QVERIFY(x.hasPart("xl/chartsheets/sheet1.xml"));
        const QString xml = QString::fromUtf8(x.part("xl/charts/chart1.xml"));
        QVERIFY(xml.contains("<c:barDir val=\"col\"/>"));
        QVERIFY(xml.contains("<c:grouping val=\"clustered\"/>"));
        QCOMPARE(xml.count("<c:ser>"), 2);
        QVERIFY(xml.contains("<c:f>Sheet1!$C$6</c:f>"));
        QVERIFY(xml.contains("<c:f>Sheet1!$D$5:$F$5</c:f>"));
        QVERIFY(xml.contains("<c:f>Sheet1!$D$7:$F$7</c:f>"));
        QVERIFY(xml.contains(chart.title));
        QVERIFY(xml.contains("<c:legendPos val=\"b\"/>"));
        QVERIFY(xml.contains("formatCode=\"m/d/yy\""));
        QVERIFY(xml.contains("typeface=\"Arial\""));
        // A category font size of 8 points is written in hundredths, as sz="800".
        QVERIFY(xml.contains("sz=\"800\""));
        QVERIFY(xml.contains("<a:srgbClr val=\"333399\"/>"));
        // The sheet's cells are untouched by the chart.
        QCOMPARE(x.cell(6, 3), QString("P6"));
        // 7 × 6 = 42, written by setNumber.
        QCOMPARE(x.cell(7, 6), QString("42"));
    }

    // A black chart border is written black, not left to the program's default.
    void blackChartBorder() {
        XlsxSpreadsheetWriter w;
        w.setText(1, 1, "Day");
        w.setText(1, 2, "Output");
        w.setText(2, 1, "P1");
        w.setNumber(2, 2, 5);
        Chart chart;
        chart.series = seriesFromRange(Range::fromA1("A1:B2"), PlotBy::Rows);
        chart.borderColor = QColor(0, 0, 0);
        // 0.75 points is 9525 EMU at 12700 EMU per point, which is the line width the chart must
        // carry.
        chart.borderWidth = 0.75;
        w.addChart(chart);
        w.saveAs(path("black.xlsx"));

        XlsxReadBack x(path("black.xlsx"));
        QVERIFY(x.ok());
        const QString xml = QString::fromUtf8(x.part("xl/charts/chart1.xml"));
        QVERIFY2(xml.contains("<a:ln w=\"9525\"><a:solidFill><a:srgbClr val=\"000000\"/>"), qPrintable(xml));
    }

    void lineChartInTheSheet() {
        XlsxSpreadsheetWriter w;
        w.setText(1, 1, "Day");
        w.setText(1, 2, "Yield");
        for (int r = 2; r <= 4; ++r) {
            w.setText(r, 1, QString::number(r));
            w.setNumber(r, 2, r / 10.0);
        }
        Chart chart;
        chart.type = ChartType::Line;
        chart.series = seriesFromRange(Range::fromA1("A1:B4"), PlotBy::Columns);
        // Kept on the worksheet, the chart is placed in a drawing anchored at row 2, column 4,
        // with no chartsheet part.
        chart.onChartSheet = false;
        chart.anchorRow = 2;
        chart.anchorCol = 4;
        chart.valueAxis.title = "Yield";
        w.addChart(chart);
        w.saveAs(path("line.xlsx"));

        XlsxReadBack x(path("line.xlsx"));
        QVERIFY(x.ok());
        QVERIFY(!x.hasPart("xl/chartsheets/sheet1.xml"));
        QVERIFY(x.hasPart("xl/drawings/drawing1.xml"));
        const QString xml = QString::fromUtf8(x.part("xl/charts/chart1.xml"));
        QVERIFY(xml.contains("<c:lineChart>"));
        // By columns, A1:B4 gives one series, with values B2:B4 and its name from B1.
        QVERIFY(xml.contains("<c:f>Sheet1!$B$2:$B$4</c:f>"));
        QVERIFY(xml.contains("Yield"));
    }

    void showOpensANewDocument() {
        // The recording prompt notes each document it is asked to open; show saves an .xlsx and
        // passes its path, which this test then deletes.
        RecordingPrompt prompt;
        XlsxSpreadsheetWriter w;
        w.setText(1, 1, "shown");
        w.show();
        QCOMPARE(prompt.openedDocuments.size(), 1);
        const QString file = prompt.openedDocuments.first();
        QVERIFY(file.endsWith(".xlsx"));
        XlsxReadBack x(file);
        QVERIFY(x.ok());
        QCOMPARE(x.cell(1, 1), QString("shown"));
        QFile::remove(file);
    }

    // No export is lost: the workbook nothing could open is kept in the exports folder
    // under the data folder (never in the temporary folder that is cleared), and the
    // error names it.
    void missingProgramGivesTheErrorAndKeepsTheWorkbook() {
        // A permissive umask means the 0700 and 0600 modes checked below come from the writer, not
        // from the environment.
        const mode_t umaskBefore = ::umask(022);
        const QByteArray before = qgetenv("HRMS_DATA");
        // HRMS_DATA names the data folder, under which kept workbooks go into "exports".
        qputenv("HRMS_DATA", path("data").toUtf8());
        RecordingPrompt prompt;
        prompt.openDocumentResult = false;
        // Two exports in a row must keep two separate files rather than one replacing the other.
        for (const QString& text : {QStringLiteral("first"), QStringLiteral("second")}) {
            XlsxSpreadsheetWriter w;
            w.setText(1, 1, text);
            QString kept;
            try {
                w.show();
                QFAIL("no error");
            } catch (const Error& e) {
                QCOMPARE(e.number(), kErrNoProgram);
                const QString lead = "Cannot open the spreadsheet program. The workbook is kept as ";
                QVERIFY2(e.description().startsWith(lead), qPrintable(e.description()));
                // The kept path is read from the error text after its fixed lead.
                kept = QDir::fromNativeSeparators(e.description().mid(lead.size()));
            }
            QCOMPARE(QFileInfo(kept).absolutePath(), QDir(path("data/exports")).absolutePath());
            XlsxReadBack x(kept);
            QVERIFY(x.ok());
            QCOMPARE(x.cell(1, 1), text);
            // The copy offered to the prompt is removed; only the kept workbook remains.
            QVERIFY(!QFile::exists(prompt.openedDocuments.last()));
        }
        QCOMPARE(QDir(path("data/exports")).entryList(QDir::Files).size(), 2);
        // The old HRMS_DATA value and umask are restored before the mode checks, so a failed check
        // leaves neither changed.
        qputenv("HRMS_DATA", before);
        ::umask(umaskBefore);
        // The exports are the owner's alone, as the rest of the data folder.
        const auto modeOf = [](const QString& p) {
            struct stat st {};
            return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        QCOMPARE(modeOf(path("data")), 0700);
        QCOMPARE(modeOf(path("data/exports")), 0700);
        for (const QString& kept : QDir(path("data/exports")).entryList(QDir::Files))
            QCOMPARE(modeOf(QDir(path("data/exports")).filePath(kept)), 0600);
    }

    void unwritableFileGivesTheError() {
        XlsxSpreadsheetWriter w;
        w.setText(1, 1, "x");
        try {
            // The folder does not exist, so the save must fail with kErrWriter.
            w.saveAs(path("no-such-folder/out.xlsx"));
            QFAIL("no error");
        } catch (const Error& e) {
            QCOMPARE(e.number(), kErrWriter);
        }
    }
};

QTEST_MAIN(TestSpreadsheetXlsx)
#include "test_spreadsheet_xlsx.moc"
