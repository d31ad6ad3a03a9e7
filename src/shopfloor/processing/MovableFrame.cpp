/*
 * Turns the frame's press, move and release events into signals that carry the pointer position in
 * twips, relative to the frame. Press and release report the button that changed, and move reports
 * all buttons held.
 */
#include "shopfloor/processing/MovableFrame.h"

#include <QMouseEvent>

#include "shell/controls/Twips.h"

using shell::pixelsToTwips;

namespace shopfloor::processing {

namespace {
// The position is rounded to whole pixels before it is converted.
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

}  // namespace shopfloor::processing
