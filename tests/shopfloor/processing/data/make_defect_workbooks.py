#!/usr/bin/env python3
# Writes the defect workbooks the import tests load (needs python3-xlwt; the workbooks
# are committed, so the tests do not): the same rows as .xls and as .xlsx.
import os
import zipfile
import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))
ROWS = [
    [" L1101 ", "D1"],                  # this lot
    ["L1102", None],                    # this lot, no code
    ["L1103", "d2"],                    # this lot, code not as stored
    ["L2101", "D1"],                    # another lot
    ["ZZ999", "D1"],                    # no lot
    ["L1'; DELETE FROM panel_info; --", "D1"],
    ["L1105", "D2"],
    ["L1105", "D3"],                    # listed twice: the lower row stands
    ["  ", "D1"],                       # the end of the list
    ["L1106", "D1"],                    # never read
]


def write_xls(name):
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("defects")
    sheet.write(0, 0, "Serial No")
    sheet.write(0, 1, "Defect Code")
    for r, row in enumerate(ROWS, start=1):
        for c, v in enumerate(row):
            if v is not None:
                sheet.write(r, c, v)
    book.add_sheet("other").write(1, 0, "L1106")
    book.save(os.path.join(HERE, name))


def esc(t):
    return t.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("'", "&apos;")


def write_xlsx(name):
    # Serial numbers as shared strings, codes as inline strings: both forms are read.
    shared = ["Serial No"] + [r[0] for r in ROWS]
    cells = ['<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><t>Defect Code</t></is></c></row>']
    for i, (serial, code) in enumerate(ROWS, start=2):
        row = '<row r="%d"><c r="A%d" t="s"><v>%d</v></c>' % (i, i, i - 1)
        if code is not None:
            row += '<c r="B%d" t="inlineStr"><is><t>%s</t></is></c>' % (i, esc(code))
        cells.append(row + "</row>")
    ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
    rel = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
    parts = {
        "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>',
        "_rels/.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>',
        "xl/workbook.xml": '<?xml version="1.0" encoding="UTF-8"?><workbook %s %s><sheets><sheet name="defects" sheetId="1" r:id="rId7"/><sheet name="other" sheetId="2" r:id="rId8"/></sheets></workbook>' % (ns, rel),
        "xl/_rels/workbook.xml.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/defects.xml"/><Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>',
        "xl/worksheets/defects.xml": '<?xml version="1.0" encoding="UTF-8"?><worksheet %s><sheetData>%s</sheetData></worksheet>' % (ns, "".join(cells)),
        "xl/worksheets/sheet1.xml": '<?xml version="1.0" encoding="UTF-8"?><worksheet %s><sheetData><row r="2"><c r="A2" t="inlineStr"><is><t>L1106</t></is></c></row></sheetData></worksheet>' % ns,
        "xl/sharedStrings.xml": '<?xml version="1.0" encoding="UTF-8"?><sst %s count="%d" uniqueCount="%d">%s</sst>' % (ns, len(shared), len(shared), "".join('<si><t xml:space="preserve">%s</t></si>' % esc(t) for t in shared)),
    }
    with zipfile.ZipFile(os.path.join(HERE, name), "w", zipfile.ZIP_DEFLATED) as z:
        for n, data in parts.items():
            z.writestr(n, data)


write_xls("defects.xls")
write_xlsx("defects.xlsx")
