/*
 * Sets up the man-hour summary as a shell::ReportWindow. manHourTexts gives the framework the
 * names and captions of its controls, and the overrides supply the steps the framework calls.
 * Loading fills the department tick grid and the group combo, and finishLoad sets the date range
 * and hides the group marking list. buildLayout lays out the period columns and puts in no
 * figures.
 */
#include "worktime/QY_TURN_OUT_FOR_SUM_WORKTIME.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "shell/frame/Module.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shell::StripeGridRow;

namespace worktime {

namespace {

// Control names, captions, the date table and column, and the chart window name, all handed to the
// report framework.
shell::ReportTexts manHourTexts() {
    shell::ReportTexts t;
    t.windowName = QStringLiteral("QY_TURN_OUT_FOR_SUM_WORKTIME");
    t.caption = QStringLiteral("Enquiry - Man-Hour Summary by Time");
    t.checkName = QStringLiteral("chkALL");
    t.checkCaption = QStringLiteral("ALL");
    t.tickLabel = QStringLiteral("Department (Click A to select/de-select all)");
    t.tickGridName = QStringLiteral("msfgDepartment");
    t.tickKeyHeader = QStringLiteral("Department");
    t.filterLabel = QStringLiteral("Group List");
    t.filterName = QStringLiteral("cboGroup");
    t.markingName = QStringLiteral("lstGroup");
    t.markingHeader = QStringLiteral("Group");
    t.dateTable = QStringLiteral("fpc_check_deal");
    t.dateColumn = QStringLiteral("check_date");
    t.chartWindow = QStringLiteral("QY_PROCOUTPUT_CHART");
    return t;
}

}  // namespace

QY_TURN_OUT_FOR_SUM_WORKTIME::QY_TURN_OUT_FOR_SUM_WORKTIME(QWidget* parent)
    : shell::ReportWindow(manHourTexts(), parent) {
    Form_Load();
}

void QY_TURN_OUT_FOR_SUM_WORKTIME::finishLoad() {
    InitDateRange(7);
    lstGroup()->hide();
}

void QY_TURN_OUT_FOR_SUM_WORKTIME::setUpResultHeaders() {
    FlexGrid* g = msfgResult;
    // Two header rows over three columns, paired by column; for example, column 2 reads "by Data"
    // over "by Department".
    const QStringList row0 = {"Man-Hour", "Man-Hour", "by Data"};
    const QStringList row1 = {"Man-Hour Type", "Description", "by Department"};
    const int widths[] = {2200, 2200, 1650};
    for (int c = 0; c < 3; ++c) {
        g->setTextMatrix(0, c, row0[c]);
        g->setTextMatrix(1, c, row1[c]);
        g->setColWidth(c, widths[c]);
    }
}

void QY_TURN_OUT_FOR_SUM_WORKTIME::LoadDepartmentList() {
    try {
        db::Recordset rs = Module::personnel().query(
            QStringLiteral("SELECT DISTINCT depno,depname FROM hrt_employee ORDER BY DEPNO DESC"));
        // With no departments, the message is shown and the grid and the group combo are left as
        // they were.
        if (rs.EOF_()) {
            ui::msgBox(QStringLiteral("No Department No. can be found, this function cannot be used..."));
            return;
        }
        FlexGrid* g = msfgDepartment();
        // Keeps only the header row. Each record then appends one striped row with the number in
        // column 1 and the name in column 2; column 0 is left empty.
        g->setRows(1);
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
            g->setRows(g->rows() + 1);
            const int r = g->rows() - 1;
            StripeGridRow(g, r);
            g->setTextMatrix(r, 1, rs.text(QStringLiteral("depno")));
            g->setTextMatrix(r, 2, rs.text(QStringLiteral("depname")));
        }

        db::Recordset groups = Module::personnel().query(
            QStringLiteral("SELECT distinct MANHOUR_GROUP  FROM MANHOUR_GROUP ORDER BY MANHOUR_GROUP "));
        QComboBox* cbo = cboGroup();
        // The blocker keeps the refill and the reset from raising the combo's change signals.
        // Index -1 leaves no group chosen.
        const QSignalBlocker b(cbo);
        cbo->clear();
        for (groups.MoveFirst(); !groups.EOF_(); groups.MoveNext()) cbo->addItem(groups.text(0));
        cbo->setCurrentIndex(-1);
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e, ui::ErrorForm::Report);
    }
}

bool QY_TURN_OUT_FOR_SUM_WORKTIME::GenerateManHourSummary() {
    PeriodLayout layout;
    layout.noTickText = QStringLiteral("No EmpNo has been selected to calculate...");
    layout.firstKey = QStringLiteral("1:1");
    layout.firstDesc = QStringLiteral("1:1 Man-Hour");
    // The department number is bound, not joined into the text.
    layout.elements = [](const QString& depno) {
        // Each department number is matched against MANHOUR_ID, which gives the man-hour entries
        // listed for that department.
        return Module::personnel().query(
            QStringLiteral("SELECT MANHOUR_ID,MANHOUR_DESC,MANHOUR_GROUP  FROM MANHOUR_LIST "
                           "WHERE MANHOUR_ID = ? ORDER BY MANHOUR_ID "),
            {depno});
    };
    // No figures: the summary keeps its headers and day columns.
    return buildPeriodLayout(layout);
}

}  // namespace worktime
