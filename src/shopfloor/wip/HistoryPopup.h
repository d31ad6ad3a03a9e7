#pragma once
// The green pop-up frames of the lot-history windows ("Defect Info", "Process Remark"):
// a title strip, a panel with the list and an "Ok" button below it at the right. The
// frame is dragged by its title strip with the left button and kept inside the window
// when the button is released. The grids' rows stay loaded; an opening shows only the
// rows of one lot and process.

#include <QFrame>
#include <QPointF>
#include <QString>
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

    // Shows the data rows whose lotCol equals lot and procCol equals proc (rows 380
    // twips high), hides every other data row; the heading row stays.
    void showMatching(int lotCol, const QString& lot, int procCol, const QString& proc);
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
void fillDefectGrid(shell::FlexGrid* d, const db::Recordset& rs, bool striped, bool progress);
// Lists remark rows in the remark pop-up's grid.
void fillRemarkGrid(shell::FlexGrid* g, db::Recordset rs, bool striped);
// Puts '#' before the process of the history rows whose lot and process (marks: lot_no,
// proc_id) carry a remark.
void markRemarkedSteps(shell::FlexGrid* history, const db::Recordset& marks, int lotCol, int procCol);
// A double click on the history: on a marked process the remark pop-up, on a defect
// quantity the defect pop-up, each showing the rows of that lot and process; lock(true)
// runs before either opens.
void openHistoryPopup(shell::FlexGrid* history, int lotCol, int procCol, int defectQtyCol, HistoryPopup* remarks,
                      HistoryPopup* defects, const std::function<void(bool)>& lock);
// The pop-up's Ok: hides it, lock(false), the focus back in the history.
void closeHistoryPopup(HistoryPopup* popup, shell::FlexGrid* history, const std::function<void(bool)>& lock);
// The export's "Defect info" block from sheet row first (when the pop-up lists any), then
// its "Remark info" block, the columns fitted up to lastCol.
void exportPopupLists(spreadsheet::SpreadsheetWriter& sheet, int first, shell::FlexGrid* defects,
                      shell::FlexGrid* remarks, int lastCol);

}  // namespace shopfloor::wip
