/*
 * Checks the man-hour group maintenance window: the list with each writer's name, New and Edit
 * with Save, Delete checks for groups in use, stale rows, Cancel, Exit and the export. init seeds
 * the user ADMIN and two groups, one written by a user missing from user_list. A SnoopingPrompt
 * records the mode and Save's state at the moment a message shows, so tests can tell what the
 * window did before or after its message box. The results are read back from EditMode, the boxes,
 * the grid and counts in MANHOUR_GROUP.
 */
#include <QtTest>

#include <QLineEdit>
#include <functional>

#include "shell/frame/Module.h"
#include "shell/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/RecordingSpreadsheet.h"
#include "support/TestDb.h"
#include "worktime/Mtc_ManHour_Group.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using worktime::Mtc_ManHour_Group;

using namespace support;

namespace {

// Buttons compared as one enabled-state text, in this order.
const QStringList kButtons = {"cmdNew", "cmdEdit", "cmdDelete", "cmdSave", "cmdCancel", "cmdExport", "cmdExit"};

// A recording prompt that also runs a probe when a message shows.
class SnoopingPrompt : public RecordingPrompt {
public:
    // Optional. It is called with each message text before the message is recorded.
    std::function<void(const QString& text)> probe;
    // Runs the probe first, while the window is still in the state it had when it raised the box,
    // then records the message and returns the base class's answer.
    ui::Answer message(const QString& text, ui::Buttons buttons, ui::Icon icon, const QString& title) override {
        if (probe) probe(text);
        return RecordingPrompt::message(text, buttons, icon, title);
    }
};

}  // namespace

class TestManHourGroup : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;

    // Every seeded group gets the same update-time text, which the list shows back unchanged.
    void addGroup(const QString& code, const QString& desc, const QString& user) {
        db_->exec("INSERT INTO MANHOUR_GROUP (MANHOUR_GROUP, GROUP_DESC, UPDATE_USER, UPDATE_TIME) "
                  "VALUES (?, ?, ?, '1/8/24 8:30:00 AM')",
                  {code, desc, user});
    }
    // Codes are named from the group's first three letters plus an index. For example, ASSY with n
    // = 3 gives ASS0, ASS1 and ASS2.
    void addCodes(const QString& group, int n) {
        for (int i = 0; i < n; ++i)
            db_->exec("INSERT INTO MANHOUR_LIST (MANHOUR_ID, MANHOUR_DESC, MANHOUR_GROUP) VALUES (?, 'x', ?)",
                      {group.left(3) + QString::number(i), group});
    }
    int count(const QString& sql, const QVariantList& params = {}) { return db_->scalar(sql, params).toInt(); }

