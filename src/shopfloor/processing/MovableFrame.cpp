#include "shopfloor/processing/MovableFrame.h"

#include <QMouseEvent>

#include "shell/controls/Dragging.h"
#include "shell/grid/FlexGrid.h"

using shell::kTwipsPerPixel;
using shell::pixelsToTwips;
using shell::ShiftControl;

namespace processing {

namespace {
double twX(const QMouseEvent* e) { return pixelsToTwips(qRound(e->position().x())); }
double twY(const QMouseEvent* e) { return pixelsToTwips(qRound(e->position().y())); }
}  // namespace

MovableFrame::MovableFrame(const QString& name, QWidget* parent) : QFrame(parent) {
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
}

void MovableFrame::mousePressEvent(QMouseEvent* e) { emit mouseDown(e->button(), twX(e), twY(e)); }
void MovableFrame::mouseMoveEvent(QMouseEvent* e) { emit mouseMove(e->buttons(), twX(e), twY(e)); }
void MovableFrame::mouseReleaseEvent(QMouseEvent* e) { emit mouseUp(e->button(), twX(e), twY(e)); }

void FrameDrag::drag(QWidget* frame, Qt::MouseButtons buttons, double x, double y) const {
    if (!(buttons & Qt::LeftButton)) return;
    ShiftControl(frame, startX_ / kTwipsPerPixel, x / kTwipsPerPixel, startY_ / kTwipsPerPixel, y / kTwipsPerPixel);
}

void FrameDrag::keepInside(QWidget* frame, int maxLeft, int maxTop) {
    int left = frame->x();
    int top = frame->y();
    if (left > maxLeft) left = maxLeft;
    if (left < 0) left = 0;
    if (top > maxTop) top = maxTop;
    if (top < 0) top = 0;
    frame->move(left, top);
}

}  // namespace processing
