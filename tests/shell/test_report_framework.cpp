/*
 * Drives the shared period-report window through FakeReport, a ReportWindow subclass whose
 * overrides hand back test-given items, markings, per-item elements and result rows in place of
 * statements. Construction runs Form_Load, which fills the tick grid and the marking list. Ticking
 * items and pressing Generate then builds the layout through buildPeriodLayout with the elements
 * and addRows callbacks, after which compute fills the filter combo. The tests check the result
 * grid, the hidden merged list msfgw, the button states, export into a RecordingSpreadsheet and
 * the chart window. Meanwhile RecordingPrompt records every message box and hands out queued
 * answers.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "platform/Db.h"
#include "shell/controls/ComboText.h"
#include "shell/controls/Dragging.h"
#include "shell/controls/KeyFilter.h"
#include "shell/controls/ListViews.h"
#include "shell/controls/TabOrder.h"
#include "shell/controls/TextBoxGuard.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ChartWindow.h"
#include "shell/shapes/Report.h"
#include "shell/shapes/ScreenKit.h"
#include "shopfloor/reports/QY_PROCOUTPUT_CHART.h"
#include "support/Drive.h"
#include "support/RecordingPrompt.h"
#include "support/RecordingSpreadsheet.h"

using shell::AddListItem;
using shell::FlexGrid;
using shell::ToggleGridCheck;
using shopfloor::reports::QY_PROCOUTPUT_CHART;

using namespace support;

namespace {

// A result as a statement would give it: "key|description" per row.
db::Recordset elements(const QStringList& rows) {
    // Builds a two-column ID/DESC result. "10100|Printing" gives the row (10100, Printing), a row
    // with no bar gives a null description, and an empty list gives no rows, which the "no
    // element" refusal relies on.
    auto d = std::make_shared<db::Recordset::Data>();
    d->names = {"ID", "DESC"};
    for (const QString& r : rows) {
        const QStringList f = r.split(QLatin1Char('|'));
        d->rows.append({f.value(0), f.size() > 1 ? QVariant(f[1]) : QVariant()});
    }
    return db::Recordset(d);
}

// A period report whose items, elements and result rows the test gives.
class FakeReport : public shell::ReportWindow {
public:
    // Keys loaded into the tick grid, one row each.
    QStringList items;
    // Marking entries, each checked on load.
    QStringList markings;
    // Read by buildLayout at each Generate, so a test may change it after construction.
    bool markingInUse = false;
    // Elements per item key. A key with no entry yields an empty result.
    QMap<QString, QStringList> itemElements;
    QVector<QStringList> resultRows;

    // Form_Load runs here, after the base is built, so the virtual calls it makes reach these
    // overrides. setUpAfterLoad finds the tick grid already filled on return.
    explicit FakeReport(const QStringList& its = {"P1", "P2", "P3"}, const QStringList& marks = {})
        : shell::ReportWindow(texts()), items(its), markings(marks) {
        Form_Load();
    }

    // Static so that it can be built before the base class, which takes these texts in its
    // constructor. chartWindow is the screen name that the chart tests look up with findScreen.
    static shell::ReportTexts texts() {
        shell::ReportTexts t;
        t.windowName = "QY_FAKE_OUTPUT";
        t.caption = "Fake Output";
        t.checkName = "chkPart";
        t.checkCaption = "Include Packing Part No";
        t.tickLabel = "Part No (Click A to select/de-select all)";
        t.tickGridName = "msfgPartNo";
        t.tickKeyHeader = "Part No";
        t.filterLabel = "Process List";
        t.filterName = "cboProc";
        t.markingName = "lstMarking";
        t.markingHeader = "Marking";
        t.chartWindow = "QY_PROCOUTPUT_CHART";
        return t;
    }

    // A result with rows from the test, over From day 1 to To day 2 (two day columns).
    void generate(const QVector<QStringList>& rows) {
        // Ticks row 1 by hand when nothing is ticked and gives that row's key one element. The
        // period is 2024-03-01 00:00:01 to 2024-03-02 12:00, so the result gets the 03/01 and
        // 03/02 day columns that fill the five-column kThreeRows.
        resultRows = rows;
        if (tickCount() == 0) {
            tickGrid->setRow(1);
            ToggleGridCheck(tickGrid, 1);
            txtChoose->setText("1");
        }
        itemElements[tickGrid->textMatrix(1, 1)] = {"10100|Printing"};
        setPicker(dtpFr, QDateTime(QDate(2024, 3, 1), QTime(0, 0, 1)));
        setPicker(dtpTo, QDateTime(QDate(2024, 3, 2), QTime(12, 0)));
        cmdGenerate_Click();
    }

protected:
    // Appends one row per item after the heading row, with the key in column 1 and a description
    // in column 2. Column 0 is left for the tick, so three items give 4 rows.
    void loadSelections() override {
        for (const QString& i : items) {
            tickGrid->setRows(tickGrid->rows() + 1);
            tickGrid->setTextMatrix(tickGrid->rows() - 1, 1, i);
            tickGrid->setTextMatrix(tickGrid->rows() - 1, 2, "Part " + i);
        }
        // Each marking goes in column 1 with an empty column 0 and is checked.
        for (const QString& m : markings) AddListItem(markingList, {"", m})->setCheckState(0, Qt::Checked);
    }
    void setUpResultHeaders() override {
        const QStringList h = {"Process ID", "Process Desc", "Part No"};
        for (int c = 0; c < 3; ++c) msfgResult->setTextMatrix(0, c, h[c]);
    }
    // Called on each Generate. The first key and description become the INCOMING row at the top of
    // the merged list, and noTickText is the refusal shown when nothing is ticked.
    bool buildLayout() override {
        PeriodLayout l;
        l.noTickText = "No Part No has been selected to calculate...";
        l.markingInUse = markingInUse;
        l.firstKey = "INCOMING";
        l.firstDesc = "Lot Incoming";
        // An unknown key gives an empty list and so an element-less result.
        l.elements = [this](const QString& key) { return elements(itemElements.value(key)); };
        // Appends the test rows below what the grid already holds, so data starts at row 2, after
        // the two heading rows.
        l.addRows = [this] {
            for (const QStringList& row : resultRows) {
                msfgResult->setRows(msfgResult->rows() + 1);
                for (int c = 0; c < row.size(); ++c) msfgResult->setTextMatrix(msfgResult->rows() - 1, c, row[c]);
            }
        };
        return buildPeriodLayout(l);
    }
    // Adds each distinct column-0 value from row 2 down to the filter after <ALL>. findText skips
    // repeats, so kThreeRows gives <ALL>, 10100, 20100, 30100.
    void compute() override {
        SetStatusText("Adding data now...");
        for (int r = 2; r < msfgResult->rows(); ++r)
            if (filterCombo->findText(msfgResult->textMatrix(r, 0)) < 0)
                filterCombo->addItem(msfgResult->textMatrix(r, 0));
    }
};

// The process output report's window as the chart window reads it.
QWidget* fakeOutputReport(const QVector<QStringList>& rows, int cols) {
    // Two rows are left blank above the data, so the given rows start at row 2. Hiding row 2 in
    // chartWindowCollectsAfreshEachTime is what removes PA.
    auto* w = new QWidget;
    w->setObjectName("QY_PROC_OUTPUT");
    auto* g = new FlexGrid("msfgResult", w);
    g->setCols(cols);
    g->setRows(2);
    for (const QStringList& row : rows) {
        g->setRows(g->rows() + 1);
        for (int c = 0; c < row.size(); ++c) g->setTextMatrix(g->rows() - 1, c, row[c]);
    }
    return w;
}

// The buttons whose enabled state enabledOf reports as space-separated names.
const QStringList kButtons = {"cmdGenerate", "cmdViewChart", "cmdExport"};

// Three processes for P1 over the two day columns. Only 20100 is zero in both, so it is the row
// that export leaves out and the filter value with no chart data.
const QVector<QStringList> kThreeRows = {
    {"10100", "Printing", "P1", "3", "5"},
    {"20100", "Sintering", "P1", "0", "0"},
    {"30100", "Laser Marking", "P1", "1", "2"},
};

}  // namespace

class TestReportFramework : public QObject {
    Q_OBJECT

private slots:
    // The chart window is registered by the library that owns it.
    void initTestCase() {
        // Registered once for the run, so that ShowChartWindow and View Chart can open it in any
        // test.
        shell::registerScreen("QY_PROCOUTPUT_CHART", [] { return new QY_PROCOUTPUT_CHART; });
    }
    void cleanup() { shell::unloadAllScreens(); }

    // After load the window has a heading row plus three items, a result grid of two heading rows
    // and three key columns, a filter holding only <ALL>, ChartDataState 1 and only Generate
    // enabled.
    void setUpAfterLoad() {
        RecordingPrompt p;
        FakeReport w;
        QCOMPARE(w.tickGrid->rows(), 4);
        QCOMPARE(gridRow(w.tickGrid, 0), (QStringList{"A", "Part No", "Description"}));
        QCOMPARE(w.tickGrid->colWidth(1), 1700);
        QCOMPARE(w.txtChoose->text(), QString("0"));
        QVERIFY(w.txtChoose->isReadOnly());
        QCOMPARE(w.msfgResult->rows(), 2);
        QCOMPARE(w.msfgResult->cols(), 3);
        QCOMPARE(w.filterCombo->count(), 1);
        QCOMPARE(w.filterCombo->currentText(), QString("<ALL>"));
        // The filter combo and the tick count are plain Arial 8.4 in a bold window.
        for (QWidget* plain : {static_cast<QWidget*>(w.filterCombo), static_cast<QWidget*>(w.txtChoose)}) {
            QVERIFY2(!plain->font().bold(), qPrintable(plain->objectName()));
            QCOMPARE(plain->font().pointSizeF(), 8.4);
        }
        QVERIFY(w.font().bold());
        QCOMPARE(enabledOf(&w, kButtons), QString("cmdGenerate"));
        QCOMPARE(w.ChartDataState, qint16(1));
        QVERIFY(w.msfgw->isHidden());
        QVERIFY(p.messages.isEmpty());
    }

    // Ticks before the click (by key), the cell clicked, ticks and count afterwards.
    void tickGridClicks_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("count");
        const QStringList three = {"P1", "P2", "P3"};
        // The top-left cell inverts each tick: with P2 ticked beforehand, P1 and P3 end ticked and
        // the count is 2. Column 0 of a data row toggles that row, and any other cell or header
        // leaves the ticks as they were.
        QTest::newRow("top-left inverts every row")
            << three << QStringList{"P2"} << 0 << 0 << QStringList{"P1", "P3"} << 2;
        QTest::newRow("top-left from none ticks all") << three << QStringList{} << 0 << 0 << three << 3;
        QTest::newRow("top-left from all unticks all") << three << three << 0 << 0 << QStringList{} << 0;
        QTest::newRow("column 0 ticks the row") << three << QStringList{} << 2 << 0 << QStringList{"P2"} << 1;
        QTest::newRow("column 0 unticks the row")
            << three << QStringList{"P1", "P2"} << 1 << 0 << QStringList{"P2"} << 1;
        QTest::newRow("another column does nothing") << three << QStringList{"P1"} << 2 << 1 << QStringList{"P1"} << 1;
        QTest::newRow("another header does nothing") << three << QStringList{} << 0 << 1 << QStringList{} << 0;
        QTest::newRow("header only: nothing") << QStringList{} << QStringList{} << 0 << 0 << QStringList{} << 0;
    }
    void tickGridClicks() {
        QFETCH(QStringList, items);
        QFETCH(QStringList, before);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QStringList, after);
        QFETCH(int, count);
        RecordingPrompt p;
        FakeReport w(items);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Sets up the before ticks by clicking column 0 of each matching row, then checks that
        // they took.
        for (const QString& k : before) {
            for (int r = 1; r < w.tickGrid->rows(); ++r)
                if (w.tickGrid->textMatrix(r, 1) == k) clickCell(w.tickGrid, r, 0);
        }
        QCOMPARE(tickedKeys(w.tickGrid), before);
        // Row 0 is the header, which has its own click helper.
        if (row == 0) clickHeaderCell(w.tickGrid, col);
        else clickCell(w.tickGrid, row, col);
        QCOMPARE(tickedKeys(w.tickGrid), after);
        QCOMPARE(w.txtChoose->text(), QString::number(count));
        QCOMPARE(w.tickCount(), count);
    }

    // Any tick after Generate throws the result away. Five rows (two heading, three data) shrink
    // back to the bare two-by-three grid, and only Generate stays enabled.
    void aTickEmptiesTheResult() {
        RecordingPrompt p;
        FakeReport w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.generate(kThreeRows);
        QCOMPARE(w.msfgResult->rows(), 5);
        QVERIFY(w.cmdExport->isEnabled());
        clickCell(w.tickGrid, 2, 0);
        QCOMPARE(w.msfgResult->rows(), 2);
        QCOMPARE(w.msfgResult->cols(), 3);
        QCOMPARE(enabledOf(&w, kButtons), QString("cmdGenerate"));
    }

    // With HI checked and LO not, a click on header column 1 leaves both checks but still empties
    // the result. A click on column 0 inverts them, leaving HI off and LO on.
    void markingListHeaders() {
        RecordingPrompt p;
        FakeReport w({"P1"}, {"HI", "LO"});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTreeWidget* lst = w.markingList;
        lst->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        w.generate(kThreeRows);
        QCOMPARE(w.msfgResult->rows(), 5);

        QHeaderView* h = lst->header();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(1) + 5, h->height() / 2));
        QCOMPARE(lst->topLevelItem(0)->checkState(0), Qt::Checked);
        QCOMPARE(lst->topLevelItem(1)->checkState(0), Qt::Unchecked);
        QCOMPARE(w.msfgResult->rows(), 2);  // reset all the same

        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(0) + 5, h->height() / 2));
        QCOMPARE(lst->topLevelItem(0)->checkState(0), Qt::Unchecked);
        QCOMPARE(lst->topLevelItem(1)->checkState(0), Qt::Checked);
    }

    // Pressing the check box twice reloads the selections. The tick grid ends with 3 rows
    // (heading, P1, P2) rather than 5, so it is cleared before the reload, and the P1 tick is
    // gone.
    void checkBoxReloadsWithTwoListColumns() {
        RecordingPrompt p;
        FakeReport w({"P1", "P2"}, {"HI"});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        clickCell(w.tickGrid, 1, 0);
        press(w.chkBox);
        press(w.chkBox);
        QCOMPARE(w.markingList->columnCount(), 2);
        QCOMPARE(w.markingList->headerItem()->text(1), QString("Marking"));
        QCOMPARE(w.markingList->topLevelItemCount(), 1);
        QCOMPARE(w.tickGrid->rows(), 3);
        QCOMPARE(tickedKeys(w.tickGrid), QStringList{});
        QCOMPARE(w.txtChoose->text(), QString("0"));
    }

    void generateRefusals_data() {
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("markingInUse");
        QTest::addColumn<QStringList>("elements");
        QTest::addColumn<QString>("message");
        // For "no marking", markingInUse is set but the default FakeReport has no markings, so
        // none is checked. For "no element", P1 maps to an empty list.
        QTest::newRow("no tick") << false << false << QStringList{"10100|Printing"}
                                 << "No Part No has been selected to calculate...";
        QTest::newRow("no marking") << true << true << QStringList{"10100|Printing"}
                                    << "Please select at least 1 marking type for searching...";
        QTest::newRow("no element") << true << false << QStringList{} << "Process cannot be found";
    }
    // Each refusal shows only its message with no icon. It leaves no busy state, keeps the status
    // text as it was, and keeps the bare result with only Generate enabled.
    void generateRefusals() {
        QFETCH(bool, tick);
        QFETCH(bool, markingInUse);
        QFETCH(QStringList, elements);
        QFETCH(QString, message);
        RecordingPrompt p;
        FakeReport w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.markingInUse = markingInUse;
        w.itemElements["P1"] = elements;
        if (tick) clickCell(w.tickGrid, 1, 0);
        shell::setStatusText("before");
        press(w.cmdGenerate);
        QCOMPARE(p.texts(), QStringList{message});
        QCOMPARE(p.messages[0].icon, ui::Icon::None);
        QCOMPARE(p.busyDepth, 0);
        QCOMPARE(shell::statusText(), QString("before"));
        QCOMPARE(w.msfgResult->rows(), 2);
        QCOMPARE(enabledOf(&w, kButtons), QString("cmdGenerate"));
    }

    // The merged item list: per item its elements in statement order.
    void mergedItemList_data() {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QStringList>("rows");  // "key:cell under item 1:cell under item 2" from row 2
        // The merged list puts INCOMING first. A key new to a later item goes right after the key
        // it follows in that item, or right after INCOMING if none. So in "disjoint" B lands
        // before A, and with P2 = A, B, B lands between A and C; "--" marks an item without that
        // key.
        QTest::newRow("disjoint") << QStringList{"A|a"} << QStringList{"B|b"}
                                  << QStringList{"INCOMING::", "B:--:", "A::--"};
        QTest::newRow("shared key") << QStringList{"A|a", "C|c"} << QStringList{"C|c"}
                                    << QStringList{"INCOMING::", "A::--", "C::"};
        QTest::newRow("new key after a found one") << QStringList{"A|a", "C|c"} << QStringList{"A|a", "B|b"}
                                                   << QStringList{"INCOMING::", "A::", "B:--:", "C::--"};
        QTest::newRow("second item has none")
            << QStringList{"A|a"} << QStringList{} << QStringList{"INCOMING::", "A::--"};
    }
    // Ticks both items with the top-left click, then reads the hidden merged list. It has two key
    // columns plus one per item, item names in row 0, headings in row 1 and data rows from row 2.
    void mergedItemList() {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QStringList, rows);
        RecordingPrompt p;
        FakeReport w({"P1", "P2"});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.itemElements["P1"] = first;
        w.itemElements["P2"] = second;
        clickHeaderCell(w.tickGrid, 0);
        press(w.cmdGenerate);
        QVERIFY(p.messages.isEmpty());
        FlexGrid* g = w.msfgw;
        QCOMPARE(g->cols(), 4);
        QCOMPARE(g->textMatrix(0, 2), QString("P1"));
        QCOMPARE(g->textMatrix(0, 3), QString("P2"));
        QCOMPARE(g->colWidth(2), 450);  // two characters x 225
        QCOMPARE(g->textMatrix(1, 0), QString("Process ID"));
        QCOMPARE(g->textMatrix(2, 1), QString("Lot Incoming"));
        QStringList got;
        for (int r = 2; r < g->rows(); ++r)
            got << g->textMatrix(r, 0) + ":" + g->textMatrix(r, 2) + ":" + g->textMatrix(r, 3);
        QCOMPARE(got, rows);
        QVERIFY(g->isHidden());
    }

    // There is one column per whole day elapsed plus one, not one per calendar date. 10:00 to
    // 09:00 seven days later is 6.96 days and gives 7 columns ending 03/04; the full 7 days gives
    // 8 ending 03/05; equal times give 1. 2024 is a leap year, hence 02/29.
    void dayColumns_data() {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QStringList>("heads");
        const QDate d1(2024, 2, 27);
        QTest::newRow("6.96 days") << QDateTime(d1, QTime(10, 0)) << QDateTime(d1.addDays(7), QTime(9, 0))
                                   << QStringList{"02/27/2024", "02/28/2024", "02/29/2024", "03/01/2024",
                                                  "03/02/2024", "03/03/2024", "03/04/2024"};
        QTest::newRow("7 days") << QDateTime(d1, QTime(10, 0)) << QDateTime(d1.addDays(7), QTime(10, 0))
                                << QStringList{"02/27/2024", "02/28/2024", "02/29/2024", "03/01/2024",
                                               "03/02/2024", "03/03/2024", "03/04/2024", "03/05/2024"};
        QTest::newRow("From equal to To")
            << QDateTime(d1, QTime(10, 0)) << QDateTime(d1, QTime(10, 0)) << QStringList{"02/27/2024"};
    }
    // Day headings sit in row 0 from column 3 on, each 900 wide, and the status returns to Ready
    // after Generate.
    void dayColumns() {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QStringList, heads);
        RecordingPrompt p;
        FakeReport w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.itemElements["P1"] = {"10100|Printing"};
        clickCell(w.tickGrid, 1, 0);
        shell::ReportWindow::setPicker(w.dtpFr, from);
        shell::ReportWindow::setPicker(w.dtpTo, to);
        press(w.cmdGenerate);
        FlexGrid* g = w.msfgResult;
        QCOMPARE(g->cols(), heads.size() + 3);
        QStringList got;
        for (int c = 3; c < g->cols(); ++c) {
            got << g->textMatrix(0, c);
            QCOMPARE(g->colWidth(c), 900);
        }
        QCOMPARE(got, heads);
        QCOMPARE(g->textMatrix(1, 0), QString());  // headers of the fixed columns stay per report
        QCOMPARE(g->textMatrix(0, 2), QString("Part No"));
        QVERIFY(g->isVisible());
        QCOMPARE(shell::statusText(), QString("Ready"));
    }

    // Two heading rows and three key columns stay in view; equal process ids merge down
    // column 0, descriptions down column 1 only within them.
    void resultKeepsHeadingsAndKeysInView() {
        RecordingPrompt p;
        FakeReport w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        FlexGrid* g = w.msfgResult;
        // The fixed rows, fixed columns and merge flags are already set at load, before any
        // Generate.
        QCOMPARE(g->fixedRows(), 2);
        QCOMPARE(g->fixedCols(), 3);
        QCOMPARE(g->mergeCells(), FlexGrid::MergeMode::RestrictAll);
        QVERIFY(g->mergeRow(0));
        QVERIFY(!g->mergeRow(1));
        QVERIFY(g->mergeCol(0) && g->mergeCol(1) && !g->mergeCol(2));
        w.itemElements["P1"] = {"10100|Printing"};
        clickCell(w.tickGrid, 1, 0);
        shell::ReportWindow::setPicker(w.dtpFr, QDateTime(QDate(2024, 3, 1), QTime(0, 0, 1)));
        shell::ReportWindow::setPicker(w.dtpTo, QDateTime(QDate(2024, 3, 31), QTime(12, 0)));
        // Rows 2 and 3 share both process 10100 and the description, while row 4 shares only the
        // description.
        w.resultRows = {{"10100", "Printing", "P1"}, {"10100", "Printing", "P2"}, {"20100", "Printing", "P1"}};
        press(w.cmdGenerate);
        QCOMPARE(w.msfgw->fixedRows(), 2);
        QCOMPARE(g->rows(), 5);
        // March 1 00:00:01 to March 31 12:00 is 30.5 days, so 31 day columns plus 3 key columns
        // make 34.
        QCOMPARE(g->cols(), 34);
        // mergedRange gives QRect(QPoint(column, row), ...). Rows 2 and 3 merge in columns 0 and
        // 1. Row 4's Printing stays alone because its process id differs, and column 2 never
        // merges.
        QCOMPARE(g->mergedRange(3, 0), QRect(QPoint(0, 2), QPoint(0, 3)));
        QCOMPARE(g->mergedRange(3, 1), QRect(QPoint(1, 2), QPoint(1, 3)));
        QCOMPARE(g->mergedRange(4, 1), QRect(QPoint(1, 4), QPoint(1, 4)));  // another process
        QCOMPARE(g->mergedRange(3, 2), QRect(QPoint(2, 3), QPoint(2, 3)));
        QCOMPARE(g->mergedRange(1, 0), QRect(QPoint(0, 1), QPoint(0, 1)));  // headings stay apart from data

        // Scrolled to the last day, the headings and key columns are where they were.
        const QRect heading = g->cellRect(1, 1), key = g->cellRect(4, 2), day = g->cellRect(0, 3);
        // Scrolling to the end moves day column 3 left while the fixed cells keep their
        // rectangles. The last day column, 33, ends inside the grid.
        g->view()->horizontalScrollBar()->setValue(g->view()->horizontalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QCOMPARE(g->cellRect(1, 1), heading);
        QCOMPARE(g->cellRect(4, 2), key);
        QVERIFY(g->cellRect(0, 3).left() < day.left());
        QVERIFY(g->cellRect(0, 33).right() < g->width());
        QCOMPARE(g->view()->accessibleName(), QString("Fake Output"));  // what the grid lists
    }

    // Picking one process hides the other rows and enables View Chart. Back on <ALL>, every row
    // shows again, none have been removed, and View Chart is disabled.
    void filterComboHidesRows() {
        RecordingPrompt p;
        FakeReport w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.generate(kThreeRows);
        QCOMPARE(enabledOf(&w, kButtons), QString("cmdGenerate cmdExport"));
        QVERIFY(pick(w.filterCombo, "20100"));
        QCOMPARE(enabledOf(&w, kButtons), QString("cmdGenerate cmdViewChart cmdExport"));
        QVERIFY(w.msfgResult->rowHidden(2));
        QVERIFY(!w.msfgResult->rowHidden(3));
        QVERIFY(w.msfgResult->rowHidden(4));
        QVERIFY(!shell::progressVisible());
        QVERIFY(pick(w.filterCombo, "<ALL>"));
        QCOMPARE(enabledOf(&w, kButtons), QString("cmdGenerate cmdExport"));
        for (int r = 2; r < 5; ++r) QVERIFY(!w.msfgResult->rowHidden(r));
        QCOMPARE(w.msfgResult->rows(), 5);
    }

    // Without Generate the result has no data rows, so picking 10100 falls back to index 0 and
    // View Chart stays off.
    void filterOnAnEmptyResultChoosesTheFirstEntry() {
        RecordingPrompt p;
        FakeReport w;
        w.filterCombo->addItem("10100");
        pick(w.filterCombo, "10100");
        QCOMPARE(w.filterCombo->currentIndex(), 0);
        QVERIFY(!w.cmdViewChart->isEnabled());
    }

    // Positive values only in hidden rows are no chart data.
    void chartDataGuard_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("hasData");
        QTest::newRow("positive row shown") << "10100" << true;
        QTest::newRow("only zero rows shown") << "20100" << false;
    }
    // 10100 shows 3 and 5, which gives chart data and ChartDataState 2. 20100 shows only zeros,
    // which gives state 1, and then both View Chart and Export refuse.
    void chartDataGuard() {
        QFETCH(QString, filter);
        QFETCH(bool, hasData);
        RecordingPrompt p;
        RecordingSpreadsheet xls;
        FakeReport w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.generate(kThreeRows);
        QVERIFY(pick(w.filterCombo, filter));
        QCOMPARE(w.HasChartData(), hasData);
        QCOMPARE(w.ChartDataState, qint16(hasData ? 2 : 1));
        if (hasData) return;
        press(w.cmdViewChart);
        QCOMPARE(p.texts(), QStringList{"No data can be found..."});
        QVERIFY(!shell::findScreen("QY_PROCOUTPUT_CHART"));
        p.clear();
        press(w.cmdExport);
        QCOMPARE(p.texts(), QStringList{"No data can be found"});
        QCOMPARE(p.messages[0].icon, ui::Icon::None);
        QCOMPARE(xls.workbookCount(), 0);
    }

    // LO is unchecked and 10100 is the filter. The sheet therefore holds the title, the period
    // split over two cells, the markings row, the headings frozen at row 5 and the single shown
    // row, with its values stored as numbers.
    void exportWithItsChart() {
        RecordingPrompt p;
        RecordingSpreadsheet xls;
        FakeReport w({"P1"}, {"HI", "LO", "MID"});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.markingList->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        w.generate(kThreeRows);
        QVERIFY(pick(w.filterCombo, "10100"));
        press(w.cmdExport);
        QCOMPARE(p.texts(), QStringList{"Confirm to export?"});
        QCOMPARE(xls.workbookCount(), 1);
        QVERIFY(xls.shown());
        QCOMPARE(xls.cell(1, 1), QString("Process Output"));
        QCOMPARE(xls.cell(2, 1), QString("Move Out From 03/01/2024 00:00:01"));
        QCOMPARE(xls.cell(2, 2), QString("To 03/02/2024 12:00:00"));
        QCOMPARE(xls.rowTexts(3), (QStringList{"HI", "", "MID"}));  // each at its list position
        QCOMPARE(xls.frozenRow(), 5);
        QCOMPARE(xls.rowTexts(5), (QStringList{"Process ID", "Process Desc", "Part No", "03/01/2024", "03/02/2024"}));
        QCOMPARE(xls.rowTexts(6), (QStringList{"10100", "Printing", "P1", "3", "5"}));
        QVERIFY(xls.isNumber(6, 5));
        QCOMPARE(xls.usedRange(), spreadsheet::Range(1, 1, 6, 5));
        QVERIFY(!xls.wrapText(6, 1));

        QCOMPARE(xls.charts().size(), 1);
        // The chart takes range C5:D6 by rows, and its title joins the filter key with the period.
        const spreadsheet::Chart c = xls.charts().first();
        QCOMPARE(c.type, spreadsheet::ChartType::ColumnClustered);
        QCOMPARE(c.series,
                 spreadsheet::seriesFromRange(spreadsheet::Range::fromA1("C5:D6"), spreadsheet::PlotBy::Rows));
        QCOMPARE(c.title, QString("10100 Process Output Chart (03/01/2024 00:00:01 - 03/02/2024 12:00:00)"));
        QCOMPARE(c.legend, spreadsheet::LegendPosition::Bottom);
        QCOMPARE(c.categoryAxis.fontName, QString("Arial"));
        QCOMPARE(c.categoryAxis.fontSize, 10.0);
        QCOMPARE(c.categoryAxis.numberFormat, QString("m/d/yy"));
        QVERIFY(c.categoryAxis.title.isEmpty() && c.valueAxis.title.isEmpty());
        QCOMPARE(c.borderColor, QColor(0, 0, 0));  // colour index 57 of the palette, thin
        QCOMPARE(c.borderWidth, 0.75);
        QVERIFY(c.onChartSheet);
        QVERIFY(!shell::progressVisible());
        QCOMPARE(p.busyDepth, 0);
    }

    // Under <ALL>, every shown row goes out except those whose last column is not positive. 20100
    // (last value 0) is left out, so 10100 and 30100 fill rows 6 and 7, and with no single process
    // chosen no chart is made.
    void exportUnderAllHasNoChart() {
        RecordingPrompt p;
        RecordingSpreadsheet xls;
        FakeReport w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.generate(kThreeRows);
        press(w.cmdExport);
        QCOMPARE(xls.workbookCount(), 1);
        // Rows whose last column is not positive stay out.
        QCOMPARE(xls.rowTexts(6).value(0), QString("10100"));
        QCOMPARE(xls.rowTexts(7).value(0), QString("30100"));
        QVERIFY(!xls.hasCell(8, 1));
        QVERIFY(xls.charts().isEmpty());
    }

    void exportRefusals_data() {
        QTest::addColumn<int>("extraCols");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QStringList>("messages");
        // kThreeRows gives five columns. 252 more makes 257 and is refused; 251 more makes 256 and
        // is exported.
        QTest::newRow("257 columns") << 252 << true << QStringList{"Excel cannot receive more than 252 days datas..."};
        QTest::newRow("256 columns") << 251 << true << QStringList{"Confirm to export?"};
        QTest::newRow("No to the confirmation") << 0 << false << QStringList{"Confirm to export?"};
    }
    void exportRefusals() {
        QFETCH(int, extraCols);
        QFETCH(bool, confirm);
        QFETCH(QStringList, messages);
        RecordingPrompt p;
        RecordingSpreadsheet xls;
        FakeReport w;
        w.generate(kThreeRows);
        // A 1 in the new last column of row 2 keeps that row positive, so the export has a row to
        // write.
        w.msfgResult->setCols(w.msfgResult->cols() + extraCols);
        w.msfgResult->setTextMatrix(2, w.msfgResult->cols() - 1, "1");
        p.clear();
        // Queued before the call so that the confirmation prompt takes it.
        p.answers.enqueue(confirm ? ui::Answer::Yes : ui::Answer::No);
        w.ExportOutputReport();
        QCOMPARE(p.texts(), messages);
        QCOMPARE(xls.workbookCount(), confirm && extraCols < 252 ? 1 : 0);
    }

    // Before any Generate the refusal carries the Information icon, unlike the iconless refusal
    // after a zero-only result in chartDataGuard.
    void exportOfAnEmptyResult() {
        RecordingPrompt p;
        RecordingSpreadsheet xls;
        FakeReport w;
        w.ExportOutputReport();
        QCOMPARE(p.texts(), QStringList{"No data can be found"});
        QCOMPARE(p.messages[0].icon, ui::Icon::Information);
        QCOMPARE(xls.workbookCount(), 0);
    }

    // With no spreadsheet program available, the confirmation is followed by the error box, and
    // the progress display ends hidden.
    void exportFailureShowsTheErrorBox() {
        RecordingPrompt p;
        RecordingSpreadsheet xls;
        xls.programAvailable = false;
        FakeReport w;
        w.generate(kThreeRows);
        p.clear();
        w.ExportOutputReport();
        QCOMPARE(p.texts().size(), 2);
        QCOMPARE(p.messages[1].title, QString("Information"));
        QCOMPARE(p.messages[1].icon, ui::Icon::Exclamation);
        QVERIFY(p.messages[1].text.endsWith(" ..."));
        QVERIFY(!shell::progressVisible());
    }

    void chartWindowWithoutTheOutputReport() {
        // A null factory leaves no output report to read. The chart still opens with one empty
        // label, no scroll bar, offset 0 and no message.
        shell::registerScreen("QY_PROC_OUTPUT", nullptr);
        RecordingPrompt p;
        FakeReport w;
        w.generate(kThreeRows);
        QVERIFY(pick(w.filterCombo, "10100"));
        w.ShowChartWindow();
        auto* chart = qobject_cast<shell::ChartWindow*>(shell::findScreen("QY_PROCOUTPUT_CHART"));
        QVERIFY(chart);
        QCOMPARE(chart->windowTitle(), QString("Enquiry - Process Output Chart"));
        QCOMPARE(chart->ChartLabels, QStringList{QString()});
        QVERIFY(chart->HSbar->isHidden());
        QCOMPARE(chart->ScrollOffset, 0.0f);
        QVERIFY(p.messages.isEmpty());
    }

    void chartWindowCollectsAfreshEachTime() {
        // PA and PC get labels but PB, positive only in its last column, does not. PC is listed
        // although its process is 20100 and the filter is 10100.
        QVector<QStringList> outputRows = {
            {"10100", "Printing", "PA", "0", "4", "9"},
            {"10100", "Printing", "PB", "0", "0", "7"},  // only its last column is positive
            {"20100", "Sintering", "PC", "2", "0", "2"},
        };
        QWidget* output = nullptr;
        shell::registerScreen("QY_PROC_OUTPUT", [&] { return output = fakeOutputReport(outputRows, 6); });
        RecordingPrompt p;
        FakeReport w;
        w.generate(kThreeRows);
        QVERIFY(pick(w.filterCombo, "10100"));
        w.ShowChartWindow();
        auto* chart = qobject_cast<shell::ChartWindow*>(shell::findScreen("QY_PROCOUTPUT_CHART"));
        QVERIFY(chart);
        QVERIFY(output && output->isHidden());  // read unseen
        QCOMPARE(chart->ChartLabels, (QStringList{"PA", "PC"}));

        auto* g = output->findChild<FlexGrid*>("msfgResult");
        // Hiding PA's row and reopening closes the first chart window and collects again from the
        // grid. Only PC is labelled, and just one chart window exists.
        g->setRowHidden(2, true);
        QPointer<QWidget> first = chart;
        w.ShowChartWindow();
        QVERIFY(!first);
        chart = qobject_cast<shell::ChartWindow*>(shell::findScreen("QY_PROCOUTPUT_CHART"));
        QCOMPARE(chart->ChartLabels, QStringList{"PC"});
        int windows = 0;
        for (QWidget* tw : QApplication::topLevelWidgets())
            if (tw->objectName() == "QY_PROCOUTPUT_CHART") ++windows;
        QCOMPARE(windows, 1);
        press(chart->cmdExit);
        // QTRY_VERIFY keeps processing events while it polls, since the window may go away only
        // after later events.
        QTRY_VERIFY(!shell::findScreen("QY_PROCOUTPUT_CHART"));
    }
};

// Runs initTestCase once, then each test slot with cleanup after it. The .moc include serves the
// Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TestReportFramework)
#include "test_report_framework.moc"
