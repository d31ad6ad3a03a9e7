-- Demo data: production lots on their way through the routes of 70_routes.sql, for
-- the lot processing screen. Each lot has its panels (lot_master, prod_master), its
-- lot_info row, its incoming history row ('00000') and, for chip-map parts, its chip
-- rows (panel_info, one per position, serial numbers "AS" + lot, panel, position).
--
--   A2401001  LF2012-A100, master lot MA2401, 2 panels, serials complete: only its
--             incoming step is done; it can be moved through all five route steps
--             (30100 is the serial-number step) to completion.
--   A2401002  LF2012-A100, master lot MA2401, 2 panels without serial numbers: three
--             steps done with defects; the Move In into 30100 waits for its serials.
--   A2401003  LB1005-C300, master lot MA2402, 1 panel: a released hold in its
--             history, now inside 10200 (Move Out pending), defects at two steps.
--   A2402001  LF1608-B200 (no chip map, "NN"), master lot MA2403, 2 panels: defect
--             quantities per panel at 10100; next step 20100.
--   A2403001  LD2520-D400, no master lot, 1 panel, serials complete: incoming done.
--
-- A user of the group ADMIN may run every step; PROD (LEE) runs 10100 to 30100.

-- The usage-control rows the machine picker offers (kept by the usage-control screen,
-- added here only where that screen's demo rows lack them). Final QA (40100) is
-- served by the packing demo's rows.
INSERT INTO equip_list (proc_id, mc_id, operator, gw21_ip, update_user, update_time)
  SELECT '10100', 'PRN-001', 'LEE', '192.168.10.21', 'ADMIN', '2024-02-01 08:00:00'
  WHERE NOT EXISTS (SELECT 1 FROM equip_list WHERE proc_id = '10100' AND mc_id = 'PRN-001' AND operator = 'LEE');
INSERT INTO equip_list (proc_id, mc_id, operator, gw21_ip, update_user, update_time)
  SELECT '10100', 'PRN-002', 'LEE', '192.168.10.21', 'ADMIN', '2024-02-01 08:00:00'
  WHERE NOT EXISTS (SELECT 1 FROM equip_list WHERE proc_id = '10100' AND mc_id = 'PRN-002' AND operator = 'LEE');
INSERT INTO equip_list (proc_id, mc_id, operator, gw21_ip, update_user, update_time)
  SELECT '10100', 'PRN-002', 'KWOK', '192.168.10.21', 'ADMIN', '2024-02-01 08:00:00'
  WHERE NOT EXISTS (SELECT 1 FROM equip_list WHERE proc_id = '10100' AND mc_id = 'PRN-002' AND operator = 'KWOK');
INSERT INTO equip_list (proc_id, mc_id, operator, gw21_ip, update_user, update_time)
  SELECT '10200', 'LAM-001', 'LEE', '192.168.10.21', 'ADMIN', '2024-02-01 08:00:00'
  WHERE NOT EXISTS (SELECT 1 FROM equip_list WHERE proc_id = '10200' AND mc_id = 'LAM-001' AND operator = 'LEE');
INSERT INTO equip_list (proc_id, mc_id, operator, gw21_ip, update_user, update_time)
  SELECT '20100', 'KLN-001', 'LEE', '192.168.10.22', 'ADMIN', '2024-02-01 08:00:00'
  WHERE NOT EXISTS (SELECT 1 FROM equip_list WHERE proc_id = '20100' AND mc_id = 'KLN-001' AND operator = 'LEE');
INSERT INTO equip_list (proc_id, mc_id, operator, gw21_ip, update_user, update_time)
  SELECT '30100', 'LSR-001', 'LEE', '192.168.10.22', 'ADMIN', '2024-02-01 08:00:00'
  WHERE NOT EXISTS (SELECT 1 FROM equip_list WHERE proc_id = '30100' AND mc_id = 'LSR-001' AND operator = 'LEE');

-- ===================== lots and panels =====================

INSERT INTO lot_master (lot_no, panel_no, master_lot, sub_item, status, marking_id) VALUES
  ('A2401001', 'A2401001-01', 'MA2401', '1.SMT phase', 'LP', 'NORMAL'),
  ('A2401001', 'A2401001-02', 'MA2401', '1.SMT phase', 'LP', 'NORMAL'),
  ('A2401002', 'A2401002-01', 'MA2401', '1.SMT phase', 'LP', 'URGENT'),
  ('A2401002', 'A2401002-02', 'MA2401', '1.SMT phase', 'LP', 'URGENT'),
  ('A2401003', 'A2401003-01', 'MA2402', '1.SMT phase', 'LP', 'HOT'),
  ('A2402001', 'A2402001-01', 'MA2403', '1.SMT phase', 'LP', 'NORMAL'),
  ('A2402001', 'A2402001-02', 'MA2403', '1.SMT phase', 'LP', 'NORMAL'),
  ('A2403001', 'A2403001-01', NULL, '1.SMT phase', 'LP', 'SAMPLE');

INSERT INTO prod_master (panel_no, ltcc_pn, sub_item, chips_qty) VALUES
  ('A2401001-01', 'LF2012-A100', '1.SMT phase', 20),
  ('A2401001-02', 'LF2012-A100', '1.SMT phase', 20),
  ('A2401002-01', 'LF2012-A100', '1.SMT phase', 20),
  ('A2401002-02', 'LF2012-A100', '1.SMT phase', 20),
  ('A2401003-01', 'LB1005-C300', '1.SMT phase', 120),
  ('A2402001-01', 'LF1608-B200', '1.SMT phase', 100),
  ('A2402001-02', 'LF1608-B200', '1.SMT phase', 100),
  ('A2403001-01', 'LD2520-D400', '1.SMT phase', 48);

-- ===================== chip rows =====================

-- One row per chip position; serial numbers where the lot has them.
INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time)
  WITH RECURSIVE pos(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM pos WHERE k < 20)
  SELECT 'A2401001-01', k, 'AS0101' || CAST(100 + k AS VARCHAR(3)), NULL, NULL, 0, 'ADMIN', '2024-03-01 07:30:00' FROM pos;
INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time)
  WITH RECURSIVE pos(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM pos WHERE k < 20)
  SELECT 'A2401001-02', k, 'AS0102' || CAST(100 + k AS VARCHAR(3)), NULL, NULL, 0, 'ADMIN', '2024-03-01 07:30:00' FROM pos;
INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time)
  WITH RECURSIVE pos(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM pos WHERE k < 20)
  SELECT 'A2401002-01', k, NULL, NULL, NULL, 0, 'ADMIN', '2024-03-01 07:30:00' FROM pos;
INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time)
  WITH RECURSIVE pos(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM pos WHERE k < 20)
  SELECT 'A2401002-02', k, NULL, NULL, NULL, 0, 'ADMIN', '2024-03-01 07:30:00' FROM pos;
INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time)
  WITH RECURSIVE pos(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM pos WHERE k < 120)
  SELECT 'A2401003-01', k, 'AS0301' || CAST(100 + k AS VARCHAR(3)), NULL, NULL, 0, 'ADMIN', '2024-03-02 07:30:00' FROM pos;
INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time)
  WITH RECURSIVE pos(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM pos WHERE k < 48)
  SELECT 'A2403001-01', k, 'AS3001' || CAST(100 + k AS VARCHAR(3)), NULL, NULL, 0, 'ADMIN', '2024-03-04 07:30:00' FROM pos;

-- Defects recorded so far.
UPDATE panel_info SET proc_id = '10100', defect_id = 'D01', defect_qty = 1, update_time = '2024-03-01 11:20:00'
  WHERE panel_no = 'A2401002-01' AND map_id IN (3, 7);
UPDATE panel_info SET proc_id = '20100', defect_id = 'D05', defect_qty = 1, update_time = '2024-03-02 10:05:00'
  WHERE panel_no = 'A2401002-02' AND map_id = 12;
UPDATE panel_info SET proc_id = '10100', defect_id = 'D02', defect_qty = 1, update_time = '2024-03-02 11:00:00'
  WHERE panel_no = 'A2401003-01' AND map_id = 5;
UPDATE panel_info SET proc_id = '10200', defect_id = 'D03', defect_qty = 1, update_time = '2024-03-04 09:30:00'
  WHERE panel_no = 'A2401003-01' AND map_id = 44;

-- The part without chip map keeps defect quantities per panel, process and code.
INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time) VALUES
  ('A2402001-01', 0, NULL, '10100', 'D01', 2, 'LEE', '2024-03-03 10:00:00'),
  ('A2402001-02', 0, NULL, '10100', 'D02', 1, 'LEE', '2024-03-03 10:05:00');

-- ===================== step history =====================

