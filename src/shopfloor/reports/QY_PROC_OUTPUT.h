#pragma once
// Process Output: the move-outs of ticked part numbers over a period, one row per
// process and part (the parts' routes merged) and one column per production day, with
// a TOTAL column. The process filter shows one process; a cell's move-outs show in the
// lot pop-up; Export writes the rows with output, the move-outs and a column chart.
//
// Generate tallies the move-outs into the table as they are read, a block at a time,
// showing its progress; Stop or Esc ends it with the result empty. The pop-up and the
// export list the move-outs the last Generate counted, as it kept them: what another
// workstation records since changes neither.

#include <QDateTime>
#include <QStringList>
#include <QVariantList>
#include <functional>

#include "shopfloor/common/OutputTable.h"
#include "shopfloor/reports/LotReport.h"
#include "shopfloor/reports/ReportLists.h"

namespace shopfloor::reports {

class QY_PROC_OUTPUT : public LotReportWindow {
    Q_OBJECT
public:
    explicit QY_PROC_OUTPUT(QWidget* parent = nullptr);

    QCheckBox* chkPart() const { return chkBox; }
    shell::FlexGrid* msfgPartNo() const { return tickGrid; }
    QComboBox* cboProc() const { return filterCombo; }
    QTreeWidget* lstMarking() const { return markingList; }

    void InitOutputGrids() { InitGrids(); }
    void LoadOutputSelections();
    bool BuildOutputLayout();
    void msfgResult_Click();

    // The result of the last Generate (empty after a reset); result row r is its row r - 2.
    const shopfloor::common::OutputTable& outputTable() const { return table_; }
    // The move-outs the last Generate counted in a result row (of one production day; all
    // when day is -1), in order of move-out time and lot number: what the lot pop-up and
    // the export list.
    void moveOutsOf(int row, int day, const std::function<void(const shell::ReportDetail&)>& each) const;
    // Move-outs read at a time while Generate tallies them.
    int readBlock = 4096;

    // The heading of the day column whose production day holds t; empty when none does.
    QString productionDay(const QDateTime& t) const;

protected:
    db::Session session() const override;
    void layOutWindow() override;
    void loadSelections() override { LoadOutputSelections(); }
    void setUpResultHeaders() override;
    bool buildLayout() override { return BuildOutputLayout(); }
    void compute() override;
    void resetExtras() override;
    QString resultText(int row, int col) const override;
    bool hasDetail() const override { return table_.moveOuts > 0; }
    void detailOf(int row, const std::function<void(const shell::ReportDetail&)>& each) override;
    qint64 detailCount(int row) const override;

private:
    // What the last Generate read: its parts and period.
    struct Source {
        QStringList parts;
        QDateTime from, to;
    };
    void fillLotList(int row, int col);
    void fillResult();

    QVector<shopfloor::common::PartRoute> routes_;  // the ticked parts', in tick order
    shopfloor::common::OutputLayout layout_;
    shopfloor::common::OutputTable table_;
    Source source_;
};

}  // namespace shopfloor::reports
