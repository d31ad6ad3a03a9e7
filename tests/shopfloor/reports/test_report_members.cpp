// How the report windows differ: each member's follow-up after a tick, its pickers,
// their defaults and data bounds, and its chart-data scan; and a layout that fails stops Generate in
// every member.

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>
#include <functional>
#include <memory>

#include "WipFixture.h"
#include "platform/Db.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/shapes/Report.h"
#include "shopfloor/reports/LotReport.h"
#include "shopfloor/reports/QY_PROC_OUTPUT.h"
#include "shopfloor/reports/QY_PROC_YIELD.h"
#include "shopfloor/reports/QY_WIP_QUEUE.h"
#include "shopfloor/reports/Register.h"
#include "support/Drive.h"
#include "support/MenuCommand.h"
#include "support/RecordingPrompt.h"
#include "support/TestDb.h"
#include "worktime/QY_TURN_OUT_FOR_SUM_WORKTIME.h"

using shell::FlexGrid;
using shopfloor::reports::QY_PROC_OUTPUT;
using shopfloor::reports::QY_PROC_YIELD;
using shopfloor::reports::QY_WIP_QUEUE;
using shopfloor::reports::registerReportsScreens;
using worktime::QY_TURN_OUT_FOR_SUM_WORKTIME;

using support::clickCell;
using wipfx::at;

namespace {

std::unique_ptr<shell::ReportWindow> openMember(const QString& name) {
    if (name == "QY_WIP_QUEUE") return std::make_unique<QY_WIP_QUEUE>();
    if (name == "QY_PROC_OUTPUT") return std::make_unique<QY_PROC_OUTPUT>();
    if (name == "QY_PROC_YIELD") return std::make_unique<QY_PROC_YIELD>();
    return std::make_unique<QY_TURN_OUT_FOR_SUM_WORKTIME>();
}

// A result grid as a generation leaves it: rows of "column 0|column 1|...".
void fillResult(shell::ReportWindow& w, const QStringList& rows, int cols) {
    FlexGrid* g = w.msfgResult;
    g->setRows(2);
    g->setCols(cols);
    for (const QString& row : rows) {
        g->setRows(g->rows() + 1);
        const QStringList cells = row.split('|');
        for (int c = 0; c < cells.size(); ++c) g->setTextMatrix(g->rows() - 1, c, cells[c]);
    }
}

// The pop-up's lines, their cells joined by '|'.
QStringList lotLines(const shopfloor::reports::LotReportWindow& w) {
    QStringList lines;
    for (int r = 1; r < w.msfgLotID->rows(); ++r) lines << support::gridRow(w.msfgLotID, r).join('|');
    return lines;
}

void tickKeys(FlexGrid* g, const QStringList& keys) {
    for (int r = 1; r < g->rows(); ++r)
        if (keys.isEmpty() || keys.contains(g->textMatrix(r, 1))) clickCell(g, r, 0);
}

int rowOf(FlexGrid* g, const QString& key) {
    for (int r = g->fixedRows(); r < g->rows(); ++r)
        if (g->textMatrix(r, 0) == key) return r;
    return -1;
}

// Generates the member's report over the demo data, wider than its grid, and gives two
// result cells with lots: one in the first scrolling column, and one at the right that
// the grid can scroll partly past its edge.
struct WideResult {
    QPoint left, right;  // x: column, y: row
};
WideResult generateWide(shell::ReportWindow& w) {
    const QDateTime from(QDate(2024, 3, 1), QTime(7, 0)), to(QDate(2024, 3, 9), QTime(6, 59, 59));
    FlexGrid* g = w.msfgResult;
    if (w.objectName() == "QY_PROC_OUTPUT") {
        // A column per day and TOTAL.
        tickKeys(w.tickGrid, {"LF2012-A100"});
        shell::ReportWindow::setPicker(w.dtpFr, from);
        shell::ReportWindow::setPicker(w.dtpTo, to);
        support::press(w.cmdGenerate);
        const int row = rowOf(g, "10100");
        return {QPoint(3, row), QPoint(g->cols() - 1, row)};
    }
    if (w.objectName() == "QY_PROC_YIELD") {
        // A block of five columns per master lot and TOTAL; the first block has numbers at
        // INCOMING only. At the right, TOTAL's Defect.
        shell::ReportWindow::setPicker(w.dtpFr, from);
        shell::ReportWindow::setPicker(w.dtpTo, to);
        support::pick(w.findChild<QComboBox*>("cboPartNo"), "LF2012-A100");
        tickKeys(w.tickGrid, {"RM2403A", "RM2403E"});
        support::press(w.cmdGenerate);
        return {QPoint(2, rowOf(g, "INCOMING")), QPoint(g->cols() - 3, rowOf(g, "10100"))};
    }
    // A column per part, the packing parts too; the first part's TOTAL.
    support::press(w.chkBox);
    tickKeys(w.tickGrid, {});
    support::press(w.cmdGenerate);
    return {QPoint(2, g->rows() - 1), QPoint()};
}

// A period report whose layout fails after it has added a result row.
class BrokenLayoutReport : public shell::ReportWindow {
public:
    bool computed = false;
    BrokenLayoutReport() : shell::ReportWindow(texts()) { Form_Load(); }
    static shell::ReportTexts texts() {
        shell::ReportTexts t;
        t.windowName = "QY_BROKEN_OUTPUT";
        t.caption = "Broken Output";
        t.checkName = "chkPart";
        t.tickGridName = "msfgPartNo";
        t.tickKeyHeader = "Part No";
        t.filterName = "cboProc";
        t.markingName = "lstMarking";
        t.markingHeader = "Marking";
        return t;
    }

protected:
    void loadSelections() override {
        tickGrid->setRows(2);
        tickGrid->setTextMatrix(1, 1, "P1");
    }
    void setUpResultHeaders() override {}
    bool buildLayout() override {
        PeriodLayout l;
        l.noTickText = "No Part No has been selected to calculate...";
        l.firstKey = "INCOMING";
        l.firstDesc = "Lot Incoming";
        l.elements = [](const QString&) {
            auto d = std::make_shared<db::Recordset::Data>();
            d->names = {"ID", "DESC"};
            d->rows.append({QString("10100"), QString("Printing")});
            return db::Recordset(d);
        };
        l.addRows = [this] {
            msfgResult->setRows(3);
            msfgResult->setTextMatrix(2, 0, "10100");
            msfgResult->setTextMatrix(2, 3, "5");
            throw db::DbError(3021, "Either BOF or EOF is True");
        };
        return buildPeriodLayout(l);
    }
    void compute() override { computed = true; }
};

}  // namespace

