#pragma once
// Process Yield: for one LTCC part and the ticked master lots, the Input, Output,
// Defect, Yield and cumulative yield (Assembly) of every step of the part's route, with
// a TOTAL block over the master lots. A process list hides steps; a number cell's lots
// show in the lot pop-up; Export writes the blocks and a line chart of the Assembly.

#include <QPair>
#include <QVector>

#include "shopfloor/common/YieldTable.h"
#include "shopfloor/reports/LotReport.h"

class QComboBox;
class QLabel;

namespace shopfloor::reports {

class QY_PROC_YIELD : public LotReportWindow {
    Q_OBJECT
public:
    explicit QY_PROC_YIELD(QWidget* parent = nullptr);

    // One completed history row counted by the last Generate.
    using LotRecord = shopfloor::common::YieldLotRecord;
    QVector<LotRecord> LotRecords;
    // The result the grid shows (empty after a reset).
    const shopfloor::common::YieldTable& yieldTable() const { return table_; }
    // Whether the process filter shows a step of the result.
    bool stepShown(int step) const;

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
    static QString yieldText(double value) { return shopfloor::common::yieldText(value); }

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
    QString resultText(int row, int col) const override;

private:
    void initProcessList();
    void toggleAllProcesses(int column);
    void fillLotList(int step, int block);
    void fillResult();

    // The master lots listed (one a tick row, from row 1) and every lot listed for them.
    QStringList listedMasters_;
    QVector<QPair<QString, QString>> listedLots_;  // master lot, lot
    // What the layout laid out: the steps and the ticked master lots, in block order.
    QVector<shopfloor::common::YieldStep> steps_;
    QStringList blockMasters_;
    shopfloor::common::YieldTable table_;
};

}  // namespace shopfloor::reports
