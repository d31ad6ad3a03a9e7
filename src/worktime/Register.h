#pragma once

namespace worktime {

// Registers the working-time windows with the main window.
void registerWorktimeScreens();

}  // namespace worktime
