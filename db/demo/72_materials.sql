-- Demo data: material vendors, materials (numbered by their day: last digit of the year,
-- month, day, then a running number), material changes on the machines, and two lots of
-- LF1608-B200 (route 10100, 20100, 40100) that went through a hold: H2401001 is on hold
-- after PRINTING; H2401002 was held after SINTERING and released, so it waits for FINAL
-- QA with the closed HOLD row as its last step.

INSERT INTO vendor_list (vendor_id, vendor_desc, vendor_pn, update_user, update_time) VALUES
  ('DUPONT', 'DuPont', 'DP951-PX', 'ADMIN', '2024-01-05 10:00:00'),
  ('FERRO', 'Ferro', 'A6M-E', 'ADMIN', '2024-01-05 10:00:00'),
  ('HERAEUS', 'Heraeus', 'TC7303', 'ADMIN', '2024-01-05 10:00:00'),
  ('KYOCERA', 'Kyocera', 'KSP-220', 'ADMIN', '2024-01-05 10:00:00'),
  ('TDK', 'TDK', 'RL-8MM', 'ADMIN', '2024-01-05 10:00:00');

-- 25 materials: the list's view of the newest 20 leaves the first day's and one more out.
INSERT INTO component_list (comp_id, comp_code, vendor_id, vendor_lot_no, ship_date, rt_no, ref_designator, polarity_check, proc_id, update_user, update_time) VALUES
  ('401080001', 'AG-PASTE', 'HERAEUS', 'HER2401-011', '2024/01/06', 'RT2401-081', 'Silver paste', 'Stir 10 min before use', '10100', 'ADMIN', '2024-01-08 09:15:00'),
  ('401080002', 'GT-951', 'DUPONT', 'DUP2401-012', '2024/01/06', 'RT2401-082', 'Green tape', 'Shiny side up', '10200', 'TAM', '2024-01-08 10:15:00'),
  ('401080003', 'SETTER-A', 'KYOCERA', 'KYO2401-013', '2024/01/06', 'RT2401-083', 'Setter plate', 'Clean both faces', '20100', 'ADMIN', '2024-01-08 11:15:00'),
  ('401080004', 'INK-LM', 'FERRO', 'FER2401-014', '2024/01/06', 'RT2401-084', 'Marking ink', 'None', '30100', 'TAM', '2024-01-08 12:15:00'),
  ('401150001', 'GT-951', 'DUPONT', 'DUP2401-011', '2024/01/13', 'RT2401-151', 'Green tape', 'Shiny side up', '10200', 'ADMIN', '2024-01-15 09:15:00'),
  ('401150002', 'SETTER-A', 'KYOCERA', 'KYO2401-012', '2024/01/13', 'RT2401-152', 'Setter plate', 'Clean both faces', '20100', 'TAM', '2024-01-15 10:15:00'),
  ('401150003', 'INK-LM', 'FERRO', 'FER2401-013', '2024/01/13', 'RT2401-153', 'Marking ink', 'None', '30100', 'ADMIN', '2024-01-15 11:15:00'),
  ('401150004', 'REEL-8', 'TDK', 'TDK2401-014', '2024/01/13', 'RT2401-154', 'Reel 8 mm', 'Pocket side out', '50100', 'TAM', '2024-01-15 12:15:00'),
  ('401220001', 'SETTER-A', 'KYOCERA', 'KYO2401-011', '2024/01/20', 'RT2401-221', 'Setter plate', 'Clean both faces', '20100', 'ADMIN', '2024-01-22 09:15:00'),
  ('401220002', 'INK-LM', 'FERRO', 'FER2401-012', '2024/01/20', 'RT2401-222', 'Marking ink', 'None', '30100', 'TAM', '2024-01-22 10:15:00'),
  ('401220003', 'REEL-8', 'TDK', 'TDK2401-013', '2024/01/20', 'RT2401-223', 'Reel 8 mm', 'Pocket side out', '50100', 'ADMIN', '2024-01-22 11:15:00'),
  ('401220004', 'AG-PASTE', 'HERAEUS', 'HER2401-014', '2024/01/20', 'RT2401-224', 'Silver paste', 'Stir 10 min before use', '10100', 'TAM', '2024-01-22 12:15:00'),
  ('402010001', 'INK-LM', 'FERRO', 'FER2402-011', '2024/02/01', 'RT2402-011', 'Marking ink', 'None', '30100', 'ADMIN', '2024-02-01 09:15:00'),
  ('402010002', 'REEL-8', 'TDK', 'TDK2402-012', '2024/02/01', 'RT2402-012', 'Reel 8 mm', 'Pocket side out', '50100', 'TAM', '2024-02-01 10:15:00'),
  ('402010003', 'AG-PASTE', 'HERAEUS', 'HER2402-013', '2024/02/01', 'RT2402-013', 'Silver paste', 'Stir 10 min before use', '10100', 'ADMIN', '2024-02-01 11:15:00'),
  ('402010004', 'GT-951', 'DUPONT', 'DUP2402-014', '2024/02/01', 'RT2402-014', 'Green tape', 'Shiny side up', '10200', 'TAM', '2024-02-01 12:15:00'),
  ('402140001', 'REEL-8', 'TDK', 'TDK2402-011', '2024/02/12', 'RT2402-141', 'Reel 8 mm', 'Pocket side out', '50100', 'ADMIN', '2024-02-14 09:15:00'),
  ('402140002', 'AG-PASTE', 'HERAEUS', 'HER2402-012', '2024/02/12', 'RT2402-142', 'Silver paste', 'Stir 10 min before use', '10100', 'TAM', '2024-02-14 10:15:00'),
  ('402140003', 'GT-951', 'DUPONT', 'DUP2402-013', '2024/02/12', 'RT2402-143', 'Green tape', 'Shiny side up', '10200', 'ADMIN', '2024-02-14 11:15:00'),
  ('402140004', 'SETTER-A', 'KYOCERA', 'KYO2402-014', '2024/02/12', 'RT2402-144', 'Setter plate', 'Clean both faces', '20100', 'TAM', '2024-02-14 12:15:00'),
  ('403040001', 'AG-PASTE', 'HERAEUS', 'HER2403-011', '2024/03/02', 'RT2403-041', 'Silver paste', 'Stir 10 min before use', '10100', 'ADMIN', '2024-03-04 09:15:00'),
  ('403040002', 'GT-951', 'DUPONT', 'DUP2403-012', '2024/03/02', 'RT2403-042', 'Green tape', 'Shiny side up', '10200', 'TAM', '2024-03-04 10:15:00'),
  ('403040003', 'SETTER-A', 'KYOCERA', 'KYO2403-013', '2024/03/02', 'RT2403-043', 'Setter plate', 'Clean both faces', '20100', 'ADMIN', '2024-03-04 11:15:00'),
  ('403040004', 'INK-LM', 'FERRO', 'FER2403-014', '2024/03/02', 'RT2403-044', 'Marking ink', 'None', '30100', 'TAM', '2024-03-04 12:15:00'),
  ('403040005', 'REEL-8', 'TDK', 'TDK2403-015', '2024/03/02', 'RT2403-045', 'Reel 8 mm', 'Pocket side out', '50100', 'ADMIN', '2024-03-04 13:15:00');

