// What the ten master-data windows share: the enabled controls per mode, Cancel with and without reselection, the list
// export of each, the key filters, and the shop-floor meaning of their writes ('' stores NULL, the stamp is the
// database's clock, a missing writer still lists the row).

#include "MasterDataKit.h"
#include "shopfloor/masterdata/Register.h"
#include "support/RecordingSpreadsheet.h"

using shopfloor::masterdata::registerMasterdataScreens;

using namespace mdkit;

namespace {

// The ten window names that the per-window data functions loop over. Each must be a name that
// shell::factoryOf can build after registerMasterdataScreens, because openWindow looks windows up
// by this name.
const QStringList kWindows = {"Mtc_Line",   "Mtc_Machine", "Mtc_DT200",   "Mtc_Process", "Mtc_PGRP",
                              "Mtc_Status", "Mtc_Defect",  "Mtc_Project", "Mtc_Marking", "Mtc_Part"};

// Registration runs on every open, so a test can open any window first. The window is shown and
// pending events are handled before it is returned, so whatever the window does when shown has run
// before a test reads its grid or its enabled controls.
std::unique_ptr<QWidget> openWindow(const QString& name) {
    registerMasterdataScreens();
    // The unique_ptr owns the widget that the registered factory builds. Each test declares it
    // after its Fixture, so the window is destroyed first.
    std::unique_ptr<QWidget> w(shell::factoryOf(name)());
    w->show();
    QCoreApplication::processEvents();
    return w;
}

// The part window names its export button in lower case.
QString exportButton(const QString& window) { return window == "Mtc_Part" ? "cmdexport" : "cmdExport"; }

// The controls whose enabled state the modes fix, per window.
QStringList controlsOf(const QString& window) {
    // Space-separated input names per window, split at the return. The expected strings in
    // modes_data list enabled names in this order, buttons first and then inputs. For example,
    // Mtc_Line yields seven buttons plus txtID, txtDesc and msfgLine, ten controls in all.
    static const QMap<QString, QString> inputs = {
        {"Mtc_Line", "txtID txtDesc msfgLine"},
        {"Mtc_Machine", "txtID txtDesc cboLine msfgMachine"},
        {"Mtc_DT200", "txtIP txtDesc msfgDT200"},
        {"Mtc_Process", "txtID txtDesc cboGroup cboType msfgPGRP"},
        {"Mtc_PGRP", "txtID txtDesc msfgPGRP"},
        {"Mtc_Status", "txtID txtDesc msfgStatus"},
        {"Mtc_Defect", "txtID txtDesc msfgDefect"},
        {"Mtc_Project", "txtID txtDesc msfgProject"},
        {"Mtc_Marking", "txtPrio txtID txtDesc msfgMarking"},
        {"Mtc_Part",
         "txtID txtDesc cboProj txtRows txtCols chkPP cboAction1 cboAction2 cboLinkage txtChips msfgModule"}};
    // The button set shared by all windows; only the export name differs, taken from exportButton.
    QStringList buttons = {"cmdNew", "cmdEdit", "cmdDelete", "cmdSave", "cmdCancel", exportButton(window), "cmdExit"};
    // The status window has no Delete button, so it is left out of its list. modes() checks for it
    // before pressing it.
    if (window == "Mtc_Status") buttons.removeAll("cmdDelete");
    return buttons + inputs.value(window).split(' ');
}

// Notes, as each message shows, whether the window is back at its list.
struct WatchingPrompt : RecordingPrompt {
    // Set by the test after the window exists. While it is unset, every message records false.
    std::function<bool()> backAtList;
    QList<bool> atList;
    ui::Answer message(const QString& text, ui::Buttons b, ui::Icon i, const QString& title) override {
        // The flag is taken before the base class records and answers the message. It therefore
        // shows the window's state at the moment the message is raised, not after the answer.
        atList << (backAtList && backAtList());
        return RecordingPrompt::message(text, b, i, title);
    }
};

}  // namespace

// Each *_data slot feeds the slot of the same name, one run per row. initTestCase runs before all
// of them.
class TestMasterDataPattern : public QObject {
    Q_OBJECT
private slots:
    // The writers' times show in the workstation's regional form: a fixed region here.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void modes_data();
    void modes();
    void cancelReselectsOrNot_data();
    void cancelReselectsOrNot();
    void failedSaveShowsItsErrorOver_data();
    void failedSaveShowsItsErrorOver();
    void exportWritesTheGrid_data();
    void exportWritesTheGrid();
    void emptyListExport_data();
    void emptyListExport();
    void exportAnsweredNoOpensNothing();
    void newCodeIsStoredTheShopFloorWay_data();
    void newCodeIsStoredTheShopFloorWay();
    void rowWithoutKnownWriterIsListed();
    void keyFilters();
};

