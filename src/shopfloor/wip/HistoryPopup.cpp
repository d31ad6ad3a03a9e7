/*
 * Implements the green pop-up frames of the lot-history windows and the helpers both windows use
 * around them. fillDefectGrid and fillRemarkGrid rebuild a frame's grid and record each row's lot
 * and raw process id in rowKeys. showMatching later hides every row except those of one key by
 * changing row heights. markRemarkedSteps flags the HistoryStep entries that openHistoryPopup
 * reads on a double click to pick a frame, with lock(true) before opening and lock(false) in
 * closeHistoryPopup. The frames of one window share a single press point through a pointer, and a
 * drag runs press, move, release.
 */
#include "shopfloor/wip/HistoryPopup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Recordset.h"
#include "platform/SpreadsheetRange.h"
#include "platform/SpreadsheetWriter.h"
#include "shell/controls/ComboText.h"
#include "shell/controls/Dragging.h"
#include "shell/controls/KeyFilter.h"
#include "shell/controls/ListViews.h"
#include "shell/controls/TabOrder.h"
#include "shell/controls/TextBoxGuard.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ListEdit.h"
#include "shell/shapes/ScreenKit.h"
#include "shopfloor/common/History.h"
#include "shopfloor/wip/ChildWindow.h"

using shell::FlexGrid;
using shell::FormatFlexGrid;
using shell::StripeGridRow;
using shell::twipsToPixels;

namespace shopfloor::wip {

// Lays out a title strip above a panel that holds the grid and, at the bottom right, the Ok
// button; the frame starts hidden and only open shows it.
HistoryPopup::HistoryPopup(const QString& name, const QString& titleText, const QString& gridName,
                           const QString& okName, int widthTwips, int heightTwips, QPointF* dragStart, QWidget* window)
    : QFrame(window), dragStart_(dragStart) {
    setObjectName(name);
    setAccessibleName(titleText);
    setFrameShape(QFrame::NoFrame);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0, 192, 0));
    setPalette(p);
    setAutoFillBackground(true);
    setFixedSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 2, 4, 4);
    outer->setSpacing(2);
    // The strip around the title is what the pointer drags.
    auto* strip = new QHBoxLayout;
    title = new QLabel(titleText, this);
    title->setFont(shell::makeFont(QStringLiteral("Arial"), 9, true));
    // Presses on the title label and on the panel stop there, so only the frame's own uncovered
    // area (the strip beside the title and the margins) reaches mousePressEvent and starts a drag.
    title->setAttribute(Qt::WA_NoMousePropagation);
    strip->addWidget(title);
    strip->addStretch(1);
    outer->addLayout(strip);

    auto* panel = new QWidget(this);
    panel->setAttribute(Qt::WA_NoMousePropagation);
    panel->setAutoFillBackground(true);
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(2, 2, 2, 2);
    grid = new FlexGrid(gridName, panel);
    grid->setAccessibleName(titleText);
    inner->addWidget(grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok = new QPushButton(QStringLiteral("Ok"), panel);
    ok->setObjectName(okName);
    ok->setAutoDefault(false);
    ok->setFixedSize(twipsToPixels(1000), twipsToPixels(375));
    buttons->addWidget(ok);
    inner->addLayout(buttons);
    outer->addWidget(panel, 1);
    hide();
}

// Row 0, the heading, is never touched. Each data row is first collapsed to height 0 and reopened
// at 380 only when its rowKeys entry equals the pair; a row with no entry stays hidden. Example:
// rowKeys {("L1","P1"), ("L1","P2")} and showMatching("L1","P2") give row 1 height 0 and row 2
// height 380.
void HistoryPopup::showMatching(const QString& lot, const QString& procId) {
    for (int r = 1; r < grid->rows(); ++r) {
        grid->setRowHeight(r, 0);
        if (r <= rowKeys.size() && rowKeys.at(r - 1) == std::pair{lot, procId}) grid->setRowHeight(r, 380);
    }
}

// Twips are turned into pixels relative to the parent window; raise keeps the frame above its
// siblings, such as the history grid.
void HistoryPopup::open(int leftTwips, int topTwips) {
    move(twipsToPixels(leftTwips), twipsToPixels(topTwips));
    show();
    raise();
    grid->setFocus();
}

void HistoryPopup::pressAt(const QPointF& p) { *dragStart_ = p; }

// The buttons must equal exactly LeftButton, so left plus right does not drag. The press point is
// in frame coordinates and the frame moves with the pointer, so the stored point stays valid for
// the whole drag. Example: press at (10,5), move at (30,8) shifts the frame by (20,3).
void HistoryPopup::moveTo(const QPointF& p, Qt::MouseButtons buttons) {
    if (buttons != Qt::LeftButton) return;
    move(x() + qRound(p.x() - dragStart_->x()), y() + qRound(p.y() - dragStart_->y()));
}

