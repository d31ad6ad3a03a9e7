#include "update/Register.h"

#include "shell/frame/Shell.h"
#include "update/Wizard.h"

void registerUpdateScreens() { shell::updateWizardLauncher() = [] { update::showWizard(); }; }
