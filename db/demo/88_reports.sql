-- Demo data: lots for the process loading, output and yield reports. Five master lots
-- of the four LTCC parts moved through their routes in March 2024 (with a hold, a
-- reworked step and a lot whose move-in quantity was not recorded); RM2403E's three
-- lots each went once through every step of LF2012-A100's route, so its yield shows
-- at every step. Three finished lots are packed into packing lots (one packing lot
-- still open). Every history row has a status of status_list, which the lot histories
-- join on: 'LP' a step, 'LH' a hold, 'PP' a packing lot's step. Try the loading
-- analysis at the cut-offs 03/03/2024, 03/06/2024 00:00:00 and today, and the output
-- and yield reports over 03/01/2024 to 03/09/2024.

-- The output report has a command of its own.
INSERT INTO function_list (func_id, func_desc, update_user, update_time) VALUES
  ('QY_PROC_OUTPUT', 'Report - Process Output', 'SYSADMIN', '2024-01-02 08:00:00');
INSERT INTO function_grant (func_id, user_group, update_user, update_time) VALUES
  ('QY_PROC_OUTPUT', 'SYSADMIN', 'SYSADMIN', '2024-01-02 08:10:00'),
  ('QY_PROC_OUTPUT', 'ADMIN', 'SYSADMIN', '2024-01-02 08:10:00');

INSERT INTO lot_info (lot_no, master_lot, ltcc_pn, proc_id, proc_seq, in_time, in_qty, out_time, out_qty, status, operator_id, priority, update_user, update_time) VALUES
  ('R2403A01', 'RM2403A', 'LF2012-A100', '30100', 5, '2024-03-05 08:00:00', 38, NULL, NULL, 'LP', 'ADMIN', 1, 'ADMIN', '2024-03-05 08:00:00'),
  ('R2403A02', 'RM2403A', 'LF2012-A100', '20100', 5, '2024-03-04 08:00:00', 39, NULL, NULL, 'LP', 'ADMIN', 5, 'ADMIN', '2024-03-04 08:00:00'),
  ('R2403A03', 'RM2403A', 'LF2012-A100', '40100', 8, '2024-03-06 08:00:00', 38, '2024-03-06 12:00:00', 37, 'LZ', 'ADMIN', 5, 'ADMIN', '2024-03-06 08:00:00'),
  ('R2403A04', 'RM2403A', 'LF2012-A100', '40100', 6, '2024-03-04 08:00:00', 39, '2024-03-04 11:00:00', 38, 'LZ', 'ADMIN', 2, 'ADMIN', '2024-03-04 08:00:00'),
  ('R2403E01', 'RM2403E', 'LF2012-A100', '40100', 6, '2024-03-04 08:00:00', 39, '2024-03-04 11:00:00', 38, 'LZ', 'ADMIN', 5, 'ADMIN', '2024-03-04 11:00:00'),
  ('R2403E02', 'RM2403E', 'LF2012-A100', '40100', 6, '2024-03-04 11:30:00', 37, '2024-03-04 14:00:00', 37, 'LZ', 'ADMIN', 5, 'ADMIN', '2024-03-04 14:00:00'),
  ('R2403E03', 'RM2403E', 'LF2012-A100', '40100', 6, '2024-03-04 14:30:00', 39, '2024-03-04 17:00:00', 38, 'LZ', 'ADMIN', 5, 'ADMIN', '2024-03-04 17:00:00'),
  ('R2403B01', 'RM2403B', 'LF1608-B200', '20100', 3, '2024-03-05 08:00:00', 196, NULL, NULL, 'LP', 'ADMIN', 1, 'ADMIN', '2024-03-05 08:00:00'),
  ('R2403B02', 'RM2403B', 'LF1608-B200', '00000', 1, '2024-03-05 08:00:00', 200, NULL, NULL, 'LP', 'ADMIN', 9, 'ADMIN', '2024-03-05 08:00:00'),
  ('R2403B03', 'RM2403B', 'LF1608-B200', '40100', 4, '2024-03-05 09:00:00', 195, '2024-03-05 13:00:00', 195, 'LZ', 'ADMIN', 5, 'ADMIN', '2024-03-05 09:00:00'),
  ('R2403C01', 'RM2403C', 'LB1005-C300', '40100', 5, '2024-03-05 10:00:00', 116, '2024-03-05 16:00:00', 115, 'LZ', 'ADMIN', 2, 'ADMIN', '2024-03-05 10:00:00'),
  ('R2403C02', 'RM2403C', 'LB1005-C300', '10200', 3, '2024-03-05 08:00:00', 117, NULL, NULL, 'LP', 'ADMIN', 5, 'ADMIN', '2024-03-05 08:00:00'),
  ('R2403D01', 'RM2403D', 'LD2520-D400', '20100', 3, '2024-03-06 08:00:00', 47, NULL, NULL, 'LP', 'ADMIN', 5, 'ADMIN', '2024-03-06 08:00:00'),
  ('R2403D02', 'RM2403D', 'LD2520-D400', '10100', 2, '2024-03-05 09:30:00', NULL, NULL, NULL, 'LP', 'ADMIN', 1, 'ADMIN', '2024-03-05 09:30:00');

