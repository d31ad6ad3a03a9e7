#pragma once
// The report window shared by the period reports: a tick grid of items with its tick
// count, a marking list, a period, Generate, one filter combo over the result, View
// Chart and Export with a drawn chart. A report states its names and texts, its
// loader, its layout and its computation; everything else lives here.
//
// Result grid rows: 0 and 1 are the two fixed header rows, columns 0 to 2 fixed key columns;
// data rows start at row 2, day columns at column 3. Column 0 of a data row holds the
// value the filter combo compares with.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <functional>

#include "platform/Recordset.h"
#include "platform/Session.h"
#include "shell/shapes/PeriodPickers.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace db {
class Recordset;
}

namespace shell {

class FlexGrid;

// The names and texts a report gives its window.
struct ReportTexts {
    QString windowName;
    QString caption;
    QString checkName;  // chkALL, chkPart
    QString checkCaption;
    QString tickLabel;      // over the tick grid, ending in "(Click A to select/de-select all)"
    QString tickGridName;   // msfgDepartment, msfgPartNo
    QString tickKeyHeader;  // header of the key column
    QString filterLabel;    // over the filter combo
    QString filterName;     // cboGroup, cboProc
    QString markingName;    // lstGroup, lstMarking
    QString markingHeader;
    // The period clamp keeps the pickers within the earliest and latest of this column.
    QString dateTable;
    QString dateColumn;
    // The chart window View Chart opens.
    QString chartWindow;
    // Export texts.
    QString exportTitle = QStringLiteral("Process Output");
    QString chartTitleText = QStringLiteral(" Process Output Chart");

    // ---- How a member differs from the period reports (the defaults) ----
    int width = 12780, height = 7656;  // twips
    // Tick grid columns after "A"; hidden columns (width 0) may follow.
    int tickKeyWidth = 1700;
    QString tickDescHeader = QStringLiteral("Description");
    int tickDescWidth = 2800;
    int tickHiddenCols = 0;
    int markingWidth = 2100;
    // A tick change resets the result (false: the result stays until the next Generate).
    bool resetOnTick = true;
    // Pickers: the From picker is in use; their captions.
    bool fromPicker = true;
    QString fromCaption = QStringLiteral("Move Out From");
    QString toCaption = QStringLiteral("To");
    // The To picker's data bound: at or before the latest time, or (a cut-off) at or
    // after the earliest. From is always kept at or after the earliest.
    PeriodPickers::ToBound toBound = PeriodPickers::ToBound::Latest;
    // The filter combo is in use.
    bool filterInUse = true;
    // Columns of the result grid after a reset.
    int resetCols = 3;
    // HasChartData: first column scanned; "--" passed over; hidden rows counted; the
    // answer kept in ChartDataState until the next reset.
    int chartFirstCol = 3;
    bool chartPassesDashes = false;
    bool chartCountsHiddenRows = false;
    bool chartAnswerKept = false;
    // View Chart enabled while the result has data rows (else only while a filter
    // entry other than "<ALL>" is chosen).
    bool viewChartWithData = false;
};

// One per-lot record a report keeps for the export's detail section.
struct ReportDetail {
    QString process, part, date, lot, outTime, qty;
};

// What a computation throws when the user stopped it (Stop or Esc on its progress).
struct GenerateStopped {};

// The production day of a time in a period: production day k runs from From's time of
// day on the k-th calendar date after From's date to the same time on the next date;
// negative before From.
qint64 periodDayIndex(const QDate& fromDate, const QTime& fromTime, const QDate& date, const QTime& time);
// Number of day columns for a period: one for each production day from From's to the
// one that holds To (Int(To - From) + 1 on the wall clock); never below 0.
int periodDayCount(const QDateTime& from, const QDateTime& to);

class ReportWindow : public QWidget {
    Q_OBJECT
public:
    ~ReportWindow() override;

    // Controls (named as the report names them).
    QCheckBox* chkBox = nullptr;
    QLabel* Label1 = nullptr;
    FlexGrid* tickGrid = nullptr;
    QLabel* Label9 = nullptr;
    QDateTimeEdit* dtpFr = nullptr;
    QLabel* Label3 = nullptr;
    QDateTimeEdit* dtpTo = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* filterCombo = nullptr;
    QTreeWidget* markingList = nullptr;
    QPushButton* cmdGenerate = nullptr;
    QPushButton* cmdViewChart = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdExit = nullptr;
    QLineEdit* txtChoose = nullptr;
    FlexGrid* msfgResult = nullptr;
    FlexGrid* msfgw = nullptr;

