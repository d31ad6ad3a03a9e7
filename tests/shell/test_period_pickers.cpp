// The period-picker pair: what a picker holds after a change by the user, for both
// kinds of To bound; a failing statement; values set by code; now to the second.
#include <QDateTimeEdit>
#include <QSignalSpy>
#include <QtTest>

#include "shell/frame/Module.h"
#include "shell/shapes/PeriodPickers.h"
#include "support/RecordingPrompt.h"
#include "support/TestDb.h"

namespace Module = shell::Module;
using shell::PeriodPickers;
using shell::PickerEnd;
// Registers ToBound with the meta-type system so that QTest::addColumn and QFETCH in userChange
// can carry it as a data column.
Q_DECLARE_METATYPE(PeriodPickers::ToBound)

namespace {

QDateTime at(const QString& text) { return QDateTime::fromString(text, "yyyy-MM-dd hh:mm:ss"); }

// Two pickers and their pair over xj_empinit.checkdate (or another table).
struct Pair {
    // Members are built in declaration order: the window first, then both pickers as its children
    // so the window deletes them, and then pickers, which needs both pointers already set.
    QWidget window;
    QDateTimeEdit* from = new QDateTimeEdit(&window);
    QDateTimeEdit* to = new QDateTimeEdit(&window);
    PeriodPickers pickers;
    // Each pair starts at 2024-03-01 to 2024-09-01. These values are set quietly, so building the
    // pair runs no clamp, emits no changed and runs no statement.
    Pair(PeriodPickers::ToBound bound, const QString& table = "xj_empinit")
        : pickers(
              from, to, [] { return Module::personnel(); }, table, "checkdate", bound) {
        shell::setPickerQuietly(from, at("2024-03-01 00:00:00"));
        shell::setPickerQuietly(to, at("2024-09-01 00:00:00"));
    }
};

}  // namespace

class TestPeriodPickers : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;

