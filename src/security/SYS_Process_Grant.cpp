/*
 * Builds the process grant screen by giving the shared grant screen its setup, including the
 * process list read in process id order, then names its grid and loads.
 */
#include "security/SYS_Process_Grant.h"

namespace security {

SYS_Process_Grant::SYS_Process_Grant(QWidget* parent)
    : GrantScreen(
          Setup{QStringLiteral("SYS_Process_Grant"), QStringLiteral("Security - Process Grant"), 7032, 6180,
                QStringLiteral("&Save"), QStringLiteral("Cancel"), QStringLiteral("E&xit"), QStringLiteral("msfgData"),
                QStringLiteral("Process ID"), QStringLiteral("Process Description"), 2000, 4000,
                "SELECT proc_id, proc_desc " + QStringLiteral(" FROM proc_list ") + "ORDER BY proc_id", true,
                GrantKind::Process},
          parent) {
    // The shared grid gets this screen's own name before Form_Load runs.
    msfgData = grid;
    Form_Load();
}

}  // namespace security
