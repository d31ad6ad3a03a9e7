#pragma once
// The green pop-up frames of the lot-history windows ("Defect Info", "Process Remark"):
// a title strip, a panel with the list and an "Ok" button below it at the right. The
// frame is dragged by its title strip with the left button and kept inside the window
// when the button is released. The grids' rows stay loaded; an opening shows only the
// rows of one lot and process.

#include <QFrame>
#include <QPointF>
#include <QString>

class FlexGrid;
class QLabel;
class QPushButton;

namespace wip {

class HistoryPopup : public QFrame {
    Q_OBJECT
public:
    // dragStart: the press position the window's two frames share. Size in twips.
    HistoryPopup(const QString& name, const QString& title, const QString& gridName, const QString& okName,
                 int widthTwips, int heightTwips, QPointF* dragStart, QWidget* window);

    FlexGrid* grid = nullptr;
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

}  // namespace wip
