#pragma once
// Process Yield: for one LTCC part and the ticked master lots, the Input, Output,
// Defect, Yield and cumulative yield (Assembly) of every step of the part's route, with
// a TOTAL block over the master lots. A process list hides steps; a number cell's lots
// show in the lot pop-up; Export writes the blocks and a line chart of the Assembly.

#include <QVector>

#include "shopfloor/reports/LotReport.h"

class QComboBox;
class QLabel;

namespace shopfloor::reports {

class QY_PROC_YIELD : public LotReportWindow {
    Q_OBJECT
public:
    explicit QY_PROC_YIELD(QWidget* parent = nullptr);

    // One completed history row counted by the last Generate.
    struct LotRecord {
        QString master;
        QString lot;
        QString process;  // proc_id, "INCOMING" for the incoming step
        qint32 inQty = 0, outQty = 0, defectQty = 0;
        QString inTime, outTime;  // "MM/dd/yyyy HH:mm:ss"
    };
    QVector<LotRecord> LotRecords;

    QComboBox* cboPartNo = nullptr;
    QTreeWidget* lstProc = nullptr;
    QLabel* lblLot = nullptr;
    QLabel* Label4 = nullptr;
    shell::FlexGrid* msfgProc = nullptr;
    shell::FlexGrid* msfgLotList() const { return tickGrid; }
    QTreeWidget* lstMarking() const { return markingList; }

    void InitYieldGrids() { InitGrids(); }
    void LoadYieldSelections();
    void LoadYieldMasterLots();
    void ResetYieldResult() { ResetOutputResult(); }
    bool BuildYieldLayout();
    void ApplyProcessFilter();
    void msfgResult_Click();
    void ExportYieldReport();

    // "100%" for exactly 1, else the value as "#.##%" renders it (95.33%, 95.%, .4%, .%).
    static QString yieldText(double value);
    // The value as hundredths of a percent, rounded half up on its decimal digits.
    static qint64 percentHundredths(double value);

protected:
    db::Session session() const override;
    void layOutWindow() override;
    void loadSelections() override { LoadYieldSelections(); }
    void setUpResultHeaders() override;
    void initExtraGrids() override;
    void resetExtras() override;
    void selectionChanged() override { LoadYieldMasterLots(); }
    bool buildLayout() override { return BuildYieldLayout(); }
    void compute() override;
    void exportResult() override { ExportYieldReport(); }

private:
    void initProcessList();
    void toggleAllProcesses(int column);
    void fillLotList(int row, int col);
};

}  // namespace shopfloor::reports
