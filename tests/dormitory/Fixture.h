/*
 * Seeds the rows every dormitory test starts from: personnel records, the all-employee table and
 * room assignments. Each hrt_employee row is copied into employee_all, and then a sixth resident,
 * R6, is added to employee_all alone. R6 therefore has a room but no personnel record and no type.
 * The room rows place R1 to R6 in period P1 and place R1 again in P2.
 */
#pragma once
// A small dormitory: three departments, workers and one staff member, two periods.

#include <QtTest>

#include "support/TestDb.h"

namespace dormfix {

// Each test's init() builds a fresh TestDb and then calls this once. Every statement is a plain
// insert, so the data assumes an empty database.
inline void fill(TestDb& db) {
    // The columns follow the trailing comment, not the INSERT's order: p[6] feeds depname, p[5]
    // feeds C14 and p[4] feeds C13. R5 has empty C13 and C14, and the apostrophe in its name
    // passes only through bound parameters.
    const char* people[][7] = {
        // rno, empno, rname, depno, C13, C14, depname
        {"R1", "E1", "ANN", "D1", "P1", "员工", "Line 1"}, {"R2", "E2", "BOB", "D1", "P1", "员工", "Line 1"},
        {"R3", "E3", "CAT", "D2", "P2", "员工", "Line 2"}, {"R4", "E4", "DON", "D2", "P2", "职员", "Line 2"},
        {"R5", "E5", "O'NEIL", "D3", "", "", "Line 3"},
    };
    for (const auto& p : people) {
        // Only depname and C14 go through fromUtf8 because they hold non-ASCII literals. Every row
        // gets the same duty and check date.
        db.exec("INSERT INTO hrt_employee (rno, empno, rname, depno, depname, C14, C13, duty, checkdate) "
                "VALUES (?,?,?,?,?,?,?,?,?)",
                {p[0], p[1], p[2], p[3], QString::fromUtf8(p[6]), QString::fromUtf8(p[5]), p[4], "OP",
                 QDateTime(QDate(2020, 1, 2), QTime(0, 0))});
    }
    // The copy includes staus and outdate, which the insert above never set, so R1 to R5 match in
    // both tables.
    db.exec("INSERT INTO employee_all (rno, empno, rname, depno, depname, checkdate, duty, staus, outdate, C14, c13) "
            "SELECT rno, empno, rname, depno, depname, checkdate, duty, staus, outdate, C14, C13 FROM hrt_employee");
    // A resident without a type, who is never charged either.
    db.exec("INSERT INTO employee_all (rno, empno, rname, depno, depname) VALUES ('R6','E6','EVE','D1','Line 1')");
    // Each entry is periodname, rno, house_code, room_code. All rows share one go_date.
    const char* residents[][4] = {
        {"P1", "R1", "A", "101"}, {"P1", "R2", "A", "102"}, {"P1", "R3", "B", "201"}, {"P1", "R4", "B", "202"},
        {"P1", "R5", "C", "301"}, {"P1", "R6", "C", "302"}, {"P2", "R1", "A", "111"},
    };
    for (const auto& r : residents)
        db.exec("INSERT INTO room_period (periodname, rno, go_date, house_code, room_code) VALUES (?,?,?,?,?)",
                {r[0], r[1], QDateTime(QDate(2023, 5, 1), QTime(0, 0)), r[2], r[3]});
}

}  // namespace dormfix
