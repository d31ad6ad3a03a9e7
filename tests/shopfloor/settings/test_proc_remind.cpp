// Queue-time reminders: the part's steps in the tick grid, ticking, the cell editor
// (where it opens, what it takes, the cap of the reminder), and the save of every row
// as one whole.

#include "SettingsKit.h"
#include "shopfloor/common/Routes.h"
#include "shopfloor/settings/Set_Proc_Remind.h"
#include "support/Drive.h"
#include "support/Workstations.h"

using shopfloor::settings::Set_Proc_Remind;

using namespace setkit;

namespace {

// Part A's route: P2 (ticked, 2.5 h, 30 min), P1 (never set), and P4 under another
// sub item; part C gets three plain steps.
std::unique_ptr<Set_Proc_Remind> openOn(Factory& f, const QString& part) {
    // The window is made active because the editor tests move focus between the cell editor and
    // the grid, and giving the grid focus is what closes the editor.
    auto w = open<Set_Proc_Remind>();
    w->activateWindow();
    // QTest::qFail stands in for QVERIFY, whose bare return cannot compile in a function returning
    // a window. The failure is recorded, but the window is still returned and the caller goes on.
    if (!pick(w->cboProject, "PR1")) QTest::qFail("no such entry", __FILE__, __LINE__);
    if (!pick(w->cboItemName, part)) QTest::qFail("no such entry", __FILE__, __LINE__);
    // Picking project and part may show messages; clearing them lets each test compare only what
    // its own steps show.
    f.prompt.clear();
    return w;
}

// Columns 0 to 5 of a grid row, the tick as "P".
QString rowOf(Set_Proc_Remind* w, int r) {
    QStringList out;
    // Column 6 is left out because it has zero width. For part A, row 1 gives
    // "P|1|P2|Laminating|2.5|30", the last two fields being the standard hours and the reminder
    // minutes.
    for (int c = 0; c <= 5; ++c) out << w->msfgData->textMatrix(r, c);
    return out.join('|');
}

void clickCell(Set_Proc_Remind* w, int r, int c) { support::clickCell(w->msfgData, r, c); }
// A double click, ending with the button let go as a hand does.
void tick(Set_Proc_Remind* w, int r) {
    // Only column 0 takes the tick; a double click on any other column leaves the row as it is.
    support::doubleClickCell(w->msfgData, r, 0);
    QTest::mouseRelease(w->msfgData->view()->viewport(), Qt::LeftButton, {}, support::cellCentre(w->msfgData, r, 0));
}

// Opens the editor on a cell, types, and leaves it for the grid.
void edit(Set_Proc_Remind* w, int r, int c, const QString& text, bool clearFirst = true) {
    // The click opens the editor only on a time cell (column 4 or 5) of a ticked row, so any other
    // cell fails the next check. A failed QVERIFY here ends only this helper, not the calling
    // test.
    clickCell(w, r, c);
    QVERIFY(w->txtValue->isVisible());
    // Selecting all makes the typing replace the cell's text; with clearFirst false, the typing is
    // added to the text the editor opened with.
    if (clearFirst) w->txtValue->selectAll();
    type(w->txtValue, text);
    // Giving the grid focus closes the editor, and that is when the typed text is checked and
    // written into the cell.
    w->msfgData->view()->setFocus();
    QVERIFY(!w->txtValue->isVisible());
}

// Column values as text, with "NULL" for an SQL null, so each can be compared as one string.
struct Stored {
    QString sendMsg, stdTime, remind, user;
};

Stored stored(Factory& f, const QString& part, const QString& proc) {
    const db::Recordset rs = f.db.personnel().query(
        "SELECT send_msg, std_queue_time, remind_time, update_user FROM proc_seq WHERE ltcc_pn = ? AND proc_id = ?",
        {part, proc});
    auto num = [&](int i) { return rs.isNull(i) ? QString("NULL") : QString::number(rs.value(i).toDouble()); };
    // Only the first row is read, and update_user is taken as stored text.
    return {num(0), num(1), num(2), rs.textAt(0, 3)};
}

}  // namespace

// Each slot makes its own Factory and window; each row of a _data slot runs its paired slot once.
class TestProcRemind : public QObject {
    Q_OBJECT
private slots:
    void gridShowsEveryStepOfThePart();
    void tickingSetsAndClearsTheTimes();
    void editorOpensOnTimesOfTickedRows();
    void editorKeys();
    void reminderIsCappedByTheStandardTime_data();
    void reminderIsCappedByTheStandardTime();
    void textThatIsNoNumberIsRefused_data();
    void textThatIsNoNumberIsRefused();
    void saveWritesEveryRow();
    void failedSaveWritesNothing();
    void cancelEmptiesTheGrid();
    void racesWithAnotherWorkstation_data();
    void racesWithAnotherWorkstation();
};

