#pragma once
// The report window shared by the period reports: a tick grid of items with its tick
// count, a marking list, a period, Generate, one filter combo over the result, View
// Chart and Export with a drawn chart. A report states its names and texts, its
// loader, its layout and its computation; everything else lives here.
//
// Result grid rows: 0 and 1 are the two header rows (row 1 is painted as a header),
// data rows start at row 2, day columns at column 3. Column 0 of a data row holds the
// value the filter combo compares with.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <functional>

#include "platform/Db.h"

class FlexGrid;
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

// The names and texts a report gives its window.
struct ReportTexts {
    QString windowName;
    QString caption;
    QString checkName;      // chkALL, chkPart
    QString checkCaption;
    QString tickLabel;      // over the tick grid, ending in "(Click A to select/de-select all)"
    QString tickGridName;   // msfgDepartment, msfgPartNo
    QString tickKeyHeader;  // header of the key column
    QString filterLabel;    // over the filter combo
    QString filterName;     // cboGroup, cboProc
    QString markingName;    // lstGroup, lstMarking
    QString markingHeader;
    // The period clamp keeps the pickers within MIN/MAX of this column.
    QString dateTable;
    QString dateColumn;
    // The chart window View Chart opens.
    QString chartWindow;
    // Export texts.
    QString exportTitle = QStringLiteral("Process Output");
    QString chartTitleText = QStringLiteral(" Process Output Chart");
};

// One per-lot record a report keeps for the export's detail section.
struct ReportDetail {
    QString process, part, date, lot, outTime, qty;
};

// The report error box: number, ", ", description; critical icon, title "Information".
void ShowReportError(int number, const QString& description);

// Number of day columns for a period: Int(To - From) + 1, with the difference in days
// and its fraction; never below 0.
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
    // Per-lot records for the export's detail section (none in most reports).
    QVector<ReportDetail> detailRecords;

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
    static void setPicker(QDateTimeEdit* p, const QDateTime& value);

public slots:
    void chkBox_Click();
    void cmdGenerate_Click();
    void cmdViewChart_Click() { ShowChartWindow(); }
    void cmdExport_Click() { ExportOutputReport(); }
    void cmdExit_Click();

protected:
    ReportWindow(const ReportTexts& texts, QWidget* parent = nullptr);

    // Placement, InitGrids (which ends with the reset), the loader, then finishLoad().
    // Reports call it at the end of their constructor.
    void Form_Load();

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
    // Hides the lot frame, where the report has one.
    virtual void resetExtras() {}
    // The layout step of Generate; false stops Generate (its message already shown).
    virtual bool buildLayout() = 0;
    // The computation between the layout and Generate's finish.
    virtual void compute() {}

    // The layout of a period report (merged item list, then the day columns).
    struct PeriodLayout {
        QString noTickText;        // "No EmpNo has been selected to calculate..."
        bool markingInUse = false; // refuse without a ticked marking
        QString firstKey, firstDesc;
        // The element statement for one item's key: key, description, further fields.
        std::function<db::Recordset(const QString& key)> elements;
        // The report's own result rows.
        std::function<void()> addRows;
    };
    bool buildPeriodLayout(const PeriodLayout& layout);
    // Working grid: the merged item list over the ticked items.
    void buildMergedItemList(const PeriodLayout& layout);
    // Result grid: one column per day of the period from column 3.
    void layOutDayColumns();

private:
    void buildControls();
    void clamp(bool fromPicker);
    ReportTexts texts_;
};

}  // namespace shell
