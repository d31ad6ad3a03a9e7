#pragma once
// A frame that reports its mouse events in twips relative to itself (the personnel
// enquiry's movable detail frame).

#include <QFrame>

namespace personnel {

// The detail frame: its own mouse events, in twips relative to the frame.
class InfoFrame : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;
signals:
    void mouseDown(Qt::MouseButton button, double x, double y);
    void mouseMove(Qt::MouseButtons buttons, double x, double y);
    void mouseUp(Qt::MouseButton button, double x, double y);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

}  // namespace personnel
