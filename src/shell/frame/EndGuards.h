#pragma once
// What the program asks before the user ends it (Exit, the main window closed): a
// window that keeps work not yet delivered may keep the program running.

#include <functional>

class QObject;

namespace shell {

// Adds a guard that goes with its owner: false keeps the program running.
void addEndGuard(QObject* owner, std::function<bool()> mayEnd);
// Runs the guards of the windows still open; false when one of them keeps the program.
bool mayEndProgram();

}  // namespace shell
