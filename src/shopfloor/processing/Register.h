#pragma once

namespace processing {

// Registers the shop-floor processing windows with the main window.
void registerProcessingScreens();

}  // namespace processing
