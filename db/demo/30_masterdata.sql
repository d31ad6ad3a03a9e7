-- Demo data: shop-floor master data (lines, machines, data terminals, defect codes,
-- markings, more projects and parts). Status codes, process groups, processes and the
-- first parts are in 00_core.sql.

INSERT INTO line_master (line_id, line_desc, update_user, update_time) VALUES
  ('PRT01', 'Printing Line 1', 'SYSADMIN', '2024-01-04 08:00:00'),
  ('FIR01', 'Firing Line', 'ADMIN', '2024-01-04 08:05:00'),
  ('QA01', 'Final QA Line', 'ADMIN', '2024-01-04 08:10:00'),
  ('SPARE', 'Spare Line', 'OLDUSER', '2024-01-04 08:15:00');

INSERT INTO mc_master (mc_id, mc_desc, line_id, update_user, update_time) VALUES
  ('PRN-001', 'Screen Printer 1', 'PRT01', 'SYSADMIN', '2024-01-04 09:00:00'),
  ('PRN-002', 'Screen Printer 2', 'PRT01', 'SYSADMIN', '2024-01-04 09:00:00'),
  ('LAM-001', 'Laminator', 'PRT01', 'ADMIN', '2024-01-04 09:05:00'),
  ('KLN-001', 'Sintering Kiln', 'FIR01', 'ADMIN', '2024-01-04 09:10:00'),
  ('LSR-001', 'Laser Marker', 'FIR01', 'ADMIN', '2024-01-04 09:15:00'),
  ('AOI-001', 'Optical Inspection', 'QA01', 'ADMIN', '2024-01-04 09:20:00');

INSERT INTO dt200_info (gw21_ip, dt200_id, dt200_desc, update_user, update_time) VALUES
  ('192.168.10.21', '1', 'Printing terminal', 'SYSADMIN', '2024-01-04 10:00:00'),
  ('192.168.10.22', '2', 'Firing terminal', 'SYSADMIN', '2024-01-04 10:00:00'),
  ('192.168.10.23', '3', 'QA terminal', 'ADMIN', '2024-01-04 10:05:00');

INSERT INTO defect_code (defect_id, defect_desc, update_user, update_time) VALUES
  ('D01', 'Crack', 'ADMIN', '2024-01-04 11:00:00'),
  ('D02', 'Chipping', 'ADMIN', '2024-01-04 11:00:00'),
  ('D03', 'Short Circuit', 'ADMIN', '2024-01-04 11:00:00'),
  ('D04', 'Open Circuit', 'ADMIN', '2024-01-04 11:00:00'),
  ('D05', 'Print Shift', 'ADMIN', '2024-01-04 11:00:00'),
  ('D06', 'Marking Missing', 'ADMIN', '2024-01-04 11:00:00');

INSERT INTO marking_list (Priority, marking_id, marking_desc, update_user, update_time) VALUES
  (1, 'HOT', 'Hot lot', 'ADMIN', '2024-01-04 12:00:00'),
  (2, 'URGENT', 'Urgent customer order', 'ADMIN', '2024-01-04 12:00:00'),
  (5, 'NORMAL', 'Normal production', 'ADMIN', '2024-01-04 12:00:00'),
  (9, 'SAMPLE', 'Engineering sample', 'ADMIN', '2024-01-04 12:00:00');

INSERT INTO proj_info (proj_id, proj_desc, update_user, update_time) VALUES
  ('BALUN', 'LTCC Baluns', 'ADMIN', '2024-01-04 13:00:00'),
  ('DIPLEX', 'LTCC Diplexers', 'ADMIN', '2024-01-04 13:00:00');

-- A balun numbered right to left, bottom to top, packed into its own packing part; a
-- diplexer numbered top to bottom, then left to right, without a packing link.
INSERT INTO part_info (ltcc_pn, proj_id, update_user, update_time) VALUES
  ('LB1005-C300', 'BALUN', 'ADMIN', '2024-01-04 13:10:00'),
  ('PK-C300', 'BALUN', 'ADMIN', '2024-01-04 13:10:00'),
  ('LD2520-D400', 'DIPLEX', 'ADMIN', '2024-01-04 13:15:00');

INSERT INTO ltcc_master (ltcc_pn, panel_rows, panel_cols, max_chips, ltcc_desc, pn_type, packing_pn, action1, action2, update_user, update_time) VALUES
  ('LB1005-C300', 12, 10, 120, 'Balun 1005', NULL, 'PK-C300', 'R', 'D', 'ADMIN', '2024-01-04 13:10:00'),
  ('PK-C300', NULL, NULL, 2000, 'Packing of LB1005-C300', 'P', NULL, NULL, NULL, 'ADMIN', '2024-01-04 13:10:00'),
  ('LD2520-D400', 6, 8, 48, 'Diplexer 2520', NULL, NULL, 'U', 'L', 'ADMIN', '2024-01-04 13:15:00');
