// The list export: which grid cells reach which sheet cells, the screens' choices,
// the hourglass, the progress bar and the failures; once through the real writer.
#include <QtTest>

#include <QFile>

#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridExport.h"
#include "support/RecordingPrompt.h"
#include "support/RecordingSpreadsheet.h"
#include "support/XlsxReadBack.h"

using shell::ExportChoices;
using shell::FlexGrid;
using spreadsheet::HAlign;

namespace {

// A user list as the screens lay it out: column 0 hidden and untitled, the key in
// column 1, a hidden updater column, and one hidden row.
void fillUsers(FlexGrid& g) {
    g.setRows(1);
    g.setCols(5);
    const QStringList titles = {"", "User ID", "Full Name", "Group", "Updated by"};
    for (int c = 0; c < titles.size(); ++c) g.setTextMatrix(0, c, titles[c]);
    const QList<QStringList> rows = {{"x", "ADMIN", "Administrator", "ADMIN", "SYSADMIN"},
                                     {"y", "007", "James", "QA", "ADMIN"},
                                     {"z", "LEE", "Lee Wai Man", "PROD", ""}};
    for (const QStringList& r : rows) {
        const int n = g.rows();
        g.setRows(n + 1);
        for (int c = 0; c < r.size(); ++c) g.setTextMatrix(n, c, r[c]);
    }
    g.setColWidth(0, 0);
    g.setColWidth(4, 0);   // hidden column
    g.setRowHeight(2, 0);  // hidden row
}

ExportChoices userChoices() {
    return ExportChoices::list(ExportChoices::EmptyGrid::GoOn, "Confirm to Export?", 14, true);
}

}  // namespace

class TestGridExport : public QObject {
    Q_OBJECT
private slots:
    void init() { shell::ProgressEnd(); }

    // The shared user list goes through the export with the confirmation answered by default, and
    // the recording sheet shows which grid cells reached which sheet cells.
    void writesEveryCellBelowTheTitles() {
        RecordingPrompt prompt;
        RecordingSpreadsheet sheet;
        FlexGrid g("msfgUser");
        fillUsers(g);

        shell::ExportGridToExcel(&g, userChoices());

        // The confirmation is the only message, asked as a bare Yes/No box with no icon and an
        // empty title.
        QCOMPARE(prompt.texts(), QStringList{"Confirm to Export?"});
        QCOMPARE(prompt.messages[0].buttons, ui::Buttons::YesNo);
        QCOMPARE(prompt.messages[0].icon, ui::Icon::None);
        QCOMPARE(prompt.messages[0].title, QString());
        QCOMPARE(sheet.workbookCount(), 1);
        // Column 0 stays out; the bar-code key marks the data rows' first column only.
        QCOMPARE(sheet.rowTexts(1), (QStringList{"User ID", "Full Name", "Group", "Updated by"}));
        QCOMPARE(sheet.rowTexts(2), (QStringList{"*ADMIN*", "Administrator", "ADMIN", "SYSADMIN"}));
        QCOMPARE(sheet.rowTexts(3), (QStringList{"*007*", "James", "QA", "ADMIN"}));  // hidden row
        QCOMPARE(sheet.rowTexts(4), (QStringList{"*LEE*", "Lee Wai Man", "PROD"}));
        // A1:D4 is grid columns 1 to 4 under sheet columns A to D, and the title row plus three
        // data rows. So both the zero-height row and the zero-width column 4 are still written.
        QCOMPARE(sheet.usedRange().toA1(), QString("A1:D4"));
        // The key "007" is stored as text, so its leading zero is not lost.
        QVERIFY(!sheet.isNumber(3, 1));

        // The title size of 14 covers the whole title row, from its first column to its last,
        // while data rows keep the default size.
        QCOMPARE(sheet.fontSize(1, 1), 14.0);
        QCOMPARE(sheet.fontSize(1, 4), 14.0);
        QCOMPARE(sheet.fontSize(2, 1), spreadsheet::kDefaultFontSize);
        // Panes are frozen below the title row only, with no frozen column.
        QCOMPARE(sheet.frozenRow(), 1);
        QCOMPARE(sheet.frozenColumn(), 0);
        // Column A is left-aligned in both the title and data rows; other columns keep General
        // alignment.
        QCOMPARE(sheet.alignment(1, 1), HAlign::Left);
        QCOMPARE(sheet.alignment(4, 1), HAlign::Left);
        QCOMPARE(sheet.alignment(2, 2), HAlign::General);
        // Only the four written columns are fitted; column 5 stays empty because grid column 0 is
        // left out.
        for (int c = 1; c <= 4; ++c) QVERIFY(sheet.isAutofit(c));
        QVERIFY(!sheet.isAutofit(5));
        QVERIFY(!sheet.wrapText(2, 2));
        QVERIFY(sheet.shown());
        QVERIFY(sheet.streamed());
        // The hourglass is shown once and fully released by the end, leaving depth 0.
        QCOMPARE(prompt.busyCount, 1);
        QCOMPARE(prompt.busyDepth, 0);
    }

