#include "personnel/Register.h"

#include "personnel/OPT_Finger_Register.h"
#include "personnel/OPT_Finger_RegisterN.h"
#include "personnel/OPT_Finger_Verify.h"
#include "personnel/OPT_Finger_VerifyN.h"
#include "shell/Shell.h"

void registerPersonnelScreens() {
    shell::registerScreen(QStringLiteral("OPT_Finger_Register"), [] { return new OPT_Finger_Register; });
    shell::registerScreen(QStringLiteral("OPT_Finger_Verify"), [] { return new OPT_Finger_Verify; });
    shell::registerScreen(QStringLiteral("OPT_Finger_RegisterN"), [] { return new OPT_Finger_RegisterN; });
    shell::registerScreen(QStringLiteral("OPT_Finger_VerifyN"), [] { return new OPT_Finger_VerifyN; });
}
