-- Indexes for the enquiries and reports. Keys already index their leading columns.

-- Step history: by lot and step (primary key), by part and period, by process and period.
CREATE INDEX ix_wip_info_ltcc_in ON wip_info (ltcc_pn, in_time);
CREATE INDEX ix_wip_info_ltcc_out ON wip_info (ltcc_pn, out_time);
-- The lots a part's steps were made for, each once.
CREATE INDEX ix_wip_info_ltcc_lot ON wip_info (ltcc_pn, lot_no);
CREATE INDEX ix_wip_info_proc_in ON wip_info (proc_id, in_time, master_lot);
CREATE INDEX ix_wip_info_in_time ON wip_info (in_time);
CREATE INDEX ix_wip_info_out_time ON wip_info (out_time);
CREATE INDEX ix_wip_info_status_out ON wip_info (status, out_time);
CREATE INDEX ix_wip_info_master_lot ON wip_info (master_lot);
-- Whether a lot has moved out of a given step (by a time): one probe per lot.
CREATE INDEX ix_wip_info_lot_proc_out ON wip_info (lot_no, proc_id, out_time);

CREATE INDEX ix_lot_master_master_lot ON lot_master (master_lot);
CREATE INDEX ix_lot_master_marking ON lot_master (marking_id);

CREATE INDEX ix_lot_info_ltcc_pn ON lot_info (ltcc_pn);
CREATE INDEX ix_lot_info_priority ON lot_info (priority);
CREATE INDEX ix_lot_info_master_lot ON lot_info (master_lot);

CREATE INDEX ix_panel_info_panel_map ON panel_info (panel_no, map_id);
CREATE INDEX ix_panel_info_panel_proc ON panel_info (panel_no, proc_id, defect_id);
-- A serial number names one chip of all panels; chips without one are not indexed.
CREATE UNIQUE INDEX ix_panel_info_sn_no ON panel_info (sn_no) WHERE sn_no IS NOT NULL;
-- A chip position of a panel holds one row; rows of parts without chip map (map_id 0) do not count.
CREATE UNIQUE INDEX ux_panel_info_position ON panel_info (panel_no, map_id) WHERE map_id > 0;
CREATE INDEX ix_panel_info_defect ON panel_info (defect_id);

CREATE INDEX ix_prod_master_panel_sub ON prod_master (panel_no, sub_item);
CREATE INDEX ix_prod_master_ltcc_pn ON prod_master (ltcc_pn);

CREATE INDEX ix_proc_seq_proc_id ON proc_seq (proc_id);
CREATE INDEX ix_proc_list_group ON proc_list (proc_group);

CREATE INDEX ix_equip_list_mc_id ON equip_list (mc_id);
CREATE INDEX ix_equip_list_gw21_ip ON equip_list (gw21_ip);
CREATE INDEX ix_mc_master_line ON mc_master (line_id);

CREATE INDEX ix_component_chg_hist_at ON component_chg_hist (mc_id, proc_id, ltcc_pn, chg_time);
CREATE INDEX ix_component_chg_hist_time ON component_chg_hist (chg_time);

CREATE INDEX ix_part_info_proj ON part_info (proj_id);
CREATE INDEX ix_pt_list_ltcc_pn ON pt_list (ltcc_pn);
CREATE INDEX ix_pt_detail_pt_no ON pt_detail (pt_no);
CREATE INDEX ix_pt_detail_lot_no ON pt_detail (lot_no);
CREATE INDEX ix_pt_unit_lot_no ON pt_unit (lot_no);

CREATE INDEX ix_remark_list_lot_proc ON remark_list (lot_no, proc_id);
CREATE INDEX ix_remark_detail_rmk_id ON remark_detail (rmk_id);
CREATE INDEX ix_remark_detail_defeat ON remark_detail (defeat_id);

-- Personnel side.
CREATE INDEX ix_hrt_employee_empno ON hrt_employee (empno);
CREATE INDEX ix_hrt_employee_depno ON hrt_employee (depno);
CREATE INDEX ix_hrt_employee_c13 ON hrt_employee (C13);
CREATE INDEX ix_hrt_employee_depname ON hrt_employee (depname);
CREATE INDEX ix_employee_all_empno ON employee_all (empno);
CREATE INDEX ix_employee_all_rname ON employee_all (rname);
CREATE INDEX ix_xj_empinit_rno ON xj_empinit (rno);
CREATE INDEX ix_xj_empinit_empno ON xj_empinit (empno);
CREATE INDEX ix_xj_empinit_rname ON xj_empinit (rname);
CREATE INDEX ix_xj_empinit_checkdate ON xj_empinit (checkdate);
CREATE INDEX ix_room_deduct_money_c13 ON room_deduct_money (C13);
CREATE INDEX ix_room_period_period_rno ON room_period (periodname, rno);
CREATE INDEX ix_rom_hostel_dbf_bed ON rom_hostel_dbf (hostel_code, room_code, bed_code);
CREATE INDEX ix_rom_changeout_dbf_go_date ON rom_changeout_dbf (go_date);
CREATE INDEX ix_rom_changeout_dbf_rno ON rom_changeout_dbf (rno);
CREATE INDEX ix_fpc_check_deal_date ON fpc_check_deal (check_date);
CREATE INDEX ix_finger_verify_user_id ON FINGER_VERIFY (USER_ID);
CREATE INDEX ix_finger_verify_id ON FINGER_VERIFY (ID);
CREATE INDEX ix_finger_verify_n_id ON FINGER_VERIFY_N (ID);
CREATE INDEX ix_user_list_group ON user_list (user_group);
-- The user a row names (operator, updater) found by that exact id: the key compares without
-- case, the rows' columns with it, so the key's own index does not serve the join.
CREATE INDEX ix_user_list_id_exact ON user_list (user_id /*EXACT*/);
CREATE INDEX ix_manhour_list_group ON MANHOUR_LIST (MANHOUR_GROUP);
