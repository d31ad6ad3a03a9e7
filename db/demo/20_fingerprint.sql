-- Demo data of the fingerprint windows: employees' photos. A relative photo path is
-- looked up in the data folder, then among the demo photos built into the program.
UPDATE hrt_employee SET photo = 'photos/R0001.png' WHERE rno = 'R0001';
UPDATE hrt_employee SET photo = 'photos/R0002.png' WHERE rno = 'R0002';
UPDATE hrt_employee SET photo = 'photos/R0003.png' WHERE rno = 'R0003';
UPDATE hrt_employee SET photo = 'photos/R0004.png' WHERE rno = 'R0004';
