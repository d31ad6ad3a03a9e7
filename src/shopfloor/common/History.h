#pragma once
// A lot's step history as the lot-history windows and reports read it: the steps with
// their defect totals, the lot's panels or packed lots, the material last changed on a
// machine, remark marks, defects and remarks, and the texts they show (process ids,
// times, yields). Every statement takes the shop-floor session.

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

#include "platform/Recordset.h"
#include "platform/Session.h"

namespace shopfloor::common {

// "INCOMING" for the incoming step '00000', "Complete" for 'ZZZZZ', the id otherwise.
// Both texts are longer than any process id, so the text still names one process.
QString ProcessText(const QString& procId);

// A time as the workstation shows it in a grid: its short date and long time.
QString GeneralDateText(const QDateTime& t);
// A field as a grid shows it: NULL as "", a date-time as GeneralDateText, a number in
// its plain form ("3.5", "30"), anything else as its text.
QString CellText(const QVariant& v);

// A yield with the pattern "#.##%": the percentage rounded to at most two decimals,
// trailing zeros dropped, no digit before the point below 1, the point always
// written ("95.%", "66.67%", ".4%", "120.%"); exactly 1 shows "100%".
QString FormatYield(double value);
// The yield of a history row from its texts: out / in when in is above 0, else 1.
// Empty while the step is open (out empty). An in quantity that is not a number
// while out is set throws DbError (13, "Type mismatch").
QString YieldText(const QString& inQty, const QString& outQty);
// The same from the quantities as read: empty while out is NULL (or shows empty), and
// DbError (13, "Type mismatch") when out is set and in or out is not a number.
QString YieldOf(const QVariant& inQty, const QVariant& outQty);

// The steps of a lot in step order: proc_seq, ltcc_pn, proc_id (the id as stored),
// in_time, in_qty, out_time, out_qty, mc_id, status, user_name (the operator's, NULL
// when user_list lacks it), status_desc, cnt (the lot's defect quantity at the step's
// process), gw21_ip. Rows whose status status_list lacks are left out.
db::Recordset LotStepHistory(const db::Session& s, const QString& lotNo);

// The panels of a lot in panel order: master_lot, lot_no, marking_desc (NULL without
// a marking), panel_no, chips_qty, ltcc_pn (both of prod_master).
db::Recordset LotPanels(const db::Session& s, const QString& lotNo);
// The LTCC lots packed into a packing lot: pt_no, ltcc_pn (the packing part), status,
// lot_no, chips_qty (packed), by LTCC lot.
db::Recordset PackedLots(const db::Session& s, const QString& ptNo);
// pn_type of a part: "" for an LTCC part, 'P' for a packing part; nullopt when
// ltcc_master does not hold the part.
std::optional<QString> PartType(const db::Session& s, const QString& partNo);

// The latest material change at or before a moment for a process, part and machine:
// chg_time, comp_id, user_name, comp_code, vendor_lot_no, vendor_id; at most one row.
// A change whose user or material has been deleted since still counts, with those
// fields NULL.
db::Recordset LastMaterialChange(const db::Session& s, const QString& procId, const QString& partNo,
                                 const QString& mcId, const QDateTime& at);

// The processes (ids) at which a lot has remarks: lot_no, proc_id.
db::Recordset RemarkMarks(const db::Session& s, const QString& lotNo);

// Defects per lot, process (id), panel and code: lot_no, proc_id, panel_no, defect_id, cnt.
db::Recordset LotDefects(const db::Session& s, const QString& lotNo);
db::Recordset MasterLotDefects(const db::Session& s, const QString& masterLot);

// Remark lines: rmk_id, lot_no, proc_id, status, rmk_info, sample_size, defeat_id,
// defeat_qty, rmk_location, update_user, update_time, user_name; by lot, process, time.
db::Recordset LotRemarks(const db::Session& s, const QString& lotNo);
db::Recordset MasterLotRemarks(const db::Session& s, const QString& masterLot);

}  // namespace shopfloor::common
