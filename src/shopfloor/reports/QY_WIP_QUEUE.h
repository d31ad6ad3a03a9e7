#pragma once
// Enquiry - Process Loading Analysis: the work in progress of ticked part numbers at a
// cut-off, as a matrix of process rows (the parts' routes merged) by part columns with
// a TOTAL row. A cell's lots show in the lot pop-up; Export writes the matrix, its lots
// and a column chart.

#include <QVector>

#include "shopfloor/common/LoadingTable.h"
#include "shopfloor/reports/LotReport.h"

namespace shopfloor::reports {

class QY_WIP_QUEUE : public LotReportWindow, public shopfloor::common::LoadingSource {
    Q_OBJECT
public:
    explicit QY_WIP_QUEUE(QWidget* parent = nullptr);

    // One lot counted by the last Generate.
    using WipLotRecord = shopfloor::common::LoadingLot;
    QVector<WipLotRecord> WipLotRecords;
    // The matrix the result grid shows (empty after a reset).
    const shopfloor::common::LoadingTable& loadingTable() const override { return table_; }
    // Shows a matrix in the result grid: its rows and part columns, and its TOTAL row once
    // its lots are counted.
    void showResult(const shopfloor::common::LoadingTable& table);

    // The framework's controls under this window's names.
    QCheckBox* chkPart() const { return chkBox; }
    shell::FlexGrid* msfgPartNo() const { return tickGrid; }
    QTreeWidget* lstMarking() const { return markingList; }
    QWidget* frame1 = nullptr;

    void InitControls() { InitGrids(); }
    void LoadPartAndMarkingLists();
    void ClearResult() { ResetOutputResult(); }
    void msfgResult_Click();
    void ExportWipReport();

    // The marking priorities ticked, in list order (read back from the "Marking" column).
    QStringList tickedPriorities() const;

protected:
    db::Session session() const override;
    void layOutWindow() override;
    void loadSelections() override { LoadPartAndMarkingLists(); }
    void setUpResultHeaders() override;
    void initExtraGrids() override;
    void resetExtras() override;
    bool buildLayout() override;
    void compute() override;
    void exportResult() override { ExportWipReport(); }
    QString resultText(int row, int col) const override;

private:
    void fillLotList(int step, int part);

    QStringList listedParts_;  // one a tick row, from row 1
    shopfloor::common::LoadingTable table_;
};

}  // namespace shopfloor::reports
