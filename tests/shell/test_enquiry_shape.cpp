// The enquiry shape on a small window of its own: the grid's set-up, Search with and
// without its check, the search box's keys, the pickers' clamp and the export.
#include <QtTest>

#include <QDateTimeEdit>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <stdexcept>

#include "shell/frame/Module.h"
#include "shell/grid/FlexGrid.h"
#include "shell/shapes/Enquiry.h"
#include "support/Drive.h"
#include "support/RecordingPrompt.h"
#include "support/RecordingSpreadsheet.h"
#include "support/TestDb.h"

namespace Module = shell::Module;
using shell::Enquiry;
using shell::FlexGrid;

namespace {

// Looks leave records up by employee number, checked against the personnel master first.
class LeaveLookup : public shell::Enquiry {
public:
    // The search box whose text is bound into both the check statement and the result statement.
    QLineEdit* txtKey;
    // When this is false, checkStatement returns nullopt and Search goes straight to the result
    // statement without checking the personnel master.
    bool withCheck = true;
    bool ownFailure = false;  // the statement's builder fails with a library's own exception
    // Tests replace this to read other rows or a missing table while keeping the single bound key.
    QString resultSql = "SELECT period, empno, c1 FROM xj_empinit WHERE empno = ? ORDER BY period";

    LeaveLookup() : Enquiry("LeaveLookup", "Enquiry - Leave Lookup", 9000, 6000) {
        txtKey = addSearchTextBox("txtKey", "Employee No", 0, 9, 2085);
        handleSearchBoxKeys(txtKey);
        // To starts at 2004-11-12 19:59:59. In the clamp tests, the bounds come from
        // xj_empinit.checkdate: the earliest is 2023-01-31 08:00:00 and the latest is 2025-01-31
        // 08:00:00.
        addPeriodPickers(1, QDateTime(QDate(2004, 11, 12), QTime(19, 59, 59)), "xj_empinit", "checkdate");
        // Each column is a caption, a width and a field. Seq has no field and receives the row
        // number, and a width of 0 hides Leave. The {1} makes Period the merged column, yet the
        // grid still has 12 columns, and the ones not given have width 0.
        setColumns({{"Seq", 500, {}}, {"Period", 950, "period"}, {"Employee No", 1050, "empno"}, {"Leave", 0, "c1"}},
                   {1});
        Form_Load();
    }

protected:
    // If the check yields no row, Search shows "No data can be found" and stops before the result
    // statement (see checkWithoutRowStopsTheSearch).
    std::optional<Statement> checkStatement() override {
        if (!withCheck) return std::nullopt;
        return Statement{"SELECT rno FROM hrt_employee WHERE empno = ?", {txtKey->text()}};
    }
    // After a failed check, focus returns to this widget.
    QWidget* checkFocus() override { return txtKey; }
    Statement resultStatement() override {
        if (ownFailure) throw std::invalid_argument("bad key");
        return {resultSql, {txtKey->text()}};
    }
    // Each pair is a column and a text for the first sheet row, so the export writes "Key: " plus
    // the box text in column 2 and "Other" in column 4.
    QList<shell::KeyCell> exportKeyCells() const override { return {{2, "Key: " + txtKey->text()}, {4, "Other"}}; }
};

// A shop-floor enquiry on the same shape: lots by master lot, on the shop-floor session
// (or, to show the difference, on the personnel one).
class LotLookup : public shell::Enquiry {
public:
    QLineEdit* txtMaster;
    bool shopFloorSide = true;

