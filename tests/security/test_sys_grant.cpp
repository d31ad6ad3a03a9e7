// Function and process grants: marking a group's grants, ticking, and the save.
#include <QtTest>

#include "SecurityKit.h"
#include "security/SYS_Grant.h"
#include "security/SYS_Process_Grant.h"
#include "support/RecordingPrompt.h"

namespace Module = shell::Module;
using security::SYS_Grant;
using security::SYS_Process_Grant;

class TestSysGrant : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;
    std::unique_ptr<RecordingPrompt> prompt_;
    std::unique_ptr<SYS_Grant> w_;

    SYS_Grant& open() { return kit::openAs(*db_, w_, "ADMIN", "ADMIN", "Administrator"); }
    // The ids of the ticked lines.
    QStringList ticked(security::GrantScreen& w) {
        QStringList out;
        for (int r = 1; r < w.grid->rows(); ++r)
            if (w.isTicked(r)) out << w.grid->textMatrix(r, 1);
        return out;
    }
    int line(security::GrantScreen& w, const QString& id) {
        for (int r = 1; r < w.grid->rows(); ++r)
            if (w.grid->textMatrix(r, 1) == id) return r;
        return -1;
    }
    void toggle(security::GrantScreen& w, const QString& id) { support::doubleClickCell(w.grid, line(w, id), 2); }
    // The group's grants as "id/updater", upper-cased ids, sorted.
    QStringList grants(const QString& group) {
        QStringList out;
        const db::Recordset rs =
            db_->personnel().query("SELECT func_id, update_user FROM function_grant WHERE user_group = ?", {group});
        for (int i = 0; i < rs.RecordCount(); ++i) out << rs.textAt(i, 0).toUpper() + "/" + rs.textAt(i, 1);
        out.sort();
        return out;
    }

