/*
 * The function grant window: a GrantScreen that lists function_list from the personnel database
 * and saves the ticks into function_grant.
 */
#include "security/SYS_Grant.h"

namespace security {

SYS_Grant::SYS_Grant(QWidget* parent)
    : GrantScreen(
          Setup{QStringLiteral("SYS_Grant"), QStringLiteral("Security - Function Grant"), 7056, 6180,
                QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Exit"), QStringLiteral("msfgFunc"),
                QStringLiteral("Function ID"), QStringLiteral("Function Description"), 0, 6000,
                "SELECT func_id, func_desc " + QStringLiteral(" FROM function_list ") + "ORDER BY func_id ", false,
                GrantKind::Function},
          parent) {
    // msfgFunc is another name for the base's grid, set before Form_Load fills it.
    msfgFunc = grid;
    Form_Load();
}

}  // namespace security
