#pragma once
// A floating frame the user drags by its free area: its mouse events in twips,
// relative to the frame.

#include <QFrame>

namespace shopfloor::processing {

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

}  // namespace shopfloor::processing
