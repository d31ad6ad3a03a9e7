-- Portable DDL. /*CI*/ after a text column marks the personnel side's
-- case-insensitive comparison; each dialect renders it (SQLite NOCASE, PostgreSQL citext).
--
-- Shape the data layer relies on: one statement per CREATE, ending with ';' at a line end;
-- one column per line, starting with its name; keys on lines of their own.
-- Both sides live in one database. Personnel tables compare text without regard to case
-- and keep their stamps as the workstation's clock text; shop-floor tables compare text as
-- stored and keep dates as DATETIME.
-- There is no dual table: the database clock comes from the dialect (SqlDialect::now()).

-- ===================== Security =====================

CREATE TABLE user_group (
  user_group   VARCHAR(10) /*CI*/ NOT NULL PRIMARY KEY,
  group_desc   VARCHAR(30) /*CI*/,
  update_user  VARCHAR(8) /*CI*/,
  update_time  VARCHAR(30) /*CI*/
);

CREATE TABLE user_list (
  user_id      VARCHAR(8) /*CI*/ NOT NULL PRIMARY KEY,
  user_name    VARCHAR(30) /*CI*/ NOT NULL,
  user_group   VARCHAR(10) /*CI*/ NOT NULL,
  password     VARCHAR(8) /*CI*/,
  active       VARCHAR(1) /*CI*/,
  update_user  VARCHAR(8) /*CI*/,
  update_time  VARCHAR(30) /*CI*/
);

CREATE TABLE function_list (
  func_id      VARCHAR(30) /*CI*/ NOT NULL PRIMARY KEY,
  func_desc    VARCHAR(50) /*CI*/,
  update_user  VARCHAR(8) /*CI*/,
  update_time  VARCHAR(30) /*CI*/
);

CREATE TABLE function_grant (
  func_id      VARCHAR(30) /*CI*/ NOT NULL,
  user_group   VARCHAR(10) /*CI*/ NOT NULL,
  update_user  VARCHAR(8) /*CI*/,
  update_time  VARCHAR(30) /*CI*/,
  PRIMARY KEY (user_group, func_id)
);

CREATE TABLE proc_grant (
  proc_id      VARCHAR(5) /*CI*/ NOT NULL,
  user_group   VARCHAR(10) /*CI*/ NOT NULL,
  update_user  VARCHAR(8) /*CI*/,
  update_time  VARCHAR(30) /*CI*/,
  PRIMARY KEY (user_group, proc_id)
);

-- ===================== Personnel =====================

-- Written outside the system; the personnel master.
CREATE TABLE hrt_employee (
  rno          VARCHAR(20) /*CI*/ NOT NULL PRIMARY KEY,
  empno        VARCHAR(20) /*CI*/,
  rname        VARCHAR(30) /*CI*/,
  sex          VARCHAR(4) /*CI*/,
  depno        VARCHAR(20) /*CI*/,
  depname      VARCHAR(50) /*CI*/,
  identitycode VARCHAR(20) /*CI*/,
  photo        VARCHAR(255) /*CI*/,
  C14          VARCHAR(10) /*CI*/,
  duty         VARCHAR(30) /*CI*/,
  staus        VARCHAR(20) /*CI*/,
  C13          VARCHAR(20) /*CI*/,
  checkdate    DATETIME,
  native       VARCHAR(50) /*CI*/,
  birthday     DATETIME,
  C1           VARCHAR(100) /*CI*/,
  outreson     VARCHAR(100) /*CI*/,
  outdate      DATETIME
);

-- Written outside the system; the register typed entries are checked against.
CREATE TABLE employee_all (
  rno          VARCHAR(20) /*CI*/ NOT NULL PRIMARY KEY,
  empno        VARCHAR(20) /*CI*/,
  rname        VARCHAR(30) /*CI*/,
  depno        VARCHAR(20) /*CI*/,
  depname      VARCHAR(50) /*CI*/,
  checkdate    DATETIME,
  duty         VARCHAR(30) /*CI*/,
  staus        VARCHAR(20) /*CI*/,
  outdate      DATETIME,
  C14          VARCHAR(10) /*CI*/,
  c13          VARCHAR(20) /*CI*/
);

