// Secuirity - Function List: rows are added and changed, never deleted.
#include <QtTest>

#include <QPushButton>

#include "SecurityKit.h"
#include "security/SYS_Function.h"
#include "support/RecordingPrompt.h"

namespace Module = shell::Module;
using security::SYS_Function;

namespace {
// The expected strings in modesAndControls and failedSaveKeepsModeTextsAndList list the enabled
// names in this same order, so a change here must be made to those strings as well.
const QStringList kControls = {"cmdNew", "cmdEdit", "cmdSave", "cmdCancel", "cmdExit", "msfgFunc", "txtID", "txtDesc"};
}

// Each test function gets a fresh database, prompt recorder and module state from init, and
// cleanup tears them down again, so no test sees another test's rows, messages or open screen.
class TestSysFunction : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;
    // Tests read the messages recorded here through texts() and messages, and queue replies in
    // answers.
    std::unique_ptr<RecordingPrompt> prompt_;
    // Filled by open() through kit::openAs and held here so cleanup can destroy the screen before
    // the prompt and the database it was opened on.
    std::unique_ptr<SYS_Function> w_;

    // Opens the screen as SYSADMIN, which is the update_user the stored rows are expected to
    // carry.
    SYS_Function& open() { return kit::openAs(*db_, w_, "SYSADMIN", "SYSADMIN", "System Administrator"); }
    // Yields null when no button has that object name; listIsSortedByDescription checks for
    // missing buttons through findChild directly rather than through this helper.
    QPushButton* btn(const char* name) { return w_->findChild<QPushButton*>(name); }
    // Packs one stored row into a single comparable string, e.g. "SYS_USER||SYSADMIN" when the
    // description is empty.
    QString stored(const QString& id) {
        const db::Recordset rs =
            db_->personnel().query("SELECT func_id, func_desc, update_user FROM function_list WHERE func_id = ?", {id});
        // "none" marks that no row has this id, so a missing row never compares equal to a stored
        // one.
        return rs.isEmpty() ? "none" : rs.textAt(0, 0) + "|" + rs.textAt(0, 1) + "|" + rs.textAt(0, 2);
    }

