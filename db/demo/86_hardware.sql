-- Demo data: more material changes for the material-change enquiry (the hardware
-- enquiry lists the usage assignments of 71_settings.sql and 80_packing.sql): changes
-- recorded by several users, one by a user who has left and one of a material since
-- removed (both still listed), and two changes at the moment the database was made, so
-- that the default period of the last seven days finds something.

INSERT INTO component_chg_hist (comp_id, proc_id, ltcc_pn, mc_id, chg_time, update_user, update_time) VALUES
  ('401080001', '10100', 'LB1005-C300', 'PRN-002', '2024-03-11 09:00:00', 'LEE', '2024-03-11 09:00:00'),
  ('403040005', '50100', 'PK-A100', 'PCK-001', '2024-03-11 10:30:00', 'WONG', '2024-03-11 10:30:00'),
  ('401220002', '30100', 'LF2012-A100', 'LSR-001', '2024-03-12 07:15:00', 'OLDUSER', '2024-03-12 07:15:00'),
  ('499990001', '20100', 'LF1608-B200', 'KLN-001', '2024-03-12 08:40:00', 'LEE', '2024-03-12 08:40:00'),
  ('401080002', '10200', 'LF2012-A100', 'LAM-001', CURRENT_TIMESTAMP, 'LEE', CURRENT_TIMESTAMP),
  ('403040005', '50100', 'PK-A100', 'PCK-001', CURRENT_TIMESTAMP, 'WONG', CURRENT_TIMESTAMP);
