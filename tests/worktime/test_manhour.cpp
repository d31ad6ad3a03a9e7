/*
 * Checks the man-hour code maintenance window: the list, choosing a row, New and Edit with Save,
 * Delete refusals for codes in use, and the export. init fills a fresh TestDb with two groups and
 * four codes, one of which names a group that is not in MANHOUR_GROUP, and signs in as ADMIN. A
 * RecordingPrompt records every message and answers from its queue, and RecordingSpreadsheet
 * records the workbook. Each state change is checked through EditMode, the boxes, the grid, the
 * rows in MANHOUR_LIST and the enabled-button text built from kButtons.
 */
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>

#include "platform/Spreadsheet.h"
#include "shell/frame/Module.h"
#include "shell/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/RecordingSpreadsheet.h"
#include "support/TestDb.h"
#include "worktime/Mtc_ManHour.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using worktime::Mtc_ManHour;

using namespace support;

namespace {
// Buttons whose enabled state is compared as one text. The expected strings list them in this
// order.
const QStringList kButtons = {"cmdNew", "cmdEdit", "cmdDelete", "cmdSave", "cmdCancel", "cmdExport", "cmdExit"};
}  // namespace

class TestManHour : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;

    // Seeded rows are written with UPDATE_USER 'SYSADMIN', so a save by the window shows up as
    // 'ADMIN'.
    void addCode(const QString& id, const QString& desc, const QString& group) {
        db_->exec("INSERT INTO MANHOUR_LIST (MANHOUR_ID, MANHOUR_DESC, MANHOUR_GROUP, UPDATE_USER, UPDATE_TIME) "
                  "VALUES (?, ?, ?, 'SYSADMIN', '1/8/24 9:00:00 AM')",
                  {id, desc, group});
    }
    // Route positions of a part whose step is the code.
    void addRouteSteps(const QString& procId, int n) {
        // Writes positions 1 to n of one part's route, each using the code as its step. When n is
        // 0, nothing is written.
        for (int i = 1; i <= n; ++i)
            db_->exec("INSERT INTO proc_seq (ltcc_pn, sub_item, proc_seq, proc_id) VALUES ('LF2012-A100', '1', ?, ?)",
                      {i, procId});
    }
    // Reads the first column of the query's single row as an int.
    int count(const QString& sql, const QVariantList& params = {}) { return db_->scalar(sql, params).toInt(); }

