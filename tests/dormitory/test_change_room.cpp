/*
 * Exercises the room-change enquiry window on rom_changeout_dbf rows dated relative to today's
 * midnight. init() seeds four moves: three within the last 30 days and one 300 days back. Their
 * operdate values are all 200 days back plus a few minutes, so the minute offsets alone fix the
 * listing order R2, R3, R1, R4. Tests work the pickers and buttons and read results from the
 * msfginfo FlexGrid. RecordingPrompt captures messages, and RecordingSpreadsheet records what an
 * export writes.
 */
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <stdexcept>

#include "Fixture.h"
#include "dormitory/QY_Change_Room.h"
#include "dormitory/Register.h"
#include "shell/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/MenuCommand.h"
#include "support/RecordingPrompt.h"
#include "support/RecordingSpreadsheet.h"

using dormitory::QY_Change_Room;
using shell::FlexGrid;

// Registers QStringList so that addColumn and QFETCH can carry it in the data-driven search test.
Q_DECLARE_METATYPE(QStringList)

// The room-change enquiry: pickers, the search's conditions, the date clamp, the export.
class TestChangeRoom : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;
    // Today at 00:00, taken once per test so every seeded date and every expected picker value
    // share one base.
    QDateTime now_;

    // Adds one move for rno from the given old hostel, room and bed. go_date and rdate are daysAgo
    // before now_, newhostel_code is 'Z' and Operator is CHAN. operdate is 200 days back plus
    // operMinutes minutes; for example, operMinutes 3 gives now_ minus 200 days plus 180 seconds,
    // and these offsets set the listing order.
    void change(const QString& rno, const QString& hostel, const QString& room, const QString& bed, int daysAgo,
                const char* memo, int operMinutes) {
        db_->exec("INSERT INTO rom_changeout_dbf (rno, oldhostel_code, oldroom_code, oldbed_code, newhostel_code, "
                  "go_date, rdate, Memo, Operator, operdate) VALUES (?,?,?,?,'Z',?,?,?,'CHAN',?)",
                  {rno, hostel, room, bed, now_.addDays(-daysAgo), now_.addDays(-daysAgo), QString::fromUtf8(memo),
                   now_.addDays(-200).addSecs(60 * operMinutes)});
    }
    // Collects column 1 of each data row. The loop starts at 1 because row 0 is the header.
    static QStringList rnos(FlexGrid* g) {
        QStringList out;
        for (int r = 1; r < g->rows(); ++r) out << g->textMatrix(r, 1);
        return out;
    }

