#pragma once
// The green pop-up frames of the lot-history windows ("Defect Info", "Process Remark"):
// a title strip, a panel with the list and an "Ok" button below it at the right. The
// frame is dragged by its title strip with the left button and kept inside the window
// when the button is released. The grids' rows stay loaded; an opening shows only the
// rows of one lot and process.

#include <QFrame>
#include <QPointF>
#include <QString>
#include <QVector>
#include <functional>

namespace shell {
class FlexGrid;
}

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace db {
class Recordset;
}
namespace spreadsheet {
class SpreadsheetWriter;
}

namespace shopfloor::wip {

// A history row as listed: its lot, its process id as stored, whether a remark marks
// it and whether it counts defects. The pop-ups decide from these, not from the texts.
struct HistoryStep {
    QString lotNo;
    QString procId;
    bool remarked = false;
    bool hasDefects = false;
};

class HistoryPopup : public QFrame {
    Q_OBJECT
public:
    // dragStart: the press position the window's two frames share. Size in twips.
    HistoryPopup(const QString& name, const QString& title, const QString& gridName, const QString& okName,
                 int widthTwips, int heightTwips, QPointF* dragStart, QWidget* window);

    shell::FlexGrid* grid = nullptr;
    QPushButton* ok = nullptr;
    QLabel* title = nullptr;

    // The grid whose width bounds the frame's Left on release.
    void setBoundingGrid(QWidget* g) { bounding_ = g; }

    // Shows the data rows of the lot and process id (rows 380 twips high), hides every
    // other data row; the heading row stays.
    void showMatching(const QString& lot, const QString& procId);
    // The lot and process id each data row lists: grid row r holds rowKeys[r - 1].
    QVector<std::pair<QString, QString>> rowKeys;
    // The frame at its opening place (twips), visible, the focus in its list.
    void open(int leftTwips, int topTwips);

    // The drag: a press notes the pointer, a move with exactly the left button held
    // follows it, a release puts the frame back inside the window.
    void pressAt(const QPointF& p);
    void moveTo(const QPointF& p, Qt::MouseButtons buttons);
    void release();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QPointF* dragStart_;
    QWidget* bounding_ = nullptr;
};

// ---- what the two lot-history windows share around their pop-ups ----

// The button column of a lot-history window: Search, Reset, Export and Exit side by side.
QHBoxLayout* historyButtons(QWidget* window, QPushButton*& search, QPushButton*& reset, QPushButton*& exportButton,
                            QPushButton*& exit);
// The defect pop-up's grid: "Lot No.", "Process", "Panel" (merged), "Defect", "Qty".
void formatDefectGrid(shell::FlexGrid* d, const QList<int>& widths);
// Lists defect rows (lot_no, proc_id, panel, defect, qty) in the defect pop-up's grid;
// with progress, the shared progress bar follows the rows.
void fillDefectGrid(HistoryPopup* popup, const db::Recordset& rs, bool striped, bool progress);
// Lists remark rows in the remark pop-up's grid.
void fillRemarkGrid(HistoryPopup* popup, db::Recordset rs, bool striped);
// Puts '#' before the process of the history rows whose lot and process (marks: lot_no,
// proc_id) carry a remark, and notes the mark in steps (grid row r is steps[r - 1]).
void markRemarkedSteps(shell::FlexGrid* history, QVector<HistoryStep>& steps, const db::Recordset& marks, int procCol);
// A double click on the history: on a marked process the remark pop-up, on a defect
// quantity the defect pop-up, each showing the rows of that lot and process; lock(true)
// runs before either opens. Grid row r lists steps[r - 1].
void openHistoryPopup(shell::FlexGrid* history, const QVector<HistoryStep>& steps, int procCol, int defectQtyCol,
                      HistoryPopup* remarks, HistoryPopup* defects, const std::function<void(bool)>& lock);
// The pop-up's Ok: hides it, lock(false), the focus back in the history.
void closeHistoryPopup(HistoryPopup* popup, shell::FlexGrid* history, const std::function<void(bool)>& lock);
// The export's "Defect info" block from sheet row first (when the pop-up lists any), then
// its "Remark info" block, the columns fitted up to lastCol.
void exportPopupLists(spreadsheet::SpreadsheetWriter& sheet, int first, shell::FlexGrid* defects,
                      shell::FlexGrid* remarks, int lastCol);

}  // namespace shopfloor::wip
