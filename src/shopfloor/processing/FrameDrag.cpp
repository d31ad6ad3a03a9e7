/*
 * Moves a floating frame by the pointer's travel since the remembered press point, with the twip
 * coordinates turned into pixels, and clamps the frame back into its bounds.
 */
#include "shopfloor/processing/FrameDrag.h"

#include <QWidget>

#include "shell/controls/Dragging.h"
#include "shell/controls/Twips.h"

using shell::kTwipsPerPixel;
using shell::ShiftControl;

namespace shopfloor::processing {

void FrameDrag::drag(QWidget* frame, Qt::MouseButtons buttons, double x, double y) const {
    if (!(buttons & Qt::LeftButton)) return;
    ShiftControl(frame, startX_ / kTwipsPerPixel, x / kTwipsPerPixel, startY_ / kTwipsPerPixel, y / kTwipsPerPixel);
}

void FrameDrag::keepInside(QWidget* frame, int maxLeft, int maxTop) {
    int left = frame->x();
    int top = frame->y();
    if (left > maxLeft) left = maxLeft;
    // The lower bound is applied last, so a negative maxLeft or maxTop still leaves the frame at
    // 0.
    if (left < 0) left = 0;
    if (top > maxTop) top = maxTop;
    if (top < 0) top = 0;
    frame->move(left, top);
}

}  // namespace shopfloor::processing
