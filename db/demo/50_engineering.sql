-- Demo data: a process engineer who keeps the shop-floor master data and the
-- working-time codes.
--   TAM / TAM    group ENG

INSERT INTO user_group (user_group, group_desc, update_user, update_time) VALUES
  ('ENG', 'Process Engineering', 'SYSADMIN', '1/10/24 8:45:00 AM');

INSERT INTO user_list (user_id, user_name, user_group, password, active, update_user, update_time) VALUES
  ('TAM', 'Tam Chi Keung', 'ENG', '86125929', '1', 'SYSADMIN', '1/10/24 8:46:10 AM');

INSERT INTO function_grant (func_id, user_group, update_user, update_time) VALUES
  ('MTC_LINE', 'ENG', 'SYSADMIN', '1/10/24 8:50:00 AM'),
  ('MTC_PROJECT', 'ENG', 'SYSADMIN', '1/10/24 8:50:00 AM'),
  ('MTC_PART', 'ENG', 'SYSADMIN', '1/10/24 8:50:00 AM'),
  ('MTC_PGRP', 'ENG', 'SYSADMIN', '1/10/24 8:50:00 AM'),
  ('MTC_PROCESS', 'ENG', 'SYSADMIN', '1/10/24 8:50:00 AM'),
  ('MTC_MACHINE', 'ENG', 'SYSADMIN', '1/10/24 8:50:00 AM'),
  ('MTC_DT200', 'ENG', 'SYSADMIN', '1/10/24 8:50:00 AM'),
  ('MTC_DEFECT', 'ENG', 'SYSADMIN', '1/10/24 8:50:00 AM'),
  ('MTC_MARKING', 'ENG', 'SYSADMIN', '1/10/24 8:50:00 AM'),
  ('MTC_STATUS', 'ENG', 'SYSADMIN', '1/10/24 8:50:00 AM'),
  ('MTC_MANHOUR_GROUP', 'ENG', 'SYSADMIN', '1/10/24 8:50:00 AM'),
  ('MTC_MANHOUR', 'ENG', 'SYSADMIN', '1/10/24 8:50:00 AM'),
  ('OPR_SHIFTWORKHOURS', 'ENG', 'SYSADMIN', '1/10/24 8:50:00 AM'),
  ('SYS_PWD', 'ENG', 'SYSADMIN', '1/10/24 8:50:00 AM');
