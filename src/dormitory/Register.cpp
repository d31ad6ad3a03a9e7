#include "dormitory/Register.h"

#include "dormitory/OPT_DeductMoney_Room.h"
#include "shell/Shell.h"

void registerDormitoryScreens() {
    shell::registerScreen(QStringLiteral("OPT_DeductMoney_Room"), [] { return new OPT_DeductMoney_Room; });
}
