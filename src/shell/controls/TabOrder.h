#pragma once
// Where controls stand in their window's tab order.

class QWidget;

namespace shell {

// Whether the focus went from current to other "backwards": other is a button
// (name beginning "cmd") or does not come after current in the tab order.
bool ControlPrecedes(QWidget* current, QWidget* other);
// Position of a widget in its window's tab order (focus chain); -1 when not in it.
int TabIndexOf(QWidget* w);

}  // namespace shell