-- Fingerprint templates. ID is MAX + 1 taken when an enrolment begins, so two
-- workstations may take the same one: no key.
CREATE TABLE FINGER_VERIFY (
  ID             INTEGER,
  RNo            VARCHAR(20) /*CI*/,
  USER_ID        VARCHAR(20) /*CI*/,
  User_Name      VARCHAR(30) /*CI*/,
  FINGER_TMPLATE TEXT,
  IDENTITY_CARD  VARCHAR(20) /*CI*/,
  UPDATE_USER    VARCHAR(8) /*CI*/,
  UPDATE_TIME    VARCHAR(30) /*CI*/
);

CREATE TABLE FINGER_VERIFY_N (
  ID             INTEGER,
  FINGER_TMPLATE TEXT,
  UPDATE_USER    VARCHAR(8) /*CI*/,
  UPDATE_TIME    VARCHAR(30) /*CI*/
);

-- Log of successful one-to-one verifications.
CREATE TABLE FINGER_VERIFY_DETAILS (
  ID             INTEGER,
  RNo            VARCHAR(20) /*CI*/,
  USER_ID        VARCHAR(20) /*CI*/,
  User_Name      VARCHAR(30) /*CI*/,
  FINGER_TMPLATE TEXT,
  IDENTITY_CARD  VARCHAR(20) /*CI*/,
  UPDATE_USER    VARCHAR(8) /*CI*/,
  UPDATE_TIME    VARCHAR(30) /*CI*/
);

-- Log of successful identifications; the matching ID is not known.
CREATE TABLE FINGER_VERIFY_DETAILS_N (
  ID             INTEGER,
  FINGER_TMPLATE TEXT,
  UPDATE_USER    VARCHAR(8) /*CI*/,
  UPDATE_TIME    VARCHAR(30) /*CI*/
);

-- One read identity card per save; every value arrives as text.
CREATE TABLE IDCard_Code (
  Name         VARCHAR(30) /*CI*/,
  Sex          VARCHAR(4) /*CI*/,
  Nation       VARCHAR(20) /*CI*/,
  Birthday     VARCHAR(30) /*CI*/,
  Address      VARCHAR(100) /*CI*/,
  IDCode       VARCHAR(20) /*CI*/,
  StartDate    VARCHAR(30) /*CI*/,
  EndDate      VARCHAR(30) /*CI*/,
  Department   VARCHAR(50) /*CI*/,
  Photo        TEXT,
  update_user  VARCHAR(8) /*CI*/,
  update_time  VARCHAR(30) /*CI*/
);

-- ===================== Working time =====================

CREATE TABLE MANHOUR_GROUP (
  MANHOUR_GROUP VARCHAR(8) /*CI*/ NOT NULL PRIMARY KEY,
  GROUP_DESC    VARCHAR(30) /*CI*/,
  UPDATE_USER   VARCHAR(8) /*CI*/,
  UPDATE_TIME   VARCHAR(30) /*CI*/
);

CREATE TABLE MANHOUR_LIST (
  MANHOUR_ID    VARCHAR(5) /*CI*/ NOT NULL PRIMARY KEY,
  MANHOUR_DESC  VARCHAR(30) /*CI*/,
  MANHOUR_GROUP VARCHAR(8) /*CI*/,
  UPDATE_USER   VARCHAR(8) /*CI*/,
  UPDATE_TIME   VARCHAR(30) /*CI*/
);

CREATE TABLE shift (
  shift_id     VARCHAR(8) /*CI*/ NOT NULL PRIMARY KEY,
  shift_name   VARCHAR(30) /*CI*/,
  classno      VARCHAR(8) /*CI*/,
  classname    VARCHAR(30) /*CI*/,
  active       VARCHAR(1) /*CI*/,
  update_user  VARCHAR(8) /*CI*/,
  update_time  VARCHAR(30) /*CI*/
);

-- Written outside the system: attendance shifts.
CREATE TABLE shift_1 (
  ShiftNo      VARCHAR(8) /*CI*/,
  ShiftName    VARCHAR(30) /*CI*/
);

-- Written outside the system: work classes.
CREATE TABLE fpc_runclass (
  classno      VARCHAR(8) /*CI*/,
  classname    VARCHAR(30) /*CI*/
);

