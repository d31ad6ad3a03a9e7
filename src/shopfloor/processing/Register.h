#pragma once

// Registers the shop-floor processing windows with the main window.
void registerProcessingScreens();