-- Materials loaded on the machines (a later change of the same machine, process and part
-- replaces the material from its time on).
INSERT INTO component_chg_hist (comp_id, proc_id, ltcc_pn, mc_id, chg_time, update_user, update_time) VALUES
  ('401080001', '10100', 'LF2012-A100', 'PRN-001', '2024-01-08 13:00:00', 'ADMIN', '2024-01-08 13:00:00'),
  ('401080002', '10200', 'LF2012-A100', 'LAM-001', '2024-01-08 13:30:00', 'ADMIN', '2024-01-08 13:30:00'),
  ('401150001', '10200', 'LB1005-C300', 'LAM-001', '2024-01-15 14:00:00', 'ADMIN', '2024-01-15 14:00:00'),
  ('401220001', '20100', 'LF1608-B200', 'KLN-001', '2024-01-22 15:00:00', 'ADMIN', '2024-01-22 15:00:00'),
  ('401220002', '30100', 'LF2012-A100', 'LSR-001', '2024-01-22 15:20:00', 'ADMIN', '2024-01-22 15:20:00'),
  ('402010003', '10100', 'LF1608-B200', 'PRN-002', '2024-02-01 16:10:00', 'ADMIN', '2024-02-01 16:10:00'),
  ('402140003', '10200', 'LF2012-A100', 'LAM-001', '2024-02-14 11:45:00', 'ADMIN', '2024-02-14 11:45:00'),
  ('403040002', '10200', 'LB1005-C300', 'LAM-001', '2024-03-04 09:30:00', 'ADMIN', '2024-03-04 09:30:00');

