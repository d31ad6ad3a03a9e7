/*
 * Adds to a report window a movable pop-up frame that lists lots in its own grid and opens a lot's
 * history on double-click. setLotFrame stores the layout and builds the frame, hidden, over the
 * report. initExtraGrids lays out the pop-up's grid from the layout. A report fills the frame with
 * beginLotList, one addLotLine per lot, then showLotFrame. The event filter turns press, move and
 * release on the frame into a drag, clamped on release. A scroll of the result grid, a reset or OK
 * hides the frame.
 */
#include "shopfloor/reports/LotReport.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include "platform/DbError.h"
#include "platform/NumberedError.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "shell/controls/Dragging.h"
#include "shell/controls/Twips.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ScreenKit.h"
#include "shopfloor/common/LotHistories.h"

namespace shopfloor::reports {

using shell::FlexGrid;
using shell::twipsToPixels;

namespace {

// Layout values are twips, and each of the four is converted to pixels on its own.
void placeTwips(QWidget* w, const QRect& r) {
    w->setGeometry(twipsToPixels(r.x()), twipsToPixels(r.y()), twipsToPixels(r.width()), twipsToPixels(r.height()));
}

// A null from lotHistories becomes error 429 here, so OpenLotHistory's handler reports it instead
// of dereferencing null.
shopfloor::common::LotHistories& histories() {
    shopfloor::common::LotHistories* h = shopfloor::common::lotHistories();
    if (!h) throw db::DbError(429, QStringLiteral("QY_WIP_MAST cannot be opened"));
    return *h;
}

}  // namespace

LotReportWindow::LotReportWindow(const shell::ReportTexts& texts, QWidget* parent)
    : shell::ReportWindow(texts, parent) {}

void LotReportWindow::setLotFrame(const LotFrameLayout& layout) {
    lotFrame_ = layout;
    buildLotFrame();
}

void LotReportWindow::buildLotFrame() {
    // The frame is built only once. A later setLotFrame stores the new layout, but the widgets
    // keep the places set by the first call.
    if (frameInfo) return;
    const LotFrameLayout& l = lotFrame_;
    frameInfo = new QFrame(this);
    frameInfo->setObjectName(QStringLiteral("frameInfo"));
    frameInfo->setAccessibleName(QStringLiteral("Lot Information"));
    frameInfo->setAutoFillBackground(true);
    QPalette pal = frameInfo->palette();
    pal.setColor(QPalette::Window, QColor(0, 0xC0, 0));
    frameInfo->setPalette(pal);
    frameInfo->setFrameShape(QFrame::NoFrame);
    placeTwips(frameInfo, l.frame);

    auto* title = new QLabel(QStringLiteral("Lot Information"), frameInfo);
    title->setObjectName(QStringLiteral("lblLotInformation"));
    QPalette tp = title->palette();
    tp.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(tp);
    title->adjustSize();
    title->move(twipsToPixels(60), twipsToPixels(120));
    // The label is part of the frame's drag surface.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);

    framePanel = new QWidget(frameInfo);
    framePanel->setObjectName(QStringLiteral("picLotInfo"));
    // An invalid panelColor leaves the panel with the palette it inherits.
    if (l.panelColor.isValid()) {
        framePanel->setAutoFillBackground(true);
        QPalette pp = framePanel->palette();
        pp.setColor(QPalette::Window, l.panelColor);
        framePanel->setPalette(pp);
    }
    placeTwips(framePanel, l.panel);

    msfgLotID = new FlexGrid(QStringLiteral("msfgLotID"), framePanel);
    msfgLotID->setAccessibleName(QStringLiteral("Lot Information"));
    placeTwips(msfgLotID, l.grid);
    // A double-click on the lot grid drills down through OpenLotHistory.
    connect(msfgLotID, &FlexGrid::doubleClicked, this, &LotReportWindow::OpenLotHistory);

    cmdClose = shell::makeShapeButton(QStringLiteral("cmdClose"), QStringLiteral("OK"), framePanel);
    placeTwips(cmdClose, l.button);
    connect(cmdClose, &QPushButton::clicked, this, &LotReportWindow::CloseLotListFrame);

    // The filter makes the frame itself the drag handle; see eventFilter.
    frameInfo->installEventFilter(this);
    frameInfo->hide();

    // Any scroll of the result hides the pop-up. A click on a partly hidden cell scrolls
    // it into view before the pop-up shows, not after, which would hide it again.
    msfgResult->setScrollAtClick(true);
    QTableView* v = msfgResult->view();
    connect(v->verticalScrollBar(), &QScrollBar::valueChanged, this, &LotReportWindow::HideInfoOnScroll);
    connect(v->horizontalScrollBar(), &QScrollBar::valueChanged, this, &LotReportWindow::HideInfoOnScroll);
}

void LotReportWindow::initExtraGrids() {
    // Without setLotFrame there is no grid to lay out.
    if (!msfgLotID) return;
    const LotFrameLayout& l = lotFrame_;
    FlexGrid* g = msfgLotID;
    shell::FormatFlexGrid(g, true);
    // The grid starts with the header row plus one empty data row, the same count
    // CloseLotListFrame restores.
    g->setRows(2);
    g->setCols(int(l.headers.size()));
    g->setFixedRows(1);
    g->setFixedCols(0);
    g->setMergeCells(FlexGrid::MergeMode::RestrictColumns);
    for (int c : l.mergedCols) g->setMergeCol(c, true);
    for (int c = 0; c < l.headers.size(); ++c) {
        g->setTextMatrix(0, c, l.headers[c]);
        // A column with no width in the layout gets 1000 twips.
        g->setColWidth(c, l.widths.value(c, 1000));
        g->setColAlignment(c, Qt::AlignCenter);
    }
}

void LotReportWindow::resetExtras() {
    if (frameInfo) frameInfo->hide();
}

// Press, move and release on the frame are consumed by returning true. Other objects and other
// event types go to the base filter.
bool LotReportWindow::eventFilter(QObject* o, QEvent* e) {
    if (frameInfo && o == frameInfo) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            RememberDragStart(static_cast<QMouseEvent*>(e)->position().toPoint());
            return true;
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(e);
            DragFrame(me->position().toPoint(), me->buttons());
            return true;
        }
        // The frame is clamped only when the drag ends, not during the move.
        case QEvent::MouseButtonRelease: KeepFrameInside(); return true;
        default: break;
        }
    }
    return shell::ReportWindow::eventFilter(o, e);
}

