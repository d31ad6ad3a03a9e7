/*
 * A report window in which a tick grid picks items, a From/To pair (held to the data by
 * PeriodPickers) sets the period, and an optional marking list and filter combo narrow the result.
 * Form_Load builds the grids and loads the choices; Generate runs the member's buildLayout and
 * then compute, which fill msfgResult: two header rows, three key columns, then one column per
 * day. Any change to the choices goes through selectionChanged, and ResetOutputResult empties the
 * result back to its headers. View Chart and Export read only the rows still in view, and
 * ChartDataState keeps the chart check's answer until the next reset.
 */
#include "shell/shapes/Report.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/BusyCursor.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "platform/SpreadsheetChart.h"
#include "platform/SpreadsheetRange.h"
#include "platform/SpreadsheetWriter.h"
#include "shell/controls/ListViews.h"
#include "shell/frame/Module.h"
#include "shell/frame/ScreenFrame.h"
#include "shell/frame/Shell.h"
#include "shell/frame/StopProgress.h"
#include "shell/grid/ExportFrame.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ChartWindow.h"
#include "shell/shapes/ScreenKit.h"

namespace shell {

namespace {

// The filter combo's first entry; index 0 means no row is hidden.
const QString kAll = QStringLiteral("<ALL>");
// The pickers' display format, also used for the period written into the exported sheet.
const QString kPickerFormat = QStringLiteral("MM/dd/yyyy HH:mm:ss");
const QString kNoData = QStringLiteral("No data can be found...");

// The numeric value of a cell as the reports read it: anything that is no number is 0.
double cellValue(const QString& text) {
    // " 12.5 " reads as 12.5; "--", "" or "5%" read as 0.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

QLabel* reportLabel(const QString& text, QWidget* buddy, QWidget* parent, int x, int y) {
    QLabel* l = makeCaption(text, buddy, parent);
    l->setFont(makeFont(QStringLiteral("Arial"), 8.4, true));
    l->adjustSize();
    // Positions are in twips and converted here, like every placement in this window.
    l->move(twipsToPixels(x), twipsToPixels(y));
    return l;
}

// Arial, not bold even inside the bold window (a font that leaves the weight open
// inherits the window's).
QFont plainFont(double pointSize) {
    QFont f = makeFont(QStringLiteral("Arial"), pointSize);
    f.setBold(false);
    return f;
}

void place(QWidget* w, int x, int y, int width, int height) {
    w->setGeometry(twipsToPixels(x), twipsToPixels(y), twipsToPixels(width), twipsToPixels(height));
}

// A caption placed above its control ends where the control begins, whatever the
// height of the font that stands for Arial: an Arial-metric font draws the captions a
// few pixels higher than the fonts the twips were set for. The caption rises; only at
// the window's top edge does the control move down instead.
void seatCaptions(QWidget* window) {
    // Only a direct-child caption whose buddy is also a direct child, which starts above its
    // control and overlaps it, is moved. Example: a caption at y 100, 20 high, over a control at y
    // 110 rises to y 90; over a control at y 10 it stops at 0, still overlaps, and the control
    // moves down to 20.
    for (QLabel* caption : window->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        QWidget* control = caption->buddy();
        if (!control || control->parentWidget() != window || caption->y() >= control->y()) continue;
        if (!caption->geometry().intersects(control->geometry())) continue;
        caption->move(caption->x(), std::max(0, control->y() - caption->height()));
        if (caption->geometry().intersects(control->geometry()))
            control->move(control->x(), caption->y() + caption->height());
    }
}

// Runs a step under the report's error trap; false when it failed.
bool trapped(const std::function<void()>& step) { return ui::Trapped(step, ui::ErrorForm::Report); }

}  // namespace

// A day starts at From's time of day: From 01/05 08:00 and 01/07 07:00 give daysTo 2, minus 1
// because 07:00 is before 08:00, so day index 1.
qint64 periodDayIndex(const QDate& fromDate, const QTime& fromTime, const QDate& date, const QTime& time) {
    // By calendar date, not by elapsed seconds: a day that summer time shortens or
    // lengthens is still one day.
    return fromDate.daysTo(date) - (time < fromTime ? 1 : 0);
}

int periodDayCount(const QDateTime& from, const QDateTime& to) {
    // The index of the To moment plus one: From 01/05 08:00 to 01/07 09:00 gives index 2, so 3 day
    // columns.
    const qint64 n = periodDayIndex(from.date(), from.time(), to.date(), to.time()) + 1;
    // A To before From gives a negative count, read as no days; a huge one is capped at the
    // largest int.
    return n < 0 ? 0 : int(std::min<qint64>(n, std::numeric_limits<int>::max()));
}

ReportWindow::ReportWindow(const ReportTexts& texts, QWidget* parent) : QWidget(parent), texts_(texts) {
    setObjectName(texts_.windowName);
    setWindowTitle(texts_.caption);
    // Every child inherits bold Arial 9 unless given plainFont.
    setFont(makeFont(QStringLiteral("Arial"), 9, true));
    setFixedSize(twipsToPixels(texts_.width), twipsToPixels(texts_.height));
    // Only the controls are built here; their layout and data wait for Form_Load.
    buildControls();
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::buildControls() {
    chkBox = new QCheckBox(texts_.checkCaption, this);
    chkBox->setObjectName(texts_.checkName);
    place(chkBox, 120, 80, 2445, 225);
    // clicked comes from the user only, so checking the box from code does not rebuild the grids.
    connect(chkBox, &QCheckBox::clicked, this, &ReportWindow::chkBox_Click);

    tickGrid = new FlexGrid(texts_.tickGridName, this);
    tickGrid->setAccessibleName(texts_.tickLabel);
    place(tickGrid, 120, 585, 5520, 1650);
    Label1 = reportLabel(texts_.tickLabel, tickGrid, this, 120, 345);
    Label1->setObjectName(QStringLiteral("Label1"));
    // ToggleTickRow works from the grid's mouse row and column, not from the current cell.
    connect(tickGrid, &FlexGrid::clicked, this, &ReportWindow::ToggleTickRow);

    dtpFr = new QDateTimeEdit(this);
    dtpFr->setObjectName(QStringLiteral("dtpFr"));
    dtpFr->setDisplayFormat(kPickerFormat);
    dtpFr->setCalendarPopup(true);
    place(dtpFr, 6000, 345, 2145, 330);
    Label9 = reportLabel(texts_.fromCaption, dtpFr, this, 6000, 120);
    Label9->setObjectName(QStringLiteral("Label9"));

    dtpTo = new QDateTimeEdit(this);
    dtpTo->setObjectName(QStringLiteral("dtpTo"));
    dtpTo->setDisplayFormat(kPickerFormat);
    dtpTo->setCalendarPopup(true);
    place(dtpTo, 6000, 1065, 2145, 330);
    Label3 = reportLabel(texts_.toCaption, dtpTo, this, 6000, 825);
    Label3->setObjectName(QStringLiteral("Label3"));
    // Each change the user makes is held within the data, then resets the result; code
    // sets the pickers quietly.
    period_ = new PeriodPickers(
        dtpFr, dtpTo, [this] { return session(); }, texts_.dateTable, texts_.dateColumn, texts_.toBound, this);
    connect(period_, &PeriodPickers::changed, this, [this] { selectionChanged(); });

    filterCombo = new QComboBox(this);
    filterCombo->setObjectName(texts_.filterName);
    filterCombo->setFont(plainFont(8.4));
    place(filterCombo, 6000, 1905, 2145, 330);
    Label2 = reportLabel(texts_.filterLabel, filterCombo, this, 6000, 1635);
    Label2->setObjectName(QStringLiteral("Label2"));
    // activated fires only on a user's choice; code that changes the index calls FilterRowsByCombo
    // itself, as ResetOutputResult does.
    connect(filterCombo, &QComboBox::activated, this, &ReportWindow::FilterRowsByCombo);

    markingList = new QTreeWidget(this);
    markingList->setObjectName(texts_.markingName);
    markingList->setAccessibleName(texts_.markingHeader);
    place(markingList, 8235, 165, 2835, 2070);
    markingList->header()->setSectionsClickable(true);
    connect(markingList->header(), &QHeaderView::sectionClicked, this, &ReportWindow::ToggleAllListItems);
    // itemChanged fires for any column's data, so only a change in column 0, the check column,
    // resets the result.
    connect(markingList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
        if (column == 0) ResetOnItemCheck();
    });

    cmdGenerate = makeShapeButton(QStringLiteral("cmdGenerate"), QStringLiteral("Generate"), this);
    place(cmdGenerate, 11325, 90, 1215, 450);
    cmdViewChart = makeShapeButton(QStringLiteral("cmdViewChart"), QStringLiteral("View Chart"), this);
    place(cmdViewChart, 11325, 540, 1215, 450);
    cmdExport = makeShapeButton(QStringLiteral("cmdExport"), QStringLiteral("Export"), this);
    place(cmdExport, 11325, 990, 1215, 450);
    cmdExit = makeShapeButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), this);
    place(cmdExit, 11325, 1440, 1215, 450);
    connect(cmdGenerate, &QPushButton::clicked, this, &ReportWindow::cmdGenerate_Click);
    connect(cmdViewChart, &QPushButton::clicked, this, &ReportWindow::cmdViewChart_Click);
    connect(cmdExport, &QPushButton::clicked, this, &ReportWindow::cmdExport_Click);
    connect(cmdExit, &QPushButton::clicked, this, &ReportWindow::cmdExit_Click);

