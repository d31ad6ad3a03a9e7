// The export frame around a screen's layout: the empty check, the screen's own checks,
// the confirmation, the hourglass, the writer, the opener and the error box.
#include <QtTest>

#include "platform/DbError.h"
#include "platform/SpreadsheetWriter.h"
#include "shell/frame/Shell.h"
#include "shell/grid/ExportFrame.h"
#include "support/RecordingPrompt.h"
#include "support/RecordingSpreadsheet.h"

// Each data row drives shell::ExportSheet once through a recording prompt and spreadsheet, then
// checks the messages shown, the hourglass depth, how often the layout ran and whether the
// workbook was shown.
class TestExportFrame : public QObject {
    Q_OBJECT
private slots:
    // Ends any progress bar left over, so the final progressVisible check sees only what this
    // row's layout started.
    void init() { shell::ProgressEnd(); }

    void steps_data() {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("emptyText");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("failure");  // "program": none to open it; "database": the layout's read fails
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("workbooks");
        QTest::addColumn<bool>("shown");
        const QString confirm = "Confirm to export?";
        const QString noProgram =
            QString("%1, Cannot open the spreadsheet program ...").arg(spreadsheet::kErrNoProgram);
        // An empty frame stops before the screen's check and the writer, whether or not it
        // announces emptyText, so no workbook is made.
        QTest::newRow("empty, announced") << true << "No data can be found" << true << true << ""
                                          << QStringList{"No data can be found"} << 0 << false;
        QTest::newRow("empty, in silence") << true << "" << true << true << "" << QStringList{} << 0 << false;
        QTest::newRow("the screen's check refuses")
            << false << "No data can be found" << false << true << "" << QStringList{"Too many days"} << 0 << false;
        QTest::newRow("No at the confirmation")
            << false << "No data can be found" << true << false << "" << QStringList{confirm} << 0 << false;
        // Without a spreadsheet program the layout still runs and fills one workbook; only opening
        // it fails, giving the second message.
        QTest::newRow("no spreadsheet program") << false << "No data can be found" << true << true << "program"
                                                << QStringList{confirm, noProgram} << 1 << false;
        QTest::newRow("the layout's read fails") << false << "No data can be found" << true << true << "database"
                                                 << QStringList{confirm, "3021, No current record ..."} << 1 << false;
        QTest::newRow("opened") << false << "No data can be found" << true << true << "" << QStringList{confirm} << 1
                                << true;
    }
    void steps() {
        QFETCH(bool, empty);
        QFETCH(QString, emptyText);
        QFETCH(bool, ready);
        QFETCH(bool, yes);
        QFETCH(QString, failure);
        QFETCH(QStringList, messages);
        QFETCH(int, workbooks);
        QFETCH(bool, shown);
        RecordingPrompt prompt;
        // Only the "No" row queues an answer; the other rows leave the queue empty for the
        // confirmation.
        if (!yes) prompt.answers.enqueue(ui::Answer::No);
        RecordingSpreadsheet sheet;
        sheet.programAvailable = failure != "program";
        // Counts layout calls; it must equal the workbook count, so the layout runs at most once
        // and only after confirmation.
        int laidOut = 0;

        shell::ExportFrame frame;
        frame.empty = empty;
        frame.emptyText = emptyText;
        // The screen's check shows its own box when it refuses, which is why "Too many days" is
        // the only message in that row.
        frame.ready = [&] {
            if (!ready) ui::msgBox("Too many days");
            return ready;
        };
        frame.progress = true;
        shell::ExportSheet(frame, [&](spreadsheet::SpreadsheetWriter& s) {
            ++laidOut;
            // The layout runs under exactly one level of hourglass.
            QCOMPARE(prompt.busyDepth, 1);
            shell::ProgressStart(3);
            s.setText(1, 1, "Title");
            // Throwing after the title is written leaves a filled but unshown workbook, and the
            // error box carries the code and text.
            if (failure == "database") throw db::DbError(3021, "No current record");
            shell::ProgressStep(1);
        });

        QCOMPARE(prompt.texts(), messages);
        if (empty && !messages.isEmpty()) QCOMPARE(prompt.messages[0].icon, ui::Icon::Information);
        if (messages.size() == 2) {
            // The error box, once the hourglass has gone.
            QCOMPARE(prompt.messages[1].icon, ui::Icon::Exclamation);
            QCOMPARE(prompt.messages[1].title, QString("Information"));
        }
        // A zero for each message means every box, the error box too, appeared with no hourglass
        // active.
        QCOMPARE(prompt.busyAtMessage, QList<int>(messages.size(), 0));
        QCOMPARE(prompt.busyDepth, 0);
        QCOMPARE(laidOut, workbooks);
        QCOMPARE(sheet.workbookCount(), workbooks);
        // The cell and shown checks apply only where a workbook was created.
        if (workbooks) {
            QCOMPARE(sheet.cell(1, 1), QString("Title"));
            QCOMPARE(sheet.shown(), shown);
        }
        // The bar the layout moved is hidden on every way out.
        QVERIFY(!shell::progressVisible());
    }
};

QTEST_MAIN(TestExportFrame)
#include "test_export_frame.moc"
