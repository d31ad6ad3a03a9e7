-- Demo data: man-hour groups and codes, attendance shifts, work classes and the
-- shifts already linked to a class.
--
-- Man-hour codes follow the process steps; "00000" is the incoming step and stays.
-- The group IDLE has no codes and can be removed; SPECIAL was last written by a user
-- who has since left.

INSERT INTO MANHOUR_GROUP (MANHOUR_GROUP, GROUP_DESC, UPDATE_USER, UPDATE_TIME) VALUES
  ('DIRECT', 'Direct Labour', 'SYSADMIN', '1/8/24 8:30:00 AM'),
  ('INDIRECT', 'Indirect Labour', 'ADMIN', '1/8/24 8:32:10 AM'),
  ('TRAINING', 'Training', 'ADMIN', '1/8/24 8:35:45 AM'),
  ('IDLE', 'Idle Time', 'ADMIN', '1/9/24 2:10:05 PM'),
  ('SPECIAL', 'Special Projects', 'OLDUSER', '12/15/23 4:45:00 PM');

INSERT INTO MANHOUR_LIST (MANHOUR_ID, MANHOUR_DESC, MANHOUR_GROUP, UPDATE_USER, UPDATE_TIME) VALUES
  ('00000', 'Incoming', 'DIRECT', 'SYSADMIN', '1/8/24 9:00:00 AM'),
  ('10100', 'Printing', 'DIRECT', 'ADMIN', '1/8/24 9:02:00 AM'),
  ('10200', 'Lamination', 'DIRECT', 'ADMIN', '1/8/24 9:02:30 AM'),
  ('20100', 'Sintering', 'DIRECT', 'ADMIN', '1/8/24 9:03:00 AM'),
  ('30100', 'Laser Marking', 'DIRECT', 'ADMIN', '1/8/24 9:03:30 AM'),
  ('40100', 'Final QA', 'DIRECT', 'ADMIN', '1/8/24 9:04:00 AM'),
  ('50100', 'QA Packing', 'DIRECT', 'ADMIN', '1/8/24 9:04:30 AM'),
  ('M0100', 'Machine Maintenance', 'INDIRECT', 'ADMIN', '1/8/24 9:10:00 AM'),
  ('M0200', 'Cleaning', 'INDIRECT', 'ADMIN', '1/8/24 9:10:30 AM'),
  ('M0300', 'Material Handling', 'INDIRECT', 'ADMIN', '1/8/24 9:11:00 AM'),
  ('T0100', 'Safety Training', 'TRAINING', 'ADMIN', '1/8/24 9:20:00 AM'),
  ('T0200', 'Skill Training', 'TRAINING', 'ADMIN', '1/8/24 9:20:30 AM'),
  ('S0100', 'Prototype Build', 'SPECIAL', 'OLDUSER', '12/15/23 4:50:00 PM');

-- The attendance system's shifts and work classes (read only here).
INSERT INTO shift_1 (ShiftNo, ShiftName) VALUES
  ('01', 'Day Shift 08:00-17:00'),
  ('02', 'Night Shift 20:00-05:00'),
  ('03', 'Middle Shift 12:00-21:00'),
  ('04', 'Office Hours 08:30-17:30'),
  ('05', 'Long Day 08:00-20:00'),
  ('06', 'Long Night 20:00-08:00');

INSERT INTO fpc_runclass (classno, classname) VALUES
  ('D', '白班'),
  ('N', '晚班'),
  ('O', '行政班');

INSERT INTO shift (shift_id, shift_name, classno, classname, active, update_user, update_time) VALUES
  ('01', 'Day Shift 08:00-17:00', 'D', '白班', '1', 'ADMIN', '1/10/24 10:00:00 AM'),
  ('02', 'Night Shift 20:00-05:00', 'N', '晚班', '1', 'ADMIN', '1/10/24 10:01:00 AM'),
  ('04', 'Office Hours 08:30-17:30', 'O', '行政班', '1', 'ADMIN', '1/10/24 10:02:00 AM'),
  ('06', 'Long Night 20:00-08:00', 'N', '晚班', '1', 'ADMIN', '1/10/24 10:03:00 AM');