    // The tick count is kept as this box's hidden text, starting at "0"; tickCount reads it and
    // ToggleTickRow writes it.
    txtChoose = new QLineEdit(QStringLiteral("0"), this);
    txtChoose->setObjectName(QStringLiteral("txtChoose"));
    txtChoose->setAccessibleName(QStringLiteral("Number of ticked items"));
    txtChoose->setAlignment(Qt::AlignCenter);
    txtChoose->setFont(plainFont(8.4));
    place(txtChoose, 11880, 1920, 645, 330);
    txtChoose->hide();

    msfgResult = new FlexGrid(QStringLiteral("msfgResult"), this);
    msfgResult->setAccessibleName(CaptionSubject(texts_.caption));
    place(msfgResult, 120, 2280, 12555, 5280);
    // A hidden working grid where buildMergedItemList builds the item/element table before the
    // result is filled.
    msfgw = new FlexGrid(QStringLiteral("msfgw"), this);
    place(msfgw, 6960, 3720, 5475, 2475);
    msfgw->hide();

    // A member without the From picker or the filter combo keeps them out of sight.
    dtpFr->setVisible(texts_.fromPicker);
    Label9->setVisible(texts_.fromPicker);
    filterCombo->setVisible(texts_.filterInUse);
    Label2->setVisible(texts_.filterInUse);
}

