#pragma once

namespace update {

// Hands the start-up window the update wizard.
void registerUpdateScreens();

}  // namespace update
