// Security - Change Password and Reset Password, through the real digest and login check.
#include <QtTest>

#include <QHeaderView>
#include <QPushButton>

#include "SecurityKit.h"
#include "security/SYS_PWD.h"
#include "security/SYS_RESETPWD.h"
#include "shell/controls/ListViews.h"
#include "shell/frame/Shell.h"
#include "support/RecordingPrompt.h"
#include "support/Workstations.h"

namespace Module = shell::Module;
using security::SYS_PWD;
using security::SYS_RESETPWD;

// There is no window member: each test builds its own SYS_PWD or SYS_RESETPWD on the stack, and
// the window is destroyed when the test function returns.
class TestSysPassword : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;
    // Records every message the screens show. Replies queued in answers are used up in order, and
    // with nothing queued a confirmation goes ahead, as resetSetsThePasswordBackToTheId shows.
    std::unique_ptr<RecordingPrompt> prompt_;

    // Returns the stored digest, which the tests compare with Module::HashPassword(id, text)
    // rather than with plain text.
    QString stored(const QString& id) {
        return db_->scalar("SELECT password FROM user_list WHERE user_id = ?", {id}).toString();
    }
    // Types what a keyboard can type; other text arrives as an input method would put it.
    static void put(QLineEdit* e, const QString& text) {
        // A single character above 255 sends the whole text through setText, so key filtering and
        // case handling are bypassed for that text; for example, "密码1" arrives unchanged, while
        // "abc" is typed key by key.
        for (const QChar c : text)
            if (c.unicode() > 255) {
                e->setText(text);
                return;
            }
        support::type(e, text);
    }
    // Logs in as the login window does, without touching the screen's login state.
    bool canLogIn(const QString& id, const QString& password) {
        // CheckLogin can leave the two globals pointing at the checked user, so they are saved
        // here and written back afterwards, and the screen under test keeps its own login.
        const QString user = Module::CurrentUserID, group = Module::CurrentUserGroup;
        const bool ok = Module::CheckLogin(id, password);
        Module::CurrentUserID = user;
        Module::CurrentUserGroup = group;
        return ok;
    }

