-- Demo data: the routes of the demo parts (sub item "1.SMT phase"). Every lot starts
-- at the incoming step '00000', which is not part of a route. LF2012-A100 gets its
-- serial numbers at LASER MARKING (30100); the packing parts go through final QA and
-- QA packing.

INSERT INTO proc_seq (ltcc_pn, sub_item, proc_seq, proc_id, update_user, update_time) VALUES
  ('LF2012-A100', '1.SMT phase', 1, '10100', 'TAM', '2024-01-05 08:00:00'),
  ('LF2012-A100', '1.SMT phase', 2, '10200', 'TAM', '2024-01-05 08:00:00'),
  ('LF2012-A100', '1.SMT phase', 3, '20100', 'TAM', '2024-01-05 08:00:00'),
  ('LF2012-A100', '1.SMT phase', 4, '30100', 'TAM', '2024-01-05 08:00:00'),
  ('LF2012-A100', '1.SMT phase', 5, '40100', 'TAM', '2024-01-05 08:00:00'),
  ('LF1608-B200', '1.SMT phase', 1, '10100', 'TAM', '2024-01-05 08:00:00'),
  ('LF1608-B200', '1.SMT phase', 2, '20100', 'TAM', '2024-01-05 08:00:00'),
  ('LF1608-B200', '1.SMT phase', 3, '40100', 'TAM', '2024-01-05 08:00:00'),
  ('LB1005-C300', '1.SMT phase', 1, '10100', 'TAM', '2024-01-05 08:00:00'),
  ('LB1005-C300', '1.SMT phase', 2, '10200', 'TAM', '2024-01-05 08:00:00'),
  ('LB1005-C300', '1.SMT phase', 3, '20100', 'TAM', '2024-01-05 08:00:00'),
  ('LB1005-C300', '1.SMT phase', 4, '40100', 'TAM', '2024-01-05 08:00:00'),
  ('LD2520-D400', '1.SMT phase', 1, '10100', 'TAM', '2024-01-05 08:00:00'),
  ('LD2520-D400', '1.SMT phase', 2, '20100', 'TAM', '2024-01-05 08:00:00'),
  ('LD2520-D400', '1.SMT phase', 3, '40100', 'TAM', '2024-01-05 08:00:00'),
  ('PK-A100', '1.SMT phase', 1, '40100', 'TAM', '2024-01-05 08:00:00'),
  ('PK-A100', '1.SMT phase', 2, '50100', 'TAM', '2024-01-05 08:00:00'),
  ('PK-C300', '1.SMT phase', 1, '40100', 'TAM', '2024-01-05 08:00:00'),
  ('PK-C300', '1.SMT phase', 2, '50100', 'TAM', '2024-01-05 08:00:00');
