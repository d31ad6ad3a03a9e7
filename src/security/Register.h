#pragma once
// The security administration's windows, registered with the main window by name.

namespace security {

// Registers SYS_USER, SYS_UGRP, SYS_PWD, SYS_RESETPWD, SYS_Function, SYS_Grant and
// SYS_Process_Grant.
void registerSecurityScreens();

}  // namespace security
