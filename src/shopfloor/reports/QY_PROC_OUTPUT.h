#pragma once
// Process Output: the move-outs of ticked part numbers over a period, one row per
// process and part (the parts' routes merged) and one column per production day, with
// a TOTAL column. The process filter shows one process; a cell's move-outs show in the
// lot pop-up; Export writes the rows with output, the move-outs and a column chart.

#include <QVector>

#include "shopfloor/reports/LotReport.h"
#include "shopfloor/reports/ReportLists.h"

namespace shopfloor::reports {

class QY_PROC_OUTPUT : public LotReportWindow {
    Q_OBJECT
public:
    explicit QY_PROC_OUTPUT(QWidget* parent = nullptr);

    // One move-out read by the last Generate.
    struct OutputRecord {
        QString part;
        QString process;  // proc_id, "INCOMING" for the incoming step
        QString day;      // heading of the day column whose production day holds the move-out
        QString lot;
        QString outTime;  // "MM/dd/yyyy HH:mm:ss"
        qint32 outQty = 0;
    };
    QVector<OutputRecord> OutputRecords;

    QCheckBox* chkPart() const { return chkBox; }
    shell::FlexGrid* msfgPartNo() const { return tickGrid; }
    QComboBox* cboProc() const { return filterCombo; }
    QTreeWidget* lstMarking() const { return markingList; }

    void InitOutputGrids() { InitGrids(); }
    void LoadOutputSelections();
    bool BuildOutputLayout();
    void msfgResult_Click();

    // The heading of the day column whose production day holds t; empty when none does.
    QString productionDay(const QDateTime& t) const;

protected:
    db::Session session() const override;
    void layOutWindow() override;
    void loadSelections() override { LoadOutputSelections(); }
    void setUpResultHeaders() override;
    bool buildLayout() override { return BuildOutputLayout(); }
    void compute() override;

private:
    void fillLotList(int row, int col);
    // The day columns laid out (each headed by its date), and the column index from 0 of
    // the production day holding t among them (-1 when none does).
    int laidOutDays() const;
    int dayIndex(const shopfloor::reports::WallTime& t, int days) const;
};

}  // namespace shopfloor::reports
