#pragma once

// Registers the dormitory windows with the main window.
void registerDormitoryScreens();