// Each expected column is the space-joined list of enabled controls in one state: empty list,
// browsing, New, and Edit of a chosen row. The names appear in the order that controlsOf gives.
void TestMasterDataPattern::modes_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("empty");
    QTest::addColumn<QString>("browse");
    QTest::addColumn<QString>("newMode");
    QTest::addColumn<QString>("editMode");
    // The trailing blank lets a window's own inputs be appended with plain concatenation and still
    // give single spaces.
    const QString entry = "cmdSave cmdCancel cmdExit ";
    // This browse string uses the lower-case cmdExport and includes Delete. The part and status
    // rows therefore spell their browse lists out in full.
    const QString browse = "cmdNew cmdEdit cmdDelete cmdExport cmdExit ";
    QTest::newRow("Mtc_Line") << "Mtc_Line"
                              << "cmdNew cmdExit msfgLine" << browse + "msfgLine" << entry + "txtID txtDesc"
                              << entry + "txtDesc";
    // The machine window keeps Export on even with an empty list; emptyListExport depends on this.
    QTest::newRow("Mtc_Machine") << "Mtc_Machine"
                                 << "cmdNew cmdExport cmdExit msfgMachine" << browse + "msfgMachine"
                                 << entry + "txtID txtDesc cboLine" << entry + "txtDesc cboLine";
    QTest::newRow("Mtc_DT200") << "Mtc_DT200"
                               << "cmdNew cmdExit msfgDT200" << browse + "msfgDT200" << entry + "txtIP txtDesc"
                               << entry + "txtDesc";
    // In Edit the process keeps its type selectable but not its group. The key is locked, as in
    // every window's edit mode.
    QTest::newRow("Mtc_Process") << "Mtc_Process"
                                 << "cmdNew cmdExit msfgPGRP" << browse + "msfgPGRP"
                                 << entry + "txtID txtDesc cboGroup cboType" << entry + "txtDesc cboType";
    QTest::newRow("Mtc_PGRP") << "Mtc_PGRP"
                              << "cmdNew cmdExit msfgPGRP" << browse + "msfgPGRP" << entry + "txtID txtDesc"
                              << entry + "txtDesc";
    QTest::newRow("Mtc_Status") << "Mtc_Status"
                                << "cmdNew cmdExit msfgStatus"
                                << "cmdNew cmdEdit cmdExport cmdExit msfgStatus" << entry + "txtID txtDesc"
                                << entry + "txtDesc";
    QTest::newRow("Mtc_Defect") << "Mtc_Defect"
                                << "cmdNew cmdExit msfgDefect" << browse + "msfgDefect" << entry + "txtID txtDesc"
                                << entry + "txtDesc";
    QTest::newRow("Mtc_Project") << "Mtc_Project"
                                 << "cmdNew cmdExit msfgProject" << browse + "msfgProject" << entry + "txtID txtDesc"
                                 << entry + "txtDesc";
    // Editing a marking locks both the priority and the ID; only the description stays open.
    QTest::newRow("Mtc_Marking") << "Mtc_Marking"
                                 << "cmdNew cmdExit msfgMarking" << browse + "msfgMarking"
                                 << entry + "txtPrio txtID txtDesc" << entry + "txtDesc";
    // Cancel stays on in browse; the chips box follows the packing tick.
    QTest::newRow("Mtc_Part") << "Mtc_Part"
                              << "cmdNew cmdCancel cmdExit msfgModule"
                              << "cmdNew cmdEdit cmdDelete cmdCancel cmdexport cmdExit msfgModule"
                              << entry + "txtID txtDesc cboProj txtRows txtCols chkPP cboAction1 cboAction2 cboLinkage"
                              << entry + "txtDesc cboProj txtRows txtCols chkPP cboAction1 cboAction2 cboLinkage";
}