// Text that is no number reads as 0, the same as no ticks.
int ReportWindow::tickCount() const { return txtChoose->text().trimmed().toInt(); }

// The window is laid out before seatCaptions so captions are judged against final positions, and
// the grids are initialised before loadSelections fills them.
void ReportWindow::Form_Load() {
    layOutWindow();
    seatCaptions(this);
    PlaceChildForm(this);
    InitGrids();
    loadSelections();
    finishLoad();
}

void ReportWindow::InitGrids() {
    // The whole setup runs under one trap: a failure shows the report's error box and skips the
    // remaining steps.
    trapped([this] {
        txtChoose->setText(QStringLiteral("0"));
        txtChoose->setReadOnly(true);

        // InitListView removes every column, so the list keeps exactly its two.
        InitListView(markingList, true);
        AddListColumn(markingList, QStringLiteral("A"), 300);
        AddListColumn(markingList, texts_.markingHeader, texts_.markingWidth);

        FormatFlexGrid(tickGrid, true);
        tickGrid->setRows(1);
        // Columns from 3 on are tickHiddenCols extra columns, given width 0 below so they carry
        // data out of sight.
        tickGrid->setCols(3 + texts_.tickHiddenCols);
        tickGrid->setTextMatrix(0, 0, QStringLiteral("A"));
        tickGrid->setTextMatrix(0, 1, texts_.tickKeyHeader);
        tickGrid->setTextMatrix(0, 2, texts_.tickDescHeader);
        tickGrid->setColWidth(0, 300);
        tickGrid->setColWidth(1, texts_.tickKeyWidth);
        tickGrid->setColWidth(2, texts_.tickDescWidth);
        for (int c = 3; c < tickGrid->cols(); ++c) tickGrid->setColWidth(c, 0);
        tickGrid->setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
        tickGrid->setColAlignment(2, Qt::AlignLeft | Qt::AlignVCenter);

        msfgResult->hide();
        FormatFlexGrid(msfgResult, true);
        // Three rows and four columns give the header setup room to work in; ResetOutputResult
        // then cuts the rows to the two header rows.
        msfgResult->setRows(3);
        msfgResult->setCols(4);
        // Two header rows and three key columns stay in view; the heading row and the
        // two key columns merge equal neighbours (column 1 within column 0's runs).
        msfgResult->setFixedRows(2);
        msfgResult->setFixedCols(3);
        msfgResult->setMergeCells(FlexGrid::MergeMode::RestrictAll);
        msfgResult->setMergeRow(0, true);
        msfgResult->setMergeCol(0, true);
        msfgResult->setMergeCol(1, true);
        msfgResult->setColAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
        msfgResult->setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
        setUpResultHeaders();
        // The bounds use the counts left after setUpResultHeaders; with the 3 by 4 set above, that
        // is rows 0 to 1 and columns 0 to 2.
        for (int r = 0; r <= msfgResult->rows() - 2; ++r)
            for (int c = 0; c <= msfgResult->cols() - 2; ++c) msfgResult->setCellAlignment(r, c, Qt::AlignCenter);
        msfgResult->show();

        initExtraGrids();
        ResetOutputResult();
    });
}

