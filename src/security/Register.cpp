/*
 * Registers each security window with the main window under its own name, together with a lambda
 * that builds a new instance of it.
 */
#include "security/Register.h"

#include "security/SYS_Function.h"
#include "security/SYS_Grant.h"
#include "security/SYS_PWD.h"
#include "security/SYS_Process_Grant.h"
#include "security/SYS_RESETPWD.h"
#include "security/SYS_UGRP.h"
#include "security/SYS_USER.h"
#include "shell/frame/Shell.h"

namespace security {

void registerSecurityScreens() {
    // Each lambda creates the screen with no parent each time it is called.
    shell::registerScreen(QStringLiteral("SYS_USER"), [] { return new SYS_USER; });
    shell::registerScreen(QStringLiteral("SYS_UGRP"), [] { return new SYS_UGRP; });
    shell::registerScreen(QStringLiteral("SYS_PWD"), [] { return new SYS_PWD; });
    shell::registerScreen(QStringLiteral("SYS_RESETPWD"), [] { return new SYS_RESETPWD; });
    shell::registerScreen(QStringLiteral("SYS_Function"), [] { return new SYS_Function; });
    shell::registerScreen(QStringLiteral("SYS_Grant"), [] { return new SYS_Grant; });
    shell::registerScreen(QStringLiteral("SYS_Process_Grant"), [] { return new SYS_Process_Grant; });
}

}  // namespace security