private slots:
    // Seeds the groups G1 and G2, then four codes in an order that differs from the listed order.
    void init() {
        db_ = std::make_unique<TestDb>();
        for (const char* g : {"G1", "G2"})
            db_->exec("INSERT INTO MANHOUR_GROUP (MANHOUR_GROUP, GROUP_DESC) VALUES (?, 'group')", {QString(g)});
        // Listed by group, then code: 00000, 10100, A0100, X0100.
        addCode("10100", "Printing", "G1");
        addCode("00000", "Incoming", "G1");
        // NOGRP has no MANHOUR_GROUP row.
        addCode("X0100", "Stray", "NOGRP");  // its group is gone
        addCode("A0100", "Office", "G2");
        // Signs in as ADMIN, whose name the saved rows carry.
        db_->installAsHRConn("ADMIN", "ADMIN", "Administrator");
    }
    void cleanup() {
        // Module state is reset before the database goes, so the next test starts clean.
        Module::resetState();
        db_.reset();
    }

    void listAndChoosingARow() {
        Mtc_ManHour w;
        w.show();
        QCOMPARE(w.windowTitle(), QString("Maintenance - ManHour List"));
        FlexGrid* g = w.msfgPGRP;
        QCOMPARE(g->cols(), 4);
        // One header row plus the four codes.
        QCOMPARE(g->rows(), 5);
        QCOMPARE(g->textMatrix(0, 2), QString("ManHour description"));
        QCOMPARE(g->colAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(g->colAlignment(2) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QStringList codes;
        for (int r = 1; r < g->rows(); ++r) codes << g->textMatrix(r, 1);
        QCOMPARE(codes, (QStringList{"00000", "10100", "A0100", "X0100"}));
        // The combo holds both groups, and nothing is chosen at start.
        QCOMPARE(w.cboGroup->count(), 2);
        QCOMPARE(w.cboGroup->currentIndex(), -1);
        // In browse mode, Save and Cancel are off and the boxes are locked.
        QCOMPARE(enabledOf(&w, kButtons), QString("cmdNew cmdEdit cmdDelete cmdExport cmdExit"));
        QVERIFY(!w.txtID->isEnabled() && !w.txtDesc->isEnabled() && !w.cboGroup->isEnabled());
        QCOMPARE(w.cboGroup->accessibleName(), QString("ManHour Group"));

        // Row 3 is A0100 in group G2.
        clickCell(g, 3);
        QCOMPARE(w.txtID->text(), QString("A0100"));
        QCOMPARE(w.txtDesc->text(), QString("Office"));
        QCOMPARE(w.cboGroup->currentText(), QString("G2"));
        // A group the list does not hold leaves the combo as it was.
        clickCell(g, 4);
        QCOMPARE(w.txtID->text(), QString("X0100"));
        QCOMPARE(w.cboGroup->currentText(), QString("G2"));
    }

    void newChecks_data() {
        QTest::addColumn<QString>("typed");
        // The existing comment covers this column: the row clicked before New, whose group stays
        // chosen.
        QTest::addColumn<int>("rowShownFirst");  // its group stays chosen in New; 0: none
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("stored");
        // An empty or blank code is refused before anything is written, and focus goes to the code
        // box.
        QTest::newRow("empty code") << "" << 3 << "Please enter the ManHour ID"
                                    << "txtID"
                                    << "";
        QTest::newRow("blank code") << "  " << 3 << "Please enter the ManHour ID"
                                    << "txtID"
                                    << "";
        // A code may belong to no group: it is stored with an empty group.
        QTest::newRow("no group") << "B1" << 0 << ""
                                  << ""
                                  << "B1";
        // "key" marks a refusal by the table's key. It is checked by its icon and its trailing "
        // ..." rather than by its full text.
        QTest::newRow("existing code") << "10100" << 3 << "key"
                                       << ""
                                       << "";
        // The code is stored trimmed and upper-cased: " b1 " becomes "B1".
        QTest::newRow("blanks around") << " b1 " << 3 << ""
                                       << ""
                                       << "B1";
    }
    void newChecks() {
        QFETCH(QString, typed);
        QFETCH(int, rowShownFirst);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(QString, stored);
        RecordingPrompt p;
        Mtc_ManHour w;
        w.show();
        // Clicking row 3 first leaves G2 chosen in the combo. New clears the boxes but keeps that
        // choice.
        if (rowShownFirst > 0) clickCell(w.msfgPGRP, rowShownFirst);
        press(&w, "cmdNew");
        QVERIFY(w.txtID->text().isEmpty() && w.txtDesc->text().isEmpty());
        QVERIFY(w.cboGroup->isEnabled());
        QCOMPARE(w.cboGroup->currentText(), rowShownFirst > 0 ? QString("G2") : QString());
        type(w.txtID, typed);
        type(w.txtDesc, "Bonding");
        press(&w, "cmdSave");

        // An empty stored value means a refusal: the window stays in New with only Save, Cancel
        // and Exit on, and the table still holds four codes.
        if (stored.isEmpty()) {
            QCOMPARE(p.messages.size(), 1);
            if (message == "key") {
                QCOMPARE(p.messages[0].icon, ui::Icon::Exclamation);
                QVERIFY(p.messages[0].text.endsWith(" ..."));
            } else {
                QCOMPARE(p.lastText(), message);
                QCOMPARE(p.messages[0].icon, ui::Icon::Information);
                QCOMPARE(w.focusWidget()->objectName(), focus);
            }
            QCOMPARE(w.EditMode, shell::Mode::New);
            QCOMPARE(enabledOf(&w, kButtons), QString("cmdSave cmdCancel cmdExit"));
            QCOMPARE(count("SELECT count(*) FROM MANHOUR_LIST"), 4);
        } else {
            QVERIFY(p.messages.isEmpty());
            QCOMPARE(w.EditMode, shell::Mode::Browse);
            // COALESCE lets a code saved without a group match "", whether its group was stored as
            // NULL or as empty text.
            QCOMPARE(count("SELECT count(*) FROM MANHOUR_LIST WHERE MANHOUR_ID = ? AND COALESCE(MANHOUR_GROUP, '') = ? "
                           "AND MANHOUR_DESC = 'Bonding' AND UPDATE_USER = 'ADMIN'",
                           {stored, rowShownFirst > 0 ? QString("G2") : QString("")}),
                     1);
            // The reload lists the fifth code, giving six rows with the header.
            QCOMPARE(w.msfgPGRP->rows(), 6);
        }
    }

    // Edit frees only the description. The code and group stay locked and are kept on save.
    void editChangesOnlyTheDescription() {
        RecordingPrompt p;
        Mtc_ManHour w;
        w.show();
        clickCell(w.msfgPGRP, 2);
        press(&w, "cmdEdit");
        QCOMPARE(w.EditMode, shell::Mode::Edit);
        QVERIFY(w.txtDesc->isEnabled());
        QVERIFY(!w.txtID->isEnabled() && !w.cboGroup->isEnabled());
        QCOMPARE(w.focusWidget(), w.txtDesc);
        // The old text is selected so that typing replaces it.
        w.txtDesc->selectAll();
        type(w.txtDesc, "Screen Printing");
        press(&w, "cmdSave");

        QVERIFY(p.messages.isEmpty());
        QCOMPARE(count("SELECT count(*) FROM MANHOUR_LIST WHERE MANHOUR_ID = '10100' AND MANHOUR_GROUP = 'G1' "
                       "AND MANHOUR_DESC = 'Screen Printing' AND UPDATE_USER = 'ADMIN'"),
                 1);
        // The reload chooses the edited row again and shows it.
        QCOMPARE(w.EditMode, shell::Mode::Browse);
        // After saving, the reload selects the edited row 2 again and fills the boxes from it.
        QCOMPARE(w.msfgPGRP->rowSel(), 2);
        QCOMPARE(w.txtID->text(), QString("10100"));
        QCOMPARE(w.txtDesc->text(), QString("Screen Printing"));
        QCOMPARE(w.cboGroup->currentText(), QString("G1"));
    }

    // Each row gives the grid row to delete, the route steps to add for its code, the answer to
    // the confirmation, and the expected refusal text.
    void deleteChecks_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("routeSteps");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("free code") << 3 << 0 << true << "";
        QTest::newRow("free code, not confirmed") << 3 << 0 << false << "";
        // Code 00000 is refused even without route steps, and no confirmation is asked first.
        QTest::newRow("incoming code") << 1 << 0 << true << "This Man-Hour ID cannot be removed";
        // The wording changes with the count: "1 Man-Hour No. is in use" versus "2 ManHour No. are
        // in use".
        QTest::newRow("one route step") << 2 << 1 << true
                                        << "This Man-Hour ID cannot be removed, 1 Man-Hour No. is in use";
        QTest::newRow("two route steps") << 2 << 2 << true
                                         << "This Man-Hour ID cannot be removed, 2 ManHour No. are in use";
        // When both rules apply, the in-use message is the one shown.
        QTest::newRow("incoming code in a route")
            << 1 << 1 << true << "This Man-Hour ID cannot be removed, 1 Man-Hour No. is in use";
    }
    void deleteChecks() {
        QFETCH(int, row);
        QFETCH(int, routeSteps);
        QFETCH(bool, confirmed);
        QFETCH(QString, refusal);
        RecordingPrompt p;
        // Queued for the confirmation. On a refusal it is never read, since the refusal is the
        // only message.
        p.answers << (confirmed ? ui::Answer::Yes : ui::Answer::No);
        Mtc_ManHour w;
        w.show();
        // The code is read from the grid before its route steps are added.
        const QString code = w.msfgPGRP->textMatrix(row, 1);
        addRouteSteps(code, routeSteps);
        clickCell(w.msfgPGRP, row);
        press(&w, "cmdDelete");

        // A code goes only when no refusal applies and the user answers Yes.
        const bool deleted = refusal.isEmpty() && confirmed;
        if (refusal.isEmpty()) {
            QCOMPARE(p.texts(), QStringList{"Confirm to delete?"});
        } else {
            QCOMPARE(p.texts(), QStringList{refusal});
            QCOMPARE(p.messages[0].icon, ui::Icon::Critical);
            QCOMPARE(p.messages[0].title, QString("CAUTION"));
        }
        QCOMPARE(count("SELECT count(*) FROM MANHOUR_LIST WHERE MANHOUR_ID = ?", {code}), deleted ? 0 : 1);
        // Five rows before a delete, four after one.
        QCOMPARE(w.msfgPGRP->rows(), deleted ? 4 : 5);
        QCOMPARE(w.EditMode, shell::Mode::Browse);
        QCOMPARE(enabledOf(&w, kButtons), QString("cmdNew cmdEdit cmdDelete cmdExport cmdExit"));
    }

    // No answer is queued, yet X0100 goes, so the recording prompt's default answer confirms the
    // delete.
    void deletingTheLastRowChoosesTheNewLast() {
        RecordingPrompt p;
        Mtc_ManHour w;
        w.show();
        clickCell(w.msfgPGRP, 4);
        press(&w, "cmdDelete");
        QCOMPARE(w.msfgPGRP->rows(), 4);
        // After the last row is removed, the new last row, A0100, is chosen and shown.
        QCOMPARE(w.msfgPGRP->rowSel(), 3);
        QCOMPARE(w.txtID->text(), QString("A0100"));
    }

    // The first window lives in its own block, so it is destroyed before the empty-list window is
    // built.
    void exportChoices() {
        RecordingSpreadsheet sheets;
        RecordingPrompt p;
        {
            Mtc_ManHour w;
            w.show();
            press(&w, "cmdExport");
            QCOMPARE(p.texts(), QStringList{"Confirm to export?"});
            QCOMPARE(sheets.workbookCount(), 1);
            QCOMPARE(sheets.rowTexts(1), (QStringList{"ManHour ID", "ManHour description", "ManHour Group"}));
            // The code is written between asterisks, unlike the codes in the group window's
            // export.
            QCOMPARE(sheets.rowTexts(2), (QStringList{"*00000*", "Incoming", "G1"}));
            QCOMPARE(sheets.fontSize(1, 1), spreadsheet::kDefaultFontSize);
            QCOMPARE(sheets.frozenRow(), 1);
            QVERIFY(sheets.shown());
        }
        // An empty list stops the export without a word.
        db_->exec("DELETE FROM MANHOUR_LIST");
        // Drops the first part's messages, so the next check sees only new ones.
        p.clear();
        Mtc_ManHour w;
        w.show();
        // With no rows, Export is disabled. Calling the slot directly then tests the slot's own
        // check: no message appears and no second workbook is made.
        QVERIFY(!button(&w, "cmdExport")->isEnabled());
        w.cmdExport_Click();
        QVERIFY(p.messages.isEmpty());
        QCOMPARE(sheets.workbookCount(), 1);
    }
};

QTEST_MAIN(TestManHour)
#include "test_manhour.moc"