void ReportWindow::ResetOutputResult() {
    // Two rows are the headers only; every enable check below reads rows() > 2 as "there is a
    // result".
    msfgResult->setRows(2);
    msfgResult->setCols(texts_.resetCols);
    if (texts_.filterInUse) {
        {
            // Blocked so clearing and refilling emit nothing; the explicit call below then finds
            // no data rows, holds index 0 and turns View Chart off.
            QSignalBlocker b(filterCombo);
            filterCombo->clear();
            filterCombo->addItem(kAll);
            filterCombo->setCurrentIndex(0);
        }
        FilterRowsByCombo();  // choosing it runs its Click
    }
    cmdViewChart->setEnabled(texts_.viewChartWithData && msfgResult->rows() > 2);
    resetExtras();
    cmdExport->setEnabled(msfgResult->rows() > 2);
    // 1 means "not yet known"; HasChartData raises it above 1 when it finds a value worth
    // charting, and resetting here makes the next check run again.
    ChartDataState = 1;
}

void ReportWindow::InitDateRange(int days) {
    const QDateTime now = nowToSecond();
    // Days 7 at 03/10 14:22:05 give From 03/03 00:00:01 and To 03/10 14:22:05.
    setPicker(dtpFr, QDateTime(now.date().addDays(-days), QTime(0, 0, 1)));
    setPicker(dtpTo, now);
}

void ReportWindow::dtpFr_Change() {
    // The same path as a user change: clamp first, then reset the result.
    period_->clamp(PickerEnd::From);
    selectionChanged();
}

void ReportWindow::dtpTo_Change() {
    period_->clamp(PickerEnd::To);
    selectionChanged();
}

void ReportWindow::ToggleTickRow() {
    FlexGrid* g = tickGrid;
    // A tick grid with only its header row has nothing to toggle.
    if (g->rows() <= 1) return;
    auto step = [this, g](int r) {
        ToggleGridCheck(g, r);
        int n = tickCount();
        // After the toggle, a non-empty column 0 means the row is now ticked, so the count goes
        // up; otherwise it goes down.
        n += g->textMatrix(r, 0).isEmpty() ? -1 : 1;
        txtChoose->setText(QString::number(n));
    };
    // A click on the header corner inverts every row, one by one; it does not tick all of them.
    // The count follows each inversion.
    if (g->mouseRow() == 0 && g->mouseCol() == 0) {
        for (int r = 1; r < g->rows(); ++r) step(r);
        g->setRow(1);
        if (texts_.resetOnTick) ResetOutputResult();
    } else if (g->mouseCol() == 0 && g->mouseRow() > 0) {
        step(g->mouseRow());
        if (texts_.resetOnTick) ResetOutputResult();
    }
}

