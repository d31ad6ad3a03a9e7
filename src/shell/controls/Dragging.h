#pragma once
// Dragging a control with the pointer.

class QWidget;

namespace shell {

// Moves a control by the pointer's travel (drag of a frame).
void ShiftControl(QWidget* w, double oldX, double newX, double oldY, double newY);

}  // namespace shell
