#pragma once

// Registers the working-time windows with the main window.
void registerWorktimeScreens();
