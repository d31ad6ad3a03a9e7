-- Demo data of the personnel enquiries: more employees across departments, some
-- without a photo, one whose photo file is missing, and a name kept in single-byte
-- upper case (as the name input of the enquiry types it).
INSERT INTO hrt_employee (rno, empno, rname, sex, depno, depname, identitycode, photo, C14, duty, staus, C13, checkdate, native, birthday, C1, outreson, outdate) VALUES
  ('R0005', '10005', '刘建国', '男', 'D01', '生产部', '440301198706080055', '', '员工', '组长', '在职', 'P02', '2016-06-01 00:00:00', '四川', '1987-06-08 00:00:00', '深圳市宝安区', NULL, NULL),
  ('R0006', '10006', '黄丽娟', '女', 'D01', '生产部', '440301199309150066', NULL, '员工', '操作员', '在职', 'P02', '2021-09-01 00:00:00', '湖北', '1993-09-15 00:00:00', '深圳市龙华区', NULL, NULL),
  ('R0007', '10007', 'PETER WONG', '男', 'D02', '品质部', '810000198001010077', '', '职员', '经理', '在职', 'Q01', '2015-01-05 00:00:00', '香港', '1980-01-01 00:00:00', '香港九龙', NULL, NULL),
  ('R0008', '10008', '周晓梅', '女', 'D04', '工程部', '440301199512200088', 'photos/missing.png', '职员', '工程师', '在职', 'E01', '2022-03-14 00:00:00', '福建', '1995-12-20 00:00:00', '深圳市南山区', NULL, NULL);

INSERT INTO employee_all (rno, empno, rname, depno, depname, checkdate, duty, staus, outdate, C14, c13)
  SELECT rno, empno, rname, depno, depname, checkdate, duty, staus, outdate, C14, C13 FROM hrt_employee
  WHERE rno IN ('R0005', 'R0006', 'R0007', 'R0008');
