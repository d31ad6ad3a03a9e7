-- Demo data: users, groups, functions and grants, reference codes, a few employees and parts.
--
-- Demo logins (user id / password):
--   SYSADMIN / KUV      group SYSADMIN, every function
--   ADMIN    / ADMIN    group ADMIN, every function
--   LEE      / LEE123   group PROD, lot processing and enquiries
-- Passwords are stored as the 8-digit digest of (user id, password).

INSERT INTO user_group (user_group, group_desc, update_user, update_time) VALUES
  ('SYSADMIN', 'System Administrators', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('ADMIN', 'Administrators', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('PROD', 'Production', 'SYSADMIN', '2024-01-02 08:00:00');

INSERT INTO user_list (user_id, user_name, user_group, password, active, update_user, update_time) VALUES
  ('SYSADMIN', 'System Administrator', 'SYSADMIN', '85076311', '1', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('ADMIN', 'Administrator', 'ADMIN', '38676312', '1', 'SYSADMIN', '2024-01-02 08:05:00'),
  ('LEE', 'Lee Wai Man', 'PROD', '33448758', '1', 'ADMIN', '2024-01-03 09:00:00');

INSERT INTO function_list (func_id, func_desc, update_user, update_time) VALUES
  ('OPT_Finger_Verify', 'Fingerprint verification 1:1', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('OPT_Finger_Register', 'Fingerprint enrolment 1:1', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('OPT_Finger_RegisterN', 'Fingerprint enrolment 1:N', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('OPT_Finger_VerifyN', 'Fingerprint identification 1:N', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('OPR_IDCard_Register', 'IDCard Register', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('OPT_Import_Power', 'Import Power Limit', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('OPT_HR_Enquery1', 'HR Enquery by Department', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('OPR_HR_Input', 'Personnel Data', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('OPT_DeductMoney_byPeriodName', 'Dormitory Registration by Period', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('OPT_DeductMoney_Room', 'Dormitory Charge Registration', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('OPR_ShiftWorkHours', 'Shift and Work Class Mapping', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('QY_TURN_OUT_FOR_SUM_WORKTIME', 'Man-Hour Summary by Time', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('QY_LEAVE_BY_YEAR', 'Holiday & Leave by Year', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('QY_AnnualLeave_Summary', 'Annual Leave by Summary', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('QY_HR_Enquery', 'HR Enquery', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('QY_Change_Room', 'Enquiry - Room Changing Information', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('QY_Deduct_Money', 'Enquiry - Dormitory Charges', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('Mtc_ManHour_Group', 'Man-Hour Group', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('MTC_ManHour', 'Man-Hour Setting', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('SYS_USER', 'User Information', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('SYS_RESETPWD', 'Reset Password', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('SYS_PWD', 'Change Password', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('SYS_UGRP', 'User Group', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('SYS_GRANT', 'Function Grant', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('SYS_PROCESS_GRANT', 'Process Grant', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('OPT_PROCESS', 'Operation - Lot Processing', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('OPT_CDEFECT', 'Operation - Defect Modification', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('OPT_CIMPORT', 'Operation - Defect Import', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('OPT_PACK', 'Operation - QA Packing', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('OPT_PACK_PROC', 'Operation - QA Packing Traveler', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('OPT_LOAD_SN', 'Operation - Serial No Generation', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('OPT_CHG_MATERIEL', 'Operation - Material Changing', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('SET_HOLD', 'Setting - Hold LTCC', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('SET_RELEASE', 'Setting - Release LTCC', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('SET_COMP_LINK', 'Setting - Material Information', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('SET_PROC_REMIND', 'Setting - Process Queue time', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('SET_PROC_SEQ', 'Setting - Process Sequence', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('SET_DT200', 'Setting - Usage control', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('MTC_LINE', 'Maintenance - Line', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('MTC_PROJECT', 'Maintenance - Project', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('MTC_PART', 'Maintenance - Part No', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('MTC_PGRP', 'Maintenance - Process Group', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('MTC_Process', 'Maintenance - Process', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('MTC_MACHINE', 'Maintenance - Machine', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('MTC_DT200', 'Maintenance - Data Terminal', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('MTC_DEFECT', 'Maintenance - Defect Code', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('MTC_MARKING', 'Maintenance - Marking', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('MTC_STATUS', 'Maintenance - Status List', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('QY_WIP_MAST', 'Enquiry - WIP Information by Master Lot', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('QY_WIP_SERIAL', 'Enquiry - WIP by Serial', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('QY_WIP_PARTNO', 'Enquiry - WIP Information by Part no', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('QY_WIP_LOTPRIO', 'Enquiry - Lot traveler Priority List', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('QY_WIP_QUEUE', 'Enquiry - Process Loading Analysis', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('QY_QTIME_ALERT', 'Enquiry - Process Queue time Alert', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('QY_PROC_YIELD', 'Report - Process Yield', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('QY_CHANGEMATERIEL', 'Enquiry - Material Changing', 'SYSADMIN', '2024-01-02 08:00:00'),
  ('QY_HARDWARE', 'Enquiry - Hardware', 'SYSADMIN', '2024-01-02 08:00:00');

-- Administrators may use every function.
INSERT INTO function_grant (func_id, user_group, update_user, update_time)
  SELECT func_id, 'SYSADMIN', 'SYSADMIN', '2024-01-02 08:10:00' FROM function_list;
INSERT INTO function_grant (func_id, user_group, update_user, update_time)
  SELECT func_id, 'ADMIN', 'SYSADMIN', '2024-01-02 08:10:00' FROM function_list;

INSERT INTO function_grant (func_id, user_group, update_user, update_time) VALUES
  ('OPT_PROCESS', 'PROD', 'ADMIN', '2024-01-03 09:10:00'),
  ('OPT_CDEFECT', 'PROD', 'ADMIN', '2024-01-03 09:10:00'),
  ('OPT_PACK_PROC', 'PROD', 'ADMIN', '2024-01-03 09:10:00'),
  ('QY_WIP_MAST', 'PROD', 'ADMIN', '2024-01-03 09:10:00'),
  ('QY_WIP_SERIAL', 'PROD', 'ADMIN', '2024-01-03 09:10:00'),
  ('QY_WIP_PARTNO', 'PROD', 'ADMIN', '2024-01-03 09:10:00'),
  ('QY_WIP_QUEUE', 'PROD', 'ADMIN', '2024-01-03 09:10:00'),
  ('QY_HR_Enquery', 'PROD', 'ADMIN', '2024-01-03 09:10:00'),
  ('SYS_PWD', 'PROD', 'ADMIN', '2024-01-03 09:10:00');

-- ===================== Shop-floor reference codes =====================

INSERT INTO status_list (status, status_desc, update_user, update_time) VALUES
  ('LP', 'In Process', 'SYSADMIN', '2024-01-02 08:20:00'),
  ('LH', 'On Hold', 'SYSADMIN', '2024-01-02 08:20:00'),
  ('LZ', 'Completed', 'SYSADMIN', '2024-01-02 08:20:00'),
  ('PP', 'Packing In Process', 'SYSADMIN', '2024-01-02 08:20:00'),
  ('PZ', 'Packing Completed', 'SYSADMIN', '2024-01-02 08:20:00'),
  ('SN', 'Serial Number', 'SYSADMIN', '2024-01-02 08:20:00');

INSERT INTO proc_group (proc_group, group_desc, update_user, update_time) VALUES
  ('INCOMING', 'Incoming', 'SYSADMIN', '2024-01-02 08:30:00'),
  ('FRONT', 'Front End', 'SYSADMIN', '2024-01-02 08:30:00'),
  ('BACK', 'Back End', 'SYSADMIN', '2024-01-02 08:30:00'),
  ('QA', 'Quality Assurance', 'SYSADMIN', '2024-01-02 08:30:00');

-- '00000' is every lot's incoming step; '30100' is the serial-number step.
INSERT INTO proc_list (proc_id, proc_desc, proc_group, proc_type, update_user, update_time) VALUES
  ('00000', 'INCOMING', 'INCOMING', NULL, 'SYSADMIN', '2024-01-02 08:35:00'),
  ('10100', 'PRINTING', 'FRONT', NULL, 'SYSADMIN', '2024-01-02 08:35:00'),
  ('10200', 'LAMINATION', 'FRONT', NULL, 'SYSADMIN', '2024-01-02 08:35:00'),
  ('20100', 'SINTERING', 'BACK', NULL, 'SYSADMIN', '2024-01-02 08:35:00'),
  ('30100', 'LASER MARKING', 'BACK', 'SN', 'SYSADMIN', '2024-01-02 08:35:00'),
  ('40100', 'FINAL QA', 'QA', NULL, 'SYSADMIN', '2024-01-02 08:35:00'),
  ('50100', 'QA PACKING', 'QA', NULL, 'SYSADMIN', '2024-01-02 08:35:00');

INSERT INTO proc_grant (proc_id, user_group, update_user, update_time) VALUES
  ('10100', 'PROD', 'ADMIN', '2024-01-03 09:15:00'),
  ('10200', 'PROD', 'ADMIN', '2024-01-03 09:15:00'),
  ('20100', 'PROD', 'ADMIN', '2024-01-03 09:15:00'),
  ('30100', 'PROD', 'ADMIN', '2024-01-03 09:15:00'),
  ('10100', 'ADMIN', 'SYSADMIN', '2024-01-03 09:15:00'),
  ('10200', 'ADMIN', 'SYSADMIN', '2024-01-03 09:15:00'),
  ('20100', 'ADMIN', 'SYSADMIN', '2024-01-03 09:15:00'),
  ('30100', 'ADMIN', 'SYSADMIN', '2024-01-03 09:15:00'),
  ('40100', 'ADMIN', 'SYSADMIN', '2024-01-03 09:15:00'),
  ('50100', 'ADMIN', 'SYSADMIN', '2024-01-03 09:15:00');

-- ===================== Parts =====================

INSERT INTO proj_info (proj_id, proj_desc, update_user, update_time) VALUES
  ('FILTER', 'LTCC Filters', 'SYSADMIN', '2024-01-02 09:00:00');

-- An LTCC part with a 4 x 5 chip map packed into a packing part, and a part without
-- chip map ("NN").
INSERT INTO part_info (ltcc_pn, proj_id, update_user, update_time) VALUES
  ('LF2012-A100', 'FILTER', 'SYSADMIN', '2024-01-02 09:10:00'),
  ('LF1608-B200', 'FILTER', 'SYSADMIN', '2024-01-02 09:10:00'),
  ('PK-A100', 'FILTER', 'SYSADMIN', '2024-01-02 09:10:00');

INSERT INTO ltcc_master (ltcc_pn, panel_rows, panel_cols, max_chips, ltcc_desc, pn_type, packing_pn, action1, action2, update_user, update_time) VALUES
  ('LF2012-A100', 4, 5, 20, 'Low-pass filter 2012', NULL, 'PK-A100', 'L', 'U', 'SYSADMIN', '2024-01-02 09:10:00'),
  ('LF1608-B200', 10, 10, 100, 'Band-pass filter 1608', NULL, NULL, 'N', 'N', 'SYSADMIN', '2024-01-02 09:10:00'),
  ('PK-A100', NULL, NULL, 500, 'Packing of LF2012-A100', 'P', NULL, NULL, NULL, 'SYSADMIN', '2024-01-02 09:10:00');

-- ===================== Employees =====================

INSERT INTO hrt_employee (rno, empno, rname, sex, depno, depname, identitycode, photo, C14, duty, staus, C13, checkdate, native, birthday, C1, outreson, outdate) VALUES
  ('R0001', '10001', '陈大文', '男', 'D01', '生产部', '440301198503120011', NULL, '员工', '操作员', '在职', 'P01', '2019-03-01 00:00:00', '广东', '1985-03-12 00:00:00', '深圳市宝安区', NULL, NULL),
  ('R0002', '10002', '李小红', '女', 'D01', '生产部', '440301199007230022', NULL, '员工', '操作员', '在职', 'P01', '2020-07-15 00:00:00', '湖南', '1990-07-23 00:00:00', '深圳市宝安区', NULL, NULL),
  ('R0003', '10003', '王志强', '男', 'D02', '品质部', '440301198811050033', NULL, '职员', '工程师', '在职', 'Q01', '2018-11-01 00:00:00', '江西', '1988-11-05 00:00:00', '深圳市南山区', NULL, NULL),
  ('R0004', '10004', '张美玲', '女', 'D03', '人事部', '440301199202140044', NULL, '职员', '主任', '离职', 'H01', '2017-02-20 00:00:00', '广西', '1992-02-14 00:00:00', '深圳市福田区', '个人原因', '2023-12-31 00:00:00');

INSERT INTO employee_all (rno, empno, rname, depno, depname, checkdate, duty, staus, outdate, C14, c13)
  SELECT rno, empno, rname, depno, depname, checkdate, duty, staus, outdate, C14, C13 FROM hrt_employee;
