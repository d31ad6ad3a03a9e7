#include "shopfloor/common/Codes.h"

namespace shopfloor::common {

db::Recordset listLines(const db::Session& s) {
    return s.query(QStringLiteral("SELECT a.line_id, a.line_desc, a.update_user, b.user_name, a.update_time "
                                  " FROM line_master a LEFT JOIN user_list b ON a.update_user = b.user_id "
                                  "ORDER BY a.line_id "));
}

void insertLine(const db::Session& s, const QString& key, const QString& desc, const QString& user) {
    s.execute(QStringLiteral("INSERT INTO line_master (line_id, line_desc, update_user, update_time) "
                             "VALUES (?, ?, ?, %1)")
                  .arg(s.dialect().now()),
              {key, desc, user});
}

void updateLine(const db::Session& s, const QString& key, const QString& desc, const QString& user) {
    s.execute(QStringLiteral("UPDATE line_master SET line_desc = ?, update_user = ?, update_time = %1 "
                             "WHERE line_id = ?")
                  .arg(s.dialect().now()),
              {desc, user, key});
}

void deleteLine(const db::Session& s, const QString& key) {
    s.execute(QStringLiteral("DELETE FROM line_master WHERE line_id = ?"), {key});
}

db::Recordset listProcessGroups(const db::Session& s) {
    return s.query(QStringLiteral("SELECT a.proc_group, a.group_desc, a.update_user, b.user_name, a.update_time "
                                  " FROM proc_group a LEFT JOIN user_list b ON a.update_user = b.user_id "
                                  "ORDER BY a.proc_group "));
}

void insertProcessGroup(const db::Session& s, const QString& key, const QString& desc, const QString& user) {
    s.execute(QStringLiteral("INSERT INTO proc_group (proc_group, group_desc, update_user, update_time) "
                             "VALUES (?, ?, ?, %1)")
                  .arg(s.dialect().now()),
              {key, desc, user});
}

void updateProcessGroup(const db::Session& s, const QString& key, const QString& desc, const QString& user) {
    s.execute(QStringLiteral("UPDATE proc_group SET group_desc = ?, update_user = ?, update_time = %1 "
                             "WHERE proc_group = ?")
                  .arg(s.dialect().now()),
              {desc, user, key});
}

void deleteProcessGroup(const db::Session& s, const QString& key) {
    s.execute(QStringLiteral("DELETE FROM proc_group WHERE proc_group = ?"), {key});
}

db::Recordset listProjects(const db::Session& s) {
    return s.query(QStringLiteral("SELECT a.proj_id, a.proj_desc, a.update_user, b.user_name, a.update_time "
                                  " FROM proj_info a LEFT JOIN user_list b ON a.update_user = b.user_id "
                                  "ORDER BY a.proj_id "));
}

void insertProject(const db::Session& s, const QString& key, const QString& desc, const QString& user) {
    s.execute(QStringLiteral("INSERT INTO proj_info (proj_id, proj_desc, update_user, update_time) "
                             "VALUES (?, ?, ?, %1)")
                  .arg(s.dialect().now()),
              {key, desc, user});
}

void updateProject(const db::Session& s, const QString& key, const QString& desc, const QString& user) {
    s.execute(QStringLiteral("UPDATE proj_info SET proj_desc = ?, update_user = ?, update_time = %1 "
                             "WHERE proj_id = ?")
                  .arg(s.dialect().now()),
              {desc, user, key});
}

void deleteProject(const db::Session& s, const QString& key) {
    s.execute(QStringLiteral("DELETE FROM proj_info WHERE proj_id = ?"), {key});
}

db::Recordset listDefectCodes(const db::Session& s) {
    return s.query(QStringLiteral("SELECT a.defect_id, a.defect_desc, a.update_user, b.user_name, a.update_time "
                                  " FROM defect_code a LEFT JOIN user_list b ON a.update_user = b.user_id "
                                  "ORDER BY a.defect_id "));
}

void insertDefectCode(const db::Session& s, const QString& key, const QString& desc, const QString& user) {
    s.execute(QStringLiteral("INSERT INTO defect_code (defect_id, defect_desc, update_user, update_time) "
                             "VALUES (?, ?, ?, %1)")
                  .arg(s.dialect().now()),
              {key, desc, user});
}

void updateDefectCode(const db::Session& s, const QString& key, const QString& desc, const QString& user) {
    s.execute(QStringLiteral("UPDATE defect_code SET defect_desc = ?, update_user = ?, update_time = %1 "
                             "WHERE defect_id = ?")
                  .arg(s.dialect().now()),
              {desc, user, key});
}

void deleteDefectCode(const db::Session& s, const QString& key) {
    s.execute(QStringLiteral("DELETE FROM defect_code WHERE defect_id = ?"), {key});
}

void insertTerminal(const db::Session& s, const QString& key, const QString& desc, const QString& user) {
    s.execute(QStringLiteral("INSERT INTO dt200_info (gw21_ip, dt200_desc, update_user, update_time) "
                             "VALUES (?, ?, ?, %1)")
                  .arg(s.dialect().now()),
              {key, desc, user});
}

void updateTerminal(const db::Session& s, const QString& key, const QString& desc, const QString& user) {
    s.execute(QStringLiteral("UPDATE dt200_info SET dt200_desc = ?, update_user = ?, update_time = %1 "
                             "WHERE gw21_ip = ?")
                  .arg(s.dialect().now()),
              {desc, user, key});
}

void deleteTerminal(const db::Session& s, const QString& key) {
    s.execute(QStringLiteral("DELETE FROM dt200_info WHERE gw21_ip = ?"), {key});
}

void insertStatus(const db::Session& s, const QString& key, const QString& desc, const QString& user) {
    s.execute(QStringLiteral("INSERT INTO status_list (status, status_desc, update_user, update_time) "
                             "VALUES (?, ?, ?, %1)")
                  .arg(s.dialect().now()),
              {key, desc, user});
}

void updateStatus(const db::Session& s, const QString& key, const QString& desc, const QString& user) {
    s.execute(QStringLiteral("UPDATE status_list SET status_desc = ?, update_user = ?, update_time = %1 "
                             "WHERE status = ?")
                  .arg(s.dialect().now()),
              {desc, user, key});
}

}  // namespace shopfloor::common
