/*
 * Maps each personnel window's name to a factory through shell::registerScreen. Each lambda
 * creates a new, parentless instance whenever it is called.
 */
#include "personnel/Register.h"

#include "personnel/OPR_HR_Input.h"
#include "personnel/OPR_IDCard_Register.h"
#include "personnel/OPT_Finger_Register.h"
#include "personnel/OPT_Finger_RegisterN.h"
#include "personnel/OPT_Finger_Verify.h"
#include "personnel/OPT_Finger_VerifyN.h"
#include "personnel/OPT_HR_Enquery1.h"
#include "personnel/QY_HR_Enquery.h"
#include "shell/frame/Shell.h"

namespace personnel {

void registerPersonnelScreens() {
    shell::registerScreen(QStringLiteral("OPT_Finger_Register"), [] { return new OPT_Finger_Register; });
    shell::registerScreen(QStringLiteral("OPT_Finger_Verify"), [] { return new OPT_Finger_Verify; });
    shell::registerScreen(QStringLiteral("OPT_Finger_RegisterN"), [] { return new OPT_Finger_RegisterN; });
    shell::registerScreen(QStringLiteral("OPT_Finger_VerifyN"), [] { return new OPT_Finger_VerifyN; });
    // The key is the same text the constructor gives as the window's object name.
    shell::registerScreen(QStringLiteral("QY_HR_Enquery"), [] { return new QY_HR_Enquery; });
    shell::registerScreen(QStringLiteral("OPT_HR_Enquery1"), [] { return new OPT_HR_Enquery1; });
    shell::registerScreen(QStringLiteral("OPR_IDCard_Register"), [] { return new OPR_IDCard_Register; });
    shell::registerScreen(QStringLiteral("OPR_HR_Input"), [] { return new OPR_HR_Input; });
}

}  // namespace personnel