-- Written outside the system: attendance check records.
CREATE TABLE fpc_check_deal (
  empno        VARCHAR(20) /*CI*/,
  check_date   DATETIME
);

-- Written outside the system: annual leave per employee and period.
CREATE TABLE xj_empinit (
  period       VARCHAR(20) /*CI*/,
  empno        VARCHAR(20) /*CI*/,
  rno          VARCHAR(20) /*CI*/,
  rname        VARCHAR(30) /*CI*/,
  comedate     DATETIME,
  c1           NUMERIC(8,2),
  checkdate    DATETIME,
  c2           NUMERIC(8,2),
  enddate      DATETIME,
  c3           NUMERIC(8,2),
  sdate        VARCHAR(30) /*CI*/,
  nj_year      INTEGER
);

-- ===================== Dormitory =====================

-- Written outside the system: residents per charge period.
CREATE TABLE room_period (
  periodname   VARCHAR(20) /*CI*/,
  rno          VARCHAR(20) /*CI*/,
  go_date      DATETIME,
  house_code   VARCHAR(10) /*CI*/,
  room_code    VARCHAR(10) /*CI*/
);

-- One charge per period and resident; registration by employee relies on the key.
-- Dates arrive as the workstation's text ('' for none), so they are kept as text.
CREATE TABLE room_deduct_money (
  periodname   VARCHAR(20) /*CI*/ NOT NULL,
  rno          VARCHAR(20) /*CI*/ NOT NULL,
  empno        VARCHAR(20) /*CI*/,
  rname        VARCHAR(30) /*CI*/,
  depno        VARCHAR(20) /*CI*/,
  depname      VARCHAR(50) /*CI*/,
  checkdate    VARCHAR(30) /*CI*/,
  go_date      VARCHAR(30) /*CI*/,
  duty         VARCHAR(30) /*CI*/,
  staus        VARCHAR(20) /*CI*/,
  outdate      VARCHAR(30) /*CI*/,
  C14          VARCHAR(10) /*CI*/,
  C13          VARCHAR(20) /*CI*/,
  house_code   VARCHAR(10) /*CI*/,
  room_code    VARCHAR(10) /*CI*/,
  Deduct_Money NUMERIC(10,2),
  UPDATE_USER  VARCHAR(8) /*CI*/,
  UPDATE_TIME  VARCHAR(30) /*CI*/,
  PRIMARY KEY (periodname, rno)
);

-- Rows come from outside; the meter-reading import updates them with text as read.
CREATE TABLE rom_rent_dbf (
  periodname   VARCHAR(20) /*CI*/ NOT NULL,
  hostel_code  VARCHAR(10) /*CI*/ NOT NULL,
  room_dbf     VARCHAR(10) /*CI*/ NOT NULL,
  num          VARCHAR(20) /*CI*/,
  c1           VARCHAR(20) /*CI*/,
  c2           VARCHAR(20) /*CI*/,
  c16          VARCHAR(20) /*CI*/,
  c7           VARCHAR(20) /*CI*/,
  c8           VARCHAR(20) /*CI*/,
  c18          VARCHAR(20) /*CI*/,
  memo         VARCHAR(100) /*CI*/,
  PRIMARY KEY (periodname, hostel_code, room_dbf)
);

-- Per-resident lines of a room's charge; kept by the personnel database, unused here.
CREATE TABLE rom_rent_detail_dbf (
  periodname   VARCHAR(20) /*CI*/,
  hostel_code  VARCHAR(10) /*CI*/,
  room_dbf     VARCHAR(10) /*CI*/,
  rno          VARCHAR(20) /*CI*/,
  memo         VARCHAR(100) /*CI*/
);

-- Written outside the system: beds and their occupants.
CREATE TABLE rom_hostel_dbf (
  hostel_code  VARCHAR(10) /*CI*/,
  room_code    VARCHAR(10) /*CI*/,
  bed_code     VARCHAR(10) /*CI*/,
  rno          VARCHAR(20) /*CI*/,
  go_date      DATETIME,
  c1           VARCHAR(50) /*CI*/,
  meno         VARCHAR(100) /*CI*/,
  Operator     VARCHAR(8) /*CI*/,
  operdate     DATETIME
);

