#pragma once

// Registers the shop-floor wip windows with the main window.
void registerWipScreens();
