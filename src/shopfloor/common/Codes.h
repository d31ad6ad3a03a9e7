#pragma once
// The code tables of the shop-floor master data (lines, process groups, projects,
// defect codes, data terminals, statuses): their lists with the last writer and the
// writes of the maintenance windows. Other shop-floor screens read the same codes.
// Every function takes the shop-floor session; a write stamps update_time with the
// database clock.

#include <QString>

#include "platform/Recordset.h"
#include "platform/Session.h"

namespace shopfloor::common {

// ---- production lines: line_master (line_id, line_desc) ----
// line_id, line_desc, update_user, the writer's user_name, update_time; by line_id.
db::Recordset listLines(const db::Session& s);
void insertLine(const db::Session& s, const QString& key, const QString& desc, const QString& user);
void updateLine(const db::Session& s, const QString& key, const QString& desc, const QString& user);
void deleteLine(const db::Session& s, const QString& key);

// ---- process groups: proc_group (proc_group, group_desc) ----
// proc_group, group_desc, update_user, the writer's user_name, update_time; by proc_group.
db::Recordset listProcessGroups(const db::Session& s);
void insertProcessGroup(const db::Session& s, const QString& key, const QString& desc, const QString& user);
void updateProcessGroup(const db::Session& s, const QString& key, const QString& desc, const QString& user);
void deleteProcessGroup(const db::Session& s, const QString& key);

// ---- projects: proj_info (proj_id, proj_desc) ----
// proj_id, proj_desc, update_user, the writer's user_name, update_time; by proj_id.
db::Recordset listProjects(const db::Session& s);
void insertProject(const db::Session& s, const QString& key, const QString& desc, const QString& user);
void updateProject(const db::Session& s, const QString& key, const QString& desc, const QString& user);
void deleteProject(const db::Session& s, const QString& key);

// ---- defect codes: defect_code (defect_id, defect_desc) ----
// defect_id, defect_desc, update_user, the writer's user_name, update_time; by defect_id.
db::Recordset listDefectCodes(const db::Session& s);
void insertDefectCode(const db::Session& s, const QString& key, const QString& desc, const QString& user);
void updateDefectCode(const db::Session& s, const QString& key, const QString& desc, const QString& user);
void deleteDefectCode(const db::Session& s, const QString& key);

// ---- data terminals (by address): dt200_info (gw21_ip, dt200_desc) ----
void insertTerminal(const db::Session& s, const QString& key, const QString& desc, const QString& user);
void updateTerminal(const db::Session& s, const QString& key, const QString& desc, const QString& user);
void deleteTerminal(const db::Session& s, const QString& key);

// ---- lot statuses: status_list (status, status_desc) ----
void insertStatus(const db::Session& s, const QString& key, const QString& desc, const QString& user);
void updateStatus(const db::Session& s, const QString& key, const QString& desc, const QString& user);

}  // namespace shopfloor::common
