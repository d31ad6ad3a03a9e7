#pragma once
// Dragging a floating frame by the pointer.

#include <Qt>

class QWidget;

namespace shopfloor::processing {

// The drag of a floating frame: remembers where the press was, shifts the frame by the
// pointer's travel while the left button is held, and on release pulls it back inside
// the window (left 0 .. maxLeft, top 0 .. maxTop, in pixels).
class FrameDrag {
public:
    void remember(double x, double y) {
        startX_ = x;
        startY_ = y;
    }
    void drag(QWidget* frame, Qt::MouseButtons buttons, double x, double y) const;
    static void keepInside(QWidget* frame, int maxLeft, int maxTop);

private:
    double startX_ = 0;
    double startY_ = 0;
};

}  // namespace shopfloor::processing
