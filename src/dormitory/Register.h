#pragma once

namespace dormitory {

// Registers the dormitory windows with the main window.
void registerDormitoryScreens();

}  // namespace dormitory