INSERT INTO wip_info (lot_no, proc_seq, proc_id, in_time, in_qty, out_time, out_qty, operator_id, mc_id, gw21_ip, ltcc_pn, status, master_lot, update_user, update_time) VALUES
  ('A2401001', 1, '00000', '2024-03-01 07:30:00', 40, '2024-03-01 07:30:00', 40, NULL, NULL, NULL, 'LF2012-A100', 'LP', 'MA2401', 'ADMIN', '2024-03-01 07:30:00'),

  ('A2401002', 1, '00000', '2024-03-01 07:30:00', 40, '2024-03-01 07:30:00', 40, NULL, NULL, NULL, 'LF2012-A100', 'LP', 'MA2401', 'ADMIN', '2024-03-01 07:30:00'),
  ('A2401002', 2, '10100', '2024-03-01 09:00:00', 40, '2024-03-01 11:30:00', 38, 'LEE', 'PRN-001', '192.168.10.21', 'LF2012-A100', 'LP', 'MA2401', 'LEE', '2024-03-01 11:30:00'),
  ('A2401002', 3, '10200', '2024-03-01 13:00:00', 38, '2024-03-01 15:00:00', 38, 'LEE', 'LAM-001', '192.168.10.21', 'LF2012-A100', 'LP', 'MA2401', 'LEE', '2024-03-01 15:00:00'),
  ('A2401002', 4, '20100', '2024-03-02 08:00:00', 38, '2024-03-02 10:10:00', 37, 'LEE', 'KLN-001', '192.168.10.22', 'LF2012-A100', 'LP', 'MA2401', 'LEE', '2024-03-02 10:10:00'),

  ('A2401003', 1, '00000', '2024-03-02 07:30:00', 120, '2024-03-02 07:30:00', 120, NULL, NULL, NULL, 'LB1005-C300', 'LP', 'MA2402', 'ADMIN', '2024-03-02 07:30:00'),
  ('A2401003', 2, '10100', '2024-03-02 09:00:00', 120, '2024-03-02 11:10:00', 119, 'LEE', 'PRN-002', '192.168.10.21', 'LB1005-C300', 'LP', 'MA2402', 'LEE', '2024-03-02 11:10:00'),
  ('A2401003', 3, 'HOLD', '2024-03-02 13:00:00', 119, '2024-03-03 08:30:00', 119, 'ADMIN', NULL, NULL, 'LB1005-C300', 'LH', 'MA2402', 'ADMIN', '2024-03-03 08:30:00'),
  ('A2401003', 4, '10200', '2024-03-04 08:00:00', 119, NULL, NULL, 'LEE', 'LAM-001', '192.168.10.21', 'LB1005-C300', 'LP', 'MA2402', 'LEE', '2024-03-04 08:00:00'),


  ('A2402001', 1, '00000', '2024-03-03 07:30:00', 200, '2024-03-03 07:30:00', 200, NULL, NULL, NULL, 'LF1608-B200', 'LP', 'MA2403', 'ADMIN', '2024-03-03 07:30:00'),
  ('A2402001', 2, '10100', '2024-03-03 08:30:00', 200, '2024-03-03 10:30:00', 197, 'LEE', 'PRN-001', '192.168.10.21', 'LF1608-B200', 'LP', 'MA2403', 'LEE', '2024-03-03 10:30:00'),

  ('A2403001', 1, '00000', '2024-03-04 07:30:00', 48, '2024-03-04 07:30:00', 48, NULL, NULL, NULL, 'LD2520-D400', 'LP', NULL, 'ADMIN', '2024-03-04 07:30:00');

-- ===================== current steps =====================

INSERT INTO lot_info (lot_no, master_lot, ltcc_pn, proc_id, proc_seq, in_time, in_qty, out_time, out_qty, status, operator_id, priority, update_user, update_time) VALUES
  ('A2401001', 'MA2401', 'LF2012-A100', '00000', 1, '2024-03-01 07:30:00', 40, '2024-03-01 07:30:00', 40, 'LP', NULL, 5, 'ADMIN', '2024-03-01 07:30:00'),
  ('A2401002', 'MA2401', 'LF2012-A100', '20100', 4, '2024-03-02 08:00:00', 38, '2024-03-02 10:10:00', 37, 'LP', 'LEE', 2, 'LEE', '2024-03-02 10:10:00'),
  ('A2401003', 'MA2402', 'LB1005-C300', '10200', 4, '2024-03-04 08:00:00', 119, NULL, 0, 'LP', 'LEE', 1, 'LEE', '2024-03-04 08:00:00'),
  ('A2402001', 'MA2403', 'LF1608-B200', '10100', 2, '2024-03-03 08:30:00', 200, '2024-03-03 10:30:00', 197, 'LP', 'LEE', 5, 'LEE', '2024-03-03 10:30:00'),
  ('A2403001', NULL, 'LD2520-D400', '00000', 1, '2024-03-04 07:30:00', 48, '2024-03-04 07:30:00', 48, 'LP', NULL, 9, 'ADMIN', '2024-03-04 07:30:00');