// Clamps left to between 0 and the bounding width minus the frame's width, and top to between 0
// and the window height minus the frame and Ok heights. The bounding grid's width is used when
// set, else the parent's. Example: bound 800, frame 300, left 650 ends at 500.
void HistoryPopup::release() {
    int left = x(), top = y();
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    const int gridWidth = bounding_ ? bounding_->width() : (parentWidget() ? parentWidget()->width() : 0);
    if (left > gridWidth - width()) left = gridWidth - width();
    const int windowHeight = parentWidget() ? parentWidget()->height() : 0;
    if (top > windowHeight - height() - ok->height()) top = windowHeight - height() - ok->height();
    move(left, top);
}

// Each mouse handler accepts its event, so the press, move and release are not passed on to the
// window behind the frame.
void HistoryPopup::mousePressEvent(QMouseEvent* e) {
    pressAt(e->position());
    e->accept();
}

void HistoryPopup::mouseMoveEvent(QMouseEvent* e) {
    moveTo(e->position(), e->buttons());
    e->accept();
}

void HistoryPopup::mouseReleaseEvent(QMouseEvent* e) {
    release();
    e->accept();
}

// ---- what the two lot-history windows share ----

QHBoxLayout* historyButtons(QWidget* window, QPushButton*& search, QPushButton*& reset, QPushButton*& exportButton,
                            QPushButton*& exit) {
    // Each button is 1000 by 450 twips in the same light blue; the out-parameters let the window
    // connect the buttons, and the caller places the returned row.
    const QColor colour(192, 192, 255);
    search = makeButton(QStringLiteral("cmdSearch"), QStringLiteral("Search"), window, colour, 1000, 450);
    reset = makeButton(QStringLiteral("cmdReset"), QStringLiteral("Reset"), window, colour, 1000, 450);
    exportButton = makeButton(QStringLiteral("cmdExport"), QStringLiteral("Export"), window, colour, 1000, 450);
    exit = makeButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), window, colour, 1000, 450);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {search, reset, exportButton, exit}) buttons->addWidget(b);
    return buttons;
}

// Merging restricted to columns 0 to 2 lets equal lot, process and panel values in neighbouring
// rows show as one cell, while Defect and Qty stay per row. Setting one row leaves only the
// heading.
void formatDefectGrid(FlexGrid* d, const QList<int>& widths) {
    FormatFlexGrid(d, true);
    d->setRows(1);
    d->setCols(5);
    d->setMergeCells(FlexGrid::MergeMode::RestrictColumns);
    for (int c : {0, 1, 2}) d->setMergeCol(c, true);
    setHeadings(d,
                {QStringLiteral("Lot No."), QStringLiteral("Process"), QStringLiteral("Panel"),
                 QStringLiteral("Defect"), QStringLiteral("Qty")},
                widths);
    // This runs after setHeadings and centres every column, whatever alignment setHeadings gave.
    for (int c = 0; c < 5; ++c) d->setColAlignment(c, Qt::AlignCenter);
}

// Resetting the grid to its heading and clearing rowKeys together keeps grid row r paired with
// rowKeys[r - 1]. The key holds the raw proc_id, while column 1 shows ProcessText of it, because
// showMatching compares raw ids. Redraw stays off until every row is in.
void fillDefectGrid(HistoryPopup* popup, const db::Recordset& rs, bool striped, bool progress) {
    FlexGrid* d = popup->grid;
    d->setRedraw(false);
    d->setRows(1);
    popup->rowKeys.clear();
    if (progress) shell::ProgressStart(rs.RecordCount());
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const int r = d->rows();
        d->setRows(r + 1);
        if (striped) StripeGridRow(d, r);
        popup->rowKeys.append({rs.textAt(i, 0), rs.textAt(i, 1)});
        d->setTextMatrix(r, 0, rs.textAt(i, 0));
        d->setTextMatrix(r, 1, shopfloor::common::ProcessText(rs.textAt(i, 1)));
        d->setTextMatrix(r, 2, rs.textAt(i, 2));
        d->setTextMatrix(r, 3, rs.textAt(i, 3));
        d->setTextMatrix(r, 4, shopfloor::common::CellText(rs.at(i, 4)));
        if (progress) shell::ProgressStep(i + 1);
    }
    d->setRedraw(true);
}

