// The one employee picker in each of the set-ups its windows use: the department list
// each reads, the period combo of the charge windows, the list built entry by entry.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QtTest>

#include "shell/frame/Module.h"
#include "shell/shapes/EmployeePicker.h"
#include "support/Drive.h"
#include "support/RecordingPrompt.h"
#include "support/TestDb.h"

using shell::EmployeePicker;
// Registering the Departments enum lets the data table and QFETCH in eachUserReadsItsDepartments
// carry it as a column type.
Q_DECLARE_METATYPE(EmployeePicker::Departments)

class TestEmployeePicker : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;

private slots:
    // Each test function gets a fresh database, and cleanup drops it, so the tables dropped in
    // failingDepartmentListKeepsAll never reach another test.
    void init() {
        db_ = std::make_unique<TestDb>();
        // Department numbers, groups and names in three different orders.
        const char* people[][6] = {
            // rno, empno, rname, depno, depname, C13
            {"R1", "E1", "ANN", "D1", "Zeta", "G2"},
            {"R2", "E2", "BOB", "D2", "Alpha", "G1"},
            {"R3", "E3", "CAT", "D3", "Mid", ""},
            {"R4", "E4", "DON", "", "Loose", "G3"},
        };
        // Each person goes into both hrt_employee and employee_all. R4 has a blank department
        // number and R3 a blank group; the expected lists leave each blank value out, and they
        // also leave out Loose, the name of R4.
        for (const auto& p : people) {
            db_->exec("INSERT INTO hrt_employee (rno, empno, rname, depno, depname, C13) VALUES (?,?,?,?,?,?)",
                      {p[0], p[1], p[2], p[3], p[4], p[5]});
            db_->exec("INSERT INTO employee_all (rno, empno, rname, depno, depname) VALUES (?,?,?,?,?)",
                      {p[0], p[1], p[2], p[3], p[4]});
        }
        // The periods are P2, P1 twice and an empty name. Their record numbers are built as "RP2",
        // "RP1" and "R". The picker should list P1 and P2 once each.
        for (const char* period : {"P2", "P1", "P1", ""})
            db_->exec("INSERT INTO room_period (periodname, rno) VALUES (?, ?)", {period, QString("R") + period});
        db_->installAsHRConn("CHAN", "HR", "Chan");
    }
    void cleanup() { db_.reset(); }

    // The charge registration (numbers), the charge enquiry and the personnel enquiry
    // (groups), the department-name enquiry (names).
    void eachUserReadsItsDepartments_data() {
        QTest::addColumn<EmployeePicker::Departments>("departments");
        QTest::addColumn<bool>("periodCombo");
        QTest::addColumn<QStringList>("listed");
        // Each expected list starts with "<ALL>". Numbers and groups follow in descending order
        // (D3, D2, D1 and G3, G2, G1), while names follow neither that order nor alphabetical
        // order.
        QTest::newRow("charge registration")
            << EmployeePicker::Departments::Number << true << QStringList{"<ALL>", "D3", "D2", "D1"};
        QTest::newRow("charge enquiry") << EmployeePicker::Departments::Group << true
                                        << QStringList{"<ALL>", "G3", "G2", "G1"};
        QTest::newRow("personnel enquiry")
            << EmployeePicker::Departments::Group << false << QStringList{"<ALL>", "G3", "G2", "G1"};
        QTest::newRow("department-name enquiry")
            << EmployeePicker::Departments::Name << false << QStringList{"<ALL>", "Zeta", "Alpha", "Mid"};
    }
    void eachUserReadsItsDepartments() {
        QFETCH(EmployeePicker::Departments, departments);
        QFETCH(bool, periodCombo);
        QFETCH(QStringList, listed);
        RecordingPrompt prompt;
        QWidget window;
        // A picker with a period combo is laid out as a captioned panel and one without is placed
        // in a panel. init is called only after that placement.
        EmployeePicker p({departments, periodCombo}, &window);
        if (periodCombo) p.layOutAsPanel("Caption");
        else p.placeInPanel(3000, 3000, 1416);
        p.init();

        QCOMPARE(p.cboPeriod != nullptr, periodCombo);
        if (periodCombo) {
            QStringList periods = support::items(p.cboPeriod);
            periods.sort();
            QCOMPARE(periods, (QStringList{"P1", "P2"}));  // each once, the empty name left out
            QCOMPARE(p.period(), QString());               // none chosen
        }
        // The picker starts in employee-number mode with the department combo disabled and empty.
        // The combo is filled only when the department option is pressed and is emptied again when
        // the number option returns.
        QVERIFY(p.optEmpno->isChecked());
        QVERIFY(p.byNumber());
        QVERIFY(!p.cboDept->isEnabled());
        QCOMPARE(p.cboDept->count(), 0);

        // Lower-case "e1" is found and listed as "E1".
        support::typeEnter(p.txtEmpno, "e1");
        QCOMPARE(p.entries(), QStringList{"E1"});
        // Entering department mode drops the entries made so far and swaps the number box for the
        // name box.
        support::press(p.optDept);
        QVERIFY(p.departmentMode());
        QCOMPARE(support::items(p.cboDept), listed);
        QCOMPARE(p.department(), QString("<ALL>"));
        QVERIFY(p.entries().isEmpty());
        QVERIFY(p.txtEmpno->isHidden() && !p.txtName1->isHidden());
        support::press(p.optEmpno);
        QCOMPARE(p.cboDept->count(), 0);
        QVERIFY(prompt.messages.isEmpty());
    }

    void entriesByNumberOrName() {
        RecordingPrompt prompt;
        EmployeePicker p({EmployeePicker::Departments::Group, false});
        p.init();
        support::typeEnter(p.txtEmpno, "E1");
        // "R2" is a record number, not a job number, so the list gains R2's job number, E2.
        support::typeEnter(p.txtEmpno, "R2");  // a record number lists the job number
        // Typing a number already listed does not duplicate it: the list becomes E2, E1 rather
        // than E1, E2, E1.
        support::typeEnter(p.txtEmpno, "E1");  // typed again: moves to the end
        QCOMPARE(p.entries(), (QStringList{"E2", "E1"}));
        // An unknown entry adds nothing to the list and shows one message with the text
        // upper-cased.
        support::typeEnter(p.txtEmpno, "nobody");
        QCOMPARE(prompt.texts(), QStringList{"The operator NOBODY not exist..."});
        // In name mode the typed name is listed as "CAT", not as CAT's job number E3.
        support::press(p.optName);
        support::typeEnter(p.txtEmpno, "cat");
        QCOMPARE(p.entries(), (QStringList{"E2", "E1", "CAT"}));
    }

    // A department list that cannot be read shows the error box and keeps "<ALL>".
    void failingDepartmentListKeepsAll() {
        RecordingPrompt prompt;
        EmployeePicker p({EmployeePicker::Departments::Number, false});
        p.init();
        // The view and the table are dropped after init, so the failure happens only when the
        // department option is pressed.
        db_->exec("DROP VIEW v_rom_changeout_dbf");
        db_->exec("DROP TABLE hrt_employee");
        support::press(p.optDept);
        QCOMPARE(prompt.messages.size(), 1);
        QCOMPARE(prompt.messages[0].title, QString("Information"));
        QCOMPARE(support::items(p.cboDept), QStringList{"<ALL>"});
        QCOMPARE(p.department(), QString("<ALL>"));
    }
};

QTEST_MAIN(TestEmployeePicker)
#include "test_employee_picker.moc"
