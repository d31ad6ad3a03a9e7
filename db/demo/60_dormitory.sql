-- Demo data of the dormitory windows: two charge periods with their residents, the
-- beds, the salary periods, per-room meter rows and a few check-outs and room changes.
--
-- R0003 is staff and is never charged. The November charges are registered already;
-- December's are left for the registration window. CHAN (group HR) may use the
-- dormitory windows.

INSERT INTO room_period (periodname, rno, go_date, house_code, room_code) VALUES
  ('2023-11', 'R0001', '2023-06-01 00:00:00', 'A', '101'),
  ('2023-11', 'R0002', '2023-08-15 00:00:00', 'A', '102'),
  ('2023-11', 'R0003', '2023-09-01 00:00:00', 'B', '201'),
  ('2023-12', 'R0001', '2023-06-01 00:00:00', 'A', '101'),
  ('2023-12', 'R0002', '2023-08-15 00:00:00', 'A', '103'),
  ('2023-12', 'R0003', '2023-09-01 00:00:00', 'B', '201');

INSERT INTO room_deduct_money (periodname, rno, empno, rname, depno, depname, checkdate, go_date, duty, staus,
                               outdate, C14, C13, house_code, room_code, Deduct_Money, UPDATE_USER, UPDATE_TIME) VALUES
  ('2023-11', 'R0001', '10001', '陈大文', 'D01', '生产部', '2019-03-01 00:00:00', '2023-06-01 00:00:00', '操作员',
   '在职', '', '员工', 'P01', 'A', '101', 80, 'CHAN', '11/30/23 5:10:00 PM'),
  ('2023-11', 'R0002', '10002', '李小红', 'D01', '生产部', '2020-07-15 00:00:00', '2023-08-15 00:00:00', '操作员',
   '在职', '', '员工', 'P01', 'A', '102', 80, 'CHAN', '11/30/23 5:10:00 PM');

INSERT INTO rom_hostel_dbf (hostel_code, room_code, bed_code, rno, go_date, c1, meno, Operator, operdate) VALUES
  ('A', '101', '1', 'R0001', '2023-06-01 00:00:00', '', '', 'CHAN', '2023-06-01 09:00:00'),
  ('A', '103', '2', 'R0002', '2024-02-05 00:00:00', '', '', 'CHAN', '2024-02-05 09:00:00'),
  ('B', '201', '1', 'R0003', '2023-09-01 00:00:00', '', '', 'CHAN', '2023-09-01 09:00:00');

INSERT INTO sal_period (periodno, periodname, groupname) VALUES
  (1, '2023', NULL),
  (2, '2024', NULL),
  (11, '2023-11', '1'),
  (12, '2023-12', '1'),
  (21, '2024-01', '2'),
  (22, '2024-02', '2');

INSERT INTO rom_rent_dbf (periodname, hostel_code, room_dbf, num, c1, c2, c16, c7, c8, c18, memo) VALUES
  ('2023-11', 'A', '101', '2', '120', '128', '10', '3400', '3510', '100', ''),
  ('2023-11', 'A', '102', '3', '88', '95', '15', '2100', '2190', '150', ''),
  ('2023-12', 'A', '101', '2', '128', '', '10', '3510', '', '100', ''),
  ('2023-12', 'A', '103', '1', '40', '', '5', '900', '', '50', '');

INSERT INTO rom_changeout_dbf (rno, oldhostel_code, oldroom_code, oldbed_code, newhostel_code, newroom_code,
                               newbed_code, go_date, rdate, Memo, c1, c2, Operator, operdate) VALUES
  ('R0002', 'A', '102', '1', 'A', '103', '2', '2023-08-15 00:00:00', '2024-02-05 00:00:00', '换房', '', '',
   'CHAN', '2024-02-05 09:00:00'),
  ('R0004', 'B', '202', '1', '', '', '', '2022-03-01 00:00:00', '2023-12-31 00:00:00', '退房', '', '',
   'CHAN', '2023-12-31 16:30:00');

INSERT INTO function_grant (func_id, user_group, update_user, update_time) VALUES
  ('OPT_DeductMoney_Room', 'HR', 'SYSADMIN', '1/8/24 9:50:10 AM'),
  ('QY_Deduct_Money', 'HR', 'SYSADMIN', '1/8/24 9:50:11 AM'),
  ('QY_Change_Room', 'HR', 'SYSADMIN', '1/8/24 9:50:12 AM'),
  ('OPT_Import_Power', 'HR', 'SYSADMIN', '1/8/24 9:50:13 AM'),
  ('OPT_DeductMoney_byPeriodName', 'HR', 'SYSADMIN', '1/8/24 9:50:14 AM');