    // Unlike LeaveLookup, this window has no period pickers and no key handling on its search box.
    LotLookup() : Enquiry("LotLookup", "Enquiry - Lot Lookup", 9000, 6000) {
        txtMaster = addSearchTextBox("txtMaster", "Master Lot", 0, 15, 2085);
        setColumns({{"Seq", 500, {}}, {"Lot No", 1050, "lot_no"}, {"Master Lot", 1050, "master_lot"}}, {});
        Form_Load();
    }

protected:
    // Both statements run on this session. On the shop-floor session an empty text binds as NULL
    // and comparisons keep case; on the personnel session '' stays a value.
    db::Session session() const override { return shopFloorSide ? Module::shopFloor() : Module::personnel(); }
    std::optional<Statement> checkStatement() override {
        return Statement{"SELECT lot_no FROM lot_info WHERE master_lot = ?", {txtMaster->text()}};
    }
    Statement resultStatement() override {
        return {"SELECT lot_no, master_lot FROM lot_info WHERE master_lot = ? OR lot_no = ? ORDER BY lot_no",
                {txtMaster->text(), txtMaster->text()}};
    }
};

// An empty or malformed text gives an invalid QDateTime, which is why addLeave stores NULL for an
// empty checkdate instead.
QDateTime at(const QString& text) { return QDateTime::fromString(text, "yyyy-MM-dd hh:mm:ss"); }

}  // namespace

class TestEnquiryShape : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;

    void addLeave(const QString& period, const QString& empno, const QVariant& c1, const QString& checkdate) {
        // rno is "R" followed by the employee number. A leave row without a checkdate has a NULL
        // date, as employee 8's 2024 row does here.
        db_->exec("INSERT INTO xj_empinit (period, empno, rno, c1, checkdate) VALUES (?, ?, ?, ?, ?)",
                  {period, empno, "R" + empno, c1, checkdate.isEmpty() ? QVariant() : QVariant(at(checkdate))});
    }

