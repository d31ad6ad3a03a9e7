#pragma once

namespace wip {

// Registers the shop-floor wip windows with the main window.
void registerWipScreens();

}  // namespace wip
