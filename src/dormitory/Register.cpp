/*
 * Registers the six dormitory screens with the shell, each under a string key spelled like its
 * class and with a factory lambda that returns a new instance every time the shell calls it.
 */
#include "dormitory/Register.h"

#include "dormitory/OPT_DeductMoney_Room.h"
#include "dormitory/OPT_DeductMoney_byPeriodName.h"
#include "dormitory/OPT_Import_Power.h"
#include "dormitory/QY_Change_Room.h"
#include "dormitory/QY_Deduct_Money.h"
#include "dormitory/QY_Drduct_Money_Room.h"
#include "shell/frame/Shell.h"

namespace dormitory {

void registerDormitoryScreens() {
    shell::registerScreen(QStringLiteral("OPT_DeductMoney_Room"), [] { return new OPT_DeductMoney_Room; });
    shell::registerScreen(QStringLiteral("OPT_DeductMoney_byPeriodName"),
                          [] { return new OPT_DeductMoney_byPeriodName; });
    shell::registerScreen(QStringLiteral("OPT_Import_Power"), [] { return new OPT_Import_Power; });
    shell::registerScreen(QStringLiteral("QY_Change_Room"), [] { return new QY_Change_Room; });
    // No command of the main window opens it yet.
    shell::registerScreen(QStringLiteral("QY_Deduct_Money"), [] { return new QY_Deduct_Money; });
    // The key keeps the class's own spelling, Drduct included.
    shell::registerScreen(QStringLiteral("QY_Drduct_Money_Room"), [] { return new QY_Drduct_Money_Room; });
}

}  // namespace dormitory