void TestProcRemind::gridShowsEveryStepOfThePart() {
    Factory f;
    auto w = open<Set_Proc_Remind>();
    QCOMPARE(w->windowTitle(), QString("Setting - Process Queue time"));
    QCOMPARE(gridRow(grid(w.get()), 0), (QStringList{"QueueTime Alert", "Seq", "Process ID", "Description",
                                                     "Std Queue time(Hr)", "Remind time(Min)", ""}));
    // The seventh column has width 0, so it is never seen.
    QCOMPARE(w->msfgData->colWidth(6), 0);
    // Nothing to save or cancel before a part is chosen.
    press(w.get(), "cmdSave");
    // The prompt was not cleared, so the empty list below shows that neither press displayed
    // anything.
    press(w.get(), "cmdCancel");
    QCOMPARE(shown(f.prompt), QStringList());

    QVERIFY(pick(w->cboProject, "PR1"));
    // The empty first entry means no part is chosen; the grid then holds only its header row.
    QCOMPARE(items(w->cboItemName), (QStringList{"", "A", "B", "C"}));
    QCOMPARE(w->msfgData->rows(), 1);
    // Added before part A is picked so that the read includes it: step 3, process P3, with
    // send_msg 0, so it shows without a tick or times.
    f.routeStep("A", 3, "P3", 0);
    QVERIFY(pick(w->cboItemName, "A"));
    // Every sub item's steps, by step number; the incoming step is no route step.
    QCOMPARE(w->msfgData->rows(), 5);
    // P2 and P4 both carry number 1 because they belong to different sub items; rows are ordered
    // by step number across sub items.
    QCOMPARE(rowOf(w.get(), 1), QString("P|1|P2|Laminating|2.5|30"));
    QCOMPARE(rowOf(w.get(), 2), QString("|1|P4|Marking||"));
    QCOMPARE(rowOf(w.get(), 3), QString("|2|P1|Printing||"));
    QCOMPARE(rowOf(w.get(), 4), QString("|3|P3|||"));
    // The tick is the letter P set in the Wingdings 2 font, so the cell text stays "P".
    QCOMPARE(w->msfgData->cellFontName(1, 0), QString("Wingdings 2"));
    // Even data rows are white, odd ones keep the grid's colour.
    QCOMPARE(w->msfgData->cellBackColor(2, 3), QColor(Qt::white));
    QVERIFY(w->msfgData->cellBackColor(3, 3) != QColor(Qt::white));
    // Every busy state begun while the part was read was ended again.
    QCOMPARE(f.prompt.busyDepth, 0);
}

void TestProcRemind::tickingSetsAndClearsTheTimes() {
    Factory f;
    auto w = openOn(f, "A");
    tick(w.get(), 3);
    // Ticking an empty row puts 0 in both time columns, so the editor can open on them.
    QCOMPARE(rowOf(w.get(), 3), QString("P|2|P1|Printing|0|0"));
    tick(w.get(), 3);
    QCOMPARE(rowOf(w.get(), 3), QString("|2|P1|Printing||"));
    tick(w.get(), 1);
    QCOMPARE(rowOf(w.get(), 1), QString("|1|P2|Laminating||"));
    tick(w.get(), 1);
    QCOMPARE(rowOf(w.get(), 1), QString("P|1|P2|Laminating|0|0"));  // not the earlier values
    // A double click elsewhere ticks nothing.
    support::doubleClickCell(w->msfgData, 3, 2);
    QCOMPARE(rowOf(w.get(), 3), QString("|2|P1|Printing||"));
}

void TestProcRemind::editorOpensOnTimesOfTickedRows() {
    Factory f;
    auto w = openOn(f, "A");
    for (int c : {0, 1, 2, 3}) {
        clickCell(w.get(), 1, c);
        // The column number goes into the failure text so the failing cell can be told apart.
        QVERIFY2(!w->txtValue->isVisible(), qPrintable(QString::number(c)));
    }
    clickCell(w.get(), 3, 4);  // a time of an unticked row
    QVERIFY(!w->txtValue->isVisible());
    clickCell(w.get(), 1, 5);
    QVERIFY(w->txtValue->isVisible());
    // EditRow and EditCol hold the cell the editor belongs to, compared as long values; that cell
    // gets the text when the editor closes.
    QCOMPARE(w->EditRow, 1L);
    QCOMPARE(w->EditCol, 5L);
    QCOMPARE(w->txtValue->text(), QString("30"));
    // The whole text is selected and the editor has focus, so the first key typed replaces the old
    // value.
    QCOMPARE(w->txtValue->selectedText(), QString("30"));
    QCOMPARE(QApplication::focusWidget(), w->txtValue);
}

