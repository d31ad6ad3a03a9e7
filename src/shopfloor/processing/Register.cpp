#include "shopfloor/processing/Register.h"

#include "shell/Shell.h"

void registerProcessingScreens() {}
