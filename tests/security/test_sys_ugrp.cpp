// Security - User Group: the list-view variant of the list-and-edit shape.
#include <QtTest>

#include <QPushButton>

#include "SecurityKit.h"
#include "security/SYS_UGRP.h"
#include "support/RecordingPrompt.h"

namespace Module = shell::Module;
using security::SYS_UGRP;

namespace {
// The expected strings in modesAndControls_data name the enabled controls of this list in this
// same order, space-separated, so a control added here must also be added to every expected row
// there.
const QStringList kControls = {"cmdNew",  "cmdEdit",     "cmdDelete", "cmdSave",  "cmdCancel",
                               "cmdExit", "lvUserGroup", "txtUGid",   "txtUGDesc"};
}

// A fresh database, prompt recorder and window are built for each test function and each data row,
// because init and cleanup run around every one of them.
class TestSysUgrp : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;
    // The window's messages are read back from this recorder through texts(), messages, clear()
    // and the answers queue. It is created in init before any window is opened.
    std::unique_ptr<RecordingPrompt> prompt_;
    // Filled by kit::openAs through open(). Cleanup resets it before db_, so the window goes
    // before the database it reads.
    std::unique_ptr<SYS_UGRP> w_;

    // Every test here logs in as BOSS, which is why desc() reports BOSS as update_user after a
    // save. Only the group varies, and that group decides whether SYSADMIN is listed.
    SYS_UGRP& open(const QString& group) { return kit::openAs(*db_, w_, "BOSS", group, "Boss"); }
    QPushButton* btn(const char* name) { return w_->findChild<QPushButton*>(name); }
    // Renders each top-level item as "column0:column1", a running number and the group id, for
    // example "2:PROD". The tests compare these strings to check both order and numbering.
    QStringList items() {
        QStringList out;
        for (int i = 0; i < w_->lvUserGroup->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = w_->lvUserGroup->topLevelItem(i);
            out << it->text(0) + ":" + it->text(1);
        }
        return out;
    }
    // Reads the row straight from the database, not from the window, as "description|update_user",
    // or "none" when the group is absent. Seeded groups read "QA group|" because kit::addGroup
    // leaves update_user blank.
    QString desc(const QString& group) {
        const db::Recordset rs =
            db_->personnel().query("SELECT group_desc, update_user FROM user_group WHERE user_group = ?", {group});
        return rs.isEmpty() ? "none" : rs.textAt(0, 0) + "|" + rs.textAt(0, 1);
    }