void TestProcRemind::editorKeys() {
    Factory f;
    auto w = openOn(f, "A");
    clickCell(w.get(), 1, 4);
    w->txtValue->selectAll();
    // The minus sign and the letter are refused as they are typed, which leaves "1.5".
    type(w->txtValue, "-a1.5");
    QCOMPARE(w->txtValue->text(), QString("1.5"));
    type(w->txtValue, "7");  // three characters at most
    QCOMPARE(w->txtValue->text(), QString("1.5"));
    // The paste shortcut leaves the text unchanged as well.
    QTest::keyClick(w->txtValue, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w->txtValue->text(), QString("1.5"));
    w->msfgData->view()->setFocus();
    // The hours become 1.5 while the minutes stay 30, inside the cap of 1.5 × 60 = 90.
    QCOMPARE(rowOf(w.get(), 1), QString("P|1|P2|Laminating|1.5|30"));
    QCOMPARE(shown(f.prompt), QStringList());
}

void TestProcRemind::reminderIsCappedByTheStandardTime_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("times");
    // The row starts at 2.5 h and 30 min.
    QTest::newRow("reminder within the limit") << 5 << "150"
                                               << "2.5|150";
    // The cap is the standard time in minutes: 2.5 h × 60 = 150, so 999 becomes 150 with no
    // message.
    QTest::newRow("reminder above the limit") << 5 << "999"
                                              << "2.5|150";
    // Lowering the hours lowers a reminder already set: .25 × 60 = 15, so 30 drops to 15. The
    // hours keep the text as it was typed.
    QTest::newRow("lower standard time lowers it") << 4 << ".25"
                                                   << ".25|15";
    // 0.5 × 60 = 30 equals the reminder, so it stays.
    QTest::newRow("half an hour") << 4 << "0.5"
                                  << "0.5|30";
    // An emptied standard time reads as 0, which caps the reminder at 0.
    QTest::newRow("cleared standard time") << 4 << ""
                                           << "0|0";
    QTest::newRow("cleared reminder") << 5 << ""
                                      << "2.5|0";
    // .01 × 60 = 0.6 minutes, which is cut down to 0, not rounded up to 1.
    QTest::newRow("parts of a minute cut down") << 4 << ".01"
                                                << ".01|0";
}

void TestProcRemind::reminderIsCappedByTheStandardTime() {
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, times);
    Factory f;
    auto w = openOn(f, "A");
    clickCell(w.get(), 1, col);
    w->txtValue->selectAll();
    // Typing an empty string sends no key, so an empty cell is made by selecting all and pressing
    // Backspace.
    if (typed.isEmpty()) QTest::keyClick(w->txtValue, Qt::Key_Backspace);
    else type(w->txtValue, typed);
    w->msfgData->view()->setFocus();
    QVERIFY(!w->txtValue->isVisible());
    // Both times are read back, because changing one column can change the other.
    QCOMPARE(w->msfgData->textMatrix(1, 4) + "|" + w->msfgData->textMatrix(1, 5), times);
    QCOMPARE(shown(f.prompt), QStringList());
}

void TestProcRemind::textThatIsNoNumberIsRefused_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("a lone point") << 4 << "."
                                  << "Please enter the time as a number";
    QTest::newRow("two points") << 4 << "1.."
                                << "Please enter the time as a number";
    QTest::newRow("points only") << 5 << ".."
                                 << "Please enter the time as a number";
    // The same text is taken as hours in editorKeys but refused as minutes here.
    QTest::newRow("part of a minute") << 5 << "1.5"
                                      << "Please enter the Remind time in whole minutes";
}

void TestProcRemind::textThatIsNoNumberIsRefused() {
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Factory f;
    auto w = openOn(f, "A");
    edit(w.get(), 1, col, typed);
    QCOMPARE(shown(f.prompt), QStringList{message});
    // The refused text never reaches the cell, which keeps 2.5 and 30.
    QCOMPARE(rowOf(w.get(), 1), QString("P|1|P2|Laminating|2.5|30"));
    // The save sends the numbers the cells keep.
    press(w.get(), "cmdSave");
    // The confirmation is passed and the save goes through; lastText is the final message.
    QCOMPARE(f.prompt.lastText(), QString("Save successfully"));
    const Stored s = stored(f, "A", "P2");
    QCOMPARE(s.stdTime + " " + s.remind, QString("2.5 30"));
}