    void plainKeyAndDefaultTitleFont() {
        RecordingPrompt prompt;
        RecordingSpreadsheet sheet;
        FlexGrid g("msfgData");
        fillUsers(g);

        // The grid has data, so Silent has no effect here and the confirmation is still asked.
        shell::ExportGridToExcel(&g,
                                 ExportChoices::list(ExportChoices::EmptyGrid::Silent, "Confirm to export?", 0, false));

        QCOMPARE(prompt.texts(), QStringList{"Confirm to export?"});
        QCOMPARE(sheet.cell(1, 1), QString("User ID"));
        QCOMPARE(sheet.cell(2, 1), QString("ADMIN"));
        // Texts go in as if typed; a key with a leading zero keeps it.
        QVERIFY(!sheet.isNumber(3, 1));
        QCOMPARE(sheet.cell(3, 1), QString("007"));
        // A title font size of 0 leaves the title row at the default size.
        QCOMPARE(sheet.fontSize(1, 1), spreadsheet::kDefaultFontSize);
    }

    void emptyGrid_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("workbooks");
        // Announce reports the empty grid and writes no workbook. Silent writes nothing and shows
        // nothing. GoOn still asks for confirmation and then opens a workbook.
        QTest::newRow("announce") << int(ExportChoices::EmptyGrid::Announce) << QStringList{"No data can be found"}
                                  << 0;
        QTest::newRow("silent") << int(ExportChoices::EmptyGrid::Silent) << QStringList{} << 0;
        QTest::newRow("go on") << int(ExportChoices::EmptyGrid::GoOn) << QStringList{"Confirm to export?"} << 1;
    }
    void emptyGrid() {
        QFETCH(int, choice);
        QFETCH(QStringList, messages);
        QFETCH(int, workbooks);
        RecordingPrompt prompt;
        RecordingSpreadsheet sheet;
        FlexGrid g("msfgData");
        fillUsers(g);
        // Cutting the grid back to one row leaves only the titles, which is what counts as an
        // empty grid.
        g.setRows(1);
        ExportChoices c;
        c.emptyGrid = ExportChoices::EmptyGrid(choice);

        shell::ExportGridToExcel(&g, c);

        QCOMPARE(prompt.texts(), messages);
        if (!messages.isEmpty() && messages[0] == "No data can be found")
            QCOMPARE(prompt.messages[0].icon, ui::Icon::Information);
        QCOMPARE(sheet.workbookCount(), workbooks);
        if (workbooks) {
            // An empty, visible sheet: not even the titles.
            QVERIFY(!sheet.usedRange().isValid() || sheet.last().cells.isEmpty());
            QCOMPARE(sheet.frozenRow(), 0);
            QVERIFY(sheet.shown());
        }
    }

    void noAtTheConfirmationStartsNothing() {
        RecordingPrompt prompt;
        // The queued No answers the confirmation, so neither a workbook nor the hourglass is ever
        // started.
        prompt.answers.enqueue(ui::Answer::No);
        RecordingSpreadsheet sheet;
        FlexGrid g("msfgUser");
        fillUsers(g);
        shell::ExportGridToExcel(&g, userChoices());
        QCOMPARE(sheet.workbookCount(), 0);
        QCOMPARE(prompt.busyCount, 0);
    }

    void noSpreadsheetProgramShowsTheErrorBoxAfterTheHourglass() {
        RecordingPrompt prompt;
        RecordingSpreadsheet sheet;
        // This makes the recording sheet behave as if no spreadsheet program can be opened.
        sheet.programAvailable = false;
        FlexGrid g("msfgUser");
        fillUsers(g);

        shell::ExportGridToExcel(&g, userChoices());

        // The first message is the confirmation and the second is the error box.
        QCOMPARE(prompt.messages.size(), 2);
        const RecordedMessage& box = prompt.messages[1];
        QCOMPARE(box.text, QString("%1, Cannot open the spreadsheet program ...").arg(spreadsheet::kErrNoProgram));
        QCOMPARE(box.icon, ui::Icon::Exclamation);
        QCOMPARE(box.title, QString("Information"));
        // Both messages were shown while the hourglass depth was 0. This means the hourglass had
        // already ended before the error box appeared.
        QCOMPARE(prompt.busyAtMessage, (QList<int>{0, 0}));
        QCOMPARE(prompt.busyDepth, 0);
    }

    void masterDataVariants() {
        RecordingPrompt prompt;
        RecordingSpreadsheet sheet;
        FlexGrid g("msfgMarking");
        fillUsers(g);
        ExportChoices c;
        // Starting from column 0 brings the hidden "x" column in, so each row spans five sheet
        // columns and column 5 is fitted.
        c.fromColumn0 = true;
        // With column A alignment turned off, the first column keeps General alignment.
        c.alignColumnA = false;
        c.titleFontSize = 12;
        shell::ExportGridToExcel(&g, c);
        QCOMPARE(sheet.rowTexts(2), (QStringList{"x", "ADMIN", "Administrator", "ADMIN", "SYSADMIN"}));
        QCOMPARE(sheet.alignment(2, 1), HAlign::General);
        QCOMPARE(sheet.fontSize(1, 2), 12.0);
        QVERIFY(sheet.isAutofit(5));
    }

    void progressBar_data() {
        QTest::addColumn<int>("progress");
        QTest::addColumn<int>("dataRows");
        // An expected maximum equals the grid's row count, titles included. For example, 3 data
        // rows give 4.
        QTest::addColumn<int>("maximum");  // 0: the bar was not used
        QTest::newRow("every row") << int(ExportChoices::Progress::EveryRow) << 3 << 4;
        QTest::newRow("short grid") << int(ExportChoices::Progress::WhenLong) << 3 << 0;
        QTest::newRow("long grid") << int(ExportChoices::Progress::WhenLong) << shell::kLongExportRows
                                   << shell::kLongExportRows + 1;
    }
    void progressBar() {
        QFETCH(int, progress);
        QFETCH(int, dataRows);
        QFETCH(int, maximum);
        RecordingPrompt prompt;
        RecordingSpreadsheet sheet;
        // Starting and ending the bar at 1 leaves its maximum at 1. An export that never uses the
        // bar therefore reads back a maximum of 1.
        shell::ProgressStart(1);
        shell::ProgressEnd();
        FlexGrid g("msfgData");
        // Column 1 holds each row's own number, so the last sheet row can be checked. With 3 data
        // rows, sheet row 4 must hold "3".
        g.setRows(dataRows + 1);
        g.setCols(3);
        for (int r = 0; r <= dataRows; ++r) g.setTextMatrix(r, 1, QString::number(r));
        ExportChoices c;
        c.progress = ExportChoices::Progress(progress);

        shell::ExportGridToExcel(&g, c);

        QCOMPARE(sheet.cell(dataRows + 1, 1), QString::number(dataRows));
        // Whether or not the bar was used, it is hidden again once the export returns.
        QVERIFY(!shell::progressVisible());
        QCOMPARE(shell::progressMaximum(), maximum ? maximum : 1);
        // When the bar was used it must have advanced past 0.
        if (maximum) QVERIFY(shell::progressValue() > 0);
    }

    // The real writer: the workbook reaches the desktop as a new document and reads back.
    void realWorkbookReadsBack() {
        // Without a recording sheet the real writer runs, and the finished file is recorded as a
        // document opened by the prompt.
        RecordingPrompt prompt;
        FlexGrid g("msfgUser");
        fillUsers(g);

        shell::ExportGridToExcel(&g, userChoices());

        QCOMPARE(prompt.openedDocuments.size(), 1);
        const QString path = prompt.openedDocuments[0];
        XlsxReadBack x(path);
        QVERIFY(x.ok());
        QCOMPARE(x.cell(1, 1), QString("User ID"));
        QCOMPARE(x.cell(2, 1), QString("*ADMIN*"));
        QCOMPARE(x.cell(3, 1), QString("*007*"));
        QCOMPARE(x.cell(3, 4), QString("ADMIN"));
        QCOMPARE(x.cell(4, 3), QString("PROD"));
        // Nothing is stored in column 5 of the title row, since only four grid columns are
        // written.
        QVERIFY(!x.cells.contains({1, 5}));
        QCOMPARE(x.style(1, 1).fontSize, 14.0);
        QCOMPARE(x.style(2, 1).horizontal, QString("left"));
        // The frozen pane starts at A2, which keeps exactly the title row fixed.
        QCOMPARE(x.paneTopLeft, QString("A2"));
        QCOMPARE(x.paneRows, 1);
        QVERIFY(x.widths.value(2) > x.widths.value(1));  // fitted: names are wider than ids
        // The test deletes the written file so that nothing is left behind on the desktop.
        QFile::remove(path);
    }
};

QTEST_MAIN(TestGridExport)
#include "test_grid_export.moc"
