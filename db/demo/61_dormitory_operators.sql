-- The deduction report by operators: its command in the Enquiry menu, granted to the
-- personnel office and the administrators like the other dormitory enquiries.
INSERT INTO function_list (func_id, func_desc, update_user, update_time) VALUES
  ('QY_Deduct_Money_Operators', 'Enquiry - Room Deduct Money by Operators', 'SYSADMIN', '2024-01-02 08:00:00');

INSERT INTO function_grant (func_id, user_group, update_user, update_time) VALUES
  ('QY_Deduct_Money_Operators', 'SYSADMIN', 'SYSADMIN', '2024-01-02 08:10:00'),
  ('QY_Deduct_Money_Operators', 'ADMIN', 'SYSADMIN', '2024-01-02 08:10:00'),
  ('QY_Deduct_Money_Operators', 'HR', 'SYSADMIN', '1/8/24 9:50:15 AM');