INSERT INTO lot_master (lot_no, panel_no, master_lot, sub_item, status, marking_id) VALUES
  ('R2403A01', 'R2403A01-01', 'RM2403A', '1.SMT phase', 'LP', 'HOT'),
  ('R2403A01', 'R2403A01-02', 'RM2403A', '1.SMT phase', 'LP', 'HOT'),
  ('R2403A02', 'R2403A02-01', 'RM2403A', '1.SMT phase', 'LP', 'NORMAL'),
  ('R2403A02', 'R2403A02-02', 'RM2403A', '1.SMT phase', 'LP', 'NORMAL'),
  ('R2403A03', 'R2403A03-01', 'RM2403A', '1.SMT phase', 'LZ', 'NORMAL'),
  ('R2403A03', 'R2403A03-02', 'RM2403A', '1.SMT phase', 'LZ', 'NORMAL'),
  ('R2403A04', 'R2403A04-01', 'RM2403A', '1.SMT phase', 'LZ', 'URGENT'),
  ('R2403A04', 'R2403A04-02', 'RM2403A', '1.SMT phase', 'LZ', 'URGENT'),
  ('R2403E01', 'R2403E01-01', 'RM2403E', '1.SMT phase', 'LZ', 'NORMAL'),
  ('R2403E01', 'R2403E01-02', 'RM2403E', '1.SMT phase', 'LZ', 'NORMAL'),
  ('R2403E02', 'R2403E02-01', 'RM2403E', '1.SMT phase', 'LZ', 'NORMAL'),
  ('R2403E02', 'R2403E02-02', 'RM2403E', '1.SMT phase', 'LZ', 'NORMAL'),
  ('R2403E03', 'R2403E03-01', 'RM2403E', '1.SMT phase', 'LZ', 'NORMAL'),
  ('R2403E03', 'R2403E03-02', 'RM2403E', '1.SMT phase', 'LZ', 'NORMAL'),
  ('R2403B01', 'R2403B01-01', 'RM2403B', '1.SMT phase', 'LP', 'HOT'),
  ('R2403B01', 'R2403B01-02', 'RM2403B', '1.SMT phase', 'LP', 'HOT'),
  ('R2403B02', 'R2403B02-01', 'RM2403B', '1.SMT phase', 'LP', 'SAMPLE'),
  ('R2403B02', 'R2403B02-02', 'RM2403B', '1.SMT phase', 'LP', 'SAMPLE'),
  ('R2403B03', 'R2403B03-01', 'RM2403B', '1.SMT phase', 'LZ', 'NORMAL'),
  ('R2403B03', 'R2403B03-02', 'RM2403B', '1.SMT phase', 'LZ', 'NORMAL'),
  ('R2403C01', 'R2403C01-01', 'RM2403C', '1.SMT phase', 'LZ', 'URGENT'),
  ('R2403C02', 'R2403C02-01', 'RM2403C', '1.SMT phase', 'LP', 'NORMAL'),
  ('R2403D01', 'R2403D01-01', 'RM2403D', '1.SMT phase', 'LP', 'NORMAL'),
  ('R2403D02', 'R2403D02-01', 'RM2403D', '1.SMT phase', 'LP', 'HOT');

INSERT INTO prod_master (panel_no, ltcc_pn, sub_item, chips_qty) VALUES
  ('R2403A01-01', 'LF2012-A100', '1.SMT phase', 20),
  ('R2403A01-02', 'LF2012-A100', '1.SMT phase', 20),
  ('R2403A02-01', 'LF2012-A100', '1.SMT phase', 20),
  ('R2403A02-02', 'LF2012-A100', '1.SMT phase', 20),
  ('R2403A03-01', 'LF2012-A100', '1.SMT phase', 20),
  ('R2403A03-02', 'LF2012-A100', '1.SMT phase', 20),
  ('R2403A04-01', 'LF2012-A100', '1.SMT phase', 20),
  ('R2403A04-02', 'LF2012-A100', '1.SMT phase', 20),
  ('R2403E01-01', 'LF2012-A100', '1.SMT phase', 20),
  ('R2403E01-02', 'LF2012-A100', '1.SMT phase', 20),
  ('R2403E02-01', 'LF2012-A100', '1.SMT phase', 20),
  ('R2403E02-02', 'LF2012-A100', '1.SMT phase', 20),
  ('R2403E03-01', 'LF2012-A100', '1.SMT phase', 20),
  ('R2403E03-02', 'LF2012-A100', '1.SMT phase', 20),
  ('R2403B01-01', 'LF1608-B200', '1.SMT phase', 100),
  ('R2403B01-02', 'LF1608-B200', '1.SMT phase', 100),
  ('R2403B02-01', 'LF1608-B200', '1.SMT phase', 100),
  ('R2403B02-02', 'LF1608-B200', '1.SMT phase', 100),
  ('R2403B03-01', 'LF1608-B200', '1.SMT phase', 100),
  ('R2403B03-02', 'LF1608-B200', '1.SMT phase', 100),
  ('R2403C01-01', 'LB1005-C300', '1.SMT phase', 120),
  ('R2403C02-01', 'LB1005-C300', '1.SMT phase', 120),
  ('R2403D01-01', 'LD2520-D400', '1.SMT phase', 48),
  ('R2403D02-01', 'LD2520-D400', '1.SMT phase', 48);

