/*
 * Turns the frame's mouse presses, moves and releases into signals whose positions are in twips
 * relative to the frame.
 */
#include "personnel/InfoFrame.h"

#include <QMouseEvent>

#include "shell/controls/Twips.h"

using shell::pixelsToTwips;

namespace personnel {

// The pixel position is rounded to a whole pixel before the twips conversion.
static double twX(const QMouseEvent* e) { return pixelsToTwips(qRound(e->position().x())); }
static double twY(const QMouseEvent* e) { return pixelsToTwips(qRound(e->position().y())); }

void InfoFrame::mousePressEvent(QMouseEvent* e) { emit mouseDown(e->button(), twX(e), twY(e)); }
void InfoFrame::mouseMoveEvent(QMouseEvent* e) { emit mouseMove(e->buttons(), twX(e), twY(e)); }
void InfoFrame::mouseReleaseEvent(QMouseEvent* e) { emit mouseUp(e->button(), twX(e), twY(e)); }

}  // namespace personnel