void LotReportWindow::beginLotList() {
    if (!frameInfo) return;
    frameInfo->hide();
    // The grid is cut to its header row; addLotLine then appends one row per call.
    msfgLotID->setRows(1);
}

void LotReportWindow::addLotLine(const QStringList& texts) {
    FlexGrid* g = msfgLotID;
    g->setRows(g->rows() + 1);
    const int r = g->rows() - 1;
    // Texts beyond the column count are dropped, and missing ones leave cells blank.
    for (int c = 0; c < texts.size() && c < g->cols(); ++c) g->setTextMatrix(r, c, texts[c]);
}

void LotReportWindow::showLotFrame() {
    // The frame always reopens at shownAt, so a dragged position is not kept between shows.
    frameInfo->move(twipsToPixels(lotFrame_.shownAt.x()), twipsToPixels(lotFrame_.shownAt.y()));
    frameInfo->show();
    frameInfo->raise();
}

void LotReportWindow::HideInfoOnScroll() {
    if (frameInfo) frameInfo->hide();
}

void LotReportWindow::RememberDragStart(const QPoint& at) {
    DragStartX = at.x();
    DragStartY = at.y();
}

void LotReportWindow::DragFrame(const QPoint& at, Qt::MouseButtons buttons) {
    // A move with no left button held does nothing.
    if (!(buttons & Qt::LeftButton)) return;
    shell::ShiftControl(frameInfo, DragStartX, at.x(), DragStartY, at.y());
}

// Keeps left in 0 to result-grid width minus frame width, so a 300-pixel frame over an 800-pixel
// grid stops at 500. Top is kept between 0 and the window height minus the frame and OK button
// heights. A frame wider than the grid ends with a negative left, because the upper bound is
// tested last.
void LotReportWindow::KeepFrameInside() {
    QWidget* f = frameInfo;
    if (!f) return;
    int left = f->x();
    int top = f->y();
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (left > msfgResult->width() - f->width()) left = msfgResult->width() - f->width();
    if (top > height() - f->height() - cmdClose->height()) top = height() - f->height() - cmdClose->height();
    f->move(left, top);
}

void LotReportWindow::CloseLotListFrame() {
    // The grid goes back to the two rows initExtraGrids set.
    msfgLotID->setRows(2);
    frameInfo->hide();
}

void LotReportWindow::OpenLotHistory() {
    FlexGrid* g = msfgLotID;
    const LotFrameLayout& l = lotFrame_;
    // Nothing happens for an empty list, the header row, or a cell outside lotCol.
    if (g->rows() <= 1 || g->rowSel() == 0 || g->colSel() != l.lotCol) return;
    if (!ui::confirm(QStringLiteral("Confirm to retrieve the Lot WIP history? "))) return;
    const int row = g->rowSel();
    const QString lot = g->textMatrix(row, l.lotCol);
    // A partCol of -1 yields an empty part number.
    const QString part = l.partCol >= 0 ? g->textMatrix(row, l.partCol) : QString();
    try {
        // The lot is looked up first: a lot that opens nothing leaves the open history
        // windows as they are.
        const db::Recordset rs =
            session().query(QStringLiteral("SELECT DISTINCT master_lot FROM lot_master WHERE lot_no = ?"), {lot});
        // With partHistoryForLooseLot false, a lot missing from lot_master only gets this message.
        if (rs.EOF_() && !l.partHistoryForLooseLot) {
            ui::msgBox(QStringLiteral("Cannot found the master lot, please have a check"));
            return;
        }
        shopfloor::common::LotHistories& h = histories();
        // The open history windows are unloaded before new ones show; unloadBoth also unloads the
        // part-number history.
        h.unload(l.unloadBoth);
        // Only the first master_lot is used, even if DISTINCT returns several.
        if (!rs.EOF_()) h.showMasterLot(rs.text(0), lot);
        else h.showPartNo(part, lot);
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

}  // namespace shopfloor::reports
