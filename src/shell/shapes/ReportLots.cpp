// The lot pop-up of the report windows: the green frame that lists the lots behind a
// result cell, its drag and clamp, and the drill-down into the lot-history windows.

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "shell/controls/Dragging.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/Report.h"
#include "shell/shapes/ScreenKit.h"

namespace shell {

namespace {

// Converts each coordinate of a rectangle given in twips to pixels on its own, then places the
// widget there.
void placeTwips(QWidget* w, const QRect& r) {
    w->setGeometry(twipsToPixels(r.x()), twipsToPixels(r.y()), twipsToPixels(r.width()), twipsToPixels(r.height()));
}

// Writing a drop-down list's text chooses the entry with that text, which runs the
// list's own handler; a text the list does not hold is refused.
void writeComboText(QWidget* window, const char* name, const QString& text) {
    // Looks the list up by object name among the window's children. With no such list, or no entry
    // whose text matches exactly, it throws instead of writing.
    auto* cbo = window->findChild<QComboBox*>(QLatin1String(name));
    if (!cbo) throw db::DbError(438, QStringLiteral("Object doesn't support this property or method"));
    const int i = cbo->findText(text, Qt::MatchExactly);
    if (i < 0) throw db::DbError(380, QStringLiteral("Invalid property value"));
    cbo->setCurrentIndex(i);
}

// Prefers calling the window's cmdSearch_Click slot directly. A window without that slot falls
// back to clicking a child button named cmdSearch. A window with neither throws.
void runSearch(QWidget* window) {
    if (QMetaObject::invokeMethod(window, "cmdSearch_Click", Qt::DirectConnection)) return;
    if (auto* b = window->findChild<QAbstractButton*>(QStringLiteral("cmdSearch"))) {
        b->click();
        return;
    }
    throw db::DbError(438, QStringLiteral("Object doesn't support this property or method"));
}

// Loads the named screen and throws, naming it, when loadScreen gives back no window.
QWidget* lotHistoryWindow(const QString& name) {
    QWidget* w = loadScreen(name);
    if (!w) throw db::DbError(429, name + QStringLiteral(" cannot be opened"));
    return w;
}

// Activation and focus happen only when showScreen returns a window; otherwise nothing further is
// done.
void showAndFocus(const QString& name) {
    if (QWidget* w = showScreen(name)) {
        w->activateWindow();
        w->setFocus();
    }
}

}  // namespace

// Stores the layout first because buildLotFrame, initLotGrid, showLotFrame and OpenLotHistory all
// read lotFrame_. Once the frame exists, a later call only replaces the stored layout and does not
// move the built widgets.
void ReportWindow::setLotFrame(const LotFrameLayout& layout) {
    lotFrame_ = layout;
    buildLotFrame();
}

// Builds the pop-up once, since a second call returns here. msfgResult must already exist because
// its scroll bars are connected at the end.
void ReportWindow::buildLotFrame() {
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
    connect(msfgLotID, &FlexGrid::doubleClicked, this, &ReportWindow::OpenLotHistory);

    cmdClose = makeShapeButton(QStringLiteral("cmdClose"), QStringLiteral("OK"), framePanel);
    placeTwips(cmdClose, l.button);
    connect(cmdClose, &QPushButton::clicked, this, &ReportWindow::CloseLotListFrame);

    // Sends presses, moves and releases on the frame to eventFilter, which drives the drag.
    frameInfo->installEventFilter(this);
    frameInfo->hide();

    // Any scroll of the result hides the pop-up.
    QTableView* v = msfgResult->view();
    connect(v->verticalScrollBar(), &QScrollBar::valueChanged, this, &ReportWindow::HideInfoOnScroll);
    connect(v->horizontalScrollBar(), &QScrollBar::valueChanged, this, &ReportWindow::HideInfoOnScroll);
}

// Does nothing until buildLotFrame has run. It leaves one header row and one empty data row, with
// one column per header. A column missing from widths gets 1000, and only the columns listed in
// mergedCols merge.
void ReportWindow::initLotGrid() {
    if (!msfgLotID) return;
    const LotFrameLayout& l = lotFrame_;
    FlexGrid* g = msfgLotID;
    FormatFlexGrid(g, true);
    g->setRows(2);
    g->setCols(int(l.headers.size()));
    g->setFixedRows(1);
    g->setFixedCols(0);
    g->setMergeCells(FlexGrid::MergeMode::RestrictColumns);
    for (int c : l.mergedCols) g->setMergeCol(c, true);
    for (int c = 0; c < l.headers.size(); ++c) {
        g->setTextMatrix(0, c, l.headers[c]);
        g->setColWidth(c, l.widths.value(c, 1000));
        g->setColAlignment(c, Qt::AlignCenter);
    }
}

// Consumes the three mouse events on the frame itself: a press records the start point, a move
// drags, and a release clamps the frame into place. Every other event and object goes to QWidget.
bool ReportWindow::eventFilter(QObject* o, QEvent* e) {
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
        case QEvent::MouseButtonRelease: KeepFrameInside(); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Hides the frame and cuts the grid to its header row. The lines that follow are appended one at a
// time by addLotLine, and showLotFrame then shows the frame.
void ReportWindow::beginLotList() {
    if (!frameInfo) return;
    frameInfo->hide();
    msfgLotID->setRows(1);
}

void ReportWindow::addLotLine(const QStringList& texts) {
    FlexGrid* g = msfgLotID;
    g->setRows(g->rows() + 1);
    const int r = g->rows() - 1;
    // Texts beyond the grid's column count are dropped.
    for (int c = 0; c < texts.size() && c < g->cols(); ++c) g->setTextMatrix(r, c, texts[c]);
}

void ReportWindow::showLotFrame() {
    // Places the frame at the layout's shownAt point in twips and raises it above the result grid.
    frameInfo->move(twipsToPixels(lotFrame_.shownAt.x()), twipsToPixels(lotFrame_.shownAt.y()));
    frameInfo->show();
    frameInfo->raise();
}

void ReportWindow::HideInfoOnScroll() {
    if (frameInfo) frameInfo->hide();
}

void ReportWindow::RememberDragStart(const QPoint& at) {
    DragStartX = at.x();
    DragStartY = at.y();
}

void ReportWindow::DragFrame(const QPoint& at, Qt::MouseButtons buttons) {
    // Moves the frame only while the left button is held, passing the press point and the current
    // point to ShiftControl.
    if (!(buttons & Qt::LeftButton)) return;
    ShiftControl(frameInfo, DragStartX, at.x(), DragStartY, at.y());
}

// Clamps in two steps, first at 0 and then at the upper bounds, so the upper bound wins. With a
// result grid 800 px wide and a frame 300 px wide, a left edge of 620 becomes 500. The bottom
// limit is the window height less the frame height and the OK button height.
void ReportWindow::KeepFrameInside() {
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

void ReportWindow::CloseLotListFrame() {
    // Restores the two-row state that initLotGrid leaves.
    msfgLotID->setRows(2);
    frameInfo->hide();
}

void ReportWindow::OpenLotHistory() {
    FlexGrid* g = msfgLotID;
    const LotFrameLayout& l = lotFrame_;
    // Acts only on a chosen data row in the lot column; row 0 is the header.
    if (g->rows() <= 1 || g->rowSel() == 0 || g->colSel() != l.lotCol) return;
    if (!ui::confirm(QStringLiteral("Confirm to retrieve the Lot WIP history? "))) return;
    const int row = g->rowSel();
    const QString lot = g->textMatrix(row, l.lotCol);
    // The part is read only when the layout names a part column; otherwise it stays empty.
    const QString part = l.partCol >= 0 ? g->textMatrix(row, l.partCol) : QString();
    try {
        // The lot is looked up first: a lot that opens nothing leaves the open history
        // windows as they are.
        const db::Recordset rs =
            session().query(QStringLiteral("SELECT DISTINCT master_lot FROM lot_master WHERE lot_no = ?"), {lot});
        // The layout's windows are unloaded only when one of the history windows is about to open.
        if (!rs.EOF_() || l.partHistoryForLooseLot)
            for (const QString& w : l.unloadFirst) unloadScreen(w);
        if (!rs.EOF_()) {
            // Read before the window loads: its load runs statements of its own.
            const QString master = rs.text(0);
            const QString name = QStringLiteral("QY_WIP_MAST");
            QWidget* w = lotHistoryWindow(name);
            // Each write runs that list's handler. cboMast is set before cboLot.
            writeComboText(w, "cboMast", master);
            writeComboText(w, "cboLot", lot);
            runSearch(w);
            showAndFocus(name);
        } else if (l.partHistoryForLooseLot) {
            const QString name = QStringLiteral("QY_WIP_PARTNO");
            QWidget* w = lotHistoryWindow(name);
            writeComboText(w, "cboPartNo", part);
            writeComboText(w, "cboLot", lot);
            runSearch(w);
            showAndFocus(name);
        } else {
            ui::msgBox(QStringLiteral("Cannot found the master lot, please have a check"));
        }
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

}  // namespace shell
