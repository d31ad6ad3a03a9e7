// Security - User Information, driven through its controls.
#include <QtTest>

#include <QPushButton>

#include "SecurityKit.h"
#include "security/SYS_USER.h"
#include "support/RecordingPrompt.h"
#include "support/RecordingSpreadsheet.h"

namespace Module = shell::Module;
using security::SYS_USER;

namespace {

// Space-separated expected strings in modesAndControls_data follow this order, so a control added
// here must appear there too. msfgUser is the grid and cboGp the group combo.
const QStringList kControls = {"cmdNew",  "cmdEdit",  "cmdDelete", "cmdSave",     "cmdCancel", "cmdexport",
                               "cmdExit", "msfgUser", "txtUserID", "txtFullName", "cboGp"};

}  // namespace

// Each test function and data row gets a new database, recorder and window through init and
// cleanup.
class TestSysUser : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;
    // The window's messages, icons and titles are read from here, and No answers are queued on
    // answers.
    std::unique_ptr<RecordingPrompt> prompt_;
    // Reset first in cleanup, before the recorder and database.
    std::unique_ptr<SYS_USER> w_;

    // Groups and users of a small office; ROOT2 is an administrator nobody sees.
    void seed() {
        // By the expected lists, SYSADMIN and ROOT2 are never listed and the logged-in user is
        // left out too: ADMIN sees AMY, LEE and MAY, MAY sees ADMIN, AMY and LEE, and SYSADMIN
        // sees ADMIN, AMY, LEE and MAY.
        for (const char* g : {"SYSADMIN", "ADMIN", "PROD", "QA"}) kit::addGroup(*db_, g);
        kit::addUser(*db_, "SYSADMIN", "System Administrator", "SYSADMIN");
        kit::addUser(*db_, "ROOT2", "Second Root", "SYSADMIN");
        kit::addUser(*db_, "ADMIN", "Administrator", "ADMIN");
        kit::addUser(*db_, "AMY", "Amy Admin", "ADMIN");
        kit::addUser(*db_, "LEE", "Lee Wai Man", "PROD");
        kit::addUser(*db_, "MAY", "May Chan", "QA");
    }

    // The login id is also passed as the user's name, so update_user reads back as that id.
    SYS_USER& open(const QString& user, const QString& group) { return kit::openAs(*db_, w_, user, group, user); }
    QPushButton* btn(const char* name) { return w_->findChild<QPushButton*>(name); }
    // Five stored fields joined by '|': name, group, password digest, active, update_user. It
    // returns "none" when the id has no row.
    QString row(const QString& id) {
        const db::Recordset rs = db_->personnel().query(
            "SELECT user_name, user_group, password, active, update_user FROM user_list WHERE user_id = ?", {id});
        if (rs.isEmpty()) return "none";
        QStringList f;
        for (int i = 0; i < 5; ++i) f << rs.textAt(0, i);
        return f.join('|');
    }

