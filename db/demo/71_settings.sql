-- Demo data: queue-time reminders on some route steps, and the usage control: the
-- machines, operators and terminal gateways of every route process. Production
-- operators run the front and back end, ADMIN every machine up to final QA. The QA
-- staff's rows of final QA and packing come with the packing demo (80_packing.sql).

UPDATE proc_seq SET send_msg = 1, std_queue_time = 4, remind_time = 30, update_user = 'ADMIN',
  update_time = '2024-01-06 08:00:00'
  WHERE ltcc_pn = 'LF2012-A100' AND sub_item = '1.SMT phase' AND proc_id = '20100';
UPDATE proc_seq SET send_msg = 1, std_queue_time = 8, remind_time = 60, update_user = 'ADMIN',
  update_time = '2024-01-06 08:00:00'
  WHERE ltcc_pn = 'LF2012-A100' AND sub_item = '1.SMT phase' AND proc_id = '30100';
UPDATE proc_seq SET send_msg = 1, std_queue_time = 2.5, remind_time = 15, update_user = 'ADMIN',
  update_time = '2024-01-06 08:05:00'
  WHERE ltcc_pn = 'LB1005-C300' AND sub_item = '1.SMT phase' AND proc_id = '10200';
UPDATE proc_seq SET send_msg = 0, update_user = 'ADMIN', update_time = '2024-01-06 08:05:00'
  WHERE ltcc_pn = 'LF1608-B200' AND sub_item = '1.SMT phase' AND proc_id = '10100';

INSERT INTO equip_list (proc_id, mc_id, operator, gw21_ip, update_user, update_time) VALUES
  ('10100', 'PRN-001', 'ADMIN', '192.168.10.21', 'ADMIN', '2024-01-06 09:00:00'),
  ('10100', 'PRN-001', 'LEE', '192.168.10.21', 'ADMIN', '2024-01-06 09:00:00'),
  ('10100', 'PRN-002', 'LEE', '192.168.10.21', 'ADMIN', '2024-01-06 09:00:00'),
  ('10200', 'LAM-001', 'ADMIN', '192.168.10.21', 'ADMIN', '2024-01-06 09:05:00'),
  ('10200', 'LAM-001', 'LEE', '192.168.10.21', 'ADMIN', '2024-01-06 09:05:00'),
  ('20100', 'KLN-001', 'ADMIN', '192.168.10.22', 'ADMIN', '2024-01-06 09:10:00'),
  ('20100', 'KLN-001', 'LEE', '192.168.10.22', 'ADMIN', '2024-01-06 09:10:00'),
  ('30100', 'LSR-001', 'ADMIN', '192.168.10.22', 'ADMIN', '2024-01-06 09:15:00'),
  ('30100', 'LSR-001', 'LEE', '192.168.10.22', 'ADMIN', '2024-01-06 09:15:00'),
  ('40100', 'AOI-001', 'ADMIN', '192.168.10.23', 'ADMIN', '2024-01-06 09:20:00');

-- A coupler without lots or a route yet, so that a route can be defined for it.
INSERT INTO proj_info (proj_id, proj_desc, update_user, update_time) VALUES
  ('COUPLER', 'LTCC Couplers', 'ADMIN', '2024-01-06 10:00:00');
INSERT INTO part_info (ltcc_pn, proj_id, update_user, update_time) VALUES
  ('LC1608-E500', 'COUPLER', 'ADMIN', '2024-01-06 10:00:00');
INSERT INTO ltcc_master (ltcc_pn, panel_rows, panel_cols, max_chips, ltcc_desc, pn_type, packing_pn, action1, action2, update_user, update_time) VALUES
  ('LC1608-E500', 5, 6, 30, 'Coupler 1608', NULL, NULL, 'L', 'U', 'ADMIN', '2024-01-06 10:00:00');