// Column 0 stays empty and fields go to columns 1 to 11, the range exportPopupLists copies. The
// recordset is moved to each record so that fields can be read by name. A status of "QA" shows "QA
// process"; any other status shows blank.
void fillRemarkGrid(HistoryPopup* popup, db::Recordset rs, bool striped) {
    using shopfloor::common::CellText;
    FlexGrid* g = popup->grid;
    g->setRedraw(false);
    g->setRows(1);
    popup->rowKeys.clear();
    for (int i = 0; i < rs.RecordCount(); ++i) {
        rs.setPosition(i);
        const int r = g->rows();
        g->setRows(r + 1);
        if (striped) StripeGridRow(g, r);
        popup->rowKeys.append({rs.text(QStringLiteral("lot_no")), rs.text(QStringLiteral("proc_id"))});
        g->setTextMatrix(r, 1, rs.text(QStringLiteral("lot_no")));
        g->setTextMatrix(r, 2, shopfloor::common::ProcessText(rs.text(QStringLiteral("proc_id"))));
        g->setTextMatrix(
            r, 3, rs.text(QStringLiteral("status")) == QLatin1String("QA") ? QStringLiteral("QA process") : QString());
        g->setTextMatrix(r, 4, rs.text(QStringLiteral("rmk_info")));
        g->setTextMatrix(r, 5, CellText(rs.value(QStringLiteral("sample_size"))));
        g->setTextMatrix(r, 6, rs.text(QStringLiteral("defeat_id")));
        g->setTextMatrix(r, 7, CellText(rs.value(QStringLiteral("defeat_qty"))));
        g->setTextMatrix(r, 8, rs.text(QStringLiteral("rmk_location")));
        g->setTextMatrix(r, 9, rs.text(QStringLiteral("update_user")));
        g->setTextMatrix(r, 10, rs.text(QStringLiteral("user_name")));
        g->setTextMatrix(r, 11, shopfloor::common::GeneralDateText(rs.dateTime(QStringLiteral("update_time"))));
    }
    g->setRedraw(true);
}

// For each mark, scans the history rows; a step already remarked is skipped, so several marks with
// the same lot and process still add only one '#'. The scan stops at the end of the grid or of
// steps, whichever comes first.
void markRemarkedSteps(FlexGrid* history, QVector<HistoryStep>& steps, const db::Recordset& marks, int procCol) {
    for (int i = 0; i < marks.RecordCount(); ++i) {
        const QString lot = marks.textAt(i, 0);
        const QString proc = marks.textAt(i, 1);
        for (int r = 1; r < history->rows() && r <= steps.size(); ++r) {
            HistoryStep& step = steps[r - 1];
            if (step.remarked || step.lotNo != lot || step.procId != proc) continue;
            step.remarked = true;
            history->setTextMatrix(r, procCol, QLatin1Char('#') + shopfloor::common::ProcessText(proc));
        }
    }
}

// Does nothing when the grid holds only its heading, the heading row is selected, or the row has
// no step. A cell in any other column, or one whose step is not flagged, opens nothing and leaves
// lock uncalled. The remark frame opens at 1400,2500 twips and the defect frame at 3000,2500.
void openHistoryPopup(FlexGrid* history, const QVector<HistoryStep>& steps, int procCol, int defectQtyCol,
                      HistoryPopup* remarks, HistoryPopup* defects, const std::function<void(bool)>& lock) {
    FlexGrid* g = history;
    const int row = g->rowSel();
    const int col = g->colSel();
    if (g->rows() <= 1 || row <= 0 || row >= g->rows() || row > steps.size()) return;
    const HistoryStep& step = steps.at(row - 1);
    if (col == procCol && step.remarked) {
        remarks->showMatching(step.lotNo, step.procId);
        lock(true);
        remarks->open(1400, 2500);
    } else if (col == defectQtyCol && step.hasDefects) {
        defects->showMatching(step.lotNo, step.procId);
        lock(true);
        defects->open(3000, 2500);
    }
}

// Hides first, then unlocks, then gives the focus back to the history.
void closeHistoryPopup(HistoryPopup* popup, FlexGrid* history, const std::function<void(bool)>& lock) {
    popup->hide();
    lock(false);
    history->setFocus();
}

// The defect block copies grid rows 0 to D-1 and columns 0 to 4 to sheet rows first+1 onward and
// columns 1 to 5. The remark title goes to first+D+2 even when the defect block was skipped.
// Example: first 10 and D 3 put defect rows at 11 to 13, "Remark info" at 15 and remark rows from
// 16. Remark columns 1 to 11 map to sheet columns 1 to 11, and the autofit runs only when remarks
// exist.
void exportPopupLists(spreadsheet::SpreadsheetWriter& sheet, int first, FlexGrid* defects, FlexGrid* remarks,
                      int lastCol) {
    const int D = defects->rows();
    const int R = remarks->rows();
    if (D > 1) {
        sheet.setValue(first, 1, QStringLiteral("Defect info"));
        for (int r = 0; r < D; ++r)
            for (int c = 0; c <= 4; ++c) sheet.setValue(first + 1 + r, c + 1, defects->textMatrix(r, c));
    }
    if (R > 1) {
        sheet.setValue(first + D + 2, 1, QStringLiteral("Remark info"));
        for (int r = 0; r < R; ++r)
            for (int c = 1; c <= 11; ++c) sheet.setValue(first + D + 3 + r, c, remarks->textMatrix(r, c));
        sheet.autofitColumns(spreadsheet::Range(4, 1, first + D + 2 + R, lastCol));
    }
}

}  // namespace shopfloor::wip
