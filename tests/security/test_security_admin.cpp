// An administrator at work in the main window: a new group and user, a grant that
// takes effect at the next login, and the new user's password change with its relogin.
#include <QtTest>

#include <QMdiArea>

#include "SecurityKit.h"
#include "security/Register.h"
#include "security/SYS_Grant.h"
#include "security/SYS_PWD.h"
#include "security/SYS_UGRP.h"
#include "security/SYS_USER.h"
#include "shell/frame/Shell.h"
#include "shell/frame/frmLogin.h"
#include "shell/frame/frmMain.h"
#include "support/RecordingPrompt.h"

namespace Module = shell::Module;
using security::registerSecurityScreens;
using security::SYS_Grant;
using security::SYS_PWD;
using security::SYS_UGRP;
using security::SYS_USER;
using shell::frmLogin;
using shell::frmMain;

namespace {

// Answers the next modal login window with each (user, password) in turn.
void answerLogin(const QList<QPair<QString, QString>>& tries) {
    // A zero delay holds the lambda until an event loop runs, such as the modal login window's own
    // loop, so call this before triggering the action that opens that window.
    QTimer::singleShot(0, [tries] {
        auto* dlg = qobject_cast<frmLogin*>(QApplication::activeModalWidget());
        // A failed QVERIFY records the failure and returns from this lambda only, not from the
        // running test.
        QVERIFY(dlg);
        // Every try goes into the same dialog; a rejected try must leave it open for the next one,
        // as the password-change test expects.
        for (const auto& [user, password] : tries) {
            support::retype(dlg->txtUserName, user);
            support::retype(dlg->txtPassword, password);
            support::press(dlg->cmdLogin);
        }
    });
}

template <typename T>
T* screen(const char* name) {
    // qobject_cast gives null when the found screen is not a T, so callers QVERIFY the result.
    return qobject_cast<T*>(shell::findScreen(QString::fromLatin1(name)));
}

}  // namespace

class TestSecurityAdmin : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;
    // Counts calls to the end-program hook, so a test can check that a failed login did not end
    // the program.
    int ended_ = 0;