// There are two phases. With an empty database, pressing Edit and Delete must leave the empty-list
// state unchanged and show no prompt. With the standard rows, New and Edit must each return to the
// browse state after Cancel.
void TestMasterDataPattern::modes() {
    QFETCH(QString, window);
    QFETCH(QString, empty);
    QFETCH(QString, browse);
    QFETCH(QString, newMode);
    QFETCH(QString, editMode);
    const QStringList controls = controlsOf(window);
    {
        Fixture f;
        auto w = openWindow(window);
        QCOMPARE(enabledOf(w.get(), controls), empty);
        press(w.get(), "cmdEdit");
        // Pressed only where the window has a Delete button; Mtc_Status has none.
        if (controls.contains("cmdDelete")) press(w.get(), "cmdDelete");
        QCOMPARE(enabledOf(w.get(), controls), empty);
        QVERIFY(f.prompt.messages.isEmpty());
    }
    Fixture f;
    f.standardRows();
    auto w = openWindow(window);
    QCOMPARE(enabledOf(w.get(), controls), browse);
    press(w.get(), "cmdNew");
    QCOMPARE(enabledOf(w.get(), controls), newMode);
    press(w.get(), "cmdCancel");
    QCOMPARE(enabledOf(w.get(), controls), browse);
    // Grid row 0 is the header (three data rows give rows() == 4 in cancelReselectsOrNot), so row
    // 1 is the first record. Edit needs a chosen record.
    clickCell(grid(w.get()), 1);
    press(w.get(), "cmdEdit");
    QCOMPARE(enabledOf(w.get(), controls), editMode);
    press(w.get(), "cmdCancel");
    QCOMPARE(enabledOf(w.get(), controls), browse);
    QVERIFY(f.prompt.messages.isEmpty());
}

// One row per window, built from kWindows.
void TestMasterDataPattern::cancelReselectsOrNot_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("rowAfter");
    // Row 2 of 3 was chosen; the plain Cancel keeps the row the reload leaves (the
    // last odd row), the others choose row 2 again.
    for (const QString& w : kWindows) {
        // The same three windows are the plain ones in failedSaveShowsItsErrorOver_data. Every
        // other window, for example Mtc_Part, expects row 2 again.
        const bool plain = w == "Mtc_Line" || w == "Mtc_PGRP" || w == "Mtc_Project";
        QTest::newRow(qPrintable(w)) << w << (plain ? 3 : 2);
    }
}

void TestMasterDataPattern::cancelReselectsOrNot() {
    QFETCH(QString, window);
    QFETCH(int, rowAfter);
    Fixture f;
    f.standardRows();
    // Without this row the status list would not have three records like the other tables.
    f.db.exec("DELETE FROM status_list WHERE status = 'SN'");  // three rows everywhere
    auto w = openWindow(window);
    // One header row plus three records.
    QCOMPARE(grid(w.get())->rows(), 4);
    clickCell(grid(w.get()), 2);
    press(w.get(), "cmdNew");
    press(w.get(), "cmdCancel");
    QCOMPARE(grid(w.get())->rowSel(), rowAfter);
    // After Cancel the grid must be usable again, whichever row ends up chosen.
    QVERIFY(grid(w.get())->isEnabled());
    // The data-terminal window keys on an IP box; every other window uses txtID.
    const QString key = window == "Mtc_DT200" ? "txtIP" : "txtID";
    // The entry boxes are empty after Cancel even where the chosen row is restored.
    QCOMPARE(box(w.get(), key)->text(), QString());
    QCOMPARE(box(w.get(), "txtDesc")->text(), QString());
}

// The table column packs "table|key column", which the test splits with QString::section. The
// plain flag says whether the window has already returned to its list when the error appears.
void TestMasterDataPattern::failedSaveShowsItsErrorOver_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("plain");
    // The plain-Cancel windows show the error over the reloaded list; the others keep
    // the entry with what was typed.
    QTest::newRow("Mtc_Line") << "Mtc_Line"
                              << "line_master|line_id"
                              << "Z9" << true;
    QTest::newRow("Mtc_PGRP") << "Mtc_PGRP"
                              << "proc_group|proc_group"
                              << "Z9" << true;
    QTest::newRow("Mtc_Project") << "Mtc_Project"
                                 << "proj_info|proj_id"
                                 << "Z9" << true;
    QTest::newRow("Mtc_Defect") << "Mtc_Defect"
                                << "defect_code|defect_id"
                                << "Z9" << false;
}

