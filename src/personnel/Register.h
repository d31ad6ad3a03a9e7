#pragma once

namespace personnel {

// Registers the personnel windows with the main window.
void registerPersonnelScreens();

}  // namespace personnel