private slots:
    // resetState comes first so module globals from the previous test do not carry over into the
    // new database. Sorted by description, the three functions land as row 1 QY_HR_Enquery, row 2
    // MTC_LINE and row 3 SYS_USER; row 0 is the grid's title row, and the tests below pick rows by
    // these numbers.
    void init() {
        Module::resetState();
        db_ = std::make_unique<TestDb>();
        prompt_ = std::make_unique<RecordingPrompt>();
        kit::addFunction(*db_, "SYS_USER", "User Information");
        kit::addFunction(*db_, "MTC_LINE", "Maintenance - Line");
        kit::addFunction(*db_, "QY_HR_Enquery", "HR Enquery");
    }
    // Teardown runs in the reverse order of creation: first the screen, then the prompt, then the
    // database.
    void cleanup() {
        w_.reset();
        prompt_.reset();
        db_.reset();
    }

    // Column 2 holds the descriptions. The grid is expected in ascending description order, not in
    // insertion order, and the screen offers no Delete or Export button.
    void listIsSortedByDescription() {
        SYS_Function& w = open();
        QCOMPARE(support::gridColumn(w.msfgFunc, 2),
                 (QStringList{"HR Enquery", "Maintenance - Line", "User Information"}));
        QCOMPARE(w.windowTitle(), QString("Secuirity - Function List"));
        QVERIFY(!w.findChild<QPushButton*>("cmdDelete"));
        QVERIFY(!w.findChild<QPushButton*>("cmdExport"));
        QCOMPARE(btn("cmdNew")->text(), QString("&New"));
        QCOMPARE(w.txtDesc->maxLength(), 50);
    }

    // The step column is a small script that modesAndControls parses by substring. The enabled
    // column lists the controls expected to be enabled, in kControls order.
    void modesAndControls_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("enabled");
        QTest::newRow("browse") << ""
                                << "cmdNew cmdEdit cmdExit msfgFunc";
        QTest::newRow("browse, empty list") << "empty"
                                            << "cmdNew cmdExit msfgFunc";
        // Pressing Edit before any row is chosen leaves the screen in browse mode with the same
        // controls as at the start.
        QTest::newRow("Edit with no row chosen") << "edit"
                                                 << "cmdNew cmdEdit cmdExit msfgFunc";
        QTest::newRow("New") << "new"
                             << "cmdSave cmdCancel cmdExit txtID txtDesc";
        QTest::newRow("Edit") << "choose, edit"
                              << "cmdSave cmdCancel cmdExit txtDesc";
        // A double-click on a row does not start an edit: the controls stay as in plain browse.
        QTest::newRow("double-click edits nothing") << "double"
                                                    << "cmdNew cmdEdit cmdExit msfgFunc";
    }
    // "choose, edit" matches both startsWith("choose") and endsWith("edit"), so a row is clicked
    // and then Edit is pressed. A plain "edit" only presses Edit, with no row chosen.
    void modesAndControls() {
        QFETCH(QString, step);
        QFETCH(QString, enabled);
        // Rows are deleted before the screen opens, so the list loads empty; in that case Edit is
        // expected to be disabled.
        if (step == "empty") db_->exec("DELETE FROM function_list");
        SYS_Function& w = open();
        if (step == "new") support::press(btn("cmdNew"));
        if (step.startsWith("choose")) support::clickCell(w.msfgFunc, 2);
        if (step.endsWith("edit")) support::press(btn("cmdEdit"));
        if (step == "double") support::doubleClickCell(w.msfgFunc, 2);
        QCOMPARE(support::enabledOf(&w, kControls), enabled);
    }

    // Only the first failing check reports. The id is checked before the description, so a
    // duplicate id with an empty description yields only the duplicate message.
    void newChecksInTheirOrder_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("desc");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("blank id") << "   "
                                  << "Something"
                                  << "Please enter Function ID"
                                  << "txtID";
        // Typed through the keyboard, " sys_user " becomes " SYS_USER "; trimmed, it matches the
        // stored SYS_USER.
        QTest::newRow("duplicate before the description") << " sys_user "
                                                          << ""
                                                          << "Duplicated Function ID..."
                                                          << "txtID";
        QTest::newRow("blank description") << "NEW_FN"
                                           << "  "
                                           << "Please enter Function description"
                                           << "txtDesc";
    }
    // Every refused save must leave the screen in New mode and the table at its three seeded rows.
    void newChecksInTheirOrder() {
        QFETCH(QString, id);
        QFETCH(QString, desc);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        SYS_Function& w = open();
        support::press(btn("cmdNew"));
        support::type(w.txtID, id);
        support::type(w.txtDesc, desc);
        support::press(btn("cmdSave"));
        QCOMPARE(prompt_->texts(), QStringList{message});
        const bool duplicate = message.startsWith("Duplicated");
        // The duplicate message carries no icon and an empty title, while the blank-field messages
        // use the Information icon and the "Information" title.
        QCOMPARE(prompt_->messages[0].icon, duplicate ? ui::Icon::None : ui::Icon::Information);
        QCOMPARE(prompt_->messages[0].title, QString(duplicate ? "" : "Information"));
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // The selection is compared with id.toUpper() and not the trimmed id, so the whole box
        // text, blanks included (" SYS_USER "), is expected to be selected.
        if (duplicate) QCOMPARE(w.txtID->selectedText(), id.toUpper());
        QCOMPARE(w.EditMode, shell::Mode::New);
        QCOMPARE(db_->scalar("SELECT COUNT(*) FROM function_list").toInt(), 3);
    }

    // The id is stored trimmed, in capitals as typed; the list re-sorts and the same
    // row number is selected again, whatever it now holds.
    void newRowIsStoredTrimmedAndTheRowNumberReselected() {
        // A row is chosen first so the test can check what happens to the selected row number
        // after the save reloads the list.
        SYS_Function& w = open();
        support::clickCell(w.msfgFunc, 2);
        support::press(btn("cmdNew"));
        // New starts with empty boxes even though a row was selected.
        QCOMPARE(w.txtID->text(), QString());
        support::type(w.txtID, " opt_pack ");
        support::type(w.txtDesc, "A QA Packing");
        support::press(btn("cmdSave"));
        QCOMPARE(prompt_->texts(), QStringList{});
        QCOMPARE(stored("OPT_PACK"), QString("OPT_PACK|A QA Packing|SYSADMIN"));
        // "A QA Packing" sorts before "HR Enquery", so the new row becomes row 1 and every other
        // row moves down by one.
        QCOMPARE(w.msfgFunc->textMatrix(1, 1), QString("OPT_PACK"));
        // Row 2 stays selected, but after the re-sort it holds HR Enquery instead of MTC_LINE, so
        // the id box then shows QY_HR_Enquery.
        QCOMPARE(w.msfgFunc->rowSel(), 2);
        QCOMPARE(w.txtID->text(), QString("QY_HR_Enquery"));
        QCOMPARE(w.EditMode, shell::Mode::Browse);
    }

    // setText skips the key handling that upper-cases typed text, so the id is stored exactly as
    // "Mixed_Case".
    void textThatArrivesWithoutKeysKeepsItsCase() {
        SYS_Function& w = open();
        support::press(btn("cmdNew"));
        w.txtID->setText("Mixed_Case");
        support::type(w.txtDesc, "Mixed");
        support::press(btn("cmdSave"));
        QCOMPARE(db_->column("SELECT func_id FROM function_list WHERE func_desc = 'Mixed'"), QStringList{"Mixed_Case"});
    }

    // Row 3 is SYS_USER. Editing accepts an empty description, although a blank description is
    // refused for a new row.
    void editStoresAnEmptyDescription() {
        SYS_Function& w = open();
        support::clickCell(w.msfgFunc, 3);
        QCOMPARE(w.txtID->text(), QString("SYS_USER"));
        support::press(btn("cmdEdit"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.txtDesc));
        w.txtDesc->clear();
        support::press(btn("cmdSave"));
        QCOMPARE(prompt_->texts(), QStringList{});
        QCOMPARE(stored("SYS_USER"), QString("SYS_USER||SYSADMIN"));
    }

    // The forced insert failure matches "BROKEN", and the typed "broken" reaches the database
    // upper-cased, so this save is the one that fails.
    void failedSaveKeepsModeTextsAndList() {
        db_->failOn("function_list", "INSERT", "func_id", "BROKEN");
        SYS_Function& w = open();
        support::press(btn("cmdNew"));
        support::type(w.txtID, "broken");
        support::type(w.txtDesc, "Fails");
        support::press(btn("cmdSave"));
        QCOMPARE(prompt_->messages.size(), 1);
        QCOMPARE(prompt_->messages[0].icon, ui::Icon::Exclamation);
        QCOMPARE(support::enabledOf(&w, kControls), QString("cmdSave cmdCancel cmdExit txtID txtDesc"));
        QCOMPARE(w.txtID->text(), QString("BROKEN"));
        // Four grid rows are the title row plus the three seeded functions, so no row was added
        // for the failed insert.
        QCOMPARE(w.msfgFunc->rows(), 4);
        // Cancel leaves the boxes as they were before the reload's reselection.
        support::press(btn("cmdCancel"));
        // Cancel after the failure returns the screen to the browse controls.
        QCOMPARE(support::enabledOf(&w, kControls), QString("cmdNew cmdEdit cmdExit msfgFunc"));
    }
};

QTEST_MAIN(TestSysFunction)
#include "test_sys_function.moc"
