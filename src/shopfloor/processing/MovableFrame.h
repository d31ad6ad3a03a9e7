#pragma once
// A floating frame the user drags by its free area: its mouse events in twips,
// relative to the frame.

#include <QFrame>

namespace processing {

class MovableFrame : public QFrame {
    Q_OBJECT
public:
    explicit MovableFrame(const QString& name, QWidget* parent = nullptr);

signals:
    void mouseDown(Qt::MouseButton button, double x, double y);
    void mouseMove(Qt::MouseButtons buttons, double x, double y);
    void mouseUp(Qt::MouseButton button, double x, double y);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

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

}  // namespace processing
