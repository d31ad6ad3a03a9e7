#pragma once
// Enquiry - Process Loading Analysis: the work in progress of ticked part numbers at a
// cut-off, as a matrix of process rows (the parts' routes merged) by part columns with
// a TOTAL row. A cell's lots show in the lot pop-up; Export writes the matrix, its lots
// and a column chart.

#include <QVector>

#include "shopfloor/reports/LotReport.h"

namespace shopfloor::reports {

class QY_WIP_QUEUE : public LotReportWindow {
    Q_OBJECT
public:
    explicit QY_WIP_QUEUE(QWidget* parent = nullptr);

    // One lot counted by the last Generate.
    struct WipLotRecord {
        QString part;     // the part column the lot was read for
        QString process;  // proc_id, "INCOMING" for the incoming step
        QString lot;
        QString inTime;  // "MM/dd/yyyy HH:mm:ss"
        qint32 inQty = 0;
    };
    QVector<WipLotRecord> WipLotRecords;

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

private:
    void fillLotList(int row, int col);
};

}  // namespace shopfloor::reports