// A failing INSERT of key Z9 makes Save fail. The test checks how each window presents that single
// failure.
void TestMasterDataPattern::failedSaveShowsItsErrorOver() {
    QFETCH(QString, window);
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(bool, plain);
    Fixture f;
    f.standardRows();
    // For example, "line_master|line_id" gives table line_master and column line_id.
    f.failOn(table.section('|', 0, 0), "INSERT", table.section('|', 1, 1), key);
    auto w = openWindow(window);
    // Messages are read from watch here, not from f.prompt.
    WatchingPrompt watch;
    // "Back at the list" means the grid is enabled and Save is off. The lambda captures w by
    // reference; watch is declared later and so is destroyed before w.
    watch.backAtList = [&] { return grid(w.get())->isEnabled() && !child<QWidget>(w.get(), "cmdSave")->isEnabled(); };
    press(w.get(), "cmdNew");
    type(box(w.get(), "txtID"), key);
    type(box(w.get(), "txtDesc"), "Spare");
    press(w.get(), "cmdSave");
    QCOMPARE(watch.messages.size(), 1);
    QCOMPARE(watch.messages[0].title, QString("Information"));
    // Exactly one message, and the window must be back at its list when it appears only for the
    // plain windows.
    QCOMPARE(watch.atList, QList<bool>{plain});
    // The other windows stay in entry with what was typed, so Save remains available to retry.
    QCOMPARE(child<QWidget>(w.get(), "cmdSave")->isEnabled(), !plain);
    // Still the header plus three records: the failed save added no row.
    QCOMPARE(grid(w.get())->rows(), 4);
}

// header and firstRow are pipe-joined sheet cells. headerFont equal to plain means A1 keeps the
// default size. The times read "1/2/24 8:00:00 AM" because initTestCase fixes a US English locale.
void TestMasterDataPattern::exportWritesTheGrid_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("header");     // sheet row 1
    QTest::addColumn<QString>("firstRow");   // sheet row 2
    QTest::addColumn<double>("headerFont");  // font size of A1
    QTest::addColumn<bool>("columnALeft");
    QTest::addColumn<bool>("progress");  // the bar moved one step per grid row
    // Used for the windows whose header row is written at the spreadsheet's default font size.
    const double plain = spreadsheet::kDefaultFontSize;
    QTest::newRow("Mtc_Line") << "Mtc_Line"
                              << "Line ID|Line Description|User ID|User Name|Update Time"
                              << "L1|Line one|ADMIN|Administrator|1/2/24 8:00:00 AM" << 14.0 << true << false;
    QTest::newRow("Mtc_Machine") << "Mtc_Machine"
                                 << "Machine ID|Machine Description|Line ID|User ID|User Name|Update Time"
                                 << "M1|Machine one|L1|ADMIN|Administrator|1/2/24 8:00:00 AM" << 14.0 << true << false;
    QTest::newRow("Mtc_DT200") << "Mtc_DT200"
                               << "Data Terminal|Node ID|Description|User ID|Update User|Update Time"
                               << "10.0.0.1|1|Terminal one|ADMIN|Administrator|1/2/24 8:00:00 AM" << 14.0 << true
                               << true;
    QTest::newRow("Mtc_Process") << "Mtc_Process"
                                 << "Process ID|Process description|Process Group|Process Type"
                                 << "*00000*|INCOMING|G1|" << plain << true << false;
    QTest::newRow("Mtc_PGRP") << "Mtc_PGRP"
                              << "Process Group|Group Description|User ID|User Name|Update Time"
                              << "G1|Group one|ADMIN|Administrator|1/2/24 8:00:00 AM" << 14.0 << true << false;
    QTest::newRow("Mtc_Status") << "Mtc_Status"
                                << "Status|Status Description"
                                << "LH|On Hold" << plain << true << false;
    QTest::newRow("Mtc_Defect") << "Mtc_Defect"
                                << "Defect Code|Defect Code Description|User ID|User Name|Update Time"
                                << "D1|Crack|ADMIN|Administrator|1/2/24 8:00:00 AM" << 14.0 << true << true;
    QTest::newRow("Mtc_Project") << "Mtc_Project"
                                 << "Project ID|Project Description|User ID|User Name|Update Time"
                                 << "PR1|Project one|ADMIN|Administrator|1/2/24 8:00:00 AM" << 14.0 << true << false;
    QTest::newRow("Mtc_Marking") << "Mtc_Marking"
                                 << "Priority|Marking ID|Description|User ID|User Name|Update Time"
                                 << "1|HOT|Hot lot|ADMIN|Administrator|1/2/24 8:00:00 AM" << plain << false << false;
    // The part sheet has two headers with no text between SN Numbering 2 and Type, and its first
    // row fills them with L and U.
    QTest::newRow("Mtc_Part") << "Mtc_Part"
                              << "Part No|Description|Project ID|Rows|Cols|Chips Qty|SN Numbering 1|SN Numbering 2|"
                                 "||Type|Linkage"
                              << "*A*|Part A|PR1|4|5|20|Left to Right|Up to Down|L|U||PK" << 12.0 << true << false;
}