private slots:
    void init() {
        Module::resetState();
        db_ = std::make_unique<TestDb>();
        prompt_ = std::make_unique<RecordingPrompt>();
        seed();
    }
    void cleanup() {
        w_.reset();
        prompt_.reset();
        db_.reset();
    }

    void listAndGroupsHideTheAdministrators_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("offered");
        // ADMIN is not offered SYSADMIN, while SYSADMIN is offered all four groups in sorted
        // order.
        QTest::newRow("admin") << "ADMIN"
                               << "ADMIN" << QStringList{"AMY", "LEE", "MAY"} << QStringList{"ADMIN", "PROD", "QA"};
        QTest::newRow("sysadmin") << "SYSADMIN"
                                  << "SYSADMIN" << QStringList{"ADMIN", "AMY", "LEE", "MAY"}
                                  << QStringList{"ADMIN", "PROD", "QA", "SYSADMIN"};
    }
    void listAndGroupsHideTheAdministrators() {
        QFETCH(QString, user);
        QFETCH(QString, group);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, offered);
        SYS_USER& w = open(user, group);
        // Column 1 holds the ids. Grid row 0 is the header, which is why textMatrix(0, 2) is a
        // caption.
        QCOMPARE(support::gridColumn(w.msfgUser, 1), listed);
        QCOMPARE(w.msfgUser->textMatrix(0, 2), QString("Full Name"));
        // Column 0 has zero width, so it is present but not visible.
        QCOMPARE(w.msfgUser->colWidth(0), 0);
        QStringList items;
        for (int i = 0; i < w.cboGp->count(); ++i) items << w.cboGp->itemText(i);
        QCOMPARE(items, offered);
        // No group is preselected, so a New save must check that one was chosen.
        QCOMPARE(w.cboGp->currentText(), QString());
        QCOMPARE(w.windowTitle(), QString("Security - User Information"));
        QCOMPARE(w.txtUserID->accessibleName(), QString("User ID"));
    }

    void modesAndControls_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("enabled");
        QTest::newRow("browse") << ""
                                << "cmdNew cmdEdit cmdDelete cmdexport cmdExit msfgUser";
        // Only the hidden SYSADMIN-group users remain, so the grid shows no users and Edit, Delete
        // and export go off, unlike the group window.
        QTest::newRow("browse, empty list") << "empty"
                                            << "cmdNew cmdExit msfgUser";
        QTest::newRow("New") << "new"
                             << "cmdSave cmdCancel cmdExit txtUserID txtFullName cboGp";
        QTest::newRow("Edit") << "edit"
                              << "cmdSave cmdCancel cmdExit txtFullName cboGp";
        // After a failed delete, export and the grid stay on beside Save and Cancel.
        QTest::newRow("Del, delete failed") << "del"
                                            << "cmdSave cmdCancel cmdexport cmdExit msfgUser";
        QTest::newRow("Cancel after New") << "cancel"
                                          << "cmdNew cmdEdit cmdDelete cmdexport cmdExit msfgUser";
    }
    void modesAndControls() {
        QFETCH(QString, step);
        QFETCH(QString, enabled);
        // Leaves only the SYSADMIN-group users, who are never listed.
        if (step == "empty") db_->exec("DELETE FROM user_list WHERE user_group <> 'SYSADMIN'");
        // The database refuses DELETE for user_id LEE.
        if (step == "del") db_->failOn("user_list", "DELETE", "user_id", "LEE");
        SYS_USER& w = open("SYSADMIN", "SYSADMIN");
        if (step == "new" || step == "cancel") support::press(btn("cmdNew"));
        if (step == "cancel") support::press(btn("cmdCancel"));
        if (step == "edit") {
            // Grid rows count from 1 below the header, so row 3 is LEE (ADMIN 1, AMY 2, LEE 3, MAY
            // 4).
            support::clickCell(w.msfgUser, 3);
            support::press(btn("cmdEdit"));
        }
        if (step == "del") {
            support::clickCell(w.msfgUser, 3);
            support::press(btn("cmdDelete"));
            // The failed delete ends on a message with the Exclamation icon.
            QCOMPARE(prompt_->messages.last().icon, ui::Icon::Exclamation);
            QCOMPARE(w.EditMode, shell::Mode::Del);
        }
        QCOMPARE(support::enabledOf(&w, kControls), enabled);
    }

    void newUserChecksInTheirOrder_data() {
        // Written as "user/group" and split at '/' before opening.
        QTest::addColumn<QString>("login");  // user/group
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("focus");
        // "lee" matches LEE, and the duplicate check runs before the empty-field checks, so the
        // missing name and group are not reported. It comes with no icon and no title.
        QTest::newRow("duplicate before the empty checks") << "ADMIN/ADMIN"
                                                           << "lee"
                                                           << ""
                                                           << ""
                                                           << "User ID already exist..." << int(ui::Icon::None) << ""
                                                           << "txtUserID";
        QTest::newRow("empty id") << "ADMIN/ADMIN"
                                  << ""
                                  << ""
                                  << ""
                                  << "Please enter the User ID" << int(ui::Icon::Information) << "Information"
                                  << "txtUserID";
        QTest::newRow("empty name") << "ADMIN/ADMIN"
                                    << "NEW1"
                                    << ""
                                    << "QA"
                                    << "Please enter the User Name" << int(ui::Icon::Information) << "Information"
                                    << "txtFullName";
        // This message has the Information icon but an empty title, unlike the two before it.
        QTest::newRow("no group") << "ADMIN/ADMIN"
                                  << "NEW1"
                                  << "New One"
                                  << ""
                                  << "Please choose User Group" << int(ui::Icon::Information) << ""
                                  << "cboGp";
        // A QA user choosing ADMIN is refused on the group, with focus sent to the combo.
        QTest::newRow("ADMIN by a non-administrator")
            << "MAY/QA"
            << "NEW1"
            << "New One"
            << "ADMIN"
            << "You are not allowed to add this group ..." << int(ui::Icon::Information) << ""
            << "cboGp";
    }
    void newUserChecksInTheirOrder() {
        QFETCH(QString, login);
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, group);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(QString, title);
        QFETCH(QString, focus);
        // section(0, 0) is the user and section(1) the group: "MAY/QA" opens as MAY in QA.
        SYS_USER& w = open(login.section('/', 0, 0), login.section('/', 1));
        support::press(btn("cmdNew"));
        support::type(w.txtUserID, id);
        support::type(w.txtFullName, name);
        // pick fails if the group is not offered, which the QVERIFY turns into a test failure.
        if (!group.isEmpty()) QVERIFY(support::pick(w.cboGp, group));
        // Discards any messages from opening or New, so only Save's single message is compared.
        prompt_->clear();

        support::press(btn("cmdSave"));

        QCOMPARE(prompt_->texts(), QStringList{message});
        QCOMPARE(int(prompt_->messages[0].icon), icon);
        QCOMPARE(prompt_->messages[0].title, title);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // On a refused id the text is selected and shown upper-cased, for example "lee" as "LEE".
        if (focus == "txtUserID" && !id.isEmpty()) QCOMPARE(w.txtUserID->selectedText(), id.toUpper());
        QCOMPARE(w.EditMode, shell::Mode::New);
        QVERIFY(btn("cmdSave")->isEnabled());
        // NEW1 must not exist after any refusal.
        QCOMPARE(row("NEW1"), QString("none"));
    }

    // An id the password digest cannot take (filled in by an input method or a tool,
    // past the key filter) is refused in words the user acts on, before anything is written.
    void newUserIdOutsideTheDigestIsRefused_data() {
        QTest::addColumn<QString>("id");
        // Non-Latin letters that the password digest cannot take.
        QTest::newRow("another script") << QString::fromUtf8("李明");
        // A blank inside the id, which the digest rule also refuses.
        QTest::newRow("blank inside") << "NEW 1";
    }
    void newUserIdOutsideTheDigestIsRefused() {
        QFETCH(QString, id);
        SYS_USER& w = open("ADMIN", "ADMIN");
        support::press(btn("cmdNew"));
        // setText bypasses support::type, and so the key filter, as an input method or tool would.
        w.txtUserID->setText(id);
        support::type(w.txtFullName, "New One");
        QVERIFY(support::pick(w.cboGp, "QA"));
        prompt_->clear();
        support::press(btn("cmdSave"));
        QCOMPARE(prompt_->texts(),
                 QStringList{"The User ID may hold only Latin letters, digits and signs, without blanks"});
        QCOMPARE(prompt_->messages[0].title, QString("Information"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("txtUserID"));
        QCOMPARE(w.EditMode, shell::Mode::New);
        // The refused id was never written under its own text.
        QCOMPARE(row(id), QString("none"));
    }

    // A new user logs in with the id typed as the password; the key box takes capitals.
    void newUserIsSavedAndCanLogIn() {
        SYS_USER& w = open("ADMIN", "ADMIN");
        support::press(btn("cmdNew"));
        // The box drops both quote characters and upper-cases the rest to NEW1.
        support::type(w.txtUserID, "ne'w1\"");
        QCOMPARE(w.txtUserID->text(), QString("NEW1"));
        support::type(w.txtFullName, "New One");
        QVERIFY(support::pick(w.cboGp, "ADMIN"));  // an administrator may give the group ADMIN
        support::press(btn("cmdSave"));

        // A successful add shows no message at all.
        QCOMPARE(prompt_->texts(), QStringList{});
        // The password is stored as HashPassword(id, id), so it starts out equal to the id. The
        // user is active (1), and update_user is the ADMIN login.
        QCOMPARE(row("NEW1"), "New One|ADMIN|" + Module::HashPassword("NEW1", "NEW1") + "|1|ADMIN");
        // The save also stamps update_time.
        QVERIFY(!db_->scalar("SELECT update_time FROM user_list WHERE user_id = 'NEW1'").toString().isEmpty());
        QCOMPARE(support::gridColumn(w.msfgUser, 1), (QStringList{"AMY", "LEE", "MAY", "NEW1"}));
        QCOMPARE(w.EditMode, shell::Mode::Browse);
        // The expected login passes with the lower-case, blank-padded id as password.
        QVERIFY(Module::CheckLogin("NEW1", " new1 "));
    }

    void administratorsAreGuarded() {
        // For MAY the list is ADMIN, AMY, LEE, so row 2 is AMY, a member of ADMIN.
        SYS_USER& w = open("MAY", "QA");  // AMY (ADMIN) is row 2
        support::clickCell(w.msfgUser, 2);
        QCOMPARE(w.txtUserID->text(), QString("AMY"));
        support::press(btn("cmdEdit"));
        support::press(btn("cmdDelete"));
        // Edit and Delete are each refused in turn, and neither enters a mode.
        QCOMPARE(prompt_->texts(), (QStringList{"You are not allowed to modify this user ...",
                                                "You are not allowed to delete this user ..."}));
        QCOMPARE(w.EditMode, shell::Mode::Browse);
        // The boxes still show AMY's stored name after both refusals.
        QCOMPARE(w.txtFullName->text(), QString("Amy Admin"));

        // Giving LEE the group ADMIN is refused too; an ordinary change is saved.
        prompt_->clear();
        // Row 3 is LEE.
        support::clickCell(w.msfgUser, 3);
        support::press(btn("cmdEdit"));
        QVERIFY(support::pick(w.cboGp, "ADMIN"));
        support::press(btn("cmdSave"));
        // The name is emptied after the refused ADMIN save, and QA is picked. The next save then
        // passes the group check and stops at the empty name.
        support::retype(w.txtFullName, "");
        QVERIFY(support::pick(w.cboGp, "QA"));
        support::press(btn("cmdSave"));
        QCOMPARE(prompt_->texts(),
                 (QStringList{"You are not allowed to add this group ...", "Please enter the User Name"}));
        support::type(w.txtFullName, "Lee Siu Ming");
        support::press(btn("cmdSave"));
        // The name and group change, the digest of LEE stays, and MAY is recorded as update_user.
        QCOMPARE(row("LEE"), "Lee Siu Ming|QA|" + Module::HashPassword("LEE", "LEE") + "|1|MAY");
    }

    void theSystemAdministratorCannotBeRemoved() {
        // Moved into ADMIN so the ADMIN login lists it, as row 4 after AMY, LEE and MAY.
        db_->exec("UPDATE user_list SET user_group = 'ADMIN' WHERE user_id = 'SYSADMIN'");
        SYS_USER& w = open("ADMIN", "ADMIN");
        QCOMPARE(w.msfgUser->textMatrix(4, 1), QString("SYSADMIN"));
        support::clickCell(w.msfgUser, 4);
        support::press(btn("cmdDelete"));
        // Refused by its id, whatever its group, with the Critical icon.
        QCOMPARE(prompt_->texts(), QStringList{"The System Administrator cannot be removed"});
        QCOMPARE(prompt_->messages[0].icon, ui::Icon::Critical);
        QCOMPARE(row("SYSADMIN").section('|', 1, 1), QString("ADMIN"));
    }

    // Cancel reselects the remembered row with the one above it; the boxes show it.
    void saveAndDeleteReselect() {
        // Grid rows: ADMIN 1, AMY 2, LEE 3, MAY 4.
        SYS_USER& w = open("SYSADMIN", "SYSADMIN");  // ADMIN, AMY, LEE, MAY
        // A double click enters Edit without pressing cmdEdit.
        support::doubleClickCell(w.msfgUser, 2);
        QCOMPARE(w.EditMode, shell::Mode::Edit);
        support::retype(w.txtFullName, "Amy Wong");
        support::press(btn("cmdSave"));
        // After the save, rows 1 to 2 are selected: the edited AMY and the row above it, with the
        // boxes showing AMY.
        QCOMPARE(w.msfgUser->row(), 1);
        QCOMPARE(w.msfgUser->rowSel(), 2);
        QCOMPARE(w.txtUserID->text(), QString("AMY"));
        QCOMPARE(w.txtFullName->text(), QString("Amy Wong"));
        // The id box, disabled in Edit, is enabled again relative to Frame2.
        QVERIFY(w.txtUserID->isEnabledTo(w.Frame2));  // back on after Edit

        // No at the confirmation deletes nothing.
        support::clickCell(w.msfgUser, 4);
        // The queued No answers the confirmation, so MAY stays.
        prompt_->answers.enqueue(ui::Answer::No);
        support::press(btn("cmdDelete"));
        QCOMPARE(row("MAY").section('|', 0, 0), QString("May Chan"));

        // Deleting the last row: the new last row is the remembered one.
        prompt_->clear();
        // With no answer queued the confirmation lets the delete go ahead, and it is the only
        // message shown.
        support::press(btn("cmdDelete"));
        QCOMPARE(prompt_->texts(), QStringList{"Confirm to delete?"});
        QCOMPARE(row("MAY"), QString("none"));
        // Four grid rows: the header plus ADMIN, AMY and LEE.
        QCOMPARE(w.msfgUser->rows(), 4);
        // LEE is now the last row and is selected along with AMY above it, as rows 2 to 3.
        QCOMPARE(w.msfgUser->row(), 2);
        QCOMPARE(w.msfgUser->rowSel(), 3);
        QCOMPARE(w.txtUserID->text(), QString("LEE"));
        QCOMPARE(w.EditMode, shell::Mode::Browse);
    }

    void failedSaveKeepsTheMode() {
        // The INSERT of BAD fails, and "bad" becomes BAD as it is typed.
        db_->failOn("user_list", "INSERT", "user_id", "BAD");
        SYS_USER& w = open("SYSADMIN", "SYSADMIN");
        support::press(btn("cmdNew"));
        support::type(w.txtUserID, "bad");
        support::type(w.txtFullName, "Bad Row");
        QVERIFY(support::pick(w.cboGp, "QA"));
        support::press(btn("cmdSave"));
        // A failed insert gives one Information message ending in " ...".
        QCOMPARE(prompt_->messages.size(), 1);
        QVERIFY(prompt_->lastText().endsWith(" ..."));
        QCOMPARE(prompt_->messages[0].title, QString("Information"));
        // The New-mode set stays enabled and the typed name is kept, so Save can be retried.
        QCOMPARE(support::enabledOf(&w, kControls), QString("cmdSave cmdCancel cmdExit txtUserID txtFullName cboGp"));
        QCOMPARE(w.txtFullName->text(), QString("Bad Row"));
    }

    // After a failed delete, Save deletes the row confirmed at Delete and no other: a
    // user who may not delete administrators cannot delete one by choosing it then.
    void saveInDelDeletesOnlyTheConfirmedRow() {
        // The first delete of LEE fails so the window stays in Del.
        db_->failOn("user_list", "DELETE", "user_id", "LEE");
        // Row 3 is LEE.
        SYS_USER& w = open("MAY", "QA");  // ADMIN, AMY (ADMIN), LEE
        support::clickCell(w.msfgUser, 3);
        support::press(btn("cmdDelete"));
        QCOMPARE(w.EditMode, shell::Mode::Del);
        // AMY is in ADMIN, whom MAY may not delete.
        support::clickCell(w.msfgUser, 2);
        QCOMPARE(w.txtUserID->text(), QString("AMY"));
        prompt_->clear();
        // Save compares the chosen AMY with the confirmed LEE and refuses.
        support::press(btn("cmdSave"));
        QCOMPARE(prompt_->texts(), QStringList{"Nothing was deleted: the chosen row is not the one confirmed for "
                                               "deletion. Choose it and delete it again."});
        // AMY's row is unchanged.
        QCOMPARE(row("AMY").section('|', 1, 1), QString("ADMIN"));
        QCOMPARE(w.EditMode, shell::Mode::Browse);

        // The confirmed row itself is deleted once the database takes it.
        support::clickCell(w.msfgUser, 3);
        support::press(btn("cmdDelete"));
        QCOMPARE(w.EditMode, shell::Mode::Del);
        db_->stopFailing("user_list", "DELETE");
        support::press(btn("cmdSave"));
        QCOMPARE(row("LEE"), QString("none"));
        QCOMPARE(row("AMY").section('|', 1, 1), QString("ADMIN"));
        QCOMPARE(w.EditMode, shell::Mode::Browse);
    }

    // A save whose row another workstation removed meanwhile says that nothing was
    // written, and the list is reloaded.
    void saveOfARowRemovedElsewhere_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("Edit") << "cmdEdit"
                              << "Nothing was saved: the row is no longer there as it was listed. Another workstation "
                                 "may have changed or deleted it meanwhile; the list has been reloaded.";
        QTest::newRow("Delete") << "cmdDelete"
                                << "Nothing was deleted: the row is no longer there. Another workstation may have "
                                   "deleted it meanwhile; the list has been reloaded.";
    }
    void saveOfARowRemovedElsewhere() {
        QFETCH(QString, action);
        QFETCH(QString, message);
        SYS_USER& w = open("SYSADMIN", "SYSADMIN");  // ADMIN, AMY, LEE, MAY
        // Row 3 is LEE, chosen while its row still exists.
        support::clickCell(w.msfgUser, 3);
        // Removed behind the window's back before Edit or Delete is pressed.
        db_->exec("DELETE FROM user_list WHERE user_id = 'LEE'");
        if (action == "cmdEdit") {
            support::press(btn("cmdEdit"));
            support::retype(w.txtFullName, "Lee Again");
            support::press(btn("cmdSave"));
        } else {
            support::press(btn("cmdDelete"));
            // Drops the "Confirm to delete?" message so that only the follow-up is compared.
            prompt_->messages.removeFirst();  // the confirmation
        }
        QCOMPARE(prompt_->texts(), QStringList{message});
        QCOMPARE(prompt_->messages[0].icon, ui::Icon::Exclamation);
        QCOMPARE(row("LEE"), QString("none"));
        // The list has been reloaded without LEE.
        QCOMPARE(support::gridColumn(w.msfgUser, 1), (QStringList{"ADMIN", "AMY", "MAY"}));
        QCOMPARE(w.EditMode, shell::Mode::Browse);
    }

    void exportWritesTheListWithBarCodeKeys() {
        // Created before the window opens and the export runs; the sheet's rows, fonts and
        // visibility are read from it afterwards.
        RecordingSpreadsheet sheet;
        SYS_USER& w = open("ADMIN", "ADMIN");
        support::press(btn("cmdexport"));
        QCOMPARE(prompt_->texts(), QStringList{"Confirm to Export?"});
        // Sheet row 1 holds the captions and the users start at row 2. Each id is wrapped in '*',
        // for example *AMY*, while the names and groups are written as they are.
        QCOMPARE(sheet.rowTexts(1), (QStringList{"User ID", "Full Name", "Group"}));
        QCOMPARE(sheet.rowTexts(2), (QStringList{"*AMY*", "Amy Admin", "ADMIN"}));
        // Row 4 is MAY, after AMY at 2 and LEE at 3, in the list the ADMIN login sees.
        QCOMPARE(sheet.rowTexts(4), (QStringList{"*MAY*", "May Chan", "QA"}));
        // The cell at row 1, column 1 uses size 14.
        QCOMPARE(sheet.fontSize(1, 1), 14.0);
        QVERIFY(sheet.shown());
        QCOMPARE(w.EditMode, shell::Mode::Browse);
    }

    void exitInNewWritesNothing() {
        SYS_USER& w = open("SYSADMIN", "SYSADMIN");
        QPointer<QWidget> alive(&w);
        support::press(btn("cmdNew"));
        support::type(w.txtUserID, "GONE");
        // Exit in New hides the window without any question, and the typed GONE is never written.
        support::press(btn("cmdExit"));
        QVERIFY(!w.isVisible());
        QCOMPARE(prompt_->texts(), QStringList{});
        QCOMPARE(row("GONE"), QString("none"));
    }
};

// Generates main() and runs every private slot of this class, with each _data slot feeding its
// test.
QTEST_MAIN(TestSysUser)
#include "test_sys_user.moc"