-- Written outside the system: salary years (periodno 1-3) and their months
-- (groupname = the year's periodno, as text).
CREATE TABLE sal_period (
  periodno     INTEGER,
  periodname   VARCHAR(30) /*CI*/,
  groupname    VARCHAR(10) /*CI*/
);

-- Written outside the system: check-outs and room changes, behind v_rom_changeout_dbf.
CREATE TABLE rom_changeout_dbf (
  rno            VARCHAR(20) /*CI*/,
  oldhostel_code VARCHAR(10) /*CI*/,
  oldroom_code   VARCHAR(10) /*CI*/,
  oldbed_code    VARCHAR(10) /*CI*/,
  newhostel_code VARCHAR(10) /*CI*/,
  newroom_code   VARCHAR(10) /*CI*/,
  newbed_code    VARCHAR(10) /*CI*/,
  go_date        DATETIME,
  rdate          DATETIME,
  Memo           VARCHAR(20) /*CI*/,
  c1             VARCHAR(50) /*CI*/,
  c2             VARCHAR(50) /*CI*/,
  Operator       VARCHAR(8) /*CI*/,
  operdate       DATETIME
);

CREATE VIEW v_rom_changeout_dbf AS
SELECT c.rno AS rno, e.empno AS empno, e.rname AS rname, e.depno AS depno, e.depname AS depname,
       c.oldhostel_code AS oldhostel_code, c.oldroom_code AS oldroom_code, c.oldbed_code AS oldbed_code,
       c.newhostel_code AS newhostel_code, c.newroom_code AS newroom_code, c.newbed_code AS newbed_code,
       c.go_date AS go_date, c.rdate AS rdate, c.Memo AS Memo, c.c1 AS c1, c.c2 AS c2,
       c.Operator AS Operator, c.operdate AS operdate
  FROM rom_changeout_dbf c
  LEFT JOIN hrt_employee e ON e.rno = c.rno;

-- ===================== Shop floor: master data =====================

CREATE TABLE line_master (
  line_id      VARCHAR(8) NOT NULL PRIMARY KEY,
  line_desc    VARCHAR(30),
  update_user  VARCHAR(8),
  update_time  DATETIME
);

CREATE TABLE mc_master (
  mc_id        VARCHAR(10) NOT NULL PRIMARY KEY,
  mc_desc      VARCHAR(30),
  line_id      VARCHAR(8),
  update_user  VARCHAR(8),
  update_time  DATETIME
);

-- dt200_id comes from outside; the system never writes it.
CREATE TABLE dt200_info (
  gw21_ip      VARCHAR(15) NOT NULL PRIMARY KEY,
  dt200_id     VARCHAR(10),
  dt200_desc   VARCHAR(30),
  update_user  VARCHAR(8),
  update_time  DATETIME
);

CREATE TABLE proc_group (
  proc_group   VARCHAR(10) NOT NULL PRIMARY KEY,
  group_desc   VARCHAR(30),
  update_user  VARCHAR(8),
  update_time  DATETIME
);

CREATE TABLE proc_list (
  proc_id      VARCHAR(5) NOT NULL PRIMARY KEY,
  proc_desc    VARCHAR(30),
  proc_group   VARCHAR(10),
  proc_type    VARCHAR(5),
  update_user  VARCHAR(8),
  update_time  DATETIME
);

CREATE TABLE status_list (
  status       VARCHAR(5) NOT NULL PRIMARY KEY,
  status_desc  VARCHAR(30),
  update_user  VARCHAR(8),
  update_time  DATETIME
);

CREATE TABLE defect_code (
  defect_id    VARCHAR(5) NOT NULL PRIMARY KEY,
  defect_desc  VARCHAR(30),
  update_user  VARCHAR(8),
  update_time  DATETIME
);

CREATE TABLE proj_info (
  proj_id      VARCHAR(10) NOT NULL PRIMARY KEY,
  proj_desc    VARCHAR(30),
  update_user  VARCHAR(8),
  update_time  DATETIME
);

-- Priority is a number, so that "05" and "5" are one priority and 10 sorts after 9.
CREATE TABLE marking_list (
  Priority     INTEGER NOT NULL,
  marking_id   VARCHAR(10) NOT NULL PRIMARY KEY,
  marking_desc VARCHAR(30),
  update_user  VARCHAR(8),
  update_time  DATETIME,
  UNIQUE (Priority)
);

CREATE TABLE part_info (
  ltcc_pn      VARCHAR(20) NOT NULL PRIMARY KEY,
  proj_id      VARCHAR(10) NOT NULL,
  update_user  VARCHAR(8),
  update_time  DATETIME
);

-- pn_type NULL: LTCC part; 'P': packing part. action1 || action2 'NN': no chip map.
CREATE TABLE ltcc_master (
  ltcc_pn      VARCHAR(20) NOT NULL PRIMARY KEY,
  panel_rows   INTEGER,
  panel_cols   INTEGER,
  max_chips    INTEGER,
  ltcc_desc    VARCHAR(30),
  pn_type      VARCHAR(1),
  packing_pn   VARCHAR(20),
  action1      VARCHAR(1),
  action2      VARCHAR(1),
  update_user  VARCHAR(8),
  update_time  DATETIME
);

-- ===================== Shop floor: settings and materials =====================

-- Route rows are numbered 1..n per part and sub item.
CREATE TABLE proc_seq (
  ltcc_pn        VARCHAR(20) NOT NULL,
  sub_item       VARCHAR(20) NOT NULL,
  proc_seq       INTEGER NOT NULL,
  proc_id        VARCHAR(5) NOT NULL,
  send_msg       INTEGER,
  std_queue_time NUMERIC(10,2),
  remind_time    INTEGER,
  update_user    VARCHAR(8),
  update_time    DATETIME,
  PRIMARY KEY (ltcc_pn, sub_item, proc_seq)
);

-- dt200_id comes from outside; NULL on the system's rows.
CREATE TABLE equip_list (
  proc_id      VARCHAR(5) NOT NULL,
  mc_id        VARCHAR(10) NOT NULL,
  operator     VARCHAR(8) NOT NULL,
  gw21_ip      VARCHAR(15),
  dt200_id     VARCHAR(10),
  update_user  VARCHAR(8),
  update_time  DATETIME,
  PRIMARY KEY (proc_id, mc_id, operator)
);

CREATE TABLE vendor_list (
  vendor_id    VARCHAR(30) NOT NULL PRIMARY KEY,
  vendor_desc  VARCHAR(10),
  vendor_pn    VARCHAR(10),
  update_user  VARCHAR(8),
  update_time  DATETIME
);

CREATE TABLE component_list (
  comp_id        VARCHAR(9) NOT NULL PRIMARY KEY,
  comp_code      VARCHAR(10),
  vendor_lot_no  VARCHAR(20),
  vendor_id      VARCHAR(30),
  ship_date      VARCHAR(10),
  rt_no          VARCHAR(20),
  ref_designator VARCHAR(20),
  polarity_check VARCHAR(30),
  proc_id        VARCHAR(5),
  update_user    VARCHAR(8),
  update_time    DATETIME
);

-- A change recorded twice is two rows: no key.
CREATE TABLE component_chg_hist (
  comp_id      VARCHAR(9),
  proc_id      VARCHAR(5) NOT NULL,
  ltcc_pn      VARCHAR(20),
  mc_id        VARCHAR(10) NOT NULL,
  chg_time     DATETIME,
  update_user  VARCHAR(8),
  update_time  DATETIME
);

-- ===================== Shop floor: lots =====================

-- Rows come from outside; the system only sets status, for all panels of a lot.
CREATE TABLE lot_master (
  lot_no       VARCHAR(11) NOT NULL,
  panel_no     VARCHAR(15) NOT NULL,
  master_lot   VARCHAR(15),
  sub_item     VARCHAR(20),
  status       VARCHAR(5),
  marking_id   VARCHAR(10),
  PRIMARY KEY (lot_no, panel_no),
  UNIQUE (panel_no)
);

-- Written outside the system: the part of each panel.
CREATE TABLE prod_master (
  panel_no     VARCHAR(15) NOT NULL PRIMARY KEY,
  ltcc_pn      VARCHAR(20),
  sub_item     VARCHAR(20),
  chips_qty    INTEGER
);

-- Rows come from outside; Move In and Move Out update them.
CREATE TABLE lot_info (
  lot_no       VARCHAR(11) NOT NULL PRIMARY KEY,
  master_lot   VARCHAR(15),
  ltcc_pn      VARCHAR(20),
  proc_id      VARCHAR(5),
  proc_seq     INTEGER,
  in_time      DATETIME,
  in_qty       INTEGER,
  out_time     DATETIME,
  out_qty      INTEGER,
  status       VARCHAR(5),
  operator_id  VARCHAR(8),
  priority     INTEGER,
  update_user  VARCHAR(8),
  update_time  DATETIME
);

-- The step history of lots and packing lots; each step row is (lot_no, proc_seq).
CREATE TABLE wip_info (
  lot_no       VARCHAR(11) NOT NULL,
  proc_seq     INTEGER NOT NULL,
  proc_id      VARCHAR(5),
  in_time      DATETIME,
  in_qty       INTEGER,
  out_time     DATETIME,
  out_qty      INTEGER,
  operator_id  VARCHAR(8),
  mc_id        VARCHAR(10),
  gw21_ip      VARCHAR(15),
  ltcc_pn      VARCHAR(20),
  status       VARCHAR(5),
  master_lot   VARCHAR(15),
  jig_no       VARCHAR(20),
  update_user  VARCHAR(8),
  update_time  DATETIME,
  PRIMARY KEY (lot_no, proc_seq)
);

-- Chip rows (panel_no, map_id); rows of parts without chip map: (panel_no, proc_id,
-- defect_id) with map_id 0. No key covers both.
CREATE TABLE panel_info (
  panel_no     VARCHAR(15) NOT NULL,
  map_id       INTEGER,
  sn_no        VARCHAR(9),
  proc_id      VARCHAR(5),
  defect_id    VARCHAR(5),
  defect_qty   INTEGER,
  update_user  VARCHAR(8),
  update_time  DATETIME
);

-- Written outside the system: remarks on a lot at a process.
CREATE TABLE remark_list (
  rmk_id       VARCHAR(20) NOT NULL PRIMARY KEY,
  lot_no       VARCHAR(11),
  proc_id      VARCHAR(5),
  status       VARCHAR(5),
  update_time  DATETIME
);

CREATE TABLE remark_detail (
  rmk_id       VARCHAR(20),
  rmk_info     VARCHAR(255),
  sample_size  INTEGER,
  defeat_id    VARCHAR(5),
  defeat_qty   INTEGER,
  rmk_location VARCHAR(30),
  update_user  VARCHAR(8),
  update_time  DATETIME
);

-- ===================== Shop floor: packing =====================

CREATE TABLE pt_list (
  pt_no        VARCHAR(11) NOT NULL PRIMARY KEY,
  ltcc_pn      VARCHAR(20),
  update_user  VARCHAR(8),
  update_time  DATETIME,
  pack_date    DATETIME,
  chips_qty    INTEGER,
  status       VARCHAR(5)
);

CREATE TABLE pt_detail (
  pt_no        VARCHAR(11),
  lot_no       VARCHAR(11),
  chips_qty    INTEGER,
  update_user  VARCHAR(8),
  update_time  DATETIME
);

CREATE TABLE pt_unit (
  lot_no       VARCHAR(11),
  rest_qty     INTEGER,
  update_user  VARCHAR(8),
  update_time  DATETIME
);

-- Hand-over to the shop-floor database's pre-processing (on the shop-floor connection).
CREATE TABLE tb_trbq_preprocess_info (
  qalot_no      VARCHAR(11) NOT NULL PRIMARY KEY,
  part_no       VARCHAR(20),
  create_time   DATETIME,
  goods_qty     INTEGER,
  customer_name VARCHAR(50),
  proj_code     VARCHAR(10)
);

-- Hand-overs of packing lots still to be sent to the pre-processing: written with the
-- packing lot, deleted once its row stands there, so none is lost to a crash.
CREATE TABLE pt_handover (
  pt_no        VARCHAR(11) NOT NULL PRIMARY KEY,
  ltcc_pn      VARCHAR(20),
  proj_id      VARCHAR(10),
  create_time  DATETIME,
  chips_qty    INTEGER,
  update_user  VARCHAR(8)
);
