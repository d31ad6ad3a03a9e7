/*
 * Drives the registration-by-period window against a seeded database holding three year periods
 * without a group, two months grouped under '2' and one unrelated entry named OTHER. The tests
 * read the window's public widgets directly and choose values through the support helpers.
 * RecordingPrompt captures every message box, so each asserted list of prompt texts is the full
 * list shown during that step.
 */
#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "Fixture.h"
#include "dormitory/OPT_DeductMoney_byPeriodName.h"
#include "support/Drive.h"
#include "support/MenuCommand.h"
#include "support/RecordingPrompt.h"

using dormitory::OPT_DeductMoney_byPeriodName;

// Registration by salary period: its year and month pickers and what Generate reads.
class TestByPeriodName : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;

private slots:
    void init() {
        db_ = std::make_unique<TestDb>();
        dormfix::fill(*db_);
        // The months carry groupname '2', the periodno of year 2024. OTHER is expected to be
        // missing from the year list.
        db_->exec("INSERT INTO sal_period (periodno, periodname, groupname) VALUES (1,'2023',NULL),(2,'2024',NULL),"
                  "(3,'2025',NULL),(21,'2024-01','2'),(22,'2024-02','2'),(9,'OTHER',NULL)");
        db_->installAsHRConn("CHAN", "HR", "Chan");
    }
    void cleanup() {
        support::closeMainWindow();
        db_.reset();
    }

    void titleKeepsItsFractionalSize() {
        OPT_DeductMoney_byPeriodName w;
        QLabel* title = nullptr;
        for (QLabel* l : w.findChildren<QLabel*>())
            if (l->text() == QString::fromUtf8("请选择期间")) title = l;
        QVERIFY(title);
        // The size is compared as a fractional point size, so 15.6 must be kept as it is rather
        // than rounded.
        QCOMPARE(title->font().pointSizeF(), 15.6);
        QVERIFY(title->font().bold());
    }

    void yearChoosesTheMonths() {
        RecordingPrompt prompt;
        OPT_DeductMoney_byPeriodName w;
        QCOMPARE(support::items(w.cboPeriod), (QStringList{"2023", "2024", "2025"}));
        // No year is chosen at first. Periodno stays hidden and later holds the chosen year's
        // periodno.
        QCOMPARE(w.cboPeriod->currentIndex(), -1);
        QVERIFY(w.Periodno->isHidden());
        QVERIFY(support::pick(w.cboPeriod, "2024"));
        QCOMPARE(w.Periodno->text(), QString("2"));
        QCOMPARE(support::items(w.cboMonth), (QStringList{"2024-01", "2024-02"}));
        // Choosing 2024 a second time still gives two months, so a repeated choice does not append
        // the months again.
        QVERIFY(support::pick(w.cboPeriod, "2024"));  // the same year again
        QCOMPARE(w.cboMonth->count(), 2);
        QVERIFY(support::pick(w.cboPeriod, "2023"));
        // 2023 has no grouped months, so the month list empties.
        QCOMPARE(w.cboMonth->count(), 0);
        QVERIFY(prompt.messages.isEmpty());
        // From opens 25 days before today at 00:00:01, built from the current date, so this holds
        // on any run day.
        QCOMPARE(w.dtpFr->dateTime(), QDateTime(QDate::currentDate().addDays(-25), QTime(0, 0, 1)));
    }

    void generateReadsTheOccupiedBeds() {
        RecordingPrompt prompt;
        OPT_DeductMoney_byPeriodName w;
        // With no beds stored, Generate reports no data and still ends with the save message.
        support::press(w.cmdGenerate);
        QCOMPARE(prompt.texts(), (QStringList{"No data found.", "Save completed"}));
        prompt.clear();
        // A bed whose occupant has no personnel record is not read.
        db_->exec("INSERT INTO rom_hostel_dbf (hostel_code, room_code, bed_code, rno) VALUES "
                  "('A','101','1','R1'),('A','101','2','R2'),('A','102','1','GONE')");
        // GONE has no personnel row, so only the beds of R1 and R2 are read, and the no-data
        // message does not appear.
        support::press(w.cmdGenerate);
        QCOMPARE(prompt.texts(), QStringList{"Save completed"});
        QCOMPARE(w.bedsRead(), 2);
    }
};

QTEST_MAIN(TestByPeriodName)
#include "test_by_period_name.moc"
