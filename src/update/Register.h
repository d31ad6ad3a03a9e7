#pragma once

// Hands the start-up window the update wizard.
void registerUpdateScreens();