void TestProcRemind::saveWritesEveryRow() {
    Factory f;
    // The arguments after the process are send_msg, standard hours and reminder minutes. P1 is
    // ticked with 3 h and 20 min; P4 is unticked but holds 5 and 5.
    f.routeStep("C", 1, "P1", 1, 3, 20);
    f.routeStep("C", 2, "P2");
    f.routeStep("C", 3, "P3", 1);  // ticked, times never set
    f.routeStep("C", 4, "P4", 0, 5, 5);
    auto w = openOn(f, "C");
    tick(w.get(), 1);  // unticked: its times go, whatever the cells held
    tick(w.get(), 2);  // ticked: "0" and "0"
    edit(w.get(), 2, 4, "1.5");
    edit(w.get(), 2, 5, "45");
    press(w.get(), "cmdSave");
    // One press shows both messages; the brackets hold the buttons, or the icon and the title.
    QCOMPARE(shown(f.prompt), (QStringList{"Confirm to Save? [yes/no]", "Save successfully [info, Information]"}));
    auto row = [&](const QString& p) {
        const Stored s = stored(f, "C", p);
        return QStringList{s.sendMsg, s.stdTime, s.remind, s.user}.join(' ');
    };
    // All four rows carry ADMIN as writer, so every row was written, the untouched P3 and P4 too.
    QCOMPARE(row("P1"), QString("0 NULL NULL ADMIN"));
    QCOMPARE(row("P2"), QString("1 1.5 45 ADMIN"));
    // A ticked row whose times were never set keeps them null.
    QCOMPARE(row("P3"), QString("1 NULL NULL ADMIN"));
    // An unticked row is written without times, even though P4 held 5 and 5 before.
    QCOMPARE(row("P4"), QString("0 NULL NULL ADMIN"));
    // The grid shows the stored values again.
    QCOMPARE(rowOf(w.get(), 1), QString("|1|P1|Printing||"));
    QCOMPARE(rowOf(w.get(), 2), QString("P|2|P2|Laminating|1.5|45"));
    QCOMPARE(f.prompt.busyDepth, 0);
    // Other parts are untouched.
    QCOMPARE(stored(f, "A", "P2").remind, QString("30"));

    // An edit left open when Save is pressed belongs to the save; No writes nothing.
    clickCell(w.get(), 2, 5);
    // The editor is still open; Save takes its text into the cell before it asks.
    w->txtValue->selectAll();
    type(w->txtValue, "50");
    // The next confirmation is answered No.
    f.prompt.answers.enqueue(ui::Answer::No);
    press(w.get(), "cmdSave");
    // The cell keeps 50 even though nothing was written.
    QCOMPARE(w->msfgData->textMatrix(2, 5), QString("50"));
    QCOMPARE(stored(f, "C", "P2").remind, QString("45"));
}

void TestProcRemind::failedSaveWritesNothing() {
    Factory f;
    f.routeStep("C", 1, "P1");
    f.routeStep("C", 2, "P2");
    f.routeStep("C", 3, "P3");
    // The update of P2's row fails; P2 sits between the two ticked rows, P1 and P3.
    f.failOn("proc_seq", "UPDATE", "proc_id", "P2");
    auto w = openOn(f, "C");
    tick(w.get(), 1);
    tick(w.get(), 3);
    press(w.get(), "cmdSave");
    // The confirmation, then the failure message.
    QCOMPARE(f.prompt.messages.size(), 2);
    QCOMPARE(f.prompt.messages[1].icon, ui::Icon::Exclamation);
    QVERIFY(f.prompt.messages[1].text.endsWith(" ..."));
    QCOMPARE(f.prompt.busyDepth, 0);
    // The row before the failing one is not left written.
    QCOMPARE(stored(f, "C", "P1").sendMsg, QString("NULL"));
    // P1 keeps the writer it was made with, so its update was undone along with the failing one.
    QCOMPARE(stored(f, "C", "P1").user, QString("OLD"));
    // The grid keeps the unsaved ticks, so the save can be tried again.
    QCOMPARE(rowOf(w.get(), 1), QString("P|1|P1|Printing|0|0"));
}