    qint16 ChartDataState = 1;

    const ReportTexts& texts() const { return texts_; }
    int tickCount() const;

    void InitGrids();
    void ResetOutputResult();
    void InitDateRange(int days);
    bool HasChartData();
    void SetStatusText(const QString& text);
    void ToggleTickRow();
    void ToggleAllListItems(int column);
    void ResetOnItemCheck();
    void FilterRowsByCombo();
    void ShowChartWindow();
    void ExportOutputReport();
    // Period clamp of each picker, as after a change by the user.
    void dtpFr_Change();
    void dtpTo_Change();
    // Sets a picker from code: runs neither the clamp nor a reset.
    static void setPicker(QDateTimeEdit* p, const QDateTime& value) { setPickerQuietly(p, value); }
    PeriodPickers* period() const { return period_; }

public slots:
    void chkBox_Click();
    void cmdGenerate_Click();
    void cmdViewChart_Click() { ShowChartWindow(); }
    void cmdExport_Click() { exportResult(); }
    void cmdExit_Click();

protected:
    ReportWindow(const ReportTexts& texts, QWidget* parent = nullptr);

    // Placement (then every caption is seated above its control by its measured
    // height), InitGrids (which ends with the reset), the loader, then finishLoad().
    // Reports call it at the end of their constructor.
    void Form_Load();
    // Places the controls where the member wants them (before the set-up).
    virtual void layOutWindow() {}

    // The session every statement of the report runs on (shop-floor reports return
    // Module::shopFloor(), whatever connection they use).
    virtual db::Session session() const;
    // The report's loader: fills the tick grid and the marking list.
    virtual void loadSelections() = 0;
    // The default period and the report's own finishing steps.
    virtual void finishLoad() {}
    // Header texts and widths of the three fixed result columns.
    virtual void setUpResultHeaders() = 0;
    // The report's own extra grids (InitGrids step 5).
    virtual void initExtraGrids() {}
    // The report's own steps of the reset (a pop-up over the result hides).
    virtual void resetExtras() {}
    // What a picker or marking change runs after the clamp (the result reset; the
    // yield report reloads its master lots).
    virtual void selectionChanged() { ResetOutputResult(); }
    // The layout step of Generate; false stops Generate (its message already shown).
    virtual bool buildLayout() = 0;
    // The computation between the layout and Generate's finish. One the user stops throws
    // GenerateStopped: Generate then leaves the result empty and says so.
    virtual void compute() {}
    // A result cell as the report holds it: the grid's text, unless the report keeps its
    // result as a value. The chart-data test and the export read it.
    virtual QString resultText(int row, int col) const;
    // The export's detail section: whether the report has one, the per-lot records
    // behind one result row, in order (none in most reports), and how many they are (the
    // section's progress). The section shows its progress and stops on Stop or Esc: the
    // workbook is then given up and the status bar says "Stopped".
    virtual bool hasDetail() const { return false; }
    virtual void detailOf(int /*row*/, const std::function<void(const ReportDetail&)>& /*each*/) {}
    virtual qint64 detailCount(int /*row*/) const { return 0; }

    // The layout of a period report (merged item list, then the day columns).
    struct PeriodLayout {
        QString noTickText;         // "No EmpNo has been selected to calculate..."
        bool markingInUse = false;  // refuse without a ticked marking
        QString firstKey, firstDesc;
        // The element statement for one item's key: key, description, further fields.
        std::function<db::Recordset(const QString& key)> elements;
        // The report's own result rows.
        std::function<void()> addRows;
    };
    bool buildPeriodLayout(const PeriodLayout& layout);
    // The checks before a layout: something ticked (else the report's message) and,
    // with the marking list in use, a marking ticked. False when refused.
    bool selectionReady(const QString& noTickText, bool markingInUse);
    // The merged item list over the ticked items, in the working grid (or another grid
    // laid out the same way).
    void buildMergedItemList(const PeriodLayout& layout, FlexGrid* into = nullptr);
    // The report's export (Export button).
    virtual void exportResult() { ExportOutputReport(); }
    // Result grid: one column per day of the period from column 3.
    void layOutDayColumns();

private:
    void buildControls();
    ReportTexts texts_;
    PeriodPickers* period_ = nullptr;
};

}  // namespace shell
