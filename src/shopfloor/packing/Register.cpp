#include "shopfloor/packing/Register.h"

#include "shell/Shell.h"

void registerPackingScreens() {}
