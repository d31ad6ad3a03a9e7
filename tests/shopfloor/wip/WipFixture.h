/*
 * Seeds one shared shop-floor data set into a TestDb through the single free function load, which
 * runs plain INSERT statements one table at a time. Reference rows come first: statuses, users,
 * markings, parts, processes and routes. Then come the panels, lots, step history, defects,
 * remarks, material changes and packing rows that point back at them by id strings. A test builds
 * its own TestDb and calls load on it; every timestamp is fixed, so nothing in the data depends on
 * the clock.
 */
#pragma once
// A small shop floor for the lot-history and WIP windows.
//
// Part PN-A (route 10100, 20100, 30100; reminders on at 10100 and 20100) and its packing
// part PK-A (route 40100, reminder on). Master lot M1 holds:
//   L1  two panels marked HOT; steps 00000, 10100, HOLD, 10100 again (rework), 20100 (open);
//       defects at 10100 on both panels and one at 00000; remarks at 10100 (QA) and 00000;
//   L2  one panel without a marking; steps 00000, 10100 (left at 2024-01-02 10:00).
// L3 (PN-A, master lot M3) has steps but neither panels nor a packing record. Packing lot
// PT1 (PK-A) holds L9; its latest step 40100 was left at 2024-01-03 12:00. Machine MC1
// had material C1 from 07:00 and C2 from 11:30 on 2024-01-01 (C2 recorded by a user
// deleted since); MC0 had C3 at the incoming step.

#include "support/TestDb.h"

