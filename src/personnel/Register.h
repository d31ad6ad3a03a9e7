#pragma once

// Registers the personnel windows with the main window.
void registerPersonnelScreens();
