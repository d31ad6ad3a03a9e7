#pragma once
// A report window with the green lot pop-up: the frame that lists the lots behind a
// result cell, its drag and clamp, and the drill-down from a listed lot into its
// history.

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QVector>

#include "shell/shapes/Report.h"

class QFrame;

namespace shopfloor::reports {

// Where the pop-up stands, its grid and its drill-down. Places and sizes in twips.
struct LotFrameLayout {
    QRect frame, panel, grid, button;
    QPoint shownAt;
    QColor panelColor;  // invalid: the window's own
    QStringList headers;
    QVector<int> widths;
    QVector<int> mergedCols;
    int lotCol = 2;
    int partCol = -1;  // -1: none
    // The part-number history is unloaded with the master-lot history before the
    // drill-down.
    bool unloadBoth = true;
    // A lot that lot_master lacks opens the part-number history (else a message).
    bool partHistoryForLooseLot = true;
};

class LotReportWindow : public shell::ReportWindow {
    Q_OBJECT
public:
    QFrame* frameInfo = nullptr;
    QWidget* framePanel = nullptr;
    shell::FlexGrid* msfgLotID = nullptr;
    QPushButton* cmdClose = nullptr;
    double DragStartX = 0, DragStartY = 0;

    const LotFrameLayout& lotFrame() const { return lotFrame_; }
    void HideInfoOnScroll();
    void RememberDragStart(const QPoint& at);
    void DragFrame(const QPoint& at, Qt::MouseButtons buttons);
    void KeepFrameInside();
    void CloseLotListFrame();
    void OpenLotHistory();

protected:
    LotReportWindow(const shell::ReportTexts& texts, QWidget* parent = nullptr);

    // Gives the window its pop-up (hidden); call before Form_Load.
    void setLotFrame(const LotFrameLayout& layout);

    // Showing the pop-up: hides it and cuts its grid to the header; adds a line; shows
    // it at its fixed place.
    void beginLotList();
    void addLotLine(const QStringList& texts);
    void showLotFrame();

    // The pop-up's grid is laid out, and hidden at each reset; a report that adds its
    // own steps calls these first.
    void initExtraGrids() override;
    void resetExtras() override;

private:
    void buildLotFrame();
    bool eventFilter(QObject* o, QEvent* e) override;
    LotFrameLayout lotFrame_;
};

}  // namespace shopfloor::reports