namespace wipfix {

// The tables repeat ids such as 'PN-A', 'M1', 'L1' and 'L1-1' as plain strings, so a test that
// renames one must change it in every statement that repeats it.
inline void load(TestDb& db) {
    db.exec("INSERT INTO status_list (status, status_desc) VALUES ('LP', 'In Process'), ('LH', 'On Hold'), "
            "('LZ', 'Completed'), ('PP', 'Packing In Process')");
    db.exec("INSERT INTO user_list (user_id, user_name, user_group) VALUES ('OP1', 'Operator One', 'PROD'), "
            "('QA1', 'Quality One', 'QA')");
    db.exec("INSERT INTO marking_list (Priority, marking_id, marking_desc) VALUES (1, 'HOT', 'Hot lot'), "
            "(5, 'NORMAL', 'Normal lot')");
    // PN-A names PK-A as its packing part through packing_pn; PK-A is the one row with pn_type 'P'
    // and has no packing part of its own.
    db.exec("INSERT INTO ltcc_master (ltcc_pn, max_chips, pn_type, packing_pn) VALUES ('PN-A', 20, NULL, 'PK-A'), "
            "('PK-A', 500, 'P', NULL)");
    db.exec("INSERT INTO proj_info (proj_id) VALUES ('PJ')");
    db.exec("INSERT INTO part_info (ltcc_pn, proj_id) VALUES ('PN-A', 'PJ'), ('PK-A', 'PJ')");
    db.exec("INSERT INTO proc_list (proc_id, proc_desc) VALUES ('00000', 'INCOMING'), ('10100', 'PRINTING'), "
            "('20100', 'SINTERING'), ('30100', 'MARKING'), ('40100', 'FINAL QA')");
    // send_msg is 1 for 10100, 20100 and 40100 and 0 for 30100, which gives the reminder switches
    // listed above; std_queue_time and remind_time differ per step, for example 4 and 60 at 10100.
    db.exec("INSERT INTO proc_seq (ltcc_pn, sub_item, proc_seq, proc_id, send_msg, std_queue_time, remind_time) "
            "VALUES ('PN-A', 'S', 1, '10100', 1, 4, 60), ('PN-A', 'S', 2, '20100', 1, 2, 30), "
            "('PN-A', 'S', 3, '30100', 0, 1, 10), ('PK-A', 'S', 1, '40100', 1, 3, 60)");
    // Each panel holds 20 chips, so L1's two panels give the in_qty of 40 on its first steps, and
    // L2's single panel gives 20.
    db.exec("INSERT INTO prod_master (panel_no, ltcc_pn, sub_item, chips_qty) VALUES ('L1-1', 'PN-A', 'S', 20), "
            "('L1-2', 'PN-A', 'S', 20), ('L2-1', 'PN-A', 'S', 20)");
    // There is one row per panel, so L1 appears twice with the same status and marking. L3 and L9
    // have no rows here.
    db.exec("INSERT INTO lot_master (lot_no, panel_no, master_lot, sub_item, status, marking_id) VALUES "
            "('L1', 'L1-1', 'M1', 'S', 'LP', 'HOT'), ('L1', 'L1-2', 'M1', 'S', 'LP', 'HOT'), "
            "('L2', 'L2-1', 'M1', 'S', 'LP', NULL)");
    // proc_seq counts each lot's steps from 1. L1 drops from 40 to 38 at step 2 and carries 38
    // onward. Step 4's operator 'GONE' is not in user_list. Step 5 has NULL out_time and out_qty.
    // The PT1 rows have status 'PP' and no master lot, and its step 1 goes in and out at the same
    // second.
    db.exec("INSERT INTO wip_info (lot_no, proc_seq, proc_id, in_time, in_qty, out_time, out_qty, operator_id, mc_id, "
            "gw21_ip, ltcc_pn, status, master_lot) VALUES "
            "('L1', 1, '00000', '2024-01-01 06:00:00', 40, '2024-01-01 06:10:00', 40, 'OP1', 'MC0', '10.0.0.1', "
            "'PN-A', 'LP', 'M1'), "
            "('L1', 2, '10100', '2024-01-01 09:00:00', 40, '2024-01-01 10:00:00', 38, 'OP1', 'MC1', '10.0.0.2', "
            "'PN-A', 'LP', 'M1'), "
            "('L1', 3, 'HOLD', '2024-01-01 10:30:00', 38, '2024-01-01 11:00:00', 38, 'QA1', NULL, NULL, "
            "'PN-A', 'LH', 'M1'), "
            "('L1', 4, '10100', '2024-01-01 12:00:00', 38, '2024-01-01 13:00:00', 38, 'GONE', 'MC1', '10.0.0.2', "
            "'PN-A', 'LP', 'M1'), "
            "('L1', 5, '20100', '2024-01-01 14:00:00', 38, NULL, NULL, 'OP1', 'MC2', '10.0.0.3', 'PN-A', 'LP', 'M1'), "
            "('L2', 1, '00000', '2024-01-02 07:00:00', 20, '2024-01-02 07:05:00', 20, 'OP1', NULL, NULL, "
            "'PN-A', 'LP', 'M1'), "
            "('L2', 2, '10100', '2024-01-02 08:00:00', 20, '2024-01-02 10:00:00', 20, 'OP1', 'MC1', '10.0.0.2', "
            "'PN-A', 'LP', 'M1'), "
            "('L3', 1, '00000', '2024-01-02 07:30:00', 20, '2024-01-02 07:35:00', 20, 'OP1', NULL, NULL, "
            "'PN-A', 'LP', 'M3'), "
            "('PT1', 1, '00000', '2024-01-03 08:00:00', 30, '2024-01-03 08:00:00', 30, 'QA1', NULL, NULL, "
            "'PK-A', 'PP', NULL), "
            "('PT1', 2, '40100', '2024-01-03 09:00:00', 30, '2024-01-03 12:00:00', 30, 'QA1', 'MC4', NULL, "
            "'PK-A', 'PP', NULL)");
    // There is one row per lot, holding its latest wip_info step. L1 sits at step 5 with no out
    // time. L1's priority of 1 equals the HOT marking's Priority, while L2 and L3 carry 5.
    db.exec("INSERT INTO lot_info (lot_no, master_lot, ltcc_pn, proc_id, proc_seq, in_time, out_time, out_qty, "
            "status, priority) VALUES "
            "('L1', 'M1', 'PN-A', '20100', 5, '2024-01-01 14:00:00', NULL, NULL, 'LP', 1), "
            "('L2', 'M1', 'PN-A', '10100', 2, '2024-01-02 08:00:00', '2024-01-02 10:00:00', 20, 'LP', 5), "
            "('L3', 'M3', 'PN-A', '00000', 1, '2024-01-02 07:30:00', '2024-01-02 07:35:00', 20, 'LP', 5)");
    // Rows are keyed by panel and map_id. L1-1's map 3 has a serial number but NULL defect
    // columns, and L1-2 has only map 3. The defect quantities at 10100 add up to 2 + 1 = 3.
    db.exec("INSERT INTO panel_info (panel_no, map_id, sn_no, proc_id, defect_id, defect_qty) VALUES "
            "('L1-1', 1, 'SNAA00001', '10100', 'D1', 2), ('L1-1', 2, 'SNAA00002', '00000', 'D1', 1), "
            "('L1-1', 3, 'SNAA00003', NULL, NULL, NULL), ('L1-2', 3, 'SNAA00023', '10100', 'D2', 1)");
    db.exec("INSERT INTO remark_list (rmk_id, lot_no, proc_id, status, update_time) VALUES "
            "('R1', 'L1', '10100', 'QA', '2024-01-01 10:05:00'), ('R2', 'L1', '00000', NULL, "
            "'2024-01-01 06:20:00'), ('R3', 'L2', '10100', NULL, '2024-01-02 10:05:00')");
    // Each update_time matches its remark_list row. Only R1 fills sample_size and the defeat_id
    // and defeat_qty columns.
    db.exec("INSERT INTO remark_detail (rmk_id, rmk_info, sample_size, defeat_id, defeat_qty, rmk_location, "
            "update_user, update_time) VALUES "
            "('R1', 'Print checked', 5, 'D1', 2, 'Bench', 'QA1', '2024-01-01 10:05:00'), "
            "('R2', 'New tape batch', NULL, NULL, NULL, 'Store', 'OP1', '2024-01-01 06:20:00'), "
            "('R3', 'Second lot remark', NULL, NULL, NULL, NULL, 'OP1', '2024-01-02 10:05:00')");
    db.exec("INSERT INTO component_list (comp_id, comp_code, vendor_lot_no, vendor_id) VALUES "
            "('C1', 'CODE1', 'VL1', 'V1'), ('C2', 'CODE2', 'VL2', 'V2'), ('C3', 'TAPE3', 'VL3', 'V3')");
    // C2's update_user 'GONE' has no user_list row. C3 is changed at 05:00, before L1's first step
    // at 06:00.
    db.exec("INSERT INTO component_chg_hist (comp_id, proc_id, ltcc_pn, mc_id, chg_time, update_user) VALUES "
            "('C1', '10100', 'PN-A', 'MC1', '2024-01-01 07:00:00', 'OP1'), "
            "('C2', '10100', 'PN-A', 'MC1', '2024-01-01 11:30:00', 'GONE'), "
            "('C3', '00000', 'PN-A', 'MC0', '2024-01-01 05:00:00', 'OP1')");
    // chips_qty 30 matches the pt_detail row and PT1's quantities in wip_info; status is left
    // NULL.
    db.exec("INSERT INTO pt_list (pt_no, ltcc_pn, chips_qty, status) VALUES ('PT1', 'PK-A', 30, NULL)");
    // L9 has no rows in lot_master, wip_info or lot_info.
    db.exec("INSERT INTO pt_detail (pt_no, lot_no, chips_qty) VALUES ('PT1', 'L9', 30)");
}

}  // namespace wipfix
