#pragma once
// The code tables of the shop-floor master data (lines, process groups, projects,
// defect codes, data terminals, statuses): one descriptor each, and the list and the
// writes of the maintenance windows for any of them. Other shop-floor screens read the
// same codes. Every function takes the shop-floor session; a write stamps update_time
// with the database clock.

#include <QString>

#include "platform/Recordset.h"
#include "platform/Session.h"

namespace shopfloor::common {

// A code table: a key, its description and the last writer (update_user,
// update_time). The names are constants of the code, never taken from input; the
// statements bind every value.
struct CodeTable {
    const char* table = nullptr;
    const char* key = nullptr;          // the key column
    const char* description = nullptr;  // the column the windows write beside the key
    const char* before = nullptr;       // a column the list shows between key and description
    const char* thenBy = nullptr;       // a column the list is ordered by after the key
    bool listsWriter = true;            // the list shows the writer (update_user, user_name, update_time)
};

inline constexpr CodeTable kLines{.table = "line_master", .key = "line_id", .description = "line_desc"};
inline constexpr CodeTable kProcessGroups{.table = "proc_group", .key = "proc_group", .description = "group_desc"};
inline constexpr CodeTable kProjects{.table = "proj_info", .key = "proj_id", .description = "proj_desc"};
inline constexpr CodeTable kDefectCodes{.table = "defect_code", .key = "defect_id", .description = "defect_desc"};
// By address, then node id (an address may carry several nodes where the factory's
// database has no key on it); the list shows the terminal's node id too.
inline constexpr CodeTable kTerminals{
    .table = "dt200_info", .key = "gw21_ip", .description = "dt200_desc", .before = "dt200_id", .thenBy = "dt200_id"};
inline constexpr CodeTable kStatuses{
    .table = "status_list", .key = "status", .description = "status_desc", .listsWriter = false};

// The key, the column before the description (where there is one), the description,
// then update_user, the writer's user_name and update_time where the table lists its
// writer; by key (then by the table's thenBy column).
db::Recordset listCodes(const db::Session& s, const CodeTable& t);
void insertCode(const db::Session& s, const CodeTable& t, const QString& key, const QString& desc, const QString& user);
// The description and the writer of the row with the key.
void updateCode(const db::Session& s, const CodeTable& t, const QString& key, const QString& desc, const QString& user);
void deleteCode(const db::Session& s, const CodeTable& t, const QString& key);

}  // namespace shopfloor::common
