#pragma once

namespace shopfloor::processing {

// Registers the shop-floor processing windows with the main window.
void registerProcessingScreens();

}  // namespace shopfloor::processing