void TestProcRemind::cancelEmptiesTheGrid() {
    Factory f;
    auto w = openOn(f, "A");
    tick(w.get(), 3);
    press(w.get(), "cmdCancel");
    // Cancel leaves only the header row and empties the part choice.
    QCOMPARE(w->msfgData->rows(), 1);
    QCOMPARE(w->cboItemName->currentText(), QString());
    QVERIFY(pick(w->cboItemName, "A"));
    // Picking the part again reads the table, so the unsaved tick on row 3 is gone.
    QCOMPARE(rowOf(w.get(), 3), QString("|2|P1|Printing||"));
    press(w.get(), "cmdExit");
    // QTRY_VERIFY polls until the window is hidden or the time limit runs out.
    QTRY_VERIFY(!w->isVisible());
}

void TestProcRemind::racesWithAnotherWorkstation_data() {
    QTest::addColumn<QString>("other");
    QTest::addColumn<QStringList>("messages");  // after the confirmation
    QTest::addColumn<QString>("p1");            // P1's send_msg, times and writer afterwards
    QTest::addColumn<QString>("p2");
    // The refusal shown when another workstation changed the steps or their times between this
    // window's read and its write.
    const QString changed = "Nothing was saved: the route steps of this Part No. or their queue times were changed "
                            "on another workstation meanwhile. They have been read again; make the changes on them "
                            "and save again. [exclamation]";
    // With nothing in between, P1 gets this save's 4 h and 60 min, and P2 keeps 2.5 and 30 but is
    // written again by ADMIN.
    QTest::newRow("nothing meanwhile") << "" << QStringList{"Save successfully [info, Information]"} << "1 4 60 ADMIN"
                                       << "1 2.5 30 ADMIN";
    // The other save stands: P1 has its 8 h and 10 min, P2 is unticked, and both rows name LEE.
    QTest::newRow("both save the queue times") << "times" << QStringList{changed} << "1 8 10 LEE"
                                               << "0 NULL NULL LEE";
    // Saving the route again clears every step's queue times, so only the writer LEE is left.
    QTest::newRow("the route is saved again") << "route" << QStringList{changed} << "NULL NULL NULL LEE"
                                              << "NULL NULL NULL LEE";
}

void TestProcRemind::racesWithAnotherWorkstation() {
    QFETCH(QString, other);
    QFETCH(QStringList, messages);
    QFETCH(QString, p1);
    QFETCH(QString, p2);
    Factory f;
    auto w = openOn(f, "A");
    // Row 3 is P1 of part A; it gets 4 h and 60 min, inside the cap of 4 × 60 = 240.
    tick(w.get(), 3);  // P1
    edit(w.get(), 3, 4, "4");
    edit(w.get(), 3, 5, "60");

    // A second session on the same database acts as the other workstation.
    OtherWorkstation there(f.db);
    const db::Session s = there.shopFloor();
    // The hook runs once, when the confirmation is shown, which comes after this window read the
    // steps and before it writes them.
    f.prompt.onMessage = onceOn("Confirm to Save?", [&] {
        if (other == "times") {
            // The same button there, on the steps as both read them.
            const QVariant none{QMetaType(QMetaType::Int)};
            const QVariant noHours{QMetaType(QMetaType::Double)};
            // The steps as they read now are passed as what the other save expects to find, so
            // that save goes through.
            const QStringList read = shopfloor::common::queueTimeSnapshot(shopfloor::common::queueTimeSteps(s, "A"));
            QVERIFY(shopfloor::common::saveQueueTimes(
                s, "A", read,
                {{1, "P2", false, noHours, none}, {1, "P4", false, noHours, none}, {2, "P1", true, 8.0, 10}}, "LEE"));
        } else if (other == "route") {
            QCOMPARE(
                shopfloor::common::saveRoute(s, "A", "1.SMT phase", {"1|P2", "2|P1"}, {{1, "P2"}, {2, "P1"}}, "LEE"),
                shopfloor::common::RouteSaveOutcome::Saved);
        }
    });
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList{"Confirm to Save? [yes/no]"} + messages);
    auto row = [&](const QString& p) {
        const Stored st = stored(f, "A", p);
        return QStringList{st.sendMsg, st.stdTime, st.remind, st.user}.join(' ');
    };
    QCOMPARE(row("P1"), p1);
    QCOMPARE(row("P2"), p2);
    // No busy state is left open, however the save ended. Row 3's tick is then empty exactly when
    // P1's send_msg is null, so the grid shows the stored steps, not the edit.
    QCOMPARE(f.prompt.busyDepth, 0);
    // The grid shows what stands.
    QCOMPARE(w->msfgData->textMatrix(3, 0).isEmpty(), p1.startsWith("NULL"));
}

QTEST_MAIN(TestProcRemind)
#include "test_proc_remind.moc"
