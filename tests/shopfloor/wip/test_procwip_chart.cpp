// The process WIP chart window: labels collected from the loading analysis's result grid.
#include <QtTest>

#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>

#include "shell/frame/Shell.h"
#include "shell/frame/frmMain.h"
#include "shell/grid/FlexGrid.h"
#include "shopfloor/wip/QY_PROCWIP_CHART.h"
#include "shopfloor/wip/Register.h"
#include "support/RecordingPrompt.h"

using shell::FlexGrid;
using shell::frmMain;
using shopfloor::wip::QY_PROCWIP_CHART;
using shopfloor::wip::registerWipScreens;

namespace {

// Stands in for the loading analysis: a window with its result grid.
QStringList g_cells;  // rows 2.. of part columns, "|" between columns, "," between rows

// Builds the window that stands in for the loading analysis: a FlexGrid named msfgResult whose
// rows 0–1 and columns 0–1 are headers, with each g_cells entry becoming one part column from
// column 2 on, its comma-separated cells filling rows 2 onward. For example, {"5,,5", "--,0,0",
// ",2,2"} gives a 5×5 grid with PART-1..PART-3 in row 0; an empty list gives a 2×2 grid with only
// headers.
QWidget* makeAnalysis() {
    auto* w = new QWidget;
    auto* g = new FlexGrid(QStringLiteral("msfgResult"), w);
    const QStringList cols = g_cells;
    // The row count is taken from the first column alone, so every test row gives its columns the
    // same number of cells.
    const int rows = cols.isEmpty() ? 2 : int(cols.first().split(',').size()) + 2;
    g->setRows(rows);
    g->setCols(int(cols.size()) + 2);
    g->setTextMatrix(0, 1, QStringLiteral("Part No"));
    for (int c = 0; c < cols.size(); ++c) {
        g->setTextMatrix(0, c + 2, QStringLiteral("PART-%1").arg(c + 1));
        const QStringList cells = cols[c].split(',');
        for (int r = 0; r < cells.size(); ++r) g->setTextMatrix(r + 2, c + 2, cells[r]);
    }
    return w;
}

}  // namespace

class TestProcWipChart : public QObject {
    Q_OBJECT

private slots:
    // Each time the QY_WIP_QUEUE factory is called it reads g_cells, so a test sets g_cells before
    // showing the chart.
    void initTestCase() {
        registerWipScreens();
        shell::registerScreen(QStringLiteral("QY_WIP_QUEUE"), [] { return makeAnalysis(); });
    }
    // All screens are unloaded after each test, so the next showScreen starts from no loaded
    // screens.
    void cleanup() { shell::unloadAllScreens(); }

    // A part is labelled when any of its cells is a positive number; the labels keep column order.
    // In the last row the scan stops at "x" in the second column, so PART-1 is already collected,
    // PART-3 is never reached and the error box is recorded.
    void labels_data() {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("positive cells, in column order")
            << QStringList{"5,,5", "--,0,0", ",2,2"} << QStringList{"PART-1", "PART-3"} << QStringList();
        QTest::newRow("only the TOTAL row is positive")
            << QStringList{",,,7"} << QStringList{"PART-1"} << QStringList();
        QTest::newRow("dashes, empty and zero give none")
            << QStringList{"--,,0", "0,0,0"} << QStringList() << QStringList();
        QTest::newRow("a cell that is no number stops with the error box")
            << QStringList{"3,3", "x,1", "4,4"} << QStringList{"PART-1"} << QStringList{"13, Type mismatch ..."};
    }
    void labels() {
        QFETCH(QStringList, columns);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, messages);
        RecordingPrompt p;
        // This is set before showScreen because the analysis window is built from g_cells only
        // when it is requested.
        g_cells = columns;
        auto* w = qobject_cast<QY_PROCWIP_CHART*>(shell::showScreen(QStringLiteral("QY_PROCWIP_CHART")));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("Enquiry - Process WIP Chart"));
        QCOMPARE(w->ChartLabels, labels);
        QCOMPARE(p.texts(), messages);
        QCOMPARE(w->ScrollOffset, 0.0f);
        QVERIFY(!w->HSbar->isVisible());
        QCOMPARE(w->cmdExit->text(), QString("Exit"));
    }

    // In the main window it has a title bar only: it closes through Exit.
    void noControlBox() {
        // The main window is shown so that the chart opens inside a QMdiSubWindow, and the flags
        // checked below are that sub-window's flags.
        RecordingPrompt p;
        g_cells = {"5"};
        frmMain::instance()->show();
        QWidget* w = shell::showScreen(QStringLiteral("QY_PROCWIP_CHART"));
        QVERIFY(w);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        QVERIFY(sub);
        const Qt::WindowFlags f = sub->windowFlags();
        QVERIFY(f.testFlag(Qt::WindowTitleHint));
        for (Qt::WindowType hint : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                    Qt::WindowMaximizeButtonHint})
            QVERIFY(!f.testFlag(hint));
        // The main window is deleted at the end of this test.
        delete frmMain::instance();
    }
};

QTEST_MAIN(TestProcWipChart)
#include "test_procwip_chart.moc"