private slots:
    // The seed gives PROD one user, QA two users, and ADMIN, SYSADMIN and TEMP none. The delete
    // tests depend on exactly these counts.
    void init() {
        Module::resetState();
        db_ = std::make_unique<TestDb>();
        prompt_ = std::make_unique<RecordingPrompt>();
        for (const char* g : {"ADMIN", "PROD", "QA", "SYSADMIN", "TEMP"}) kit::addGroup(*db_, g);
        kit::addUser(*db_, "LEE", "Lee", "PROD");
        kit::addUser(*db_, "MAY", "May", "QA");
        kit::addUser(*db_, "HO", "Ho", "QA");
    }
    // Torn down in reverse order of use: window first, then recorder, then database.
    void cleanup() {
        w_.reset();
        prompt_.reset();
        db_.reset();
    }

    // Running numbers without a gap where SYSADMIN would be.
    void sysadminIsShownToItsOwnGroupOnly_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("listed");
        // Seen by ADMIN, the list skips SYSADMIN and still numbers 1 to 4 with no gap.
        QTest::newRow("ADMIN") << "ADMIN" << QStringList{"1:ADMIN", "2:PROD", "3:QA", "4:TEMP"};
        QTest::newRow("SYSADMIN") << "SYSADMIN" << QStringList{"1:ADMIN", "2:PROD", "3:QA", "4:SYSADMIN", "5:TEMP"};
    }
    void sysadminIsShownToItsOwnGroupOnly() {
        QFETCH(QString, group);
        QFETCH(QStringList, listed);
        open(group);
        QCOMPARE(items(), listed);
        // Column 1 is captioned Group ID, so column 0 holds the running numbers.
        QCOMPARE(w_->lvUserGroup->headerItem()->text(1), QString("Group ID"));
    }

    void modesAndControls_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("enabled");
        QTest::newRow("browse") << ""
                                << "cmdNew cmdEdit cmdDelete cmdExit lvUserGroup";
        // Unlike the user window, an empty group list still leaves Edit and Delete enabled.
        QTest::newRow("browse, empty list") << "empty"
                                            << "cmdNew cmdEdit cmdDelete cmdExit lvUserGroup";
        QTest::newRow("New") << "new"
                             << "cmdSave cmdCancel cmdExit lvUserGroup txtUGid txtUGDesc";
        QTest::newRow("Edit") << "edit"
                              << "cmdSave cmdCancel cmdExit lvUserGroup txtUGDesc";
        // A refused DELETE leaves the window in Del mode, where Save retries and Cancel leaves.
        QTest::newRow("Del, delete failed") << "del"
                                            << "cmdSave cmdCancel cmdExit lvUserGroup";
        // Edit with no item chosen changes nothing, so the browse set stays.
        QTest::newRow("Edit without a choice") << "edit none"
                                               << "cmdNew cmdEdit cmdDelete cmdExit lvUserGroup";
    }
    void modesAndControls() {
        QFETCH(QString, step);
        QFETCH(QString, enabled);
        // The table is emptied before the window opens, so it loads an empty list.
        if (step == "empty") db_->exec("DELETE FROM user_group");
        // Arranged before open, the database refuses DELETE of the row whose user_group is TEMP.
        if (step == "del") db_->failOn("user_group", "DELETE", "user_group", "TEMP");
        SYS_UGRP& w = open("ADMIN");
        if (step == "new") support::press(btn("cmdNew"));
        // Item indexes are zero-based. In the ADMIN list (ADMIN, PROD, QA, TEMP), index 1 is PROD.
        if (step == "edit") support::clickItem(w.lvUserGroup, 1);
        // Both "edit" and "edit none" press Edit, but only "edit" chose an item first.
        if (step.startsWith("edit")) support::press(btn("cmdEdit"));
        if (step == "del") {
            // Index 3 is TEMP, the row whose delete was made to fail.
            support::clickItem(w.lvUserGroup, 3);
            support::press(btn("cmdDelete"));
            QCOMPARE(w.EditMode, shell::Mode::Del);
        }
        QCOMPARE(support::enabledOf(&w, kControls), enabled);
    }

    void newGroupChecksInTheirOrder_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("desc");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Two blanks count as an empty id.
        QTest::newRow("blank id") << "  "
                                  << ""
                                  << "Please enter User Group"
                                  << "txtUGid";
        QTest::newRow("empty description") << "qa"
                                           << ""
                                           << "Please enter Group description"
                                           << "txtUGDesc";
        // The lower-case "qa" collides with QA, since ids are stored upper-cased, as "hr " becomes
        // "HR " below. The duplicate is only reported once both boxes are filled.
        QTest::newRow("duplicate after the empty checks") << "qa"
                                                          << "Again"
                                                          << "Duplicated User group..."
                                                          << "txtUGid";
    }
    void newGroupChecksInTheirOrder() {
        QFETCH(QString, id);
        QFETCH(QString, desc);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        SYS_UGRP& w = open("ADMIN");
        support::press(btn("cmdNew"));
        support::type(w.txtUGid, id);
        support::type(w.txtUGDesc, desc);
        support::press(btn("cmdSave"));
        // Each save yields exactly one message, and the window stays in New.
        QCOMPARE(prompt_->texts(), QStringList{message});
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(w.EditMode, shell::Mode::New);
        // The empty-field messages carry the Information icon. The duplicate message carries no
        // icon, and only that row has a description.
        QCOMPARE(desc.isEmpty() ? ui::Icon::Information : ui::Icon::None, prompt_->messages[0].icon);
    }

    void addAndEditReportAndReload() {
        SYS_UGRP& w = open("ADMIN");
        support::press(btn("cmdNew"));
        // Enter in the id box moves focus on to the description.
        support::typeEnter(w.txtUGid, "hr ");  // a trailing blank passes and is kept
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.txtUGDesc));
        support::type(w.txtUGDesc, "Personnel");
        support::press(btn("cmdSave"));
        QCOMPARE(prompt_->texts(), QStringList{"New User Group has been added ..."});
        QCOMPARE(prompt_->messages[0].icon, ui::Icon::Information);
        // Stored upper-cased with its trailing blank, with BOSS from open() as update_user.
        QCOMPARE(desc("HR "), QString("Personnel|BOSS"));
        // Four visible groups plus HR, with SYSADMIN still hidden from ADMIN.
        QCOMPARE(items().size(), 5);
        QCOMPARE(w.EditMode, shell::Mode::Browse);
        // After a save the list reloads with nothing selected, so a following Edit needs a fresh
        // click.
        QVERIFY(w.lvUserGroup->selectedItems().isEmpty());

        // Edit saves an empty description without a check.
        prompt_->clear();
        // Index 2 is PROD because HR now sorts before it: ADMIN, HR, PROD, QA, TEMP.
        support::clickItem(w.lvUserGroup, 2);  // PROD
        support::press(btn("cmdEdit"));
        QCOMPARE(w.txtUGid->text(), QString("PROD"));
        w.txtUGDesc->clear();
        support::press(btn("cmdSave"));
        QCOMPARE(prompt_->texts(), QStringList{"User group has been updated..."});
        // An empty description is saved as it stands, and update_user becomes BOSS.
        QCOMPARE(desc("PROD"), QString("|BOSS"));
    }

    // A click in New or Edit replaces the boxes.
    void aClickWhileTypingReplacesTheBoxes() {
        SYS_UGRP& w = open("ADMIN");
        support::press(btn("cmdNew"));
        support::type(w.txtUGid, "NEWG");
        // Index 2 is QA. The click overwrites the typed NEWG, yet the mode stays New.
        support::clickItem(w.lvUserGroup, 2);
        QCOMPARE(w.txtUGid->text(), QString("QA"));
        QCOMPARE(w.EditMode, shell::Mode::New);
    }

    void deleteRefusalsAndDelete_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("deleted");
        // The count and its noun agree: "2 Users are" for QA, "1 User is" for PROD, matching the
        // users seeded in init.
        QTest::newRow("two users") << "QA" << QStringList{"This Group cannot be removed, 2 Users are in use"} << false;
        QTest::newRow("one user") << "PROD" << QStringList{"This Group cannot be removed, 1 User is in use"} << false;
        QTest::newRow("system administrators")
            << "SYSADMIN" << QStringList{"The System Administrator Group cannot be removed"} << false;
        // The only message is the confirmation, and the row is removed.
        QTest::newRow("unused") << "TEMP" << QStringList{"Confirm to delete?"} << true;
    }
    void deleteRefusalsAndDelete() {
        QFETCH(QString, group);
        QFETCH(QStringList, messages);
        QFETCH(bool, deleted);
        // Logged in as SYSADMIN so that the SYSADMIN group is listed and can be chosen.
        SYS_UGRP& w = open("SYSADMIN");
        // QStringList::indexOf with a regular expression needs a whole-string match. In the
        // SYSADMIN list "5:TEMP" matches ".*:TEMP" and gives index 4.
        const int index = items().indexOf(QRegularExpression(".*:" + group));
        support::clickItem(w.lvUserGroup, index);
        // The id box is overwritten with ADMIN, and ADMIN must survive below: the delete acts on
        // the selected item, not on the box.
        w.txtUGid->setText("ADMIN");  // the item counts, not the boxes
        support::press(btn("cmdDelete"));
        QCOMPARE(prompt_->texts(), messages);
        if (messages[0].contains("cannot")) {
            QCOMPARE(prompt_->messages[0].icon, ui::Icon::Critical);
            // Only the in-use refusals carry the title CAUTION. The SYSADMIN refusal has an empty
            // title, and both use the Critical icon.
            QCOMPARE(prompt_->messages[0].title, QString(messages[0].contains("in use") ? "CAUTION" : ""));
        }
        // "none" from desc() means the row is gone, which must hold exactly for the deletable row.
        QCOMPARE(desc(group) == "none", deleted);
        QCOMPARE(desc("ADMIN") == "none", false);
        QCOMPARE(w.EditMode, shell::Mode::Browse);
    }

    // Save in "Del" after a failed delete: only the confirmed group, and only when the
    // delete checks still let it go.
    void saveInDelKeepsTheDeleteChecks() {
        // The first delete of TEMP fails so that the window stays in Del.
        db_->failOn("user_group", "DELETE", "user_group", "TEMP");
        SYS_UGRP& w = open("SYSADMIN");  // ADMIN, PROD, QA, SYSADMIN, TEMP
        // In the SYSADMIN list (ADMIN, PROD, QA, SYSADMIN, TEMP), index 4 is TEMP.
        support::clickItem(w.lvUserGroup, 4);
        support::press(btn("cmdDelete"));
        QCOMPARE(w.EditMode, shell::Mode::Del);
        support::clickItem(w.lvUserGroup, 2);  // QA, in use
        prompt_->clear();
        // Save in Del compares the chosen QA with the confirmed TEMP and refuses without deleting
        // either.
        support::press(btn("cmdSave"));
        QCOMPARE(prompt_->texts(), QStringList{"Nothing was deleted: the chosen row is not the one confirmed for "
                                               "deletion. Choose it and delete it again."});
        // QA keeps its seeded description and blank update_user, so nothing was written.
        QCOMPARE(desc("QA"), QString("QA group|"));

        // The group is taken into use before Save is pressed again: refused.
        support::clickItem(w.lvUserGroup, 4);
        support::press(btn("cmdDelete"));
        QCOMPARE(w.EditMode, shell::Mode::Del);
        // The database now accepts the delete, but TEMP gains a user, so Save has to run the
        // in-use check again rather than rely on the earlier one.
        db_->stopFailing("user_group", "DELETE");
        kit::addUser(*db_, "NEW", "Newcomer", "TEMP");
        prompt_->clear();
        support::press(btn("cmdSave"));
        QCOMPARE(prompt_->texts(), QStringList{"This Group cannot be removed, 1 User is in use"});
        QCOMPARE(desc("TEMP"), QString("TEMP group|"));
        // A refusal at Save also returns to Browse.
        QCOMPARE(w.EditMode, shell::Mode::Browse);
    }

    // An Edit of a group removed elsewhere is not reported as an update.
    void editOfAGroupRemovedElsewhere() {
        SYS_UGRP& w = open("ADMIN");
        // Index 3 is TEMP in the ADMIN list.
        support::clickItem(w.lvUserGroup, 3);  // TEMP
        support::press(btn("cmdEdit"));
        support::retype(w.txtUGDesc, "Temporary");
        // Removed behind the window's back, as another workstation would do.
        db_->exec("DELETE FROM user_group WHERE user_group = 'TEMP'");
        support::press(btn("cmdSave"));
        QCOMPARE(prompt_->texts(), QStringList{"Nothing was saved: the row is no longer there as it was listed. "
                                               "Another workstation may have changed or deleted it meanwhile; the "
                                               "list has been reloaded."});
        QCOMPARE(desc("TEMP"), QString("none"));
        // The reloaded list lacks TEMP and is numbered afresh.
        QCOMPARE(items(), (QStringList{"1:ADMIN", "2:PROD", "3:QA"}));
        QCOMPARE(w.EditMode, shell::Mode::Browse);
    }
};

// Generates main() and runs every private slot of this class, with each _data slot feeding the
// slot of the same name.
QTEST_MAIN(TestSysUgrp)
#include "test_sys_ugrp.moc"