private slots:
    // Employees 7, 8 and 9 are in the personnel master, but only 7 and 8 have leave rows, so a
    // search for 9 finds nothing.
    void init() {
        db_ = std::make_unique<TestDb>();
        db_->exec("INSERT INTO hrt_employee (rno, empno, rname) VALUES ('R7', '7', 'SEVEN'), ('R8', '8', 'EIGHT'), "
                  "('R9', '9', 'NINE')");
        // Employee 7 has three periods. The 2024 row has a NULL c1, which shows as an empty cell
        // at row 2, column 3. The first and last checkdates set the clamp's lower and upper
        // bounds.
        addLeave("2023", "7", 5, "2023-01-31 08:00:00");
        addLeave("2024", "7", QVariant(), "2024-06-30 17:30:00");
        addLeave("2025", "7", 7, "2025-01-31 08:00:00");
        addLeave("2024", "8", 3, "");
        db_->installAsHRConn("ADMIN", "ADMIN", "Administrator");
    }
    void cleanup() {
        // The module state is reset before the database is released, so each test starts with no
        // state left from the previous window.
        Module::resetState();
        db_.reset();
    }

    void gridSetUp() {
        LeaveLookup w;
        FlexGrid* g = w.msfginfo;
        // Before any search the grid holds only the header row.
        QCOMPARE(g->rows(), 1);
        QCOMPARE(g->cols(), 12);
        QCOMPARE(g->fixedCols(), 0);
        QCOMPARE(g->textMatrix(0, 0), QString("Seq"));
        QCOMPARE(g->textMatrix(0, 2), QString("Employee No"));
        QCOMPARE(g->colWidth(1), 950);
        QCOMPARE(g->colWidth(3), 0);   // hidden
        QCOMPARE(g->colWidth(11), 0);  // not given
        QCOMPARE(g->colAlignment(10), Qt::Alignment(Qt::AlignCenter));
        QVERIFY(g->colAlignment(11) != Qt::Alignment(Qt::AlignCenter));
        QCOMPARE(w.cmdSearch->text(), QString("&Search"));
        QCOMPARE(w.cmdExport->text(), QString("E&xport"));
        QCOMPARE(w.cmdExit->text(), QString("&Exit"));
        QCOMPARE(w.dtpFrom->displayFormat(), QString("MM/dd/yyyy HH:mm:ss"));
        QCOMPARE(w.dtpTo->dateTime(), at("2004-11-12 19:59:59"));
        QCOMPARE(w.txtKey->accessibleName(), QString("Employee No"));
    }

    // Rows numbered in the order read, odd rows striped, Null as an empty cell.
    void searchFillsTheGrid() {
        RecordingPrompt p;
        LeaveLookup w;
        support::retype(w.txtKey, "7");
        support::press(w.cmdSearch);
        QCOMPARE(p.texts(), QStringList());
        FlexGrid* g = w.msfginfo;
        // Three records for employee 7 plus the header make 4 rows, and Seq holds 1 to 3 in the
        // order the rows were read.
        QCOMPARE(g->rows(), 4);
        for (int r = 1; r <= 3; ++r) QCOMPARE(g->textMatrix(r, 0), QString::number(r));
        QCOMPARE(g->textMatrix(1, 1), QString("2023"));
        QCOMPARE(g->textMatrix(3, 2), QString("7"));
        QCOMPARE(g->textMatrix(1, 3).toDouble(), 5.0);
        QCOMPARE(g->textMatrix(2, 3), QString());
        QCOMPARE(g->cellBackColor(1, 2), QColor(Qt::white));
        QVERIFY(g->cellBackColor(2, 2) != QColor(Qt::white));
        QCOMPARE(g->cellBackColor(3, 2), QColor(Qt::white));
        // Redraw is on again once the fill ends.
        QVERIFY(g->redraw());
        // Free selection: two cells of a row are two cells, not the row.
        g->setCurrentCell(1, 1);
        g->setColSel(2);
        QCOMPARE(g->view()->selectionModel()->selectedIndexes().size(), 2);
        // Every busy state opened during Search has been closed.
        QCOMPARE(p.busyDepth, 0);

        // Every search starts from an empty grid.
        support::retype(w.txtKey, "8");
        support::press(w.cmdSearch);
        // Employee 8 has one record, so the grid holds 2 rows and none of 7's rows remain.
        QCOMPARE(g->rows(), 2);
        QCOMPARE(g->textMatrix(1, 1), QString("2024"));
    }

    // The window's merged columns: equal periods one above the other show as one cell;
    // the other columns keep a cell per row.
    void mergedColumnsShowOneCell() {
        RecordingPrompt p;
        LeaveLookup w;
        QCOMPARE(w.msfginfo->mergeCells(), FlexGrid::MergeMode::RestrictColumns);
        QVERIFY(w.msfginfo->mergeCol(1));
        QVERIFY(!w.msfginfo->mergeCol(2));
        w.withCheck = false;
        // With key "9" this reads every leave row, ordered 2023/7, 2024/7, 2024/8, 2025/7. Rows 2
        // and 3 then both hold period 2024 and merge into one cell.
        w.resultSql = "SELECT period, empno, c1 FROM xj_empinit WHERE empno <> ? ORDER BY period, empno";
        support::retype(w.txtKey, "9");
        // The window is shown and exposed so that the cell rectangles compared below have real
        // geometry.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        support::press(w.cmdSearch);
        FlexGrid* g = w.msfginfo;
        QCOMPARE(g->rows(), 5);
        QCOMPARE(g->textMatrix(2, 1), QString("2024"));
        QCOMPARE(g->textMatrix(3, 1), QString("2024"));
        QCOMPARE(g->mergedRange(3, 1), QRect(QPoint(1, 2), QPoint(1, 3)));
        QCOMPARE(g->cellRect(3, 1), g->cellRect(2, 1));
        // The merged cell spans both rows, so its height equals the sum of the two unmerged cells
        // in column 2.
        QCOMPARE(g->cellRect(2, 1).height(), g->cellRect(2, 2).height() + g->cellRect(3, 2).height());
        QCOMPARE(g->mergedRange(2, 2), QRect(QPoint(2, 2), QPoint(2, 2)));
        QCOMPARE(g->mergedRange(1, 1), QRect(QPoint(1, 1), QPoint(1, 1)));
    }

    void recordOfNullsStillGetsItsRow() {
        // The inserted row has every column NULL, and COALESCE maps its period to 'NONE'. The grid
        // still gives it row 1, with Seq "1" and every other cell empty.
        db_->exec("INSERT INTO xj_empinit (period) VALUES (NULL)");
        LeaveLookup w;
        w.withCheck = false;
        w.resultSql = "SELECT period, empno, c1 FROM xj_empinit WHERE COALESCE(period, 'NONE') = ?";
        support::retype(w.txtKey, "NONE");
        support::press(w.cmdSearch);
        QCOMPARE(w.msfginfo->rows(), 2);
        QCOMPARE(w.msfginfo->textMatrix(1, 0), QString("1"));
        for (int c = 1; c < 12; ++c) QCOMPARE(w.msfginfo->textMatrix(1, c), QString());
    }

    void checkWithoutRowStopsTheSearch() {
        RecordingPrompt p;
        LeaveLookup w;
        w.show();
        support::retype(w.txtKey, "7");
        support::press(w.cmdSearch);
        QCOMPARE(w.msfginfo->rows(), 4);
        w.cmdSearch->setFocus();
        // Employee 6 gets a leave row but has no master record, so the check finds no row. Focus
        // was moved to the Search button first so that its return to txtKey can be seen.
        support::retype(w.txtKey, "6");  // in the result table, not in the personnel master
        addLeave("2024", "6", 1, "");
        support::press(w.cmdSearch);
        QCOMPARE(p.texts(), QStringList{"No data can be found"});
        QCOMPARE(p.messages[0].icon, ui::Icon::None);
        QCOMPARE(p.messages[0].title, QString());
        QCOMPARE(w.msfginfo->rows(), 1);
        QCOMPARE(w.focusWidget(), w.txtKey);
        QCOMPARE(p.busyDepth, 0);
    }

    // A failing statement: the error box, the rows read so far and a usable window.
    void failingSearchIsReported() {
        RecordingPrompt p;
        LeaveLookup w;
        w.withCheck = false;
        // The table does not exist, so the statement fails. The error box shows the Exclamation
        // icon and the title "Information", and its text ends in " ...". The grid is back to its
        // header with redraw on.
        w.resultSql = "SELECT period, empno, c1 FROM no_such_table WHERE empno = ?";
        support::retype(w.txtKey, "7");
        support::press(w.cmdSearch);
        QCOMPARE(p.messages.size(), 1);
        QCOMPARE(p.messages[0].icon, ui::Icon::Exclamation);
        QCOMPARE(p.messages[0].title, QString("Information"));
        QVERIFY(p.lastText().endsWith(" ..."));
        QCOMPARE(w.msfginfo->rows(), 1);
        QVERIFY(w.msfginfo->redraw());
        QCOMPARE(p.busyDepth, 0);
    }

    // A failure that carries no number of its own shows as -1 in the same error box.
    void ownFailureOfASearchShowsMinusOne() {
        RecordingPrompt p;
        LeaveLookup w;
        w.withCheck = false;
        w.ownFailure = true;
        support::retype(w.txtKey, "7");
        support::press(w.cmdSearch);
        // The message has the form number, comma, text, " ...". The thrown std::invalid_argument
        // carries no number, so -1 stands in front of "bad key".
        QCOMPARE(p.texts(), QStringList{"-1, bad key ..."});
        QCOMPARE(w.msfginfo->rows(), 1);
        QVERIFY(w.msfginfo->redraw());
        QCOMPARE(p.busyDepth, 0);
    }

    // The search box: the key filter upper-cases and refuses the apostrophe, Enter runs
    // Search, a change of text empties the result.
    void searchBoxKeys() {
        // A1 exists both in the master and in the leave table, so the Search started by Enter gets
        // past the check.
        db_->exec("INSERT INTO hrt_employee (rno, empno) VALUES ('RA', 'A1')");
        addLeave("2024", "A1", 2, "");
        RecordingPrompt p;
        LeaveLookup w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.txtKey->setFocus();
        // "a" is upper-cased and the apostrophe is refused, giving "A1".
        support::type(w.txtKey, "a'1");
        QCOMPARE(w.txtKey->text(), QString("A1"));
        QTest::keyClick(w.txtKey, Qt::Key_Return);
        QCOMPARE(w.msfginfo->rows(), 2);
        QCOMPARE(w.msfginfo->textMatrix(1, 2), QString("A1"));
        // Backspace leaves "A". The text change empties the grid back to its header without
        // running Search or showing any message.
        QTest::keyClick(w.txtKey, Qt::Key_Backspace);
        QCOMPARE(w.msfginfo->rows(), 1);
        QCOMPARE(p.texts(), QStringList());
    }

    void clamp_data() {
        // Each row quietly sets both pickers, then changes one of them as a user would and
        // compares the result. min and max below are the earliest and latest checkdate in
        // xj_empinit.
        QTest::addColumn<bool>("emptyTable");
        QTest::addColumn<QString>("futureMax");  // a later latest date, when given
        QTest::addColumn<QDateTime>("from");     // both pickers first set quietly
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<bool>("changeFrom");  // else To
        QTest::addColumn<QDateTime>("typed");
        QTest::addColumn<QDateTime>("expected");  // invalid: the present moment
        const QDateTime min = at("2023-01-31 08:00:00"), max = at("2025-01-31 08:00:00");
        const QDateTime mid = at("2024-03-01 00:00:00"), late = at("2024-09-01 00:00:00");
        QTest::newRow("From before the earliest date")
            << false << "" << mid << late << true << at("2020-01-01 00:00:00") << min;
        QTest::newRow("From after To") << false << "" << mid << late << true << at("2024-12-01 00:00:00") << late;
        QTest::newRow("From within") << false << "" << mid << late << true << at("2024-05-05 05:05:05")
                                     << at("2024-05-05 05:05:05");
        // A To after max is lowered to max, and a To before From is raised to From (mid).
        QTest::newRow("To after the latest date")
            << false << "" << mid << at("2030-01-01 00:00:00") << false << at("2029-01-01 00:00:00") << max;
        QTest::newRow("To before From") << false << "" << mid << late << false << at("2024-01-01 00:00:00") << mid;
        // From 2022 is after To 2010-06-01, so it takes To even though that is before min: the
        // bound set by To wins.
        QTest::newRow("From after To, To before the earliest date")
            << false << "" << at("2010-01-01 00:00:00") << at("2010-06-01 00:00:00") << true
            << at("2022-01-01 00:00:00") << at("2010-06-01 00:00:00");
        // With a latest checkdate in 2099, To is capped at the present moment rather than at 2099.
        QTest::newRow("latest date in the future: To ends at the present")
            << false << "2099-01-01 00:00:00" << mid << late << false << at("2098-01-01 00:00:00") << QDateTime();
        // With no rows there is no lower bound for From. To is still capped at the present and
        // still cannot fall below From.
        QTest::newRow("empty table: From free below To")
            << true << "" << mid << late << true << at("1999-01-01 00:00:00") << at("1999-01-01 00:00:00");
        QTest::newRow("empty table: To stops at the present")
            << true << "" << mid << late << false << at("2098-01-01 00:00:00") << QDateTime();
        QTest::newRow("empty table: To before From")
            << true << "" << mid << late << false << at("2000-01-01 00:00:00") << mid;
    }
    void clamp() {
        QFETCH(bool, emptyTable);
        QFETCH(QString, futureMax);
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(bool, changeFrom);
        QFETCH(QDateTime, typed);
        QFETCH(QDateTime, expected);
        // Emptying the table or adding employee 9's row dated in the future changes the bounds the
        // clamp reads.
        if (emptyTable) db_->exec("DELETE FROM xj_empinit");
        if (!futureMax.isEmpty()) addLeave("2099", "9", 1, futureMax);
        RecordingPrompt p;
        LeaveLookup w;
        {
            // The blockers keep the initial settings from being clamped. The braces end the
            // blocking before the change below, which must be clamped.
            const QSignalBlocker b1(w.dtpFrom), b2(w.dtpTo);
            w.dtpFrom->setDateTime(from);
            w.dtpTo->setDateTime(to);
        }
        QDateTimeEdit* picker = changeFrom ? w.dtpFrom : w.dtpTo;
        QDateTimeEdit* other = changeFrom ? w.dtpTo : w.dtpFrom;
        const QDateTime otherBefore = other->dateTime();
        // The present moment is truncated to the second, so it can fall before before. For
        // example, before at 10:00:00.700 gives 10:00:00.000, hence the one-second allowance
        // below.
        const QDateTime before = QDateTime::currentDateTime();
        picker->setDateTime(typed);  // a change as the user makes it
        const QDateTime after = QDateTime::currentDateTime();
        QCOMPARE(p.texts(), QStringList());
        if (expected.isValid()) {
            QCOMPARE(picker->dateTime(), expected);
        } else {
            QVERIFY(picker->dateTime() >= before.addSecs(-1) && picker->dateTime() <= after);
            QCOMPARE(picker->dateTime().time().msec(), 0);  // the present moment to the second
        }
        // Clamping one picker never moves the other.
        QCOMPARE(other->dateTime(), otherBefore);
    }

    void failingClampIsReported() {
        RecordingPrompt p;
        LeaveLookup w;
        // The table is dropped after the window is built, so the next change of From fails to read
        // its bounds. One Information box is shown and the value stays as set.
        db_->exec("DROP TABLE xj_empinit");
        w.dtpFrom->setDateTime(at("2004-01-01 00:00:00"));
        QCOMPARE(p.messages.size(), 1);
        QCOMPARE(p.messages[0].title, QString("Information"));
        QCOMPARE(w.dtpFrom->dateTime(), at("2004-01-01 00:00:00"));
    }

    void exportLaysOutUnderATitleRow() {
        RecordingPrompt p;
        RecordingSpreadsheet sheets;
        LeaveLookup w;
        support::retype(w.txtKey, "7");
        support::press(w.cmdSearch);
        // The three records are cut to two by keeping the header plus two rows.
        w.msfginfo->setRows(3);  // two records
        // Signals are blocked so the new text does not empty the grid. The key cell then shows the
        // text unchanged, with its blanks: "Key:  7 ".
        w.txtKey->blockSignals(true);
        support::retype(w.txtKey, " 7 ");
        w.txtKey->blockSignals(false);
        support::press(w.cmdExport);
        QCOMPARE(p.texts(), QStringList{"Confirm to export?"});
        QCOMPARE(p.messages[0].buttons, ui::Buttons::YesNo);
        QCOMPARE(p.messages[0].icon, ui::Icon::None);
        QCOMPARE(sheets.workbookCount(), 1);
        // The sheet has the title and key cells in row 1, an empty row 2, headers in row 3 and
        // records in rows 4 and 5. It is frozen below row 3 and autofitted over rows 3 to 5 across
        // all 12 grid columns.
        QCOMPARE(sheets.cell(1, 1), QString("WIP info"));
        QCOMPARE(sheets.cell(1, 2), QString("Key:  7 "));
        QCOMPARE(sheets.cell(1, 4), QString("Other"));
        QVERIFY(!sheets.hasCell(2, 1));
        QCOMPARE(sheets.rowTexts(3).mid(0, 4), (QStringList{"Seq", "Period", "Employee No", "Leave"}));
        QCOMPARE(sheets.cell(4, 4), QString("5"));  // a hidden column too
        QCOMPARE(sheets.cell(4, 1), QString("1"));
        QCOMPARE(sheets.cell(5, 1), QString("2"));
        QCOMPARE(sheets.cell(4, 2), QString("2023"));
        QCOMPARE(sheets.cell(5, 4), QString());
        QVERIFY(!sheets.hasCell(6, 1));
        QCOMPARE(sheets.frozenRow(), 3);
        QCOMPARE(sheets.frozenColumn(), 0);
        QCOMPARE(sheets.autofits(), (QList<spreadsheet::Range>{spreadsheet::Range(3, 3, 5, 12)}));
        QVERIFY(!sheets.isAutofit(1) && !sheets.isAutofit(2));
        QCOMPARE(sheets.fontSize(3, 1), spreadsheet::kDefaultFontSize);
        QCOMPARE(sheets.alignment(4, 1), spreadsheet::HAlign::General);
        QVERIFY(!sheets.wrapText(4, 2));
        QVERIFY(sheets.shown());
        QCOMPARE(p.busyDepth, 0);
    }

    void shopFloorSession_data() {
        QTest::addColumn<bool>("shopFloorSide");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("lots");
        QTest::newRow("shop floor: '' is NULL and finds nothing")
            << true << "" << QStringList{"No data can be found"} << QStringList{};
        QTest::newRow("shop floor: another case is another text")
            << true << "m1" << QStringList{"No data can be found"} << QStringList{};
        QTest::newRow("shop floor: the text as stored") << true << "M1" << QStringList{} << QStringList{"L2"};
        QTest::newRow("personnel: '' is a value") << false << "" << QStringList{} << QStringList{"L3"};
    }
    // The shape runs its statements on the window's session: on the shop-floor side ''
    // binds as NULL and text compares as stored.
    void shopFloorSession() {
        QFETCH(bool, shopFloorSide);
        QFETCH(QString, typed);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, lots);
        const QString ins = "INSERT INTO lot_info (lot_no, master_lot) VALUES (?, ?)";
        // The shop-floor session writes '' as NULL, while the personnel session keeps '' as a
        // value. The count below confirms one NULL master lot on the shop-floor side.
        Module::shopFloor().execute(ins, {"L1", ""});  // written as NULL
        Module::shopFloor().execute(ins, {"L2", "M1"});
        Module::personnel().execute(ins, {"L3", ""});  // '' kept as a value
        QCOMPARE(Module::shopFloor().scalar("SELECT count(*) FROM lot_info WHERE master_lot IS NULL").toInt(), 1);
        RecordingPrompt p;
        LotLookup w;
        w.shopFloorSide = shopFloorSide;
        support::retype(w.txtMaster, typed);
        support::press(w.cmdSearch);
        QCOMPARE(p.texts(), messages);
        QStringList found;
        for (int r = 1; r < w.msfginfo->rows(); ++r) found << w.msfginfo->textMatrix(r, 1);
        QCOMPARE(found, lots);
    }

    void exportRefusals_data() {
        QTest::addColumn<bool>("withRows");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<bool>("programAvailable");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("workbooks");
        // With an empty grid, export refuses with an Information message and never asks for
        // confirmation. Answering No writes no workbook. With no spreadsheet program, the expected
        // count is still one workbook, and the "429, ..." error follows the confirmation.
        QTest::newRow("empty grid") << false << true << true << QStringList{"No data can be found to export"} << 0;
        QTest::newRow("answered No") << true << false << true << QStringList{"Confirm to export?"} << 0;
        QTest::newRow("no spreadsheet program")
            << true << true << false
            << QStringList{"Confirm to export?", "429, Cannot open the spreadsheet program ..."} << 1;
    }
    void exportRefusals() {
        QFETCH(bool, withRows);
        QFETCH(bool, answerYes);
        QFETCH(bool, programAvailable);
        QFETCH(QStringList, texts);
        QFETCH(int, workbooks);
        RecordingPrompt p;
        // A single answer is queued for the confirmation. The empty-grid row never asks for it.
        p.answers.enqueue(answerYes ? ui::Answer::Yes : ui::Answer::No);
        RecordingSpreadsheet sheets;
        sheets.programAvailable = programAvailable;
        LeaveLookup w;
        if (withRows) {
            support::retype(w.txtKey, "7");
            support::press(w.cmdSearch);
        }
        support::press(w.cmdExport);
        QCOMPARE(p.texts(), texts);
        if (!withRows) QCOMPARE(p.messages[0].icon, ui::Icon::Information);
        QCOMPARE(sheets.workbookCount(), workbooks);
        QCOMPARE(p.busyDepth, 0);
    }
};

QTEST_MAIN(TestEnquiryShape)
#include "test_enquiry_shape.moc"