private slots:
    void init() {
        Module::resetState();
        db_ = std::make_unique<TestDb>();
        prompt_ = std::make_unique<RecordingPrompt>();
        for (const char* g : {"ADMIN", "PROD", "QA"}) kit::addGroup(*db_, g);
        kit::addFunction(*db_, "F_A", "Alpha");
        kit::addFunction(*db_, "F_B", "Beta");
        kit::addFunction(*db_, "F_C", "Gamma");
        kit::addFunction(*db_, "F_D", "Delta");
        // PROD holds a grant whose function is no longer listed (it sorts before every
        // line) and one stored in another case.
        for (const char* id : {"F_0OLD", "F_B", "f_c", "F_D"})
            kit::addGrant(*db_, "function_grant", "func_id", id, "PROD");
        kit::addGrant(*db_, "function_grant", "func_id", "F_A", "QA");
    }
    void cleanup() {
        w_.reset();
        prompt_.reset();
        db_.reset();
    }

    void opensWithNoGroupAndNoTick() {
        SYS_Grant& w = open();
        QStringList groups;
        for (int i = 0; i < w.cboGroup->count(); ++i) groups << w.cboGroup->itemText(i);
        QCOMPARE(groups, (QStringList{"", "ADMIN", "PROD", "QA"}));
        QCOMPARE(w.cboGroup->currentIndex(), 0);
        QCOMPARE(support::gridColumn(w.msfgFunc, 2), (QStringList{"Alpha", "Beta", "Gamma", "Delta"}));
        QCOMPARE(w.msfgFunc->textMatrix(0, 0), QString("A"));
        QCOMPARE(w.msfgFunc->colWidth(1), 0);  // the id is there, unseen
        QCOMPARE(ticked(w), QStringList{});
        QCOMPARE(w.windowTitle(), QString("Security - Function Grant"));

        // Double-clicks do nothing until a group is chosen; Save asks for one.
        toggle(w, "F_A");
        QCOMPARE(ticked(w), QStringList{});
        support::press(w.cmdSave);
        QCOMPARE(prompt_->texts(), QStringList{"Please choose a user group first"});
    }

    // Every grant with a line shows ticked, also after a grant without a line and
    // one stored in another case.
    void marksEveryGrantOfTheGroup() {
        SYS_Grant& w = open();
        QVERIFY(support::pick(w.cboGroup, "PROD"));
        QCOMPARE(ticked(w), (QStringList{"F_B", "F_C", "F_D"}));
        const int b = line(w, "F_B");
        QCOMPARE(w.msfgFunc->textMatrix(b, 0), QString("P"));
        QCOMPARE(w.msfgFunc->cellFontName(b, 0), QString("Wingdings 2"));
        QCOMPARE(w.msfgFunc->cellFontSize(b, 0), 12.0);
        QVERIFY(!w.msfgFunc->cellFontBold(b, 0));
        QVERIFY(support::pick(w.cboGroup, "QA"));
        QCOMPARE(ticked(w), QStringList{"F_A"});
        QVERIFY(support::pick(w.cboGroup, "ADMIN"));
        QCOMPARE(ticked(w), QStringList{});
        QVERIFY(support::pick(w.cboGroup, ""));
        QCOMPARE(ticked(w), QStringList{});
    }

    void doubleClickTogglesAndCancelRestores() {
        SYS_Grant& w = open();
        QVERIFY(support::pick(w.cboGroup, "PROD"));
        toggle(w, "F_A");
        toggle(w, "F_B");
        QCOMPARE(ticked(w), (QStringList{"F_A", "F_C", "F_D"}));
        QTest::mouseClick(w.msfgFunc->view()->viewport(), Qt::LeftButton, {},
                          support::cellCentre(w.msfgFunc, line(w, "F_D"), 2));
        QCOMPARE(ticked(w), (QStringList{"F_A", "F_C", "F_D"}));  // a single click ticks nothing
        support::press(w.cmdCancel);
        QCOMPARE(ticked(w), (QStringList{"F_B", "F_C", "F_D"}));
    }

    // The save writes the ticked lines with the saver's stamp and keeps the grant that
    // has no line, which the user could not untick.
    void saveReplacesTheTickedLinesAndKeepsUnlistedGrants() {
        SYS_Grant& w = open();
        QVERIFY(support::pick(w.cboGroup, "PROD"));
        toggle(w, "F_A");
        toggle(w, "F_D");
        support::press(w.cmdSave);
        QCOMPARE(prompt_->texts(), (QStringList{"Confirm to Save?", "Save Successful"}));
        QCOMPARE(grants("PROD"), (QStringList{"F_0OLD/OLDADMIN", "F_A/ADMIN", "F_B/ADMIN", "F_C/ADMIN"}));
        QCOMPARE(grants("QA"), QStringList{"F_A/OLDADMIN"});
        kit::addUser(*db_, "LEE", "Lee", "PROD");
        Module::CurrentUserID = "LEE";
        QVERIFY(Module::CheckFunctionGrant("F_A"));
        QVERIFY(Module::CheckFunctionGrant("f_c"));
        Module::CurrentUserID = "ADMIN";
        QCOMPARE(ticked(w), (QStringList{"F_A", "F_B", "F_C"}));
        QVERIFY(!db_->scalar("SELECT update_time FROM function_grant WHERE func_id = 'F_A' AND user_group = 'PROD'")
                     .toString()
                     .isEmpty());

        // No at the confirmation writes nothing; unticking all removes the listed grants.
        prompt_->clear();
        for (const char* id : {"F_A", "F_B", "F_C"}) toggle(w, id);
        prompt_->answers.enqueue(ui::Answer::No);
        support::press(w.cmdSave);
        QCOMPARE(grants("PROD").size(), 4);
        support::press(w.cmdSave);
        QCOMPARE(grants("PROD"), QStringList{"F_0OLD/OLDADMIN"});
    }

    // The third insert fails: nothing of the save stays, and the ticks stay as the user
    // left them.
    void aFailureHalfWayLeavesTheGrantsIntact() {
        db_->failOn("function_grant", "INSERT", "func_id", "F_C");
        SYS_Grant& w = open();
        QVERIFY(support::pick(w.cboGroup, "PROD"));
        toggle(w, "F_A");
        const QStringList before = grants("PROD");
        support::press(w.cmdSave);
        QCOMPARE(prompt_->messages.size(), 2);
        QCOMPARE(prompt_->messages[1].icon, ui::Icon::Exclamation);
        QCOMPARE(prompt_->messages[1].title, QString("Information"));
        QCOMPARE(grants("PROD"), before);
        QCOMPARE(ticked(w), (QStringList{"F_A", "F_B", "F_C", "F_D"}));
    }

    // The save itself speaks only through its result; the screen shows the failure.
    void saveReturnsItsFailure() {
        db_->failOn("function_grant", "INSERT", "func_id", "F_C");
        const QStringList before = grants("PROD");
        const db::Session s = db_->personnel();
        const auto failure = security::SaveGrants(s, security::GrantKind::Function, "PROD", {"F_A", "F_C"},
                                                  {"F_A", "F_C"}, "ADMIN", "1/2/24 9:00:00 AM");
        QVERIFY(failure);
        QVERIFY(failure->number() != 0);
        QVERIFY(prompt_->messages.isEmpty());
        QCOMPARE(grants("PROD"), before);
        QVERIFY(!security::SaveGrants(s, security::GrantKind::Function, "PROD", {"F_A", "F_B", "F_C", "F_D"}, {"F_A"},
                                      "ADMIN", "1/2/24 9:00:00 AM"));
        QCOMPARE(grants("PROD"), (QStringList{"F_0OLD/OLDADMIN", "F_A/ADMIN"}));
    }

    void processGrantsTickProcesses() {
        kit::addProcess(*db_, "10100", "PRINTING");
        kit::addProcess(*db_, "20100", "SINTERING");
        kit::addProcess(*db_, "40100", "FINAL QA");
        kit::addGrant(*db_, "proc_grant", "proc_id", "40100", "QA");
        kit::addGrant(*db_, "proc_grant", "proc_id", "99999", "QA");  // no longer listed
        db_->installAsHRConn("ADMIN", "ADMIN", "Administrator");
        SYS_Process_Grant w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QString("Security - Process Grant"));
        QCOMPARE(w.msfgData->textMatrix(0, 1), QString("Process ID"));
        QCOMPARE(w.msfgData->colWidth(1), 2000);
        QVERIFY(support::pick(w.cboGroup, "QA"));
        QCOMPARE(ticked(w), QStringList{"40100"});
        toggle(w, "10100");
        support::press(w.cmdSave);
        QCOMPARE(db_->column("SELECT proc_id FROM proc_grant WHERE user_group = 'QA' ORDER BY proc_id"),
                 (QStringList{"10100", "40100", "99999"}));
        // A member of the group may now operate the process.
        kit::addUser(*db_, "MAY", "May", "QA");
        Module::CurrentUserID = "MAY";
        QVERIFY(Module::CheckProcessGrant("10100"));
        QVERIFY(!Module::CheckProcessGrant("20100"));
    }
};

QTEST_MAIN(TestSysGrant)
#include "test_sys_grant.moc"