void ReportWindow::ToggleAllListItems(int column) {
    // Only the section captioned "A", the check column, inverts the items. The blocker keeps
    // itemChanged from resetting once per item; a single selectionChanged follows for any header
    // click.
    if (markingList->headerItem()->text(column) == QStringLiteral("A")) {
        QSignalBlocker b(markingList);
        for (int i = 0; i < markingList->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = markingList->topLevelItem(i);
            it->setCheckState(0, it->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
    }
    selectionChanged();
}

void ReportWindow::ResetOnItemCheck() { selectionChanged(); }

void ReportWindow::chkBox_Click() {
    // The grids are rebuilt first, and the selections are reloaded under their own trap, so a
    // failing load still leaves initialised grids.
    InitGrids();
    trapped([this] { loadSelections(); });
}

void ReportWindow::SetStatusText(const QString& text) { setStatusText(text); }

void ReportWindow::cmdGenerate_Click() {
    // A layout that fails stops Generate and leaves the result cleared: nothing half
    // laid out can be charted or exported.
    bool laidOut = false;
    if (!trapped([&] { laidOut = buildLayout(); })) {
        ResetOutputResult();
        cmdViewChart->setEnabled(false);
        cmdExport->setEnabled(false);
        msfgResult->show();
        return;
    }
    // buildLayout returned false after its own message (no ticks, nothing found): Generate stops
    // without clearing further.
    if (!laidOut) return;
    bool stopped = false;
    const bool ok = trapped([&] {
        try {
            compute();
        } catch (const GenerateStopped&) {
            stopped = true;
            return;
        }
        SetStatusText(QStringLiteral("Ready"));
        if (texts_.viewChartWithData) cmdViewChart->setEnabled(msfgResult->rows() > 2);
        cmdExport->setEnabled(msfgResult->rows() > 2);
        msfgResult->show();
    });
    if (!ok || stopped) {
        // A run that failed or was stopped half-way leaves no half-computed result behind.
        ResetOutputResult();
        cmdViewChart->setEnabled(false);
        cmdExport->setEnabled(false);
        msfgResult->show();
        if (stopped) SetStatusText(QStringLiteral("Stopped"));
    }
}

bool ReportWindow::buildPeriodLayout(const PeriodLayout& layout) {
    bool result = true;
    const bool ok = trapped([&] {
        ResetOutputResult();
        FormatFlexGrid(msfgw, true);
        // The working grid starts with its two header rows and one row for the layout's first key.
        msfgw->setRows(3);
        msfgw->setCols(3);
        msfgw->setFixedRows(2);
        msfgw->setColWidth(1, 2360);
        msfgw->setTextMatrix(0, 1, QStringLiteral("Part No"));
        msfgw->setTextMatrix(1, 0, QStringLiteral("Process ID"));
        msfgw->setTextMatrix(1, 1, QStringLiteral("Process Desc"));

        // Checked after the reset, so a refused Generate leaves the result empty.
        if (!selectionReady(layout.noTickText, layout.markingInUse)) {
            result = false;
            return;
        }
        ui::BusyCursor busy;
        buildMergedItemList(layout);
        // Three rows mean no ticked item returned any element beyond the first key row.
        if (msfgw->rows() <= 3) {
            ui::msgBox(QStringLiteral("Process cannot be found"));
            result = false;
            return;
        }
        layOutDayColumns();
        // addRows is optional; without it only the day columns are laid out.
        if (layout.addRows) layout.addRows();
        msfgResult->show();
    });
    if (!ok) {
        // What was laid out before the error is no result.
        ResetOutputResult();
        msfgResult->show();
        return false;
    }
    return result;
}

bool ReportWindow::selectionReady(const QString& noTickText, bool markingInUse) {
    if (tickCount() == 0) {
        ui::msgBox(noTickText);
        tickGrid->setFocus();
        return false;
    }
    if (markingInUse) {
        bool any = false;
        for (int i = 0; i < markingList->topLevelItemCount(); ++i)
            any = any || markingList->topLevelItem(i)->checkState(0) == Qt::Checked;
        if (!any) {
            ui::msgBox(QStringLiteral("Please select at least 1 marking type for searching..."));
            markingList->setFocus();
            return false;
        }
    }
    return true;
}

void ReportWindow::buildMergedItemList(const PeriodLayout& layout, FlexGrid* into) {
    // Columns 2 onward are the ticked items in tick-grid order. Rows from 2 are the union of their
    // elements, keyed by column 0. An item's cell is blank when it has that element and "--" when
    // it does not.
    FlexGrid* w = into ? into : msfgw;
    const QString missing = QStringLiteral("--");
    w->hide();
    w->setRows(3);
    w->setTextMatrix(2, 0, layout.firstKey);
    w->setTextMatrix(2, 1, layout.firstDesc);

    const int items = tickCount();
    // Column 0 holds the key, column 1 the description, and columns 2 to items+1 one per ticked
    // item.
    w->setCols(items + 2);
    int col = 1;
    // The walk stops once every item column is filled, even if ticked rows remain below.
    for (int r = 1; r < tickGrid->rows() && col < items + 1; ++r) {
        if (tickGrid->textMatrix(r, 0).isEmpty()) continue;
        ++col;
        w->setColAlignment(col, Qt::AlignCenter);
        const QString key = tickGrid->textMatrix(r, 1);
        w->setTextMatrix(0, col, key);
        // Width per character: one character gets 450, two get 225 each (450 in all), longer keys
        // 150 each, so "ABCD" is 600.
        const int per = key.size() == 1 ? 450 : key.size() == 2 ? 225 : 150;
        w->setColWidth(col, key.size() * per);
    }

    // Inserting a row below `at` moves the rows beneath it down by one.
    auto insertRowAfter = [w](int at) {
        w->setRows(w->rows() + 1);
        // Copies from the bottom up so no row is overwritten before it has been moved; the freed
        // row at+1 is then cleared and returned.
        for (int r = w->rows() - 1; r > at + 1; --r)
            for (int c = 0; c < w->cols(); ++c) w->setTextMatrix(r, c, w->textMatrix(r - 1, c));
        for (int c = 0; c < w->cols(); ++c) w->setTextMatrix(at + 1, c, QString());
        return at + 1;
    };

    for (int i = 1; i <= items; ++i) {
        const int ic = i + 1;
        db::Recordset rs = layout.elements(w->textMatrix(0, ic));
        QStringList keys;
        // L is the row of this item's last matched or inserted element, so a new element is
        // inserted just below it, keeping the item's own order.
        int L = 2;
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
            const QString key = rs.text(0);
            const QString desc = rs.text(1);
            keys << key;
            // The first item's elements are appended in query order and never marked missing.
            if (i == 1) {
                w->setRows(w->rows() + 1);
                const int r = w->rows() - 1;
                w->setTextMatrix(r, 0, key);
                w->setTextMatrix(r, 1, desc);
                w->setTextMatrix(r, ic, QString());
                continue;
            }
            int found = -1;
            // The search starts at row 2, so the first key row can be matched too.
            for (int r = 2; r < w->rows(); ++r) {
                if (w->textMatrix(r, 0) == key) {
                    found = r;
                    break;
                }
            }
            if (found >= 0) {
                w->setTextMatrix(found, ic, QString());
                L = found;
            } else {
                L = insertRowAfter(L);
                w->setTextMatrix(L, 0, key);
                w->setTextMatrix(L, 1, desc);
                // A key new to this item was absent from every earlier item, so those columns get
                // "--".
                for (int c = 2; c < ic; ++c) w->setTextMatrix(L, c, missing);
            }
        }
        if (i == 1) continue;
        // Rows below the last element get "--". If the item has any element, the membership pass
        // below then remarks every row from 3; if it has none, this pass has already marked every
        // row after row 2.
        for (int r = L + 1; r < w->rows(); ++r) w->setTextMatrix(r, ic, missing);
        if (!keys.isEmpty()) {
            for (int r = 3; r < w->rows(); ++r)
                w->setTextMatrix(r, ic, keys.contains(w->textMatrix(r, 0)) ? QString() : missing);
        }
    }
}

void ReportWindow::layOutDayColumns() {
    msfgResult->hide();
    const QDateTime from = dtpFr->dateTime();
    const int days = periodDayCount(from, dtpTo->dateTime());
    // Columns 0 to 2 are the keys; from 01/05 08:00 to 01/07 09:00 gives 3 days and 6 columns
    // headed 01/05, 01/06 and 01/07.
    msfgResult->setCols(days + 3);
    msfgResult->setColAlignment(2, Qt::AlignLeft | Qt::AlignVCenter);
    for (int d = 0; d < days; ++d) {
        const int c = 3 + d;
        msfgResult->setColAlignment(c, Qt::AlignCenter);
        const QString head = from.addDays(d).toString(QStringLiteral("MM/dd/yyyy"));
        msfgResult->setTextMatrix(0, c, head);
        // 90 twips per character: a 10-character date gives 900.
        msfgResult->setColWidth(c, 90 * int(head.size()));
    }
}

void ReportWindow::FilterRowsByCombo() {
    const int index = filterCombo->currentIndex();
    if (index < 0) return;
    // With no result rows, the combo goes back to <ALL> without emitting anything, and View Chart
    // goes off.
    if (msfgResult->rows() <= 2) {
        QSignalBlocker b(filterCombo);
        filterCombo->setCurrentIndex(0);
        cmdViewChart->setEnabled(false);
        return;
    }
    // View Chart is enabled only while one value is chosen, never for <ALL>.
    cmdViewChart->setEnabled(index > 0);
    ui::BusyCursor busy;
    const int rows = msfgResult->rows();
    ProgressStart(rows + 1);
    msfgResult->hide();
    const QString chosen = filterCombo->currentText();
    for (int r = 2; r < rows; ++r) {
        // Every row is first given its height back, so rows a previous filter hid reappear; then
        // rows whose column 0 differs from the choice are hidden with height 0.
        msfgResult->setRowHeight(r, 380);
        if (index > 0 && chosen != msfgResult->textMatrix(r, 0)) msfgResult->setRowHeight(r, 0);
        ProgressStep(r);
    }
    msfgResult->show();
    msfgResult->setFocus();
    ProgressEnd();
}

bool ReportWindow::HasChartData() {
    if (msfgResult->rows() <= 2) {
        ui::msgBox(kNoData);
        return false;
    }
    // With chartAnswerKept, a positive answer stands until ResetOutputResult sets the state back
    // to 1.
    if (texts_.chartAnswerKept && ChartDataState >= 2) return true;
    ChartDataState = 1;
    ui::BusyCursor busy;
    // The scan stops at the first positive cell: the state becomes 2 and both loops end.
    for (int c = texts_.chartFirstCol; c < msfgResult->cols() && ChartDataState == 1; ++c) {
        for (int r = 2; r < msfgResult->rows(); ++r) {
            // Rows hidden by the filter are passed over unless the member counts them.
            if (!texts_.chartCountsHiddenRows && msfgResult->rowHidden(r)) continue;
            const QString t = resultText(r, c);
            if (t.isEmpty()) continue;
            if (texts_.chartPassesDashes && t == QLatin1String("--")) continue;
            // Percentages are no quantity to chart.
            if (t.endsWith(QLatin1Char('%'))) continue;
            if (cellValue(t) > 0) {
                ++ChartDataState;
                break;
            }
        }
    }
    return ChartDataState > 1;
}

void ReportWindow::ShowChartWindow() {
    const QString name = texts_.chartWindow;
    if (name.isEmpty()) return;
    // Any open chart window is closed first, so the one shown is built from the current result.
    unloadScreen(name);
    if (msfgResult->rows() <= 2) {
        ui::msgBox(kNoData);
        return;
    }
    if (HasChartData()) {
        if (!showScreen(name))
            ui::msgBox(QStringLiteral("0, The chart window cannot be shown"), ui::Buttons::Ok, ui::Icon::Critical);
    } else {
        ui::msgBox(kNoData);
    }
}

void ReportWindow::cmdExit_Click() { ExitClosingSharedRs(this); }

void ReportWindow::ExportOutputReport() {
    using spreadsheet::Range;
    FlexGrid* g = msfgResult;
    ExportFrame frame;
    // Fewer than three rows means no data row beyond the two headers.
    frame.empty = g->rows() < 3;
    frame.ready = [&] {
        if (!HasChartData()) {
            ui::msgBox(QStringLiteral("No data can be found"));
            return false;
        }
        // A result wider than 256 columns is refused before any sheet is written.
        if (g->cols() > 256) {
            ui::msgBox(QStringLiteral("Excel cannot receive more than 252 days datas..."));
            return false;
        }
        return true;
    };
    frame.progress = true;
    // A stopped detail gives the workbook up unseen; nothing else changes.
    try {
        ExportSheet(frame, [&](spreadsheet::SpreadsheetWriter& sheet) {
            ProgressStart(g->rows() + 1);
            const int cols = g->cols();
            const QDateTime from = dtpFr->dateTime();
            const QDateTime to = dtpTo->dateTime();

            sheet.setText(1, 1, texts_.exportTitle);
            sheet.setText(2, 1, QStringLiteral("Move Out From ") + from.toString(kPickerFormat));
            sheet.setText(2, 2, QStringLiteral("To ") + to.toString(kPickerFormat));
            // A ticked marking goes to the column of its list position.
            for (int i = 0; i < markingList->topLevelItemCount(); ++i) {
                QTreeWidgetItem* it = markingList->topLevelItem(i);
                if (it->checkState(0) == Qt::Checked) sheet.setText(3, i + 1, it->text(1).trimmed());
            }
            sheet.freezePanes(6, 1);
            // Row 5 takes the result's heading row.
            for (int c = 0; c < cols; ++c) sheet.setValue(5, c + 1, resultText(0, c));

            int n = 0;
            for (int r = 2; r < g->rows(); ++r) {
                // Only rows in view whose last column is positive are written, from sheet row 6:
                // the third such row goes to row 8.
                if (!g->rowHidden(r) && cellValue(resultText(r, cols - 1)) > 0) {
                    ++n;
                    for (int c = 0; c < cols; ++c) sheet.setValue(5 + n, c + 1, resultText(r, c));
                }
                ProgressStep(r);
            }
            // Autofit covers the title rows and the rows written; n stays 0 when none was.
            sheet.autofitColumns(Range(1, 1, n + 5, cols));

            // Every record behind the result is listed, a single one too.
            if (hasDetail()) {
                sheet.setText(n + 7, 1, QStringLiteral("Output Detail"));
                const QStringList heads = {"Process", "Part No", "Date", "Lot No", "Out Time", "Out QTY"};
                for (int c = 0; c < heads.size(); ++c) sheet.setText(n + 8, c + 1, heads[c]);
                ProgressStart(g->rows());
                qint64 records = 0, written = 0;
                // The visible rows' record counts are summed first, so progress can be shown as a
                // share of the whole.
                for (int r = 2; r < g->rows(); ++r)
                    if (!g->rowHidden(r)) records += detailCount(r);
                // A long period's detail runs to many rows: it shows how far it is and can be
                // stopped, as Generate can.
                StopProgress progress(this, windowTitle());
                const QString doing = QStringLiteral("Writing Output Detail...");
                int row = n + 8;
                for (int r = 2; r < g->rows(); ++r) {
                    if (g->rowHidden(r)) continue;
                    detailOf(r, [&](const ReportDetail& d) {
                        ++row;
                        sheet.setValue(row, 1, d.process);
                        sheet.setValue(row, 2, d.part);
                        sheet.setValue(row, 3, d.date);
                        sheet.setValue(row, 4, d.lot);
                        sheet.setValue(row, 5, d.outTime);
                        sheet.setValue(row, 6, d.qty);
                        ++written;
                        // Per mille written: 250 of 1000 records gives 250. The max keeps the
                        // share at or below 1000 when more records come than were counted, and
                        // avoids dividing by zero.
                        if (!progress.step(int(1000 * written / std::max<qint64>(records, written)), doing))
                            throw GenerateStopped();
                    });
                    ProgressStep(r);
                }
                // At least six columns are fitted, the width of the detail headings.
                sheet.autofitColumns(Range(1, 1, row, cols <= 6 ? 6 : cols));
            }

            if (cmdViewChart->isEnabled()) {
                const Range source =
                    Range::fromA1(QStringLiteral("C5:") + spreadsheet::columnName(cols - 1) + QString::number(n + 5));
                spreadsheet::Chart chart;
                chart.type = spreadsheet::ChartType::ColumnClustered;
                chart.series = spreadsheet::seriesFromRange(source, spreadsheet::PlotBy::Rows);
                const QString mask = QStringLiteral("MM/dd/yyyy HH:mm:ss");
                chart.title = filterCombo->currentText() + texts_.chartTitleText + QStringLiteral(" (") +
                              from.toString(mask) + QStringLiteral(" - ") + to.toString(mask) + QStringLiteral(")");
                chart.legend = spreadsheet::LegendPosition::Bottom;
                chart.categoryAxis.fontName = QStringLiteral("Arial");
                const int days = cols - 4;
                // cols 14 give 10 days and size 10; 11 to 20 days give 8; more give 6.
                chart.categoryAxis.fontSize = days <= 10 ? 10 : days <= 20 ? 8 : 6;
                chart.categoryAxis.numberFormat = QStringLiteral("m/d/yy");
                // A thin, continuous border in the palette's colour 57, black.
                chart.borderColor = QColor(0, 0, 0);
                chart.borderWidth = 0.75;
                chart.onChartSheet = true;
                // A selection without a series row draws nothing; no chart sheet is added then.
                if (!chart.series.isEmpty()) sheet.addChart(chart);
            }
            // Wrapping is turned off over everything written, charts aside.
            sheet.setWrapText(sheet.usedRange(), false);
        });
    } catch (const GenerateStopped&) {
        // The progress display is closed, and the status tells the user the export stopped.
        ProgressEnd();
        SetStatusText(QStringLiteral("Stopped"));
    }
}

// The session behind every statement of this window, including the PeriodPickers clamp through the
// lambda in buildControls.
db::Session ReportWindow::session() const { return Module::personnel(); }

// The chart check and the export read result cells through this.
QString ReportWindow::resultText(int row, int col) const { return msfgResult->textMatrix(row, col); }

}  // namespace shell
