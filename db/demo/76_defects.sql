-- Demo data: lots for the defect screens (defect entry on the lot screen, defect
-- modification by panel, defect import), beside the lots of 75_lots.sql.
--
--   A2404001  LF2012-A100 (4 x 5 chip map), master lot MA2404, 2 panels, serials
--             complete ("AS4001101" .., "AS4002101" ..): passed the serial-number step 30100,
--             now inside 40100. Defects at 10100, 30100 and 40100. "Defect" on the lot
--             screen opens the chip map of a typed serial; "Import Defect" offers 30100
--             and 40100; the workbook tests/shopfloor/processing/data/defects.xls shows
--             the format.
--   A2402002  LF1608-B200 (no chip map), master lot MA2403, 2 panels, inside 10100:
--             "Defect" opens the quantity list with a quantity recorded per panel and code.
--   The defect modification window takes any of these, and A2401002 of 75_lots.sql
--   (serials not yet given) for correcting its chips per panel.

INSERT INTO lot_master (lot_no, panel_no, master_lot, sub_item, status, marking_id) VALUES
  ('A2404001', 'A2404001-01', 'MA2404', '1.SMT phase', 'LP', 'NORMAL'),
  ('A2404001', 'A2404001-02', 'MA2404', '1.SMT phase', 'LP', 'NORMAL'),
  ('A2402002', 'A2402002-01', 'MA2403', '1.SMT phase', 'LP', 'NORMAL'),
  ('A2402002', 'A2402002-02', 'MA2403', '1.SMT phase', 'LP', 'NORMAL');

INSERT INTO prod_master (panel_no, ltcc_pn, sub_item, chips_qty) VALUES
  ('A2404001-01', 'LF2012-A100', '1.SMT phase', 20),
  ('A2404001-02', 'LF2012-A100', '1.SMT phase', 20),
  ('A2402002-01', 'LF1608-B200', '1.SMT phase', 100),
  ('A2402002-02', 'LF1608-B200', '1.SMT phase', 100);

INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time)
  WITH RECURSIVE pos(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM pos WHERE k < 20)
  SELECT 'A2404001-01', k, 'AS4001' || CAST(100 + k AS VARCHAR(3)), NULL, NULL, 0, 'ADMIN', '2024-03-05 07:30:00' FROM pos;
INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time)
  WITH RECURSIVE pos(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM pos WHERE k < 20)
  SELECT 'A2404001-02', k, 'AS4002' || CAST(100 + k AS VARCHAR(3)), NULL, NULL, 0, 'ADMIN', '2024-03-05 07:30:00' FROM pos;

UPDATE panel_info SET proc_id = '10100', defect_id = 'D01', defect_qty = 1, update_user = 'LEE', update_time = '2024-03-05 10:00:00'
  WHERE panel_no = 'A2404001-01' AND map_id = 4;
UPDATE panel_info SET proc_id = '30100', defect_id = 'D06', defect_qty = 1, update_user = 'LEE', update_time = '2024-03-06 15:00:00'
  WHERE panel_no = 'A2404001-02' AND map_id IN (9, 17);
UPDATE panel_info SET proc_id = '40100', defect_id = 'D03', defect_qty = 1, update_user = 'ADMIN', update_time = '2024-03-07 09:30:00'
  WHERE panel_no = 'A2404001-01' AND map_id = 12;

INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty, update_user, update_time) VALUES
  ('A2402002-01', 0, NULL, '10100', 'D02', 3, 'LEE', '2024-03-05 11:00:00'),
  ('A2402002-02', 0, NULL, '10100', 'D04', 1, 'LEE', '2024-03-05 11:05:00');

INSERT INTO wip_info (lot_no, proc_seq, proc_id, in_time, in_qty, out_time, out_qty, operator_id, mc_id, gw21_ip, ltcc_pn, status, master_lot, update_user, update_time) VALUES
  ('A2404001', 1, '00000', '2024-03-05 07:30:00', 40, '2024-03-05 07:30:00', 40, NULL, NULL, NULL, 'LF2012-A100', 'LP', 'MA2404', 'ADMIN', '2024-03-05 07:30:00'),
  ('A2404001', 2, '10100', '2024-03-05 08:00:00', 40, '2024-03-05 10:30:00', 39, 'LEE', 'PRN-001', '192.168.10.21', 'LF2012-A100', 'LP', 'MA2404', 'LEE', '2024-03-05 10:30:00'),
  ('A2404001', 3, '10200', '2024-03-05 13:00:00', 39, '2024-03-05 15:00:00', 39, 'LEE', 'LAM-001', '192.168.10.21', 'LF2012-A100', 'LP', 'MA2404', 'LEE', '2024-03-05 15:00:00'),
  ('A2404001', 4, '20100', '2024-03-06 08:00:00', 39, '2024-03-06 10:00:00', 39, 'LEE', 'KLN-001', '192.168.10.22', 'LF2012-A100', 'LP', 'MA2404', 'LEE', '2024-03-06 10:00:00'),
  ('A2404001', 5, '30100', '2024-03-06 13:00:00', 39, '2024-03-06 15:10:00', 37, 'LEE', 'LSR-001', '192.168.10.22', 'LF2012-A100', 'LP', 'MA2404', 'LEE', '2024-03-06 15:10:00'),
  ('A2404001', 6, '40100', '2024-03-07 08:00:00', 37, NULL, NULL, 'WONG', 'AOI-001', '192.168.10.23', 'LF2012-A100', 'LP', 'MA2404', 'WONG', '2024-03-07 08:00:00'),

  ('A2402002', 1, '00000', '2024-03-05 07:30:00', 200, '2024-03-05 07:30:00', 200, NULL, NULL, NULL, 'LF1608-B200', 'LP', 'MA2403', 'ADMIN', '2024-03-05 07:30:00'),
  ('A2402002', 2, '10100', '2024-03-05 08:30:00', 200, NULL, NULL, 'LEE', 'PRN-001', '192.168.10.21', 'LF1608-B200', 'LP', 'MA2403', 'LEE', '2024-03-05 08:30:00');

INSERT INTO lot_info (lot_no, master_lot, ltcc_pn, proc_id, proc_seq, in_time, in_qty, out_time, out_qty, status, operator_id, priority, update_user, update_time) VALUES
  ('A2404001', 'MA2404', 'LF2012-A100', '40100', 6, '2024-03-07 08:00:00', 37, NULL, 0, 'LP', 'WONG', 5, 'WONG', '2024-03-07 08:00:00'),
  ('A2402002', 'MA2403', 'LF1608-B200', '10100', 2, '2024-03-05 08:30:00', 200, NULL, 0, 'LP', 'LEE', 5, 'LEE', '2024-03-05 08:30:00');