private slots:
    // Each test gets a new database whose only two checkdates are 2023-01-31 08:00 and 2025-01-31
    // 08:00. These are the earliest and latest values that the clamp rows in userChange_data
    // expect.
    void init() {
        db_ = std::make_unique<TestDb>();
        for (const char* d : {"2023-01-31 08:00:00", "2025-01-31 08:00:00"})
            db_->exec("INSERT INTO xj_empinit (empno, checkdate) VALUES ('1', ?)", {at(d)});
        db_->installAsHRConn();
    }
    // Resetting after each test matters because failingStatement drops xj_empinit, and the next
    // init then builds it again.
    void cleanup() { db_.reset(); }

    void userChange_data() {
        QTest::addColumn<PeriodPickers::ToBound>("bound");
        QTest::addColumn<bool>("changeFrom");
        QTest::addColumn<QDateTime>("typed");
        QTest::addColumn<QDateTime>("expected");
        const auto latest = PeriodPickers::ToBound::Latest, earliest = PeriodPickers::ToBound::Earliest;
        // With Latest, both ends stay within the earliest and latest rows and From stays at or
        // before To. For example, From typed as 2024-12-01 is after To (2024-09-01) and becomes
        // 2024-09-01, and To typed as 2024-01-01 becomes From, 2024-03-01.
        QTest::newRow("From before the earliest")
            << latest << true << at("2020-01-01 00:00:00") << at("2023-01-31 08:00:00");
        QTest::newRow("From after To") << latest << true << at("2024-12-01 00:00:00") << at("2024-09-01 00:00:00");
        QTest::newRow("To after the latest")
            << latest << false << at("2026-01-01 00:00:00") << at("2025-01-31 08:00:00");
        QTest::newRow("To before From") << latest << false << at("2024-01-01 00:00:00") << at("2024-03-01 00:00:00");
        // A cut-off: not before the earliest, free of From, not after now.
        QTest::newRow("cut-off before the earliest")
            << earliest << false << at("2020-01-01 00:00:00") << at("2023-01-31 08:00:00");
        // With Earliest only the lower limit and the present hold: 2024-01-01 stays although From
        // is 2024-03-01, and 2026-01-01 stays although the latest row is 2025-01-31.
        QTest::newRow("cut-off before From")
            << earliest << false << at("2024-01-01 00:00:00") << at("2024-01-01 00:00:00");
        QTest::newRow("cut-off after the latest")
            << earliest << false << at("2026-01-01 00:00:00") << at("2026-01-01 00:00:00");
        // An invalid expected value marks the case where the typed 2098 date is pulled back to
        // now. userChange then checks a time range instead of an equal value.
        QTest::newRow("cut-off in the future") << earliest << false << at("2098-01-01 00:00:00") << QDateTime();
    }
    // Types into one picker with the signalling setter. It then checks the clamped value, that the
    // other picker kept its value, that one changed signal names the edited end, and that no
    // prompt appeared.
    void userChange() {
        QFETCH(PeriodPickers::ToBound, bound);
        QFETCH(bool, changeFrom);
        QFETCH(QDateTime, typed);
        QFETCH(QDateTime, expected);
        RecordingPrompt prompt;
        Pair p(bound);
        QSignalSpy changed(&p.pickers, &PeriodPickers::changed);
        QDateTimeEdit* self = changeFrom ? p.from : p.to;
        QDateTimeEdit* other = changeFrom ? p.to : p.from;
        const QDateTime otherBefore = other->dateTime();
        // This is taken one second early because the result is cut to whole seconds. If now is
        // 10:00:00.700, the result is 10:00:00.000, which is below now but not below 09:59:59.700.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        self->setDateTime(typed);
        if (expected.isValid()) {
            QCOMPARE(self->dateTime(), expected);
        } else {
            // The present moment, to the second.
            QVERIFY(self->dateTime() >= before && self->dateTime() <= QDateTime::currentDateTime());
            QCOMPARE(self->dateTime().time().msec(), 0);
        }
        QCOMPARE(other->dateTime(), otherBefore);
        QCOMPARE(changed.size(), 1);
        // First emission, first argument: the end that the user changed.
        QCOMPARE(changed[0][0].value<PickerEnd>(), changeFrom ? PickerEnd::From : PickerEnd::To);
        QVERIFY(prompt.messages.isEmpty());
    }

    // A failing statement: the error box, both pickers as they are.
    void failingStatement_data() {
        QTest::addColumn<QString>("table");
        QTest::newRow("statement fails") << "xj_empinit";
        QTest::newRow("not a name of the schema") << "xj_empinit; DROP TABLE user_list";
    }
    // Both rows expect the same outcome: one error box, and the typed value kept even though it
    // breaks From <= To.
    void failingStatement() {
        QFETCH(QString, table);
        RecordingPrompt prompt;
        Pair p(PeriodPickers::ToBound::Latest, table);
        // Dropping the table after the pair exists makes the clamp fail that the user's edit
        // triggers.
        db_->exec("DROP TABLE xj_empinit");
        p.from->setDateTime(at("2024-12-01 00:00:00"));  // after To
        QCOMPARE(prompt.messages.size(), 1);
        QCOMPARE(prompt.messages[0].title, QString("Information"));
        QCOMPARE(prompt.messages[0].icon, ui::Icon::Exclamation);
        QCOMPARE(p.from->dateTime(), at("2024-12-01 00:00:00"));
        QCOMPARE(p.to->dateTime(), at("2024-09-01 00:00:00"));
        // A direct clamp call reports the failure as false.
        QVERIFY(!p.pickers.clamp(PickerEnd::To));
    }

    // Values set by code run no clamp and no change handler; without a table nothing clamps.
    void quietSetAndNoTable() {
        // The first half shows that a quiet set skips the clamp: 2000-01-01 is before the earliest
        // row and is still kept.
        RecordingPrompt prompt;
        Pair p(PeriodPickers::ToBound::Latest);
        QSignalSpy changed(&p.pickers, &PeriodPickers::changed);
        shell::setPickerQuietly(p.from, at("2000-01-01 00:00:00"));
        QCOMPARE(p.from->dateTime(), at("2000-01-01 00:00:00"));
        QCOMPARE(changed.size(), 0);

        // QString() as the table name turns clamping off for this pair, so To before From is kept
        // and no box appears.
        Pair free(PeriodPickers::ToBound::Latest, QString());
        free.to->setDateTime(at("2000-01-01 00:00:00"));  // before From
        QCOMPARE(free.to->dateTime(), at("2000-01-01 00:00:00"));
        QVERIFY(prompt.messages.isEmpty());
    }
};

// Runs each private slot with init and cleanup around it. The .moc include serves the Q_OBJECT
// class declared in this .cpp.
QTEST_MAIN(TestPeriodPickers)
#include "test_period_pickers.moc"
