-- The keys this program relies on, for a factory database on SQL Server.
--
-- The program checks again, inside each save and under a lock on the row the save is
-- about, what the user confirmed; these keys are the database's own guard behind those
-- checks (another program writing the same tables, a save of an older version). The
-- program builds its embedded database with them; a factory database reached through
-- ODBC has only the keys its administrator gives it.
--
-- Run it once, as the owner of the shop-floor tables, e.g.
--     sqlcmd -S <server> -d <database> -b -i db/keys/sqlserver.sql
-- Running it again changes nothing: every key, and the one table the program adds to a
-- factory database (pt_handover), is made only when it is missing.
-- A statement that fails because rows break its key names those rows' table: clean the
-- rows up (keep one of each), then run the statement again.

-- A lot's step rows: one row per step number (Move In, hold, packing steps).
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ux_wip_info_step' AND object_id = OBJECT_ID('wip_info'))
  CREATE UNIQUE INDEX ux_wip_info_step ON wip_info (lot_no, proc_seq);

-- A serial number names one chip of all panels; chips without one are left out.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ix_panel_info_sn_no' AND object_id = OBJECT_ID('panel_info'))
  CREATE UNIQUE INDEX ix_panel_info_sn_no ON panel_info (sn_no) WHERE sn_no IS NOT NULL;

-- A chip position of a panel holds one row; the rows of parts without chip map (map_id 0) are left out.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ux_panel_info_position' AND object_id = OBJECT_ID('panel_info'))
  CREATE UNIQUE INDEX ux_panel_info_position ON panel_info (panel_no, map_id) WHERE map_id > 0;

-- A panel belongs to one lot.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ux_lot_master_panel' AND object_id = OBJECT_ID('lot_master'))
  CREATE UNIQUE INDEX ux_lot_master_panel ON lot_master (panel_no);

-- One current step per lot.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ux_lot_info_lot' AND object_id = OBJECT_ID('lot_info'))
  CREATE UNIQUE INDEX ux_lot_info_lot ON lot_info (lot_no);

-- A part's route: one row per step of a sub item.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ux_proc_seq_step' AND object_id = OBJECT_ID('proc_seq'))
  CREATE UNIQUE INDEX ux_proc_seq_step ON proc_seq (ltcc_pn, sub_item, proc_seq);

-- Usage control: one row per process, machine and operator.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ux_equip_list_use' AND object_id = OBJECT_ID('equip_list'))
  CREATE UNIQUE INDEX ux_equip_list_use ON equip_list (proc_id, mc_id, operator);

-- Packing lot numbers.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ux_pt_list_pt_no' AND object_id = OBJECT_ID('pt_list'))
  CREATE UNIQUE INDEX ux_pt_list_pt_no ON pt_list (pt_no);

-- The packing hand-over: one row per packing lot.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ux_preprocess_qalot' AND object_id = OBJECT_ID('tb_trbq_preprocess_info'))
  CREATE UNIQUE INDEX ux_preprocess_qalot ON tb_trbq_preprocess_info (qalot_no);

-- The packing hand-overs still to be sent (QA Packing writes one with each packing lot
-- and deletes it once the pre-processing has its row): the table, when it is missing,
-- in a batch of its own so that its key below finds it, then its key, one per packing lot.
IF OBJECT_ID('pt_handover', 'U') IS NULL
  CREATE TABLE pt_handover (
    pt_no        VARCHAR(11) COLLATE Latin1_General_CS_AS NOT NULL,
    ltcc_pn      VARCHAR(20) COLLATE Latin1_General_CS_AS,
    proj_id      VARCHAR(10) COLLATE Latin1_General_CS_AS,
    create_time  DATETIME,
    chips_qty    INT,
    update_user  VARCHAR(8) COLLATE Latin1_General_CS_AS
  );
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ux_pt_handover_pt_no' AND object_id = OBJECT_ID('pt_handover'))
  CREATE UNIQUE INDEX ux_pt_handover_pt_no ON pt_handover (pt_no);

-- Master data: production lines.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ux_line_master_line' AND object_id = OBJECT_ID('line_master'))
  CREATE UNIQUE INDEX ux_line_master_line ON line_master (line_id);

-- Master data: machines.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ux_mc_master_mc' AND object_id = OBJECT_ID('mc_master'))
  CREATE UNIQUE INDEX ux_mc_master_mc ON mc_master (mc_id);

-- Master data: data terminals.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ux_dt200_info_gw21' AND object_id = OBJECT_ID('dt200_info'))
  CREATE UNIQUE INDEX ux_dt200_info_gw21 ON dt200_info (gw21_ip);

-- Master data: process groups.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ux_proc_group_group' AND object_id = OBJECT_ID('proc_group'))
  CREATE UNIQUE INDEX ux_proc_group_group ON proc_group (proc_group);

-- Master data: processes.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ux_proc_list_proc' AND object_id = OBJECT_ID('proc_list'))
  CREATE UNIQUE INDEX ux_proc_list_proc ON proc_list (proc_id);

-- Master data: statuses.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ux_status_list_status' AND object_id = OBJECT_ID('status_list'))
  CREATE UNIQUE INDEX ux_status_list_status ON status_list (status);

-- Master data: defect codes.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ux_defect_code_defect' AND object_id = OBJECT_ID('defect_code'))
  CREATE UNIQUE INDEX ux_defect_code_defect ON defect_code (defect_id);

-- Master data: projects.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ux_proj_info_proj' AND object_id = OBJECT_ID('proj_info'))
  CREATE UNIQUE INDEX ux_proj_info_proj ON proj_info (proj_id);

-- Master data: markings.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ux_marking_list_marking' AND object_id = OBJECT_ID('marking_list'))
  CREATE UNIQUE INDEX ux_marking_list_marking ON marking_list (marking_id);

-- A priority names one marking.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ux_marking_list_priority' AND object_id = OBJECT_ID('marking_list'))
  CREATE UNIQUE INDEX ux_marking_list_priority ON marking_list (priority) WHERE priority IS NOT NULL;

-- Master data: parts of projects.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ux_part_info_part' AND object_id = OBJECT_ID('part_info'))
  CREATE UNIQUE INDEX ux_part_info_part ON part_info (ltcc_pn);

-- Master data: LTCC and packing parts.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ux_ltcc_master_part' AND object_id = OBJECT_ID('ltcc_master'))
  CREATE UNIQUE INDEX ux_ltcc_master_part ON ltcc_master (ltcc_pn);

-- Materials: vendors.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ux_vendor_list_vendor' AND object_id = OBJECT_ID('vendor_list'))
  CREATE UNIQUE INDEX ux_vendor_list_vendor ON vendor_list (vendor_id);

-- Materials: material ids.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'ux_component_list_comp' AND object_id = OBJECT_ID('component_list'))
  CREATE UNIQUE INDEX ux_component_list_comp ON component_list (comp_id);
GO