private slots:
    void initTestCase() { registerSecurityScreens(); }

    void init() {
        Module::resetState();
        db_ = std::make_unique<TestDb>(TestDb::Data::Demo);
        db_->useForLogin();
        ended_ = 0;
        // Replaces ending the program with a counter, so the test process keeps running.
        shell::endProgramHook() = [this] { ++ended_; };
    }
    void cleanup() {
        // Deletes the main window singleton so the next test builds a fresh one.
        if (frmMain::exists()) delete frmMain::instance();
        // The test's relogin lambda captures the main window just deleted, so it is swapped for a
        // no-op.
        SYS_PWD::relogin = [] {};
        shell::endProgramHook() = nullptr;
        Module::resetState();
        db_.reset();
    }

    // The demo users of the security screens log in with their ids.
    void demoLogins() {
        RecordingPrompt prompt;
        db_->installAsHRConn();
        // Each demo password is the lowercase id; CurrentUserGroup then reflects the last login,
        // KWOK.
        for (const char* id : {"CHAN", "WONG", "HO", "KWOK"}) QVERIFY(Module::CheckLogin(id, QString(id).toLower()));
        QCOMPARE(Module::CurrentUserGroup, QString("ADMIN"));
        QVERIFY(Module::CheckLogin("WONG", "wong"));
        // WONG holds process 40100 but not 10100; only the refusal shows a prompt.
        QVERIFY(Module::CheckProcessGrant("40100"));
        QVERIFY(!Module::CheckProcessGrant("10100"));
        QCOMPARE(prompt.texts(), QStringList{"You are not allowed to operate this Process"});
    }

    void groupUserGrantReloginAndPasswordChange() {
        RecordingPrompt prompt;
        QVERIFY(Module::OpenHRConnection(true).ok);
        QVERIFY(Module::CheckLogin("ADMIN", "admin"));
        frmMain* m = frmMain::instance();
        m->show();
        // Saving a new password then leads into the main window's relogin and its login dialog.
        SYS_PWD::relogin = [m] { m->OPR_RELOGIN_Click(); };

        m->action("SEC_USER_GROUP")->trigger();
        SYS_UGRP* groups = screen<SYS_UGRP>("SYS_UGRP");
        QVERIFY(groups);
        // The group is typed as "store" but picked as STORE below; the user "kit" is likewise
        // listed as KIT.
        support::press(groups, "cmdNew");
        support::type(groups->txtUGid, "store");
        support::type(groups->txtUGDesc, "Stores");
        support::press(groups, "cmdSave");
        support::press(groups, "cmdExit");
        // The screen may close after Exit returns, so the check polls until it is gone.
        QTRY_VERIFY(!shell::findScreen("SYS_UGRP"));

        m->action("SEC_USER_INFO")->trigger();
        SYS_USER* users = screen<SYS_USER>("SYS_USER");
        QVERIFY(users);
        support::press(users, "cmdNew");
        support::type(users->txtUserID, "kit");
        support::type(users->txtFullName, "Kit Lau");
        QVERIFY(support::pick(users->cboGp, "STORE"));
        support::press(users, "cmdSave");
        QVERIFY(support::gridColumn(users->msfgUser, 1).contains("KIT"));

        m->action("SEC_FUNCTION_GRANT")->trigger();
        SYS_Grant* grant = screen<SYS_Grant>("SYS_Grant");
        QVERIFY(grant);
        QVERIFY(support::pick(grant->cboGroup, "STORE"));
        // The list index plus one is the grid row; a missing SYS_PWD gives -1 + 1 = 0, which the
        // next check rejects.
        const int line = support::gridColumn(grant->msfgFunc, 1).indexOf("SYS_PWD") + 1;
        QVERIFY(line > 0);
        // Double-clicking column 2 of the SYS_PWD row is what lets STORE open the password screen
        // after relogin.
        support::doubleClickCell(grant->msfgFunc, line, 2);
        support::press(grant->cmdSave);
        // The prompts of all three screens gather in one list.
        QCOMPARE(prompt.texts(),
                 (QStringList{"New User Group has been added ...", "Confirm to Save?", "Save Successful"}));

        // The new user logs in with his id as the password; the grant holds from now on.
        prompt.clear();
        answerLogin({{"KIT", "kit"}});
        m->action("OPR_RELOGIN")->trigger();
        QCOMPARE(Module::CurrentUserID, QString("KIT"));
        QCOMPARE(Module::CurrentUserGroup, QString("STORE"));
        // Relogin closed the user screen left open by the administrator.
        QVERIFY(!shell::findScreen("SYS_USER"));
        m->action("SEC_USER_INFO")->trigger();
        // STORE holds no user-info grant, so the screen is refused with one prompt and stays
        // closed.
        QCOMPARE(prompt.texts(), QStringList{"You are not allowed to access this function"});
        QVERIFY(!shell::findScreen("SYS_USER"));

        m->action("SEC_USER_CHGPWD")->trigger();
        SYS_PWD* pwd = screen<SYS_PWD>("SYS_PWD");
        QVERIFY(pwd);
        support::type(pwd->OldPWD, "kit");
        support::type(pwd->NewPWD, "lau2024");
        support::type(pwd->NewPWD2, "lau2024");
        prompt.clear();
        // The old password no longer opens; the new one does.
        answerLogin({{"KIT", "kit"}, {"KIT", "LAU2024"}});
        support::press(pwd->cmdOK);
        QCOMPARE(prompt.texts(), (QStringList{"The new password has been saved successfully ...",
                                              "Invalid User id or incorrect password"}));
        QCOMPARE(Module::CurrentUserID, QString("KIT"));
        QTRY_VERIFY(!shell::findScreen("SYS_PWD"));
        // Zero calls show the refused try did not end the program.
        QCOMPARE(ended_, 0);
        // The stored hash is of the upper-case password, though "lau2024" was typed.
        QCOMPARE(db_->scalar("SELECT password FROM user_list WHERE user_id = 'KIT'").toString(),
                 Module::HashPassword("KIT", "LAU2024"));
    }
};

// Builds the application object and runs every private slot as a test.
QTEST_MAIN(TestSecurityAdmin)
#include "test_security_admin.moc"