-- The chip rows of the chip-map lots (LF2012-A100, LB1005-C300, LD2520-D400), one per
-- position with its serial number ("RS" + lot letter and number, panel, position), so
-- that the lot screen finds each lot's chips; the rejected chips make up the quantity
-- each step lost. LF1608-B200 has no chip map: its lots keep defect quantities per panel.
INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time)
  WITH RECURSIVE pos(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM pos WHERE k < 20)
  SELECT 'R2403A01-01', k, 'RSA101' || CAST(100 + k AS VARCHAR(3)), NULL, NULL, 0, 'ADMIN', '2024-03-01 08:00:00' FROM pos;
INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time)
  WITH RECURSIVE pos(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM pos WHERE k < 20)
  SELECT 'R2403A01-02', k, 'RSA102' || CAST(100 + k AS VARCHAR(3)), NULL, NULL, 0, 'ADMIN', '2024-03-01 08:00:00' FROM pos;
INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time)
  WITH RECURSIVE pos(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM pos WHERE k < 20)
  SELECT 'R2403A02-01', k, 'RSA201' || CAST(100 + k AS VARCHAR(3)), NULL, NULL, 0, 'ADMIN', '2024-03-01 08:10:00' FROM pos;
INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time)
  WITH RECURSIVE pos(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM pos WHERE k < 20)
  SELECT 'R2403A02-02', k, 'RSA202' || CAST(100 + k AS VARCHAR(3)), NULL, NULL, 0, 'ADMIN', '2024-03-01 08:10:00' FROM pos;
INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time)
  WITH RECURSIVE pos(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM pos WHERE k < 20)
  SELECT 'R2403A03-01', k, 'RSA301' || CAST(100 + k AS VARCHAR(3)), NULL, NULL, 0, 'ADMIN', '2024-03-02 08:00:00' FROM pos;
INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time)
  WITH RECURSIVE pos(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM pos WHERE k < 20)
  SELECT 'R2403A03-02', k, 'RSA302' || CAST(100 + k AS VARCHAR(3)), NULL, NULL, 0, 'ADMIN', '2024-03-02 08:00:00' FROM pos;
INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time)
  WITH RECURSIVE pos(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM pos WHERE k < 20)
  SELECT 'R2403A04-01', k, 'RSA401' || CAST(100 + k AS VARCHAR(3)), NULL, NULL, 0, 'ADMIN', '2024-03-01 07:30:00' FROM pos;
INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time)
  WITH RECURSIVE pos(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM pos WHERE k < 20)
  SELECT 'R2403A04-02', k, 'RSA402' || CAST(100 + k AS VARCHAR(3)), NULL, NULL, 0, 'ADMIN', '2024-03-01 07:30:00' FROM pos;
INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time)
  WITH RECURSIVE pos(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM pos WHERE k < 20)
  SELECT 'R2403E01-01', k, 'RSE101' || CAST(100 + k AS VARCHAR(3)), NULL, NULL, 0, 'ADMIN', '2024-03-01 07:20:00' FROM pos;
INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time)
  WITH RECURSIVE pos(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM pos WHERE k < 20)
  SELECT 'R2403E01-02', k, 'RSE102' || CAST(100 + k AS VARCHAR(3)), NULL, NULL, 0, 'ADMIN', '2024-03-01 07:20:00' FROM pos;
INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time)
  WITH RECURSIVE pos(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM pos WHERE k < 20)
  SELECT 'R2403E02-01', k, 'RSE201' || CAST(100 + k AS VARCHAR(3)), NULL, NULL, 0, 'ADMIN', '2024-03-01 07:50:00' FROM pos;
INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time)
  WITH RECURSIVE pos(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM pos WHERE k < 20)
  SELECT 'R2403E02-02', k, 'RSE202' || CAST(100 + k AS VARCHAR(3)), NULL, NULL, 0, 'ADMIN', '2024-03-01 07:50:00' FROM pos;
INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time)
  WITH RECURSIVE pos(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM pos WHERE k < 20)
  SELECT 'R2403E03-01', k, 'RSE301' || CAST(100 + k AS VARCHAR(3)), NULL, NULL, 0, 'ADMIN', '2024-03-01 08:20:00' FROM pos;
INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time)
  WITH RECURSIVE pos(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM pos WHERE k < 20)
  SELECT 'R2403E03-02', k, 'RSE302' || CAST(100 + k AS VARCHAR(3)), NULL, NULL, 0, 'ADMIN', '2024-03-01 08:20:00' FROM pos;
INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time)
  WITH RECURSIVE pos(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM pos WHERE k < 120)
  SELECT 'R2403C01-01', k, 'RSC101' || CAST(100 + k AS VARCHAR(3)), NULL, NULL, 0, 'ADMIN', '2024-03-02 08:00:00' FROM pos;
INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time)
  WITH RECURSIVE pos(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM pos WHERE k < 120)
  SELECT 'R2403C02-01', k, 'RSC201' || CAST(100 + k AS VARCHAR(3)), NULL, NULL, 0, 'ADMIN', '2024-03-04 08:00:00' FROM pos;
INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time)
  WITH RECURSIVE pos(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM pos WHERE k < 48)
  SELECT 'R2403D01-01', k, 'RSD101' || CAST(100 + k AS VARCHAR(3)), NULL, NULL, 0, 'ADMIN', '2024-03-05 08:00:00' FROM pos;
INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time)
  WITH RECURSIVE pos(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM pos WHERE k < 48)
  SELECT 'R2403D02-01', k, 'RSD201' || CAST(100 + k AS VARCHAR(3)), NULL, NULL, 0, 'ADMIN', '2024-03-05 08:20:00' FROM pos;

UPDATE panel_info SET proc_id = '10100', defect_id = 'D05', defect_qty = 1, update_time = '2024-03-01 15:00:00'
  WHERE panel_no = 'R2403A01-01' AND map_id = 6;
UPDATE panel_info SET proc_id = '20100', defect_id = 'D01', defect_qty = 1, update_time = '2024-03-04 09:00:00'
  WHERE panel_no = 'R2403A01-02' AND map_id = 14;
UPDATE panel_info SET proc_id = '10100', defect_id = 'D05', defect_qty = 1, update_time = '2024-03-01 16:00:00'
  WHERE panel_no = 'R2403A02-02' AND map_id = 3;
UPDATE panel_info SET proc_id = '10100', defect_id = 'D05', defect_qty = 1, update_time = '2024-03-02 13:00:00'
  WHERE panel_no = 'R2403A03-01' AND map_id = 8;
UPDATE panel_info SET proc_id = '10200', defect_id = 'D02', defect_qty = 1, update_time = '2024-03-03 16:00:00'
  WHERE panel_no = 'R2403A03-02' AND map_id = 11;
UPDATE panel_info SET proc_id = '40100', defect_id = 'D03', defect_qty = 1, update_time = '2024-03-06 12:00:00'
  WHERE panel_no = 'R2403A03-01' AND map_id = 17;
UPDATE panel_info SET proc_id = '20100', defect_id = 'D01', defect_qty = 1, update_time = '2024-03-03 08:00:00'
  WHERE panel_no = 'R2403A04-01' AND map_id = 2;
UPDATE panel_info SET proc_id = '40100', defect_id = 'D04', defect_qty = 1, update_time = '2024-03-04 11:00:00'
  WHERE panel_no = 'R2403A04-02' AND map_id = 19;
UPDATE panel_info SET proc_id = '10200', defect_id = 'D02', defect_qty = 1, update_time = '2024-03-01 15:30:00'
  WHERE panel_no = 'R2403E01-01' AND map_id = 5;
UPDATE panel_info SET proc_id = '40100', defect_id = 'D03', defect_qty = 1, update_time = '2024-03-04 11:00:00'
  WHERE panel_no = 'R2403E01-02' AND map_id = 13;
UPDATE panel_info SET proc_id = '10100', defect_id = 'D05', defect_qty = 1, update_time = '2024-03-01 15:00:00'
  WHERE panel_no = 'R2403E02-01' AND map_id = 10;
UPDATE panel_info SET proc_id = '20100', defect_id = 'D01', defect_qty = 1, update_time = '2024-03-03 08:00:00'
  WHERE panel_no = 'R2403E02-02' AND map_id IN (4, 16);
UPDATE panel_info SET proc_id = '20100', defect_id = 'D01', defect_qty = 1, update_time = '2024-03-03 13:00:00'
  WHERE panel_no = 'R2403E03-01' AND map_id = 7;
UPDATE panel_info SET proc_id = '40100', defect_id = 'D04', defect_qty = 1, update_time = '2024-03-04 17:00:00'
  WHERE panel_no = 'R2403E03-02' AND map_id = 20;
UPDATE panel_info SET proc_id = '10100', defect_id = 'D05', defect_qty = 1, update_time = '2024-03-02 15:00:00'
  WHERE panel_no = 'R2403C01-01' AND map_id IN (31, 32);
UPDATE panel_info SET proc_id = '20100', defect_id = 'D01', defect_qty = 1, update_time = '2024-03-05 08:00:00'
  WHERE panel_no = 'R2403C01-01' AND map_id IN (77, 105);
UPDATE panel_info SET proc_id = '40100', defect_id = 'D03', defect_qty = 1, update_time = '2024-03-05 16:00:00'
  WHERE panel_no = 'R2403C01-01' AND map_id = 58;
UPDATE panel_info SET proc_id = '10100', defect_id = 'D05', defect_qty = 1, update_time = '2024-03-04 14:00:00'
  WHERE panel_no = 'R2403C02-01' AND map_id IN (12, 13, 90);
UPDATE panel_info SET proc_id = '10100', defect_id = 'D02', defect_qty = 1, update_time = '2024-03-05 13:00:00'
  WHERE panel_no = 'R2403D01-01' AND map_id = 25;

INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time) VALUES
  ('R2403B01-01', 0, NULL, '10100', 'D05', 3, 'ADMIN', '2024-03-04 14:00:00'),
  ('R2403B01-02', 0, NULL, '10100', 'D05', 1, 'ADMIN', '2024-03-04 14:00:00'),
  ('R2403B03-01', 0, NULL, '10100', 'D01', 1, 'ADMIN', '2024-03-03 17:00:00'),
  ('R2403B03-01', 0, NULL, '20100', 'D01', 2, 'ADMIN', '2024-03-05 07:30:00'),
  ('R2403B03-02', 0, NULL, '20100', 'D02', 2, 'ADMIN', '2024-03-05 07:30:00');

INSERT INTO wip_info (lot_no, proc_seq, proc_id, in_time, in_qty, out_time, out_qty, operator_id, mc_id, ltcc_pn, status, master_lot, update_user, update_time) VALUES
  ('R2403A01', 1, '00000', '2024-03-01 08:00:00', 40, '2024-03-01 08:30:00', 40, 'ADMIN', NULL, 'LF2012-A100', 'LP', 'RM2403A', 'ADMIN', '2024-03-01 08:30:00'),
  ('R2403A01', 2, '10100', '2024-03-01 09:00:00', 40, '2024-03-01 15:00:00', 39, 'ADMIN', 'PRN-001', 'LF2012-A100', 'LP', 'RM2403A', 'ADMIN', '2024-03-01 15:00:00'),
  ('R2403A01', 3, '10200', '2024-03-02 08:00:00', 39, '2024-03-02 12:00:00', 39, 'ADMIN', 'LAM-001', 'LF2012-A100', 'LP', 'RM2403A', 'ADMIN', '2024-03-02 12:00:00'),
  ('R2403A01', 4, '20100', '2024-03-03 08:00:00', 39, '2024-03-04 09:00:00', 38, 'ADMIN', 'KLN-001', 'LF2012-A100', 'LP', 'RM2403A', 'ADMIN', '2024-03-04 09:00:00'),
  ('R2403A01', 5, '30100', '2024-03-05 08:00:00', 38, NULL, NULL, 'ADMIN', 'LSR-001', 'LF2012-A100', 'LP', 'RM2403A', 'ADMIN', '2024-03-05 08:00:00'),
  ('R2403A02', 1, '00000', '2024-03-01 08:10:00', 40, '2024-03-01 08:40:00', 40, 'ADMIN', NULL, 'LF2012-A100', 'LP', 'RM2403A', 'ADMIN', '2024-03-01 08:40:00'),
  ('R2403A02', 2, '10100', '2024-03-01 10:00:00', 40, '2024-03-01 16:00:00', 39, 'ADMIN', 'PRN-001', 'LF2012-A100', 'LP', 'RM2403A', 'ADMIN', '2024-03-01 16:00:00'),
  ('R2403A02', 3, 'HOLD', '2024-03-02 09:00:00', 39, '2024-03-03 09:00:00', 39, 'ADMIN', NULL, 'LF2012-A100', 'LH', 'RM2403A', 'ADMIN', '2024-03-03 09:00:00'),
  ('R2403A02', 4, '10200', '2024-03-03 10:00:00', 39, '2024-03-03 14:00:00', 39, 'ADMIN', 'LAM-001', 'LF2012-A100', 'LP', 'RM2403A', 'ADMIN', '2024-03-03 14:00:00'),
  ('R2403A02', 5, '20100', '2024-03-04 08:00:00', 39, NULL, NULL, 'ADMIN', 'KLN-001', 'LF2012-A100', 'LP', 'RM2403A', 'ADMIN', '2024-03-04 08:00:00'),
  ('R2403A03', 1, '00000', '2024-03-02 08:00:00', 40, '2024-03-02 08:20:00', 40, 'ADMIN', NULL, 'LF2012-A100', 'LP', 'RM2403A', 'ADMIN', '2024-03-02 08:20:00'),
  ('R2403A03', 2, '10100', '2024-03-02 09:00:00', 40, '2024-03-02 13:00:00', 39, 'ADMIN', 'PRN-001', 'LF2012-A100', 'LP', 'RM2403A', 'ADMIN', '2024-03-02 13:00:00'),
  ('R2403A03', 3, '10200', '2024-03-02 14:00:00', 39, '2024-03-02 18:00:00', 39, 'ADMIN', 'LAM-001', 'LF2012-A100', 'LP', 'RM2403A', 'ADMIN', '2024-03-02 18:00:00'),
  ('R2403A03', 4, '10100', '2024-03-03 08:00:00', 39, '2024-03-03 11:00:00', 39, 'ADMIN', 'PRN-001', 'LF2012-A100', 'LP', 'RM2403A', 'ADMIN', '2024-03-03 11:00:00'),
  ('R2403A03', 5, '10200', '2024-03-03 12:00:00', 39, '2024-03-03 16:00:00', 38, 'ADMIN', 'LAM-001', 'LF2012-A100', 'LP', 'RM2403A', 'ADMIN', '2024-03-03 16:00:00'),
  ('R2403A03', 6, '20100', '2024-03-04 08:30:00', 38, '2024-03-05 08:00:00', 38, 'ADMIN', 'KLN-001', 'LF2012-A100', 'LP', 'RM2403A', 'ADMIN', '2024-03-05 08:00:00'),
  ('R2403A03', 7, '30100', '2024-03-05 09:00:00', 38, '2024-03-05 15:00:00', 38, 'ADMIN', 'LSR-001', 'LF2012-A100', 'LP', 'RM2403A', 'ADMIN', '2024-03-05 15:00:00'),
  ('R2403A03', 8, '40100', '2024-03-06 08:00:00', 38, '2024-03-06 12:00:00', 37, 'ADMIN', 'AOI-001', 'LF2012-A100', 'LP', 'RM2403A', 'ADMIN', '2024-03-06 12:00:00'),
  ('R2403A04', 1, '00000', '2024-03-01 07:30:00', 40, '2024-03-01 08:00:00', 40, 'ADMIN', NULL, 'LF2012-A100', 'LP', 'RM2403A', 'ADMIN', '2024-03-01 08:00:00'),
  ('R2403A04', 2, '10100', '2024-03-01 08:30:00', 40, '2024-03-01 12:30:00', 40, 'ADMIN', 'PRN-001', 'LF2012-A100', 'LP', 'RM2403A', 'ADMIN', '2024-03-01 12:30:00'),
  ('R2403A04', 3, '10200', '2024-03-01 13:00:00', 40, '2024-03-01 17:00:00', 40, 'ADMIN', 'LAM-001', 'LF2012-A100', 'LP', 'RM2403A', 'ADMIN', '2024-03-01 17:00:00'),
  ('R2403A04', 4, '20100', '2024-03-02 08:00:00', 40, '2024-03-03 08:00:00', 39, 'ADMIN', 'KLN-001', 'LF2012-A100', 'LP', 'RM2403A', 'ADMIN', '2024-03-03 08:00:00'),
  ('R2403A04', 5, '30100', '2024-03-03 09:00:00', 39, '2024-03-03 15:00:00', 39, 'ADMIN', 'LSR-001', 'LF2012-A100', 'LP', 'RM2403A', 'ADMIN', '2024-03-03 15:00:00'),
  ('R2403A04', 6, '40100', '2024-03-04 08:00:00', 39, '2024-03-04 11:00:00', 38, 'ADMIN', 'AOI-001', 'LF2012-A100', 'LP', 'RM2403A', 'ADMIN', '2024-03-04 11:00:00'),
  ('R2403E01', 1, '00000', '2024-03-01 07:20:00', 40, '2024-03-01 07:40:00', 40, 'ADMIN', NULL, 'LF2012-A100', 'LP', 'RM2403E', 'ADMIN', '2024-03-01 07:40:00'),
  ('R2403E01', 2, '10100', '2024-03-01 08:00:00', 40, '2024-03-01 11:00:00', 40, 'ADMIN', 'PRN-002', 'LF2012-A100', 'LP', 'RM2403E', 'ADMIN', '2024-03-01 11:00:00'),
  ('R2403E01', 3, '10200', '2024-03-01 11:30:00', 40, '2024-03-01 15:30:00', 39, 'ADMIN', 'LAM-001', 'LF2012-A100', 'LP', 'RM2403E', 'ADMIN', '2024-03-01 15:30:00'),
  ('R2403E01', 4, '20100', '2024-03-02 08:00:00', 39, '2024-03-03 08:00:00', 39, 'ADMIN', 'KLN-001', 'LF2012-A100', 'LP', 'RM2403E', 'ADMIN', '2024-03-03 08:00:00'),
  ('R2403E01', 5, '30100', '2024-03-03 09:00:00', 39, '2024-03-03 14:00:00', 39, 'ADMIN', 'LSR-001', 'LF2012-A100', 'LP', 'RM2403E', 'ADMIN', '2024-03-03 14:00:00'),
  ('R2403E01', 6, '40100', '2024-03-04 08:00:00', 39, '2024-03-04 11:00:00', 38, 'ADMIN', 'AOI-001', 'LF2012-A100', 'LP', 'RM2403E', 'ADMIN', '2024-03-04 11:00:00'),
  ('R2403E02', 1, '00000', '2024-03-01 07:50:00', 40, '2024-03-01 08:10:00', 40, 'ADMIN', NULL, 'LF2012-A100', 'LP', 'RM2403E', 'ADMIN', '2024-03-01 08:10:00'),
  ('R2403E02', 2, '10100', '2024-03-01 11:00:00', 40, '2024-03-01 15:00:00', 39, 'ADMIN', 'PRN-002', 'LF2012-A100', 'LP', 'RM2403E', 'ADMIN', '2024-03-01 15:00:00'),
  ('R2403E02', 3, '10200', '2024-03-01 16:00:00', 39, '2024-03-01 20:00:00', 39, 'ADMIN', 'LAM-001', 'LF2012-A100', 'LP', 'RM2403E', 'ADMIN', '2024-03-01 20:00:00'),
  ('R2403E02', 4, '20100', '2024-03-02 08:00:00', 39, '2024-03-03 08:00:00', 37, 'ADMIN', 'KLN-001', 'LF2012-A100', 'LP', 'RM2403E', 'ADMIN', '2024-03-03 08:00:00'),
  ('R2403E02', 5, '30100', '2024-03-03 14:30:00', 37, '2024-03-03 18:00:00', 37, 'ADMIN', 'LSR-001', 'LF2012-A100', 'LP', 'RM2403E', 'ADMIN', '2024-03-03 18:00:00'),
  ('R2403E02', 6, '40100', '2024-03-04 11:30:00', 37, '2024-03-04 14:00:00', 37, 'ADMIN', 'AOI-001', 'LF2012-A100', 'LP', 'RM2403E', 'ADMIN', '2024-03-04 14:00:00'),
  ('R2403E03', 1, '00000', '2024-03-01 08:20:00', 40, '2024-03-01 08:40:00', 40, 'ADMIN', NULL, 'LF2012-A100', 'LP', 'RM2403E', 'ADMIN', '2024-03-01 08:40:00'),
  ('R2403E03', 2, '10100', '2024-03-01 15:00:00', 40, '2024-03-01 18:00:00', 40, 'ADMIN', 'PRN-002', 'LF2012-A100', 'LP', 'RM2403E', 'ADMIN', '2024-03-01 18:00:00'),
  ('R2403E03', 3, '10200', '2024-03-02 08:00:00', 40, '2024-03-02 12:00:00', 40, 'ADMIN', 'LAM-001', 'LF2012-A100', 'LP', 'RM2403E', 'ADMIN', '2024-03-02 12:00:00'),
  ('R2403E03', 4, '20100', '2024-03-02 13:00:00', 40, '2024-03-03 13:00:00', 39, 'ADMIN', 'KLN-001', 'LF2012-A100', 'LP', 'RM2403E', 'ADMIN', '2024-03-03 13:00:00'),
  ('R2403E03', 5, '30100', '2024-03-04 08:00:00', 39, '2024-03-04 12:00:00', 39, 'ADMIN', 'LSR-001', 'LF2012-A100', 'LP', 'RM2403E', 'ADMIN', '2024-03-04 12:00:00'),
  ('R2403E03', 6, '40100', '2024-03-04 14:30:00', 39, '2024-03-04 17:00:00', 38, 'ADMIN', 'AOI-001', 'LF2012-A100', 'LP', 'RM2403E', 'ADMIN', '2024-03-04 17:00:00'),
  ('R2403B01', 1, '00000', '2024-03-04 08:00:00', 200, '2024-03-04 08:30:00', 200, 'ADMIN', NULL, 'LF1608-B200', 'LP', 'RM2403B', 'ADMIN', '2024-03-04 08:30:00'),
  ('R2403B01', 2, '10100', '2024-03-04 09:00:00', 200, '2024-03-04 14:00:00', 196, 'ADMIN', 'PRN-001', 'LF1608-B200', 'LP', 'RM2403B', 'ADMIN', '2024-03-04 14:00:00'),
  ('R2403B01', 3, '20100', '2024-03-05 08:00:00', 196, NULL, NULL, 'ADMIN', 'KLN-001', 'LF1608-B200', 'LP', 'RM2403B', 'ADMIN', '2024-03-05 08:00:00'),
  ('R2403B02', 1, '00000', '2024-03-05 08:00:00', 200, NULL, NULL, 'ADMIN', NULL, 'LF1608-B200', 'LP', 'RM2403B', 'ADMIN', '2024-03-05 08:00:00'),
  ('R2403B03', 1, '00000', '2024-03-03 08:00:00', 200, '2024-03-03 08:30:00', 200, 'ADMIN', NULL, 'LF1608-B200', 'LP', 'RM2403B', 'ADMIN', '2024-03-03 08:30:00'),
  ('R2403B03', 2, '10100', '2024-03-03 09:00:00', 200, '2024-03-03 17:00:00', 199, 'ADMIN', 'PRN-001', 'LF1608-B200', 'LP', 'RM2403B', 'ADMIN', '2024-03-03 17:00:00'),
  ('R2403B03', 3, '20100', '2024-03-04 08:00:00', 199, '2024-03-05 07:30:00', 195, 'ADMIN', 'KLN-001', 'LF1608-B200', 'LP', 'RM2403B', 'ADMIN', '2024-03-05 07:30:00'),
  ('R2403B03', 4, '40100', '2024-03-05 09:00:00', 195, '2024-03-05 13:00:00', 195, 'ADMIN', 'AOI-001', 'LF1608-B200', 'LP', 'RM2403B', 'ADMIN', '2024-03-05 13:00:00'),
  ('R2403C01', 1, '00000', '2024-03-02 08:00:00', 120, '2024-03-02 08:10:00', 120, 'ADMIN', NULL, 'LB1005-C300', 'LP', 'RM2403C', 'ADMIN', '2024-03-02 08:10:00'),
  ('R2403C01', 2, '10100', '2024-03-02 09:00:00', 120, '2024-03-02 15:00:00', 118, 'ADMIN', 'PRN-001', 'LB1005-C300', 'LP', 'RM2403C', 'ADMIN', '2024-03-02 15:00:00'),
  ('R2403C01', 3, '10200', '2024-03-03 08:00:00', 118, '2024-03-03 12:00:00', 118, 'ADMIN', 'LAM-001', 'LB1005-C300', 'LP', 'RM2403C', 'ADMIN', '2024-03-03 12:00:00'),
  ('R2403C01', 4, '20100', '2024-03-04 08:00:00', 118, '2024-03-05 08:00:00', 116, 'ADMIN', 'KLN-001', 'LB1005-C300', 'LP', 'RM2403C', 'ADMIN', '2024-03-05 08:00:00'),
  ('R2403C01', 5, '40100', '2024-03-05 10:00:00', 116, '2024-03-05 16:00:00', 115, 'ADMIN', 'AOI-001', 'LB1005-C300', 'LP', 'RM2403C', 'ADMIN', '2024-03-05 16:00:00'),
  ('R2403C02', 1, '00000', '2024-03-04 08:00:00', 120, '2024-03-04 08:10:00', 120, 'ADMIN', NULL, 'LB1005-C300', 'LP', 'RM2403C', 'ADMIN', '2024-03-04 08:10:00'),
  ('R2403C02', 2, '10100', '2024-03-04 09:00:00', 120, '2024-03-04 14:00:00', 117, 'ADMIN', 'PRN-001', 'LB1005-C300', 'LP', 'RM2403C', 'ADMIN', '2024-03-04 14:00:00'),
  ('R2403C02', 3, '10200', '2024-03-05 08:00:00', 117, NULL, NULL, 'ADMIN', 'LAM-001', 'LB1005-C300', 'LP', 'RM2403C', 'ADMIN', '2024-03-05 08:00:00'),
  ('R2403D01', 1, '00000', '2024-03-05 08:00:00', 48, '2024-03-05 08:30:00', 48, 'ADMIN', NULL, 'LD2520-D400', 'LP', 'RM2403D', 'ADMIN', '2024-03-05 08:30:00'),
  ('R2403D01', 2, '10100', '2024-03-05 09:00:00', 48, '2024-03-05 13:00:00', 47, 'ADMIN', 'PRN-001', 'LD2520-D400', 'LP', 'RM2403D', 'ADMIN', '2024-03-05 13:00:00'),
  ('R2403D01', 3, '20100', '2024-03-06 08:00:00', 47, NULL, NULL, 'ADMIN', 'KLN-001', 'LD2520-D400', 'LP', 'RM2403D', 'ADMIN', '2024-03-06 08:00:00'),
  ('R2403D02', 1, '00000', '2024-03-05 08:20:00', 48, '2024-03-05 08:40:00', 48, 'ADMIN', NULL, 'LD2520-D400', 'LP', 'RM2403D', 'ADMIN', '2024-03-05 08:40:00'),
  ('R2403D02', 2, '10100', '2024-03-05 09:30:00', NULL, NULL, NULL, 'ADMIN', 'PRN-001', 'LD2520-D400', 'LP', 'RM2403D', 'ADMIN', '2024-03-05 09:30:00'),
  ('RP240301', 1, '00000', '2024-03-07 08:00:00', 75, '2024-03-07 08:10:00', 75, 'ADMIN', NULL, 'PK-A100', 'PP', NULL, 'ADMIN', '2024-03-07 08:10:00'),
  ('RP240301', 2, '40100', '2024-03-07 09:00:00', 75, '2024-03-07 11:00:00', 75, 'ADMIN', 'AOI-001', 'PK-A100', 'PP', NULL, 'ADMIN', '2024-03-07 11:00:00'),
  ('RP240301', 3, '50100', '2024-03-08 08:00:00', 75, NULL, NULL, 'ADMIN', 'AOI-001', 'PK-A100', 'PP', NULL, 'ADMIN', '2024-03-08 08:00:00'),
  ('RP240302', 1, '00000', '2024-03-06 09:00:00', 115, '2024-03-06 09:10:00', 115, 'ADMIN', NULL, 'PK-C300', 'PP', NULL, 'ADMIN', '2024-03-06 09:10:00'),
  ('RP240302', 2, '40100', '2024-03-06 10:00:00', 115, '2024-03-06 12:00:00', 115, 'ADMIN', 'AOI-001', 'PK-C300', 'PP', NULL, 'ADMIN', '2024-03-06 12:00:00'),
  ('RP240302', 3, '50100', '2024-03-06 13:00:00', 115, '2024-03-06 15:00:00', 115, 'ADMIN', 'AOI-001', 'PK-C300', 'PP', NULL, 'ADMIN', '2024-03-06 15:00:00');

INSERT INTO pt_list (pt_no, ltcc_pn, update_user, update_time, pack_date, chips_qty, status) VALUES
  ('RP240301', 'PK-A100', 'ADMIN', '2024-03-07 08:00:00', '2024-03-07 08:00:00', 75, NULL),
  ('RP240302', 'PK-C300', 'ADMIN', '2024-03-06 09:00:00', '2024-03-06 09:00:00', 115, 'PZ');

INSERT INTO pt_detail (pt_no, lot_no, chips_qty, update_user, update_time) VALUES
  ('RP240301', 'R2403A04', 38, 'ADMIN', '2024-03-07 08:00:00'),
  ('RP240301', 'R2403A03', 37, 'ADMIN', '2024-03-07 08:00:00'),
  ('RP240302', 'R2403C01', 115, 'ADMIN', '2024-03-06 09:00:00');