class TestReportMembers : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        shell::unloadAllScreens();
        support::closeMainWindow();
    }

    // The main window's commands of the output and yield reports, each checked under its
    // own function id.
    void commands_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("screen");
        QTest::newRow("process output") << "CMD_QY_PROC_OUTPUT"
                                        << "QY_PROC_OUTPUT";
        QTest::newRow("process yield") << "CMD_QY_PROC_YIELD"
                                       << "QY_PROC_YIELD";
    }
    void commands() {
        QFETCH(QString, action);
        QFETCH(QString, screen);
        RecordingPrompt p;
        TestDb db(TestDb::Data::Demo);
        registerReportsScreens();
        QWidget* w = nullptr;
        support::openThroughCommand(db, p, action, screen, w);
        QVERIFY(w);
        QCOMPARE(qobject_cast<shell::ReportWindow*>(w)->txtChoose->text(), QString("0"));
    }

    void tickFollowUp_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("resultStays");
        QTest::newRow("process loading") << "QY_WIP_QUEUE" << true;
        QTest::newRow("man-hour summary") << "QY_TURN_OUT_FOR_SUM_WORKTIME" << false;
        QTest::newRow("process output") << "QY_PROC_OUTPUT" << false;
        QTest::newRow("process yield") << "QY_PROC_YIELD" << false;
    }
    void tickFollowUp() {
        QFETCH(QString, member);
        QFETCH(bool, resultStays);
        RecordingPrompt p;
        TestDb db;
        db.installAsHRConn();
        auto w = openMember(member);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->tickGrid->setRows(3);
        w->tickGrid->setTextMatrix(1, 1, "K1");
        w->tickGrid->setTextMatrix(2, 1, "K2");
        fillResult(*w, {"10100|Printing|5|6"}, 4);
        w->cmdExport->setEnabled(true);
        clickCell(w->tickGrid, 1, 0);
        QCOMPARE(w->txtChoose->text(), QString("1"));
        QCOMPARE(w->msfgResult->rows(), resultStays ? 3 : 2);
        QCOMPARE(w->cmdExport->isEnabled(), resultStays);
        // A click on the key column changes nothing.
        clickCell(w->tickGrid, 2, 1);
        QCOMPARE(w->txtChoose->text(), QString("1"));
    }

    void pickers_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("fromShown");
        QTest::addColumn<QString>("toCaption");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        const QDate today = QDate::currentDate();
        QTest::newRow("process loading") << "QY_WIP_QUEUE" << false << "Cut off" << QDateTime()
                                         << QDateTime(today, QTime(0, 0));
        QTest::newRow("man-hour summary") << "QY_TURN_OUT_FOR_SUM_WORKTIME" << true << "To"
                                          << QDateTime(today.addDays(-7), QTime(0, 0, 1)) << QDateTime();
        // The seven production days before the database's present one.
        QTest::newRow("process output") << "QY_PROC_OUTPUT" << true << "To" << QDateTime(today.addDays(-7), QTime(7, 0))
                                        << QDateTime(today, QTime(6, 59, 59));
        QTest::newRow("process yield") << "QY_PROC_YIELD" << true << "To" << QDateTime(today.addDays(-7), QTime(7, 0))
                                       << QDateTime(today, QTime(6, 59, 59));
    }
    void pickers() {
        QFETCH(QString, member);
        QFETCH(bool, fromShown);
        QFETCH(QString, toCaption);
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        RecordingPrompt p;
        TestDb db;
        wipfx::fill(db);
        db.installAsHRConn();
        auto w = openMember(member);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(w->dtpFr->isVisible(), fromShown);
        QCOMPARE(w->Label3->text(), toCaption);
        if (from.isValid()) QCOMPARE(w->dtpFr->dateTime(), from);
        if (to.isValid()) QCOMPARE(w->dtpTo->dateTime(), to);
    }

    // Every caption, tick box and picker of the window shows its whole text, with the
    // machine's font for Arial and with one whose lines are higher (Noto Sans CJK, which
    // the set-up installs, draws the captions as high as Nimbus Sans does: 16 pixels
    // where the twips leave 15).
    void wholeTexts_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("arial");
        const QString tall = "Noto Sans CJK JP";
        for (const QString& m : {"QY_PROC_YIELD", "QY_PROC_OUTPUT"}) {
            QTest::newRow(qPrintable(m)) << m << QString();
            QTest::newRow(qPrintable(m + ", higher font")) << m << tall;
        }
    }
    void wholeTexts() {
        QFETCH(QString, member);
        QFETCH(QString, arial);
        RecordingPrompt p;
        TestDb db;
        wipfx::fill(db);
        db.installAsHRConn();
        // A machine without Arial draws it with the font standing in for it.
        struct Substitute {
            explicit Substitute(const QString& family) {
                if (!family.isEmpty()) QFont::insertSubstitution("Arial", family);
            }
            ~Substitute() { QFont::removeSubstitutions("Arial"); }
            Substitute(const Substitute&) = delete;
            Substitute& operator=(const Substitute&) = delete;
        } substitute(arial);
        if (!arial.isEmpty() && QFontInfo(QFont("Arial")).family() != arial)
            QSKIP(qPrintable("Arial is not drawn with " + arial + " here"));
        auto w = openMember(member);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        if (qEnvironmentVariableIsSet("HRMS_SHOT"))
            w->grab().save(qEnvironmentVariable("HRMS_SHOT") + member + (arial.isEmpty() ? "" : "-higher") + ".png");
        // Each caption, tick box, picker and button is as large as its text needs, and
        // none of them lies over another control of the window, a list or a grid.
        QStringList cut;
        QList<QWidget*> shown;
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (!c->isVisibleTo(w.get()) || c->parentWidget() != w.get()) continue;
            auto* button = qobject_cast<QPushButton*>(c);
            if (button && button->fontMetrics().horizontalAdvance(button->text()) > button->contentsRect().width())
                cut << button->objectName() + " cuts its caption";
            const bool text =
                qobject_cast<QLabel*>(c) || qobject_cast<QCheckBox*>(c) || qobject_cast<QDateTimeEdit*>(c);
            if (text) {
                const QSize need = c->sizeHint();
                if (c->width() < need.width() || c->height() < need.height())
                    cut << QString("%1 is %2x%3, needs %4x%5")
                               .arg(c->objectName())
                               .arg(c->width())
                               .arg(c->height())
                               .arg(need.width())
                               .arg(need.height());
            }
            const bool list = qobject_cast<QTreeWidget*>(c) || qobject_cast<FlexGrid*>(c);
            if (text || list || button || qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c)) shown << c;
        }
        for (int i = 0; i < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j)
                if (shown[i]->geometry().intersects(shown[j]->geometry()))
                    cut << shown[i]->objectName() + " lies over " + shown[j]->objectName();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    }

    // A picker changed by the user stays within the times of the history, on its side
    // of the other picker. The small shop floor's move-ins run from 03/01 08:00 to 03/03
    // 08:00, its move-outs from 03/01 08:30 to 03/03 12:00; From starts at 03/01 12:00
    // and To at 03/02 12:00.
    void pickerBounds_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("fromPicker");
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QDateTime>("kept");
        const QString wip = "QY_WIP_QUEUE", out = "QY_PROC_OUTPUT", yield = "QY_PROC_YIELD";
        const QDateTime early(QDate(2023, 1, 1), QTime(0, 0)), late = at(4, 0);
        QTest::newRow("cut-off before the first move-in") << wip << false << early << at(1, 8);
        QTest::newRow("cut-off after the last move-in") << wip << false << late << late;
        QTest::newRow("output From before the first move-out") << out << true << early << at(1, 8, 30);
        QTest::newRow("output From after To") << out << true << late << at(2, 12);
        QTest::newRow("output To after the last move-out") << out << false << late << at(3, 12);
        QTest::newRow("output To before From") << out << false << early << at(1, 12);
        QTest::newRow("yield From before the first move-in") << yield << true << early << at(1, 8);
        QTest::newRow("yield To after the last move-in") << yield << false << late << at(3, 8);
        QTest::newRow("yield To before From") << yield << false << early << at(1, 12);
    }
    void pickerBounds() {
        QFETCH(QString, member);
        QFETCH(bool, fromPicker);
        QFETCH(QDateTime, value);
        QFETCH(QDateTime, kept);
        RecordingPrompt p;
        TestDb db;
        wipfx::fill(db);
        db.installAsHRConn();
        auto w = openMember(member);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        shell::ReportWindow::setPicker(w->dtpFr, at(1, 12));
        shell::ReportWindow::setPicker(w->dtpTo, at(2, 12));
        QDateTimeEdit* picker = fromPicker ? w->dtpFr : w->dtpTo;
        picker->setDateTime(value);  // as the user changes it
        QCOMPARE(picker->dateTime(), kept);
    }

    // The result, and what HasChartData answers: first without, then with a change
    // after a first answer (the kept answer stands until the next reset).
    void chartScan_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("hiddenRow");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("afterEmptying");
        const QString wip = "QY_WIP_QUEUE", mh = "QY_TURN_OUT_FOR_SUM_WORKTIME";
        QTest::newRow("wip: from column 2") << wip << QStringList{"P1|a|5|"} << -1 << true << true;
        QTest::newRow("man-hour: from column 3") << mh << QStringList{"P1|a|5|"} << -1 << false << false;
        QTest::newRow("wip: dashes and zeros") << wip << QStringList{"P1|a|--|0", "TOTAL||0|0"} << -1 << false << false;
        QTest::newRow("man-hour: after a dash") << mh << QStringList{"P1|a|x|--|4"} << -1 << true << false;
        QTest::newRow("wip: hidden rows count") << wip << QStringList{"P1|a|--|", "P2|b|3|"} << 3 << true << true;
        QTest::newRow("man-hour: hidden rows do not")
            << mh << QStringList{"P1|a|x||", "P2|b|x|3|"} << 3 << false << false;
        const QString out = "QY_PROC_OUTPUT", yield = "QY_PROC_YIELD";
        QTest::newRow("output: from column 3") << out << QStringList{"P1|a|5|"} << -1 << false << false;
        QTest::newRow("output: asked afresh") << out << QStringList{"P1|a|A|4|"} << -1 << true << false;
        QTest::newRow("output: hidden rows do not")
            << out << QStringList{"P1|a|A||", "P2|b|A|3|"} << 3 << false << false;
        QTest::newRow("yield: from column 2, kept") << yield << QStringList{"P1|a|5|"} << -1 << true << true;
        QTest::newRow("yield: hidden rows count") << yield << QStringList{"P1|a|||", "P2|b|3||"} << 3 << true << true;
        QTest::newRow("yield: percentages passed over") << yield << QStringList{"P1|a|100%|0|"} << -1 << false << false;
    }
    void chartScan() {
        QFETCH(QString, member);
        QFETCH(QStringList, rows);
        QFETCH(int, hiddenRow);
        QFETCH(bool, answer);
        QFETCH(bool, afterEmptying);
        RecordingPrompt p;
        TestDb db;
        db.installAsHRConn();
        auto w = openMember(member);
        fillResult(*w, rows, 5);
        if (hiddenRow >= 0) w->msfgResult->setRowHeight(hiddenRow, 0);
        QCOMPARE(w->HasChartData(), answer);
        for (int r = 2; r < w->msfgResult->rows(); ++r)
            for (int c = 2; c < 5; ++c) w->msfgResult->setTextMatrix(r, c, QString());
        QCOMPARE(w->HasChartData(), afterEmptying);
        w->ResetOutputResult();
        QCOMPARE(w->ChartDataState, qint16(1));
    }

    // A click on a cell that lies partly under the fixed columns, or partly past the right
    // edge, brings it into view and lists its lots; the list stays open after the
    // interval in which a second click would have made a double click, and a scroll by
    // the user hides it.
    void popUpOnPartlyHiddenCell_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("underFixed");
        for (const char* m : {"QY_PROC_OUTPUT", "QY_PROC_YIELD", "QY_WIP_QUEUE"})
            QTest::addRow("%s: under the fixed columns", m) << QString(m) << true;
        // The demo's loading has no part with lots far enough right.
        for (const char* m : {"QY_PROC_OUTPUT", "QY_PROC_YIELD"})
            QTest::addRow("%s: past the right edge", m) << QString(m) << false;
    }
    void popUpOnPartlyHiddenCell() {
        QFETCH(QString, member);
        QFETCH(bool, underFixed);
        RecordingPrompt p;
        TestDb db(TestDb::Data::Demo);
        db.installAsHRConn();
        auto w = openMember(member);
        auto* lots = qobject_cast<shopfloor::reports::LotReportWindow*>(w.get());
        QVERIFY(lots);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const WideResult cells = generateWide(*w);
        QCOMPARE(p.texts(), QStringList());
        FlexGrid* g = w->msfgResult;
        const QPoint cell = underFixed ? cells.left : cells.right;
        const int row = cell.y(), col = cell.x();
        QVERIFY(row >= g->fixedRows() && col >= g->fixedCols());
        // What the grid has yet to give its view (on a busy machine, still all of it), before
        // the view is read: otherwise it comes with the first shownPart().
        g->flush();
        QTableView* v = g->view();
        const QModelIndex index = v->model()->index(row - g->fixedRows(), col);

        // What the cell lists when it is clicked in full view.
        v->scrollTo(index);
        const QRect whole = v->visualRect(index);
        QCOMPARE(support::shownPart(g, row, col), whole);
        clickCell(g, row, col);
        QVERIFY(lots->frameInfo->isVisible());
        const QStringList listed = lotLines(*lots);
        QVERIFY(!listed.isEmpty());
        support::press(lots->cmdClose);

        QVERIFY(support::partlyHide(g, row, col, underFixed));
        const QRect shown = support::shownPart(g, row, col);
        QVERIFY(!shown.isEmpty() && shown.width() < whole.width());
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, shown.center());
        QVERIFY(lots->frameInfo->isVisible());
        QCOMPARE(lotLines(*lots), listed);
        // Past the time a second click has to make a double click (the view's own
        // scrolling of a clicked cell waits that long and 100 ms more).
        QTest::qWait(QApplication::doubleClickInterval() + 100 + 250);
        QVERIFY(lots->frameInfo->isVisible());
        QCOMPARE(lotLines(*lots), listed);
        QCOMPARE(support::shownPart(g, row, col).size(), whole.size());

        QScrollBar* bar = v->horizontalScrollBar();
        bar->triggerAction(bar->value() > bar->minimum() ? QAbstractSlider::SliderSingleStepSub
                                                         : QAbstractSlider::SliderSingleStepAdd);
        QVERIFY(lots->frameInfo->isHidden());
    }

    // A layout that fails half-way leaves no result: Generate stops, the result is
    // cleared and neither View Chart nor Export can take what was laid out.
    void layoutErrorStopsGenerate() {
        RecordingPrompt p;
        BrokenLayoutReport w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        clickCell(w.tickGrid, 1, 0);
        shell::setStatusText("before");
        support::press(w.cmdGenerate);
        QCOMPARE(p.texts(), QStringList{"3021, Either BOF or EOF is True"});
        QCOMPARE(p.messages[0].icon, ui::Icon::Critical);
        QVERIFY(!w.computed);
        QCOMPARE(w.msfgResult->rows(), 2);
        QVERIFY(!w.cmdExport->isEnabled());
        QVERIFY(!w.cmdViewChart->isEnabled());
        QCOMPARE(shell::statusText(), QString("before"));
    }
};

QTEST_MAIN(TestReportMembers)
#include "test_report_members.moc"
