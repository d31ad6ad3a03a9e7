-- The keys this program relies on, for a factory database on PostgreSQL.
--
-- The program checks again, inside each save and under a lock on the row the save is
-- about, what the user confirmed; these keys are the database's own guard behind those
-- checks (another program writing the same tables, a save of an older version). The
-- program builds its embedded database with them; a factory database reached through
-- ODBC has only the keys its administrator gives it.
--
-- Run it once, as the owner of the shop-floor tables, e.g.
--     psql -v ON_ERROR_STOP=1 -d <database> -f db/keys/postgresql.sql
-- Running it again changes nothing: every key, and the one table the program adds to a
-- factory database (pt_handover), is made only when it is missing.
-- A statement that fails because rows break its key names those rows' table: clean the
-- rows up (keep one of each), then run the statement again.

-- A lot's step rows: one row per step number (Move In, hold, packing steps).
CREATE UNIQUE INDEX IF NOT EXISTS ux_wip_info_step ON wip_info (lot_no, proc_seq);

-- A serial number names one chip of all panels; chips without one are left out.
CREATE UNIQUE INDEX IF NOT EXISTS ix_panel_info_sn_no ON panel_info (sn_no) WHERE sn_no IS NOT NULL;

-- A chip position of a panel holds one row; the rows of parts without chip map (map_id 0) are left out.
CREATE UNIQUE INDEX IF NOT EXISTS ux_panel_info_position ON panel_info (panel_no, map_id) WHERE map_id > 0;

-- A panel belongs to one lot.
CREATE UNIQUE INDEX IF NOT EXISTS ux_lot_master_panel ON lot_master (panel_no);

-- One current step per lot.
CREATE UNIQUE INDEX IF NOT EXISTS ux_lot_info_lot ON lot_info (lot_no);

-- A part's route: one row per step of a sub item.
CREATE UNIQUE INDEX IF NOT EXISTS ux_proc_seq_step ON proc_seq (ltcc_pn, sub_item, proc_seq);

-- Usage control: one row per process, machine and operator.
CREATE UNIQUE INDEX IF NOT EXISTS ux_equip_list_use ON equip_list (proc_id, mc_id, operator);

-- Packing lot numbers.
CREATE UNIQUE INDEX IF NOT EXISTS ux_pt_list_pt_no ON pt_list (pt_no);

-- The packing hand-over: one row per packing lot.
CREATE UNIQUE INDEX IF NOT EXISTS ux_preprocess_qalot ON tb_trbq_preprocess_info (qalot_no);

-- The packing hand-overs still to be sent (QA Packing writes one with each packing lot
-- and deletes it once the pre-processing has its row): the table, when it is missing,
-- then its key, one per packing lot.
CREATE TABLE IF NOT EXISTS pt_handover (
  pt_no        VARCHAR(11) NOT NULL,
  ltcc_pn      VARCHAR(20),
  proj_id      VARCHAR(10),
  create_time  TIMESTAMP,
  chips_qty    INTEGER,
  update_user  VARCHAR(8)
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_pt_handover_pt_no ON pt_handover (pt_no);

-- Master data: production lines.
CREATE UNIQUE INDEX IF NOT EXISTS ux_line_master_line ON line_master (line_id);

-- Master data: machines.
CREATE UNIQUE INDEX IF NOT EXISTS ux_mc_master_mc ON mc_master (mc_id);

-- Master data: data terminals.
CREATE UNIQUE INDEX IF NOT EXISTS ux_dt200_info_gw21 ON dt200_info (gw21_ip);

-- Master data: process groups.
CREATE UNIQUE INDEX IF NOT EXISTS ux_proc_group_group ON proc_group (proc_group);

-- Master data: processes.
CREATE UNIQUE INDEX IF NOT EXISTS ux_proc_list_proc ON proc_list (proc_id);

-- Master data: statuses.
CREATE UNIQUE INDEX IF NOT EXISTS ux_status_list_status ON status_list (status);

-- Master data: defect codes.
CREATE UNIQUE INDEX IF NOT EXISTS ux_defect_code_defect ON defect_code (defect_id);

-- Master data: projects.
CREATE UNIQUE INDEX IF NOT EXISTS ux_proj_info_proj ON proj_info (proj_id);

-- Master data: markings.
CREATE UNIQUE INDEX IF NOT EXISTS ux_marking_list_marking ON marking_list (marking_id);

-- A priority names one marking.
CREATE UNIQUE INDEX IF NOT EXISTS ux_marking_list_priority ON marking_list (priority) WHERE priority IS NOT NULL;

-- Master data: parts of projects.
CREATE UNIQUE INDEX IF NOT EXISTS ux_part_info_part ON part_info (ltcc_pn);

-- Master data: LTCC and packing parts.
CREATE UNIQUE INDEX IF NOT EXISTS ux_ltcc_master_part ON ltcc_master (ltcc_pn);

-- Materials: vendors.
CREATE UNIQUE INDEX IF NOT EXISTS ux_vendor_list_vendor ON vendor_list (vendor_id);

-- Materials: material ids.
CREATE UNIQUE INDEX IF NOT EXISTS ux_component_list_comp ON component_list (comp_id);
