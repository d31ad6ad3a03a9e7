/*
 * Stores a launcher that opens the update wizard whenever the shell calls it.
 */
#include "update/Register.h"

#include "shell/frame/Shell.h"
#include "update/Wizard.h"

namespace update {

void registerUpdateScreens() {
    shell::updateWizardLauncher() = [] { update::showWizard(); };
}

}  // namespace update