-- ===================== Lots through a hold =====================

INSERT INTO prod_master (panel_no, ltcc_pn, sub_item, chips_qty) VALUES
  ('H2401001-01', 'LF1608-B200', '1.SMT phase', 100),
  ('H2401001-02', 'LF1608-B200', '1.SMT phase', 100),
  ('H2401002-01', 'LF1608-B200', '1.SMT phase', 100);

INSERT INTO lot_master (lot_no, panel_no, master_lot, sub_item, status, marking_id) VALUES
  ('H2401001', 'H2401001-01', 'HM2401', '1.SMT phase', 'LH', 'NORMAL'),
  ('H2401001', 'H2401001-02', 'HM2401', '1.SMT phase', 'LH', 'NORMAL'),
  ('H2401002', 'H2401002-01', 'HM2401', '1.SMT phase', 'LP', 'URGENT');

INSERT INTO lot_info (lot_no, master_lot, ltcc_pn, proc_id, proc_seq, in_time, in_qty, out_time, out_qty, status, operator_id, priority, update_user, update_time) VALUES
  ('H2401001', 'HM2401', 'LF1608-B200', '10100', 2, '2024-02-05 09:00:00', 200, '2024-02-05 13:30:00', 198, 'LP', 'LEE', 5, 'LEE', '2024-02-05 13:30:00'),
  ('H2401002', 'HM2401', 'LF1608-B200', '20100', 3, '2024-02-06 12:00:00', 100, '2024-02-07 08:00:00', 99, 'LP', 'LEE', 2, 'LEE', '2024-02-07 08:00:00');

-- The hold rows: in quantity from the step before, out time and quantity set by the
-- release; they keep the status 'LH'.
INSERT INTO wip_info (lot_no, proc_seq, proc_id, in_time, in_qty, out_time, out_qty, operator_id, mc_id, gw21_ip, ltcc_pn, status, master_lot, update_user, update_time) VALUES
  ('H2401001', 1, '00000', '2024-02-05 08:00:00', 200, '2024-02-05 08:00:00', 200, 'LEE', NULL, NULL, 'LF1608-B200', 'LP', 'HM2401', 'LEE', '2024-02-05 08:00:00'),
  ('H2401001', 2, '10100', '2024-02-05 09:00:00', 200, '2024-02-05 13:30:00', 198, 'LEE', 'PRN-001', '192.168.10.21', 'LF1608-B200', 'LP', 'HM2401', 'ADMIN', '2024-02-05 13:30:00'),
  ('H2401001', 3, 'HOLD', '2024-02-05 14:00:00', 198, NULL, NULL, 'ADMIN', NULL, NULL, 'LF1608-B200', 'LH', NULL, 'ADMIN', '2024-02-05 14:00:00'),
  ('H2401002', 1, '00000', '2024-02-06 08:00:00', 100, '2024-02-06 08:00:00', 100, 'LEE', NULL, NULL, 'LF1608-B200', 'LP', 'HM2401', 'LEE', '2024-02-06 08:00:00'),
  ('H2401002', 2, '10100', '2024-02-06 09:00:00', 100, '2024-02-06 11:00:00', 100, 'LEE', 'PRN-002', '192.168.10.21', 'LF1608-B200', 'LP', 'HM2401', 'ADMIN', '2024-02-06 11:00:00'),
  ('H2401002', 3, '20100', '2024-02-06 12:00:00', 100, '2024-02-07 08:00:00', 99, 'LEE', 'KLN-001', '192.168.10.22', 'LF1608-B200', 'LP', 'HM2401', 'ADMIN', '2024-02-07 08:00:00'),
  ('H2401002', 4, 'HOLD', '2024-02-07 09:00:00', 99, '2024-02-08 10:00:00', 99, 'ADMIN', NULL, NULL, 'LF1608-B200', 'LH', NULL, 'ADMIN', '2024-02-08 10:00:00');
