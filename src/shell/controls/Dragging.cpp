/*
 * Shifts a widget by the pointer's rounded travel: an old x of 10.4 and a new x of 13.0 move it 3
 * pixels.
 */
#include "shell/controls/Dragging.h"

#include <QWidget>

namespace shell {

void ShiftControl(QWidget* w, double oldX, double newX, double oldY, double newY) {
    if (!w) return;
    w->move(w->x() + qRound(newX - oldX), w->y() + qRound(newY - oldY));
}

}  // namespace shell
