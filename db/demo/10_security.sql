-- Demo data of the security screens: more groups and users, and their grants.
--
-- Demo logins added here (each user's password is the user id, as after a reset):
--   CHAN / CHAN    group HR, personnel screens
--   WONG / WONG    group QA, shop-floor enquiries, processes 40100 and 50100
--   HO   / HO      group QA
--   KWOK / KWOK    group ADMIN
-- The group GUEST has no users, so it can be deleted.

INSERT INTO user_group (user_group, group_desc, update_user, update_time) VALUES
  ('HR', 'Personnel Office', 'SYSADMIN', '1/8/24 9:30:00 AM'),
  ('QA', 'Quality Assurance', 'SYSADMIN', '1/8/24 9:31:12 AM'),
  ('GUEST', 'Visitors', 'ADMIN', '2/1/24 2:15:40 PM');

INSERT INTO user_list (user_id, user_name, user_group, password, active, update_user, update_time) VALUES
  ('CHAN', 'Chan Tai Man', 'HR', '01224000', '1', 'SYSADMIN', '1/8/24 9:40:05 AM'),
  ('WONG', 'Wong Siu Ling', 'QA', '25922152', '1', 'SYSADMIN', '1/8/24 9:42:30 AM'),
  ('HO', 'Ho Ka Yan', 'QA', '58159210', '1', 'ADMIN', '1/9/24 10:05:00 AM'),
  ('KWOK', 'Kwok Wing', 'ADMIN', '27612123', '1', 'SYSADMIN', '1/9/24 10:20:45 AM');

INSERT INTO function_grant (func_id, user_group, update_user, update_time) VALUES
  ('SYS_PWD', 'HR', 'SYSADMIN', '1/8/24 9:50:00 AM'),
  ('QY_HR_Enquery', 'HR', 'SYSADMIN', '1/8/24 9:50:01 AM'),
  ('OPT_HR_Enquery1', 'HR', 'SYSADMIN', '1/8/24 9:50:02 AM'),
  ('OPR_HR_Input', 'HR', 'SYSADMIN', '1/8/24 9:50:03 AM'),
  ('OPT_Finger_Verify', 'HR', 'SYSADMIN', '1/8/24 9:50:04 AM'),
  ('OPT_Finger_Register', 'HR', 'SYSADMIN', '1/8/24 9:50:05 AM'),
  ('OPR_IDCard_Register', 'HR', 'SYSADMIN', '1/8/24 9:50:06 AM'),
  ('QY_AnnualLeave_Summary', 'HR', 'SYSADMIN', '1/8/24 9:50:07 AM'),
  ('QY_LEAVE_BY_YEAR', 'HR', 'SYSADMIN', '1/8/24 9:50:08 AM'),
  ('SYS_PWD', 'QA', 'SYSADMIN', '1/8/24 9:55:00 AM'),
  ('QY_WIP_MAST', 'QA', 'SYSADMIN', '1/8/24 9:55:01 AM'),
  ('QY_WIP_SERIAL', 'QA', 'SYSADMIN', '1/8/24 9:55:02 AM'),
  ('QY_PROC_YIELD', 'QA', 'SYSADMIN', '1/8/24 9:55:03 AM'),
  ('OPT_CDEFECT', 'QA', 'SYSADMIN', '1/8/24 9:55:04 AM'),
  ('OPT_CIMPORT', 'QA', 'SYSADMIN', '1/8/24 9:55:05 AM');

INSERT INTO proc_grant (proc_id, user_group, update_user, update_time) VALUES
  ('40100', 'QA', 'SYSADMIN', '1/8/24 10:00:00 AM'),
  ('50100', 'QA', 'SYSADMIN', '1/8/24 10:00:01 AM');