private slots:
    void init() {
        db_ = std::make_unique<TestDb>();
        // Only ADMIN is in user_list, so OLDUSER has no name to show.
        db_->exec("INSERT INTO user_list (user_id, user_name, user_group) VALUES ('ADMIN', 'Administrator', 'ADMIN')");
        addGroup("ASSY", "Assembly", "ADMIN");
        addGroup("GONE", "Left behind", "OLDUSER");  // its writer has left
        db_->installAsHRConn("ADMIN", "ADMIN", "Administrator");
    }
    void cleanup() {
        Module::resetState();
        db_.reset();
    }

    // Checks the list's layout and content, and what clicking a row shows.
    void listsEveryGroupWithItsWriter() {
        Mtc_ManHour_Group w;
        w.show();
        QCOMPARE(w.windowTitle(), QString("Maintenance - ManHour Group "));
        FlexGrid* g = w.msfgManHourGroup;
        QCOMPARE(g->rows(), 3);
        QCOMPARE(g->cols(), 6);
        const QStringList titles{"",        "ManHour Group ID", "ManHour Group Description",
                                 "User ID", "User Name",        "Update Time"};
        for (int c = 0; c < 6; ++c) QCOMPARE(g->textMatrix(0, c), titles[c]);
        // Column 0 is hidden.
        QCOMPARE(g->colWidth(0), 0);
        QCOMPARE(g->colWidth(1), 1700);
        QCOMPARE(g->textMatrix(1, 1), QString("ASSY"));
        QCOMPARE(g->textMatrix(1, 4), QString("Administrator"));
        QCOMPARE(g->textMatrix(2, 1), QString("GONE"));
        QCOMPARE(g->textMatrix(2, 3), QString("OLDUSER"));
        // A writer missing from user_list leaves the name cell empty while the row is still
        // listed.
        QCOMPARE(g->textMatrix(2, 4), QString());
        QCOMPARE(g->textMatrix(2, 5), QString("1/8/24 8:30:00 AM"));

        QCOMPARE(enabledOf(&w, kButtons), QString("cmdNew cmdEdit cmdDelete cmdExport cmdExit"));
        QVERIFY(!w.txtID->isEnabled());
        QVERIFY(!w.txtDesc->isEnabled());
        QCOMPARE(w.txtID->accessibleName(), QString("ManHour Group ID"));
        QCOMPARE(w.txtID->maxLength(), 8);
        QCOMPARE(w.txtDesc->maxLength(), 30);

        // Clicking row 2, column 2 fills both boxes from the GONE row.
        clickCell(g, 2, 2);
        QCOMPARE(w.txtID->text(), QString("GONE"));
        QCOMPARE(w.txtDesc->text(), QString("Left behind"));
    }

    void newChecks_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<shell::Mode>("modeAfter");
        QTest::addColumn<QString>("stored");  // the key now in the table, or empty
        // An empty or blank code gets this message, and the window stays in New.
        const QStringList empty{"Please enter the ManHour Group ID"};
        QTest::newRow("empty") << "" << empty << shell::Mode::New << "";
        QTest::newRow("blanks only") << "   " << empty << shell::Mode::New << "";
        // The code is trimmed and upper-cased before it is stored.
        QTest::newRow("leading blanks are trimmed") << "  new1" << QStringList{} << shell::Mode::Browse << "NEW1";
        // "assy" becomes ASSY and collides with the existing key.
        QTest::newRow("existing code") << "assy" << QStringList{"key"} << shell::Mode::Browse << "";
        // The key still exists even though its writer has left.
        QTest::newRow("group of a departed writer") << "GONE" << QStringList{"key"} << shell::Mode::Browse << "";
    }
    void newChecks() {
        QFETCH(QString, typed);
        QFETCH(QStringList, messages);
        QFETCH(shell::Mode, modeAfter);
        QFETCH(QString, stored);
        SnoopingPrompt p;
        Mtc_ManHour_Group w;
        w.show();
        // The window's state when a message shows.
        shell::Mode modeAtBox = shell::Mode::Browse;
        bool saveAtBox = true;
        // Captured while the box is up: the edit mode and whether Save is enabled.
        p.probe = [&](const QString&) {
            modeAtBox = w.EditMode;
            saveAtBox = button(&w, "cmdSave")->isEnabled();
        };

        press(&w, "cmdNew");
        QCOMPARE(enabledOf(&w, kButtons), QString("cmdSave cmdCancel cmdExit"));
        QVERIFY(w.txtID->isEnabled() && w.focusWidget() == w.txtID);
        QVERIFY(!w.msfgManHourGroup->isEnabled());
        type(w.txtID, typed);
        type(w.txtDesc, "Packing");
        press(&w, "cmdSave");

        QCOMPARE(p.messages.size(), messages.size());
        // On a key refusal, the window is already back in Browse with Save off when the box shows.
        // The code box keeps the upper-cased text but is disabled.
        if (messages == QStringList{"key"}) {
            // Refused by the table's key: the list is back in browse before the error box,
            // the typed texts stay in the disabled boxes.
            QCOMPARE(p.messages[0].icon, ui::Icon::Exclamation);
            QCOMPARE(p.messages[0].title, QString("Information"));
            QVERIFY(p.messages[0].text.endsWith(" ..."));
            QCOMPARE(modeAtBox, shell::Mode::Browse);
            QVERIFY(!saveAtBox);
            QCOMPARE(w.txtID->text(), typed.toUpper());
            QVERIFY(!w.txtID->isEnabled());
            QCOMPARE(count("SELECT count(*) FROM MANHOUR_GROUP"), 2);
        } else if (!messages.isEmpty()) {
            QCOMPARE(p.texts(), messages);
            QCOMPARE(p.messages[0].icon, ui::Icon::Information);
            QCOMPARE(p.messages[0].title, QString("Information"));
            QVERIFY(w.txtID->isEnabled());
        }
        QCOMPARE(w.EditMode, modeAfter);
        if (!stored.isEmpty()) {
            QCOMPARE(count("SELECT count(*) FROM MANHOUR_GROUP WHERE MANHOUR_GROUP = ? AND GROUP_DESC = 'Packing' "
                           "AND UPDATE_USER = 'ADMIN'",
                           {stored}),
                     1);
            // The save writes an update time as well as the writer.
            QVERIFY(!db_->scalar("SELECT UPDATE_TIME FROM MANHOUR_GROUP WHERE MANHOUR_GROUP = ?", {stored})
                         .toString()
                         .isEmpty());
            // The new group adds a row and the boxes are cleared.
            QCOMPARE(w.msfgManHourGroup->rows(), 4);
            QVERIFY(w.txtID->text().isEmpty() && w.txtDesc->text().isEmpty());
            // The stored key can be found again by Edit and Delete.
            clickCell(w.msfgManHourGroup, 3);
            QCOMPARE(w.txtID->text(), stored);
            press(&w, "cmdDelete");
            QCOMPARE(count("SELECT count(*) FROM MANHOUR_GROUP"), 2);
        }
    }

    // Edit writes the new description and replaces the row's writer with the signed-in user.
    void editWritesDescriptionAndWriter() {
        RecordingPrompt p;
        Mtc_ManHour_Group w;
        w.show();
        // Without a chosen code Edit does nothing.
        press(&w, "cmdEdit");
        QCOMPARE(w.EditMode, shell::Mode::Browse);

        clickCell(w.msfgManHourGroup, 2);
        press(&w, "cmdEdit");
        QCOMPARE(w.EditMode, shell::Mode::Edit);
        QCOMPARE(enabledOf(&w, kButtons), QString("cmdSave cmdCancel cmdExit"));
        QVERIFY(!w.txtID->isEnabled());
        QVERIFY(w.txtDesc->isEnabled() && w.focusWidget() == w.txtDesc);
        w.txtDesc->selectAll();
        type(w.txtDesc, "Archived");
        press(&w, "cmdSave");

        QVERIFY(p.messages.isEmpty());
        QCOMPARE(w.EditMode, shell::Mode::Browse);
        QVERIFY(w.txtID->text().isEmpty() && w.txtDesc->text().isEmpty());
        QCOMPARE(count("SELECT count(*) FROM MANHOUR_GROUP WHERE MANHOUR_GROUP = 'GONE' AND GROUP_DESC = 'Archived' "
                       "AND UPDATE_USER = 'ADMIN'"),
                 1);
        // After the reload, the writer's name comes from user_list.
        QCOMPARE(w.msfgManHourGroup->textMatrix(2, 4), QString("Administrator"));
    }

    // Each row gives the number of codes using ASSY, the answer to the confirmation, the expected
    // refusal, and the groups left afterwards.
    void deleteChecksUse_data() {
        QTest::addColumn<int>("codes");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("groupsLeft");
        // Deleting unused ASSY leaves only GONE.
        QTest::newRow("unused") << 0 << true << "" << 1;
        QTest::newRow("unused, not confirmed") << 0 << false << "" << 2;
        // Here the confirmation comes first and the in-use refusal follows it. The man-hour code
        // window refuses before asking.
        QTest::newRow("one code") << 1 << true << "This Man-Hour Group cannot be removed, 1 MANHOUR GROUP is in use"
                                  << 2;
        QTest::newRow("three codes") << 3 << true << "This Man-Hour Group cannot be removed, 3 MANHOUR GROUP are in use"
                                     << 2;
    }
    void deleteChecksUse() {
        QFETCH(int, codes);
        QFETCH(bool, confirmed);
        QFETCH(QString, refusal);
        QFETCH(int, groupsLeft);
        addCodes("ASSY", codes);
        RecordingPrompt p;
        p.answers << (confirmed ? ui::Answer::Yes : ui::Answer::No);
        Mtc_ManHour_Group w;
        w.show();
        clickCell(w.msfgManHourGroup, 1);
        press(&w, "cmdDelete");

        QStringList expected{"Confirm to delete?"};
        if (!refusal.isEmpty()) expected << refusal;
        QCOMPARE(p.texts(), expected);
        // The confirmation offers Yes and No.
        QCOMPARE(p.messages[0].buttons, ui::Buttons::YesNo);
        if (!refusal.isEmpty()) {
            QCOMPARE(p.messages[1].icon, ui::Icon::Critical);
            QCOMPARE(p.messages[1].title, QString("CAUTION"));
        }
        QCOMPARE(count("SELECT count(*) FROM MANHOUR_GROUP"), groupsLeft);
        QCOMPARE(w.msfgManHourGroup->rows(), groupsLeft + 1);
        QCOMPARE(w.EditMode, shell::Mode::Browse);
        QCOMPARE(enabledOf(&w, kButtons), QString("cmdNew cmdEdit cmdDelete cmdExport cmdExit"));
        // A Yes clears both boxes, whether or not the group was then refused.
        if (confirmed) QVERIFY(w.txtID->text().isEmpty() && w.txtDesc->text().isEmpty());
    }

    // Delete with an empty code box looks up and deletes the empty code: a group
    // stored with an empty code (written outside this window) goes, when unused.
    void deleteWithAnEmptyCodeBox_data() {
        QTest::addColumn<bool>("emptyGroup");
        QTest::addColumn<int>("codes");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("groupsLeft");
        // Without an empty-code group, the confirmation is followed by nothing: both groups
        // remain.
        QTest::newRow("no such group") << false << 0 << "" << 2;
        // The empty-code group is removed, leaving ASSY and GONE.
        QTest::newRow("an empty group code") << true << 0 << "" << 2;
        // A code using the empty group blocks its removal, so all three groups stay.
        QTest::newRow("an empty group code in use")
            << true << 1 << "This Man-Hour Group cannot be removed, 1 MANHOUR GROUP is in use" << 3;
    }
    void deleteWithAnEmptyCodeBox() {
        QFETCH(bool, emptyGroup);
        QFETCH(int, codes);
        QFETCH(QString, refusal);
        QFETCH(int, groupsLeft);
        if (emptyGroup) addGroup("", "Nameless", "ADMIN");
        for (int i = 0; i < codes; ++i)
            db_->exec("INSERT INTO MANHOUR_LIST (MANHOUR_ID, MANHOUR_DESC, MANHOUR_GROUP) VALUES (?, 'x', '')",
                      {QStringLiteral("E%1").arg(i)});
        RecordingPrompt p;
        Mtc_ManHour_Group w;
        w.show();
        // No row is clicked, so the code box is empty when Delete is pressed.
        QVERIFY(w.txtID->text().isEmpty());
        press(&w, "cmdDelete");

        QStringList expected{"Confirm to delete?"};
        if (!refusal.isEmpty()) expected << refusal;
        QCOMPARE(p.texts(), expected);
        QCOMPARE(count("SELECT count(*) FROM MANHOUR_GROUP"), groupsLeft);
        // ASSY is never touched by an empty-code delete.
        QCOMPARE(count("SELECT count(*) FROM MANHOUR_GROUP WHERE MANHOUR_GROUP = 'ASSY'"), 1);
        QCOMPARE(w.msfgManHourGroup->rows(), groupsLeft + 1);
        QCOMPARE(w.EditMode, shell::Mode::Browse);
        QVERIFY(w.txtID->text().isEmpty() && w.txtDesc->text().isEmpty());
    }

    // An Edit or Delete of a group another workstation removed meanwhile says that
    // nothing was written, and the list is reloaded.
    void groupRemovedElsewhere_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("Edit") << "cmdEdit"
                              << "Nothing was saved: the row is no longer there as it was listed. Another workstation "
                                 "may have changed or deleted it meanwhile; the list has been reloaded.";
        QTest::newRow("Delete") << "cmdDelete"
                                << "Nothing was deleted: the row is no longer there. Another workstation may have "
                                   "deleted it meanwhile; the list has been reloaded.";
    }
    void groupRemovedElsewhere() {
        QFETCH(QString, action);
        QFETCH(QString, message);
        RecordingPrompt p;
        Mtc_ManHour_Group w;
        w.show();
        clickCell(w.msfgManHourGroup, 2);
        // The row is removed after it was chosen, as another workstation would do.
        db_->exec("DELETE FROM MANHOUR_GROUP WHERE MANHOUR_GROUP = 'GONE'");
        press(&w, action);
        if (action == "cmdEdit") {
            w.txtDesc->selectAll();
            type(w.txtDesc, "Archived");
            press(&w, "cmdSave");
        } else {
            // The confirmation is dropped from the record, so only the stale-row message is
            // compared.
            p.messages.removeFirst();  // the confirmation
        }
        QCOMPARE(p.texts(), QStringList{message});
        QCOMPARE(p.messages[0].icon, ui::Icon::Exclamation);
        // Only ASSY is left, and the reloaded grid shows it below the header.
        QCOMPARE(count("SELECT count(*) FROM MANHOUR_GROUP"), 1);
        QCOMPARE(w.msfgManHourGroup->rows(), 2);
        QCOMPARE(w.EditMode, shell::Mode::Browse);
    }

    // Cancel clears the boxes and frees the grid. Exit in New mode closes without asking, and
    // neither writes a row.
    void cancelAndExitWriteNothing() {
        RecordingPrompt p;
        Mtc_ManHour_Group w;
        w.show();
        clickCell(w.msfgManHourGroup, 1);
        press(&w, "cmdNew");
        type(w.txtID, "X1");
        press(&w, "cmdCancel");
        QCOMPARE(w.EditMode, shell::Mode::Browse);
        QVERIFY(w.txtID->text().isEmpty() && w.txtDesc->text().isEmpty());
        QVERIFY(w.msfgManHourGroup->isEnabled());

        press(&w, "cmdNew");
        type(w.txtID, "X2");
        press(&w, "cmdExit");
        // QTRY_VERIFY waits, since the window may hide only after queued events run.
        QTRY_VERIFY(!w.isVisible());
        QVERIFY(p.messages.isEmpty());
        QCOMPARE(count("SELECT count(*) FROM MANHOUR_GROUP"), 2);
    }

    void exportChoices() {
        RecordingSpreadsheet sheets;
        RecordingPrompt p;
        {
            Mtc_ManHour_Group w;
            w.show();
            // The first export is declined, so no workbook is made.
            p.answers << ui::Answer::No;
            press(&w, "cmdExport");
            QCOMPARE(p.texts(), QStringList{"Confirm to export?"});
            QCOMPARE(sheets.workbookCount(), 0);

            // The answer queue is empty now, and this export goes ahead.
            press(&w, "cmdExport");
            QCOMPARE(sheets.workbookCount(), 1);
            QCOMPARE(sheets.rowTexts(1), (QStringList{"ManHour Group ID", "ManHour Group Description", "User ID",
                                                      "User Name", "Update Time"}));
            // Sheet row 3 is GONE, with an empty user-name cell.
            QCOMPARE(sheets.rowTexts(3), (QStringList{"GONE", "Left behind", "OLDUSER", "", "1/8/24 8:30:00 AM"}));
            QCOMPARE(sheets.cell(2, 1), QString("ASSY"));  // no bar-code key
            // The header font is 14 points, not the spreadsheet default used by the man-hour code
            // export.
            QCOMPARE(sheets.fontSize(1, 1), 14.0);
            QCOMPARE(sheets.frozenRow(), 1);
            QVERIFY(sheets.shown());
        }
        // An empty list: Export is off, and the export itself announces it.
        db_->exec("DELETE FROM MANHOUR_GROUP");
        p.clear();
        Mtc_ManHour_Group w;
        w.show();
        QVERIFY(!button(&w, "cmdExport")->isEnabled());
        // Called directly despite the disabled button. Unlike the man-hour code window, this slot
        // reports the empty list, and no workbook is added.
        w.cmdExport_Click();
        QCOMPARE(p.texts(), QStringList{"No data can be found"});
        QCOMPARE(p.messages[0].icon, ui::Icon::Information);
        QCOMPARE(sheets.workbookCount(), 1);
    }
};

// Builds the test runner's main for this fixture.
QTEST_MAIN(TestManHourGroup)
#include "test_manhour_group.moc"
