#!/usr/bin/env python3
# Writes the meter workbooks the dormitory tests import (needs python3-xlwt; the
# workbooks are committed, so the tests do not).
import os
import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))
HEAD = ["periodname", "hostel_code", "room_dbf", "num", "c1", "c16", "c7", "c18", "memo"]


def write(name, rows):
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("meters")
    for c, h in enumerate(HEAD):
        sheet.write(0, c, h)
    for r, row in enumerate(rows, start=1):
        for c, v in enumerate(row):
            if v is not None:
                sheet.write(r, c, v)
    # A second sheet that the import never reads.
    book.add_sheet("other").write(1, 0, "P1")
    book.save(os.path.join(HERE, name))


write("meters.xls", [
    [" P1 ", "A", 101, 3, " 120 ", 10, 3400.5, 100, "first"],
    ["P1", "A", "999", 1, 1, 1, 1, 1, "ROOM 999"],
    ["P1", "A", "102"],
    ["P1", "A", "101", 4, 130, 12, 3500, 110, "O'Brien"],
    ["  ", "A", "101", 9, 9, 9, 9, 9, "after the gap"],
    ["P1", "A", "102", 9, 9, 9, 9, 9, "never read"],
])
write("empty.xls", [
    [None, "A", "101", 9, 9, 9, 9, 9, "no period"],
    ["P1", "A", "101", 9, 9, 9, 9, 9, "never read"],
])


def declare_huge(src, name):
    # The same workbook whose first sheet declares 65,536 x 256 cells.
    import struct
    data = bytearray(open(os.path.join(HERE, src), "rb").read())
    i = data.find(b"\x00\x02\x0e\x00")
    data[i + 4:i + 18] = struct.pack("<IIHHH", 0, 65536, 0, 256, 0)
    open(os.path.join(HERE, name), "wb").write(data)


declare_huge("meters.xls", "huge_dimensions.xls")