private slots:
    void init() {
        now_ = QDateTime(QDate::currentDate(), QTime(0, 0));
        db_ = std::make_unique<TestDb>();
        dormfix::fill(*db_);
        // R1 and R3 get the memo that optChangeRoom keeps, while R2 and R4 get the one that
        // optLeaveRoom keeps.
        change("R1", "A", "101", "1", 10, "换房", 3);
        change("R2", "A", "102", "2", 20, "退房", 1);
        change("R3", "B", "101", "3", 30, "换房", 2);
        change("R4", "B", "201", "1", 300, "退房", 4);  // before the default range
        db_->installAsHRConn("CHAN", "HR", "Chan");
    }
    void cleanup() {
        support::closeMainWindow();
        db_.reset();
    }

    void pickersFollowTheChoice() {
        QY_Change_Room w;
        // Only A and B are offered, the old hostels of the seeded moves; C, which appears in
        // room_period, is not offered. Rooms and beds stay at <ALL> until a hostel and a room are
        // picked.
        QCOMPARE(support::items(w.cboHostelNo), (QStringList{"<ALL>", "A", "B"}));
        QCOMPARE(support::items(w.cboRoomNo), QStringList{"<ALL>"});
        QCOMPARE(support::items(w.ComBedNo), QStringList{"<ALL>"});
        QVERIFY(w.optAll->isChecked());
        QVERIFY(support::pick(w.cboHostelNo, "B"));
        // Hostel B's moves came from rooms 101 and 201.
        QCOMPARE(support::items(w.cboRoomNo), (QStringList{"<ALL>", "101", "201"}));
        QVERIFY(support::pick(w.cboRoomNo, "101"));
        // The beds of room 101 of both hostels.
        QCOMPARE(support::items(w.ComBedNo), (QStringList{"<ALL>", "1", "3"}));
        QVERIFY(support::pick(w.cboHostelNo, "B"));  // the same hostel again
        QCOMPARE(w.cboRoomNo->currentText(), QString("<ALL>"));
        QCOMPARE(support::items(w.ComBedNo), QStringList{"<ALL>"});
    }

    // Each row gives the radio button's object name, the hostel, the employee text and the rnos
    // expected, in display order.
    void searchConditions_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("hostel");
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QStringList>("expected");
        // Sorted by operdate; the last 100 days only.
        QTest::newRow("all") << "optAll"
                             << "<ALL>"
                             << "" << QStringList{"R2", "R3", "R1"};
        QTest::newRow("check-outs") << "optLeaveRoom"
                                    << "<ALL>"
                                    << "" << QStringList{"R2"};
        QTest::newRow("changes") << "optChangeRoom"
                                 << "<ALL>"
                                 << "" << QStringList{"R3", "R1"};
        QTest::newRow("hostel") << "optAll"
                                << "A"
                                << "" << QStringList{"R2", "R1"};
        // The move rows store only rno, yet employee number E3 finds R3's move.
        QTest::newRow("employee") << "optAll"
                                  << "<ALL>"
                                  << "E3" << QStringList{"R3"};
        // The leading blank is kept, so the number matches nobody.
        QTest::newRow("employee with a blank") << "optAll"
                                               << "<ALL>"
                                               << " E3" << QStringList{};
        // An apostrophe finds nothing and leads only to the usual no-data message, with no
        // database error.
        QTest::newRow("apostrophe") << "optAll"
                                    << "<ALL>"
                                    << "E'3" << QStringList{};
    }
    void searchConditions() {
        QFETCH(QString, kind);
        QFETCH(QString, hostel);
        QFETCH(QString, employee);
        QFETCH(QStringList, expected);
        RecordingPrompt prompt;
        QY_Change_Room w;
        support::press(&w, kind);
        QVERIFY(support::pick(w.cboHostelNo, hostel));
        support::retype(w.txtName, employee);
        support::press(w.cmdSearch);
        QCOMPARE(rnos(w.msfginfo), expected);
        // An empty result shows exactly the no-data message, and any hit shows no message at all.
        QCOMPARE(prompt.texts(), expected.isEmpty() ? QStringList{"No data can be found"} : QStringList{});
        // Column 15 shows the Operator stored with the move.
        if (!expected.isEmpty()) QCOMPARE(w.msfginfo->textMatrix(1, 15), QString("CHAN"));
    }

    // The user's click (on the picker's text) keeps a picker within the data; a change
    // by typing or by code is left as it is until then.
    void pickersStayWithinTheDataWhenClicked() {
        QY_Change_Room w;
        w.show();
        // 400 days back is earlier than the oldest move. Setting the date by code keeps that value
        // until the click.
        w.dtpFm->setDateTime(now_.addDays(-400));
        QCOMPARE(w.dtpFm->dateTime(), now_.addDays(-400));
        QLineEdit* fromText = w.dtpFm->findChild<QLineEdit*>();
        QTest::mouseClick(fromText, Qt::LeftButton);
        // The click raises From to the oldest go_date, which is R4's at 300 days back.
        QCOMPARE(w.dtpFm->dateTime(), now_.addDays(-300));
        w.dtpTo->setDateTime(now_.addDays(1));
        QCOMPARE(w.dtpTo->dateTime(), now_.addDays(1));
        QTest::mouseClick(w.dtpTo->findChild<QLineEdit*>(), Qt::LeftButton);
        // To falls to the newest go_date, which is R1's at 10 days back.
        QCOMPARE(w.dtpTo->dateTime(), now_.addDays(-10));
        w.dtpFm->setDateTime(now_.addDays(-5));  // later than To
        QCOMPARE(w.dtpFm->dateTime(), now_.addDays(-5));
        QTest::mouseClick(fromText, Qt::LeftButton);
        // A From later than To is brought back to 10 days ago, which is both To and the newest
        // move.
        QCOMPARE(w.dtpFm->dateTime(), now_.addDays(-10));
    }

    // The present moment to the second; a failing statement shows the error box and
    // leaves the pickers as they are.
    void pickersEndAtNowOrStayOnAFailure() {
        RecordingPrompt prompt;
        // R9's move lies 30 days ahead, so the newest go_date is in the future.
        db_->exec("INSERT INTO rom_changeout_dbf (rno, go_date) VALUES ('R9', ?)", {now_.addDays(30)});
        QY_Change_Room w;
        w.show();
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        w.dtpTo->setDateTime(now_.addDays(20));
        QTest::mouseClick(w.dtpTo->findChild<QLineEdit*>(), Qt::LeftButton);
        // To is capped at the current time rather than at the future move, in whole seconds. The
        // lower bound starts one second early because the milliseconds are dropped.
        QVERIFY(w.dtpTo->dateTime() >= before && w.dtpTo->dateTime() <= QDateTime::currentDateTime());
        QCOMPARE(w.dtpTo->dateTime().time().msec(), 0);
        QVERIFY(prompt.messages.isEmpty());

        const QDateTime to = w.dtpTo->dateTime();
        // Dropping the view makes the statement behind the next clamp fail.
        db_->exec("DROP VIEW v_rom_changeout_dbf");
        w.dtpFm->setDateTime(to.addDays(1));  // later than To
        QTest::mouseClick(w.dtpFm->findChild<QLineEdit*>(), Qt::LeftButton);
        // The failure produces exactly one box, titled Information, and neither picker moves.
        QCOMPARE(prompt.messages.size(), 1);
        QCOMPARE(prompt.messages[0].title, QString("Information"));
        QCOMPARE(w.dtpFm->dateTime(), to.addDays(1));
        QCOMPARE(w.dtpTo->dateTime(), to);
    }

    void exportUnderATitle() {
        RecordingPrompt prompt;
        RecordingSpreadsheet sheets;
        QY_Change_Room w;
        support::press(w.cmdExport);
        // Exporting before any search shows this message and opens no workbook.
        QCOMPARE(prompt.texts(), QStringList{"No data can be found to export"});
        QCOMPARE(sheets.workbookCount(), 0);
        prompt.clear();
        support::press(w.cmdSearch);
        support::press(w.cmdExport);
        // After a search, the confirmation is the only prompt.
        QCOMPARE(prompt.texts(), QStringList{"Confirm to export?"});
        const RecordedWorkbook& b = sheets.workbook(0);
        // Row 1 holds the title in column 1 and an export stamp in column 3, row 2 stays empty,
        // row 3 holds the 16 headers, and the data starts at row 4 with R2, the first row by
        // operdate.
        QCOMPARE(b.cell(1, 1), QString::fromUtf8("离换房记录:"));
        QVERIFY(b.cell(1, 3).startsWith("Export on:"));
        QCOMPARE(b.cell(3, 1), QString::fromUtf8("编号"));
        QCOMPARE(b.cell(3, 16), QString::fromUtf8("操作日期"));
        QCOMPARE(b.cell(4, 1), QString("R2"));
        QCOMPARE(b.frozenRow(), 3);
        QVERIFY(!b.hasCell(2, 1));
        QCOMPARE(b.alignment(4, 1), spreadsheet::HAlign::Left);
        // The autofit range ends at the grid's row count plus 2, because the grid's header row
        // becomes sheet row 3. For example, a header plus 3 data rows gives rows() 4, so the range
        // ends at sheet row 6.
        QCOMPARE(b.autofits, (QList<spreadsheet::Range>{spreadsheet::Range(1, 1, w.msfginfo->rows() + 2, 16)}));
        QVERIFY(b.shown);
    }

    // Whatever stops the export, the error box says so and the window stays.
    void exportFailureIsReported() {
        // Every attempt to open a writer throws, so the export fails after it is confirmed.
        struct FailingSheets : RecordingSpreadsheet {
            std::unique_ptr<spreadsheet::SpreadsheetWriter> create() override {
                throw std::runtime_error("out of room");
            }
        };
        RecordingPrompt prompt;
        QY_Change_Room w;
        support::press(w.cmdSearch);
        FailingSheets sheets;
        support::press(w.cmdExport);
        QCOMPARE(prompt.texts(),
                 (QStringList{"Confirm to export?", QString::number(spreadsheet::kErrWriter) + ", out of room ..."}));
        // A depth of 0 shows that any busy state raised for the export was cleared on the failure
        // path as well.
        QCOMPARE(prompt.busyDepth, 0);
    }
};

QTEST_MAIN(TestChangeRoom)
#include "test_change_room.moc"