// With no answer queued, the confirmation lets the export run. Sheet rows and columns are counted
// from 1.
void TestMasterDataPattern::exportWritesTheGrid() {
    QFETCH(QString, window);
    QFETCH(QString, header);
    QFETCH(QString, firstRow);
    QFETCH(double, headerFont);
    QFETCH(bool, columnALeft);
    QFETCH(bool, progress);
    Fixture f;
    f.standardRows();
    RecordingSpreadsheet sheet;
    auto w = openWindow(window);
    // A start and end of the shared progress bar before the press. The else branch then expects
    // its value to stay at 0 for windows that never move it.
    shell::ProgressStart(1);
    shell::ProgressEnd();
    press(w.get(), exportButton(window));

    QCOMPARE(shown(f.prompt), QStringList{"Confirm to export? [yes/no]"});
    QCOMPARE(sheet.workbookCount(), 1);
    // The column count is one more than the number of pipes; the Line header has four pipes, so
    // five columns.
    const int cols = header.count('|') + 1;
    QStringList got;
    for (int c = 1; c <= cols; ++c) got << sheet.cell(1, c);
    QCOMPARE(got.join('|'), header);
    got.clear();
    for (int c = 1; c <= cols; ++c) got << sheet.cell(2, c);
    QCOMPARE(got.join('|'), firstRow);
    // The sheet's header row stands in for the grid's header row, so the last written sheet row
    // equals rows(). For example, a grid of 4 rows fills sheet rows 1 to 4 and leaves row 5 empty.
    const int rows = grid(w.get())->rows();
    QVERIFY(sheet.hasCell(rows, 1));
    QVERIFY(!sheet.hasCell(rows + 1, 1));
    QVERIFY(!sheet.hasCell(1, cols + 1));
    QCOMPARE(sheet.fontSize(1, 1), headerFont);
    QCOMPARE(sheet.fontSize(2, 1), spreadsheet::kDefaultFontSize);
    QCOMPARE(sheet.alignment(2, 1) == spreadsheet::HAlign::Left, columnALeft);
    QCOMPARE(sheet.frozenRow(), 1);
    // The last written column is autofitted and row 1 stays frozen above the data.
    QVERIFY(sheet.isAutofit(cols));
    QVERIFY(sheet.shown());
    QVERIFY(!shell::progressVisible());
    if (progress) {
        // One step per record. A grid of 4 rows (header plus three) gives a maximum of 4 and ends
        // at value 3.
        QCOMPARE(shell::progressMaximum(), rows);
        QCOMPARE(shell::progressValue(), rows - 1);
    } else {
        QCOMPARE(shell::progressValue(), 0);
    }
}

// The machine and process windows export an empty list without a word and without a workbook.
// Every other window says that no data was found.
void TestMasterDataPattern::emptyListExport_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("messages");
    for (const QString& w : kWindows) {
        const bool silent = w == "Mtc_Machine" || w == "Mtc_Process";
        QTest::newRow(qPrintable(w)) << w << (silent ? QStringList() : QStringList{"No data can be found [info]"});
    }
}

// No standardRows, so every table starts empty.
void TestMasterDataPattern::emptyListExport() {
    QFETCH(QString, window);
    QFETCH(QStringList, messages);
    Fixture f;
    RecordingSpreadsheet sheet;
    auto w = openWindow(window);
    // Only the machine window offers Export on an empty list; the others are asked by code.
    QMetaObject::invokeMethod(w.get(), "cmdExport_Click");
    QCOMPARE(shown(f.prompt), messages);
    QCOMPARE(sheet.workbookCount(), 0);
}

// The queued No answers the export confirmation. No workbook opens, and the progress bar is not
// left visible.
void TestMasterDataPattern::exportAnsweredNoOpensNothing() {
    Fixture f;
    f.standardRows();
    RecordingSpreadsheet sheet;
    auto w = openWindow("Mtc_Defect");
    f.prompt.answers.enqueue(ui::Answer::No);
    press(w.get(), "cmdExport");
    QCOMPARE(shown(f.prompt), QStringList{"Confirm to export? [yes/no]"});
    QCOMPARE(sheet.workbookCount(), 0);
    QVERIFY(!shell::progressVisible());
}