private slots:
    // LEE is the only user given a known password, the digest of "oldpw"; the other users keep
    // whatever kit::addUser stores.
    void init() {
        Module::resetState();
        db_ = std::make_unique<TestDb>();
        prompt_ = std::make_unique<RecordingPrompt>();
        for (const char* g : {"SYSADMIN", "ADMIN", "PROD", "QA"}) kit::addGroup(*db_, g);
        kit::addUser(*db_, "SYSADMIN", "System Administrator", "SYSADMIN");
        kit::addUser(*db_, "ADMIN", "Administrator", "ADMIN");
        kit::addUser(*db_, "LEE", "Lee Wai Man", "PROD");
        kit::addUser(*db_, "MAY", "Ada May", "QA");
        db_->exec("UPDATE user_list SET password = ? WHERE user_id = 'LEE'", {Module::HashPassword("LEE", "oldpw")});
    }
    // The tests assign relogin lambdas that capture locals by reference, so relogin is put back to
    // a no-op here; otherwise a later call would reach locals that no longer exist.
    void cleanup() {
        SYS_PWD::relogin = [] {};
        prompt_.reset();
        db_.reset();
    }

    // The sameness check ignores case and blanks ("OLDPW" and " oldpw" both count as the old
    // password), but the confirmation must match exactly, so "ABC" against "abc" is refused.
    void changeIsRefused_data() {
        QTest::addColumn<QString>("oldPwd");
        QTest::addColumn<QString>("newPwd");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // A new password of only blanks counts as none: no message is shown, and focus goes back
        // to NewPWD.
        QTest::newRow("no new password") << "oldpw"
                                         << "  "
                                         << "x"
                                         << ""
                                         << "NewPWD";
        // An empty confirmation also shows no message, and focus goes to NewPWD, not to NewPWD2.
        QTest::newRow("no confirmation") << "oldpw"
                                         << "x"
                                         << ""
                                         << ""
                                         << "NewPWD";
        QTest::newRow("confirmation differs") << "oldpw"
                                              << "abc"
                                              << "abd"
                                              << "New password cannot be matched, please verify again..."
                                              << "NewPWD2";
        QTest::newRow("confirmation differs in case") << "oldpw"
                                                      << "abc"
                                                      << "ABC"
                                                      << "New password cannot be matched, please verify again..."
                                                      << "NewPWD2";
        QTest::newRow("same") << "oldpw"
                              << "oldpw"
                              << "oldpw"
                              << "The Old and New password cannot be the same"
                              << "NewPWD";
        QTest::newRow("same but for case") << "oldpw"
                                           << "OLDPW"
                                           << "OLDPW"
                                           << "The Old and New password cannot be the same"
                                           << "NewPWD";
        QTest::newRow("same but for blanks") << "oldpw"
                                             << " oldpw"
                                             << " oldpw"
                                             << "The Old and New password cannot be the same"
                                             << "NewPWD";
        // A wrong old password is reported only once the new password and its confirmation have
        // passed their checks, and focus returns to OldPWD.
        QTest::newRow("wrong old password") << "oldpx"
                                            << "new1"
                                            << "new1"
                                            << "Invalid old Password..."
                                            << "OldPWD";
        // The text reaches the box through setText, in put(). The digest refuses it with the same
        // message used for an empty old password, and focus goes to NewPWD.
        QTest::newRow("a password the digest cannot take")
            << "oldpw" << u"密码1"_qs << u"密码1"_qs << "Invalid password ..."
            << "NewPWD";
    }
    // Every refused change must keep the stored digest, trigger no relogin and leave the window
    // open.
    void changeIsRefused() {
        QFETCH(QString, oldPwd);
        QFETCH(QString, newPwd);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        db_->installAsHRConn("LEE", "PROD", "Lee Wai Man");
        int relogins = 0;
        SYS_PWD::relogin = [&] { ++relogins; };
        const QString before = stored("LEE");
        SYS_PWD w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        put(w.OldPWD, oldPwd);
        put(w.NewPWD, newPwd);
        put(w.NewPWD2, confirmation);

        support::press(w.cmdOK);

        // An empty expected message means no prompt at all may appear.
        QCOMPARE(prompt_->texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (!message.isEmpty()) {
            QCOMPARE(prompt_->messages[0].icon, ui::Icon::None);
            QCOMPARE(prompt_->messages[0].buttons, ui::Buttons::Ok);
        }
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // The confirmation box is expected to be empty only after a "same password" refusal or
        // when no confirmation was typed; in every other refusal it keeps its text.
        QCOMPARE(w.NewPWD2->text().isEmpty(), message.contains("the same") || confirmation.isEmpty());
        QCOMPARE(stored("LEE"), before);
        QCOMPARE(relogins, 0);
        QVERIFY(w.isVisible());
    }

    // The old password is accepted when Enter is pressed, despite the different case, and the new
    // one is stored as the digest of its upper-case form.
    void changeIsSavedAndForcesALogin() {
        db_->installAsHRConn("LEE", "PROD", "Lee Wai Man");
        int relogins = 0;
        bool closedFirst = false;
        SYS_PWD w;
        SYS_PWD::relogin = [&] {
            ++relogins;
            // Records whether the window was already hidden when relogin ran, so the test can
            // check that the window closes before the new login.
            closedFirst = !w.isVisible();
        };
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Enter in the old password box checks the password on the spot and moves focus to NewPWD
        // on success.
        support::typeEnter(w.OldPWD, "OldPw");  // checked at once
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.NewPWD));
        support::type(w.NewPWD, "Sec'ret9");  // the apostrophe is refused
        QCOMPARE(w.NewPWD->text(), QString("Secret9"));
        support::type(w.NewPWD2, "Secret9");

        support::press(w.cmdOK);

        QCOMPARE(prompt_->texts(), QStringList{"The new password has been saved successfully ..."});
        // The box shows "Secret9", yet the digest is taken over "SECRET9".
        QCOMPARE(stored("LEE"), Module::HashPassword("LEE", "SECRET9"));
        QCOMPARE(relogins, 1);
        QVERIFY(closedFirst);
        // Logging in with "secret9" succeeds because the login check, like the stored digest, does
        // not depend on case.
        QVERIFY(canLogIn("LEE", "secret9"));
        QVERIFY(!canLogIn("LEE", "oldpw"));
    }

    // A blank old password gets the generic "Invalid password ..." message, not the
    // wrong-old-password one. A correct password with surrounding blanks and other case passes
    // silently and moves focus to NewPWD.
    void enterInTheOldPasswordBox_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("empty") << " "
                               << "Invalid password ..."
                               << "OldPWD";
        QTest::newRow("wrong") << "nope"
                               << "Invalid old Password..."
                               << "OldPWD";
        QTest::newRow("right, blanks and case aside") << " OLDPW "
                                                      << ""
                                                      << "NewPWD";
    }
    void enterInTheOldPasswordBox() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        db_->installAsHRConn("LEE", "PROD", "Lee Wai Man");
        SYS_PWD w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        support::typeEnter(w.OldPWD, typed);
        QCOMPARE(prompt_->texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    }

    // Logged in as ADMIN, the list holds LEE and MAY only, with LEE at index 0. A reset stores the
    // digest of the user's own id, stamps the resetting administrator, and clears the selection.
    void resetSetsThePasswordBackToTheId() {
        db_->installAsHRConn("ADMIN", "ADMIN", "Administrator");
        SYS_RESETPWD w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.lvUser->topLevelItemCount(), 2);  // neither the user himself nor SYSADMIN
        QCOMPARE(w.lvUser->topLevelItem(0)->text(0), QString("LEE"));
        QCOMPARE(w.lvUser->headerItem()->text(2), QString("User Group"));

        // With no user selected, pressing the button shows no prompt and does nothing.
        support::press(w.cmdReassign);  // nothing chosen: nothing happens
        QCOMPARE(prompt_->texts(), QStringList{});

        support::clickItem(w.lvUser, 0);
        // The queued No answers the confirmation, so the stored digest stays that of "oldpw".
        prompt_->answers.enqueue(ui::Answer::No);
        support::press(w.cmdReassign);
        QCOMPARE(stored("LEE"), Module::HashPassword("LEE", "oldpw"));

        // With the queue emptied, the confirmation goes ahead this time.
        prompt_->clear();
        support::press(w.cmdReassign);
        QCOMPARE(prompt_->texts(), (QStringList{"Confirm to reset the password for Lee Wai Man?",
                                                "Lee Wai Man's password has been reset... "}));
        QCOMPARE(prompt_->messages[1].icon, ui::Icon::Information);
        QCOMPARE(prompt_->messages[1].title, QString("Information"));
        QCOMPARE(stored("LEE"), Module::HashPassword("LEE", "LEE"));
        QCOMPARE(db_->scalar("SELECT update_user FROM user_list WHERE user_id = 'LEE'").toString(), QString("ADMIN"));
        QVERIFY(w.lvUser->selectedItems().isEmpty());
        // The password is now the id, and the lower-case "lee" is accepted at login.
        QVERIFY(canLogIn("LEE", "lee"));
    }

    // Two administrators reset the same user while another deletes him: a reset of a
    // user who is gone says so, changes no row, and the list drops him.
    void resetRaces_data() {
        // listed is the number of users expected in the list afterwards: both users when the other
        // workstation only reset LEE, one when it deleted him.
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("listed");
        QTest::newRow("reset by the other") << "reset"
                                            << "Lee Wai Man's password has been reset... " << 2;
        // Deleting LEE on the other workstation leaves one listed user, MAY.
        QTest::newRow("deleted by the other")
            << "delete"
            << "Nothing was reset: the user LEE is no longer there. Another workstation may have deleted the user "
               "meanwhile; the list has been reloaded."
            << 1;
    }
    void resetRaces() {
        QFETCH(QString, meanwhile);
        QFETCH(QString, message);
        QFETCH(int, listed);
        db_->installAsHRConn("ADMIN", "ADMIN", "Administrator");
        // A second session on the same database, so its changes arrive as they would from another
        // machine.
        OtherWorkstation other(*db_);
        SYS_RESETPWD w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        support::clickItem(w.lvUser, 0);
        // The other workstation's change is made while the confirmation is showing, so it lands
        // after LEE was chosen and before the reset runs.
        prompt_->onMessage = onceOn("Confirm", [&] {
            if (meanwhile == "reset")
                other.personnel().execute(
                    "UPDATE user_list SET password = ?, update_user = 'MAY' WHERE user_id = 'LEE'",
                    {Module::HashPassword("LEE", "LEE")});
            else other.personnel().execute("DELETE FROM user_list WHERE user_id = 'LEE'");
        });
        support::press(w.cmdReassign);
        QCOMPARE(prompt_->texts(), (QStringList{"Confirm to reset the password for Lee Wai Man?", message}));
        const int rows = db_->scalar("SELECT count(*) FROM user_list WHERE user_id = 'LEE'").toInt();
        if (meanwhile == "reset") {
            QCOMPARE(rows, 1);
            // When both resets run, this screen's write comes last: the stamp returns from MAY to
            // ADMIN.
            QCOMPARE(stored("LEE"), Module::HashPassword("LEE", "LEE"));
            QCOMPARE(db_->scalar("SELECT update_user FROM user_list WHERE user_id = 'LEE'").toString(),
                     QString("ADMIN"));
        } else {
            QCOMPARE(rows, 0);
            // The missing-user report uses the Exclamation icon, unlike the Information icon of a
            // normal reset.
            QCOMPARE(prompt_->messages[1].icon, ui::Icon::Exclamation);
        }
        // After either outcome the list has been reloaded with no selection left.
        QCOMPARE(w.lvUser->topLevelItemCount(), listed);
        QVERIFY(w.lvUser->selectedItems().isEmpty());
    }

    // The reset list shows no grid lines.
    void resetListHasNoGridLines() {
        // The window is never shown; the grid-line setting is read straight after construction.
        db_->installAsHRConn("ADMIN", "ADMIN", "Administrator");
        SYS_RESETPWD w;
        QVERIFY(!shell::ListViewHasGridLines(w.lvUser));
    }

    // Once SYSADMIN is moved into the ADMIN group he appears in the list, as the third user at
    // index 2. The reset is still refused, and his stored digest stays as it was.
    void theSystemAdministratorIsResetByNobodyElse() {
        db_->exec("UPDATE user_list SET user_group = 'ADMIN' WHERE user_id = 'SYSADMIN'");
        db_->installAsHRConn("ADMIN", "ADMIN", "Administrator");
        const QString before = stored("SYSADMIN");
        SYS_RESETPWD w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        support::clickItem(w.lvUser, 2);
        QCOMPARE(w.lvUser->currentItem()->text(0), QString("SYSADMIN"));
        support::press(w.cmdReassign);
        QCOMPARE(prompt_->texts(), QStringList{"You are not allowed to reset this user's password ..."});
        QCOMPARE(stored("SYSADMIN"), before);
    }

    // Logged in as SYSADMIN, the list holds the other three users. Two clicks on the name title
    // must both give ascending order, so a second click does not switch to descending.
    void aColumnTitleSortsAscending() {
        db_->installAsHRConn("SYSADMIN", "SYSADMIN", "System Administrator");
        SYS_RESETPWD w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QHeaderView* h = w.lvUser->header();
        // Five pixels inside the start of section 1 lands on the Name title, halfway down the
        // header.
        const QPoint nameTitle(h->sectionViewportPosition(1) + 5, h->height() / 2);
        for (int i = 0; i < 2; ++i) {
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, nameTitle);
            QStringList names;
            for (int r = 0; r < w.lvUser->topLevelItemCount(); ++r) names << w.lvUser->topLevelItem(r)->text(1);
            QCOMPARE(names, (QStringList{"Ada May", "Administrator", "Lee Wai Man"}));
        }
    }
};

QTEST_MAIN(TestSysPassword)
#include "test_sys_password.moc"