// Each row names the table and the key and description columns that the window writes; for
// proc_group the key column shares the table's name.
void TestMasterDataPattern::newCodeIsStoredTheShopFloorWay_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("keyColumn");
    QTest::addColumn<QString>("descColumn");
    QTest::newRow("Mtc_Line") << "Mtc_Line"
                              << "line_master"
                              << "line_id"
                              << "line_desc";
    QTest::newRow("Mtc_DT200") << "Mtc_DT200"
                               << "dt200_info"
                               << "gw21_ip"
                               << "dt200_desc";
    QTest::newRow("Mtc_PGRP") << "Mtc_PGRP"
                              << "proc_group"
                              << "proc_group"
                              << "group_desc";
    QTest::newRow("Mtc_Status") << "Mtc_Status"
                                << "status_list"
                                << "status"
                                << "status_desc";
    QTest::newRow("Mtc_Defect") << "Mtc_Defect"
                                << "defect_code"
                                << "defect_id"
                                << "defect_desc";
    QTest::newRow("Mtc_Project") << "Mtc_Project"
                                 << "proj_info"
                                 << "proj_id"
                                 << "proj_desc";
}

// Starts from an empty table, so the saved code is the only row that the query and the grid can
// show.
void TestMasterDataPattern::newCodeIsStoredTheShopFloorWay() {
    QFETCH(QString, window);
    QFETCH(QString, table);
    QFETCH(QString, keyColumn);
    QFETCH(QString, descColumn);
    Fixture f;
    auto w = openWindow(window);
    press(w.get(), "cmdNew");
    QLineEdit* key = box(w.get(), window == "Mtc_DT200" ? "txtIP" : "txtID");
    // Typing upper-cases the key as it goes but keeps the surrounding blanks; the trimming happens
    // on save.
    type(key, " a-1 ");
    QCOMPARE(key->text(), QString(" A-1 "));
    press(w.get(), "cmdSave");
    // Save with an empty description raises no message.
    QCOMPARE(shown(f.prompt), QStringList());

    // Stored without the blanks; the empty description as NULL; stamped by the
    // user with the database's clock.
    const db::Recordset rs =
        f.db.personnel().query("SELECT " + keyColumn + ", " + descColumn + ", update_user, update_time FROM " + table);
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs.textAt(0, 0), QString("A-1"));
    QVERIFY(rs.at(0, 1).isNull());
    QCOMPARE(rs.textAt(0, 2), QString("ADMIN"));
    // The stamp must lie within two minutes of the database's own time. On failure the stored
    // value is printed.
    QVERIFY2(f.secondsFromDbNow(rs.at(0, 3)) < 120, qPrintable(rs.textAt(0, 3)));
    // Grid column 1 holds the key, so after reloading the list shows just the new code.
    QCOMPARE(gridColumn(grid(w.get()), 1), QStringList{"A-1"});
}

void TestMasterDataPattern::rowWithoutKnownWriterIsListed() {
    Fixture f;
    f.standardRows();
    auto w = openWindow("Mtc_Line");
    // Row 3 is written by OLDUSER and still appears, with an empty name column and its time
    // intact. The leading cell is empty here, as it is for this grid's column 0.
    QCOMPARE(gridRow(grid(w.get()), 3), (QStringList{"", "L3", "Line three", "OLDUSER", "", "1/2/24 8:00:00 AM"}));
}

// Both boxes drop single and double quotes. Only the key is upper-cased, so "d'\"x-1" becomes
// "DX-1" while the description keeps its case.
void TestMasterDataPattern::keyFilters() {
    Fixture f;
    auto w = openWindow("Mtc_Defect");
    press(w.get(), "cmdNew");
    QLineEdit* key = box(w.get(), "txtID");
    QLineEdit* desc = box(w.get(), "txtDesc");
    type(key, "d'\"x-1");
    type(desc, "it's \"odd\"-ish");
    QCOMPARE(key->text(), QString("DX-1"));
    QCOMPARE(desc->text(), QString("its odd-ish"));
    QCOMPARE(key->maxLength(), 5);
    QCOMPARE(desc->maxLength(), 30);
}

QTEST_MAIN(TestMasterDataPattern)
#include "test_md_pattern.moc"
