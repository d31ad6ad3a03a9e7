/*
 * Maintains the defect codes in common::kDefectCodes with a five-column grid and a key and
 * description box. fillList reads the codes with listCodes and copies each record's first five
 * fields into columns 1 to 5, stepping the shell progress bar once per record. A delete is refused
 * while panel_info or remark_detail still refer to the selected code. Only a new code is checked
 * for an empty or duplicate key before writeCode saves.
 */
#include "shopfloor/masterdata/Mtc_Defect.h"

#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shopfloor/common/Codes.h"

namespace shopfloor::masterdata {

Mtc_Defect::Mtc_Defect(QWidget* parent)
    : MasterDataScreen(QStringLiteral("Mtc_Defect"), QStringLiteral("Maintenance - Defect Code"), QSize(9348, 6288),
                       parent) {
    addGrid(QStringLiteral("msfgDefect"));
    addKeyAndDescription(QStringLiteral("txtID"), 5, QStringLiteral("Defect Code"));
    finishGuardedCodeScreen();
}

void Mtc_Defect::initList() {
    layoutGrid({"Defect Code", "Defect Code Description", "User ID", "User Name", "Update Time"},
               {0, 1400, 3000, 1200, 1600, 1600}, {1, 2, 3, 4, 5});
}

void Mtc_Defect::fillList() {
    const db::Recordset rs = common::listCodes(session(), common::kDefectCodes);
    // The bar moves one step per record; it is hidden again on every way out.
    struct Bar {
        explicit Bar(int n) { shell::ProgressStart(n); }
        ~Bar() { shell::ProgressEnd(); }
    } bar(rs.RecordCount());
    fillRows(rs.RecordCount(), [&](int i, int r) {
        for (int f = 0; f < 5; ++f) grid()->setTextMatrix(r, f + 1, listText(rs, i, f));
        shell::ProgressStep(i + 1);
    });
}

bool Mtc_Defect::canDelete() {
    const QString code = selectedText(1);
    // Panels first: a code that both use reports its panels only.
    return !refuseIfInUse({.countSql = "SELECT COUNT(DISTINCT panel_no) AS cnt FROM panel_info WHERE defect_id = ?",
                           .opening = "This Defect code cannot be removed, ",
                           .plural = " Panels are",
                           .singular = " Panel is"},
                          code) &&
           !refuseIfInUse({.countSql = "SELECT COUNT(DISTINCT rmk_id) AS cnt FROM remark_detail WHERE defeat_id = ?",
                           .opening = "This Defect code cannot be removed, ",
                           .plural = " Remark are",
                           .singular = " Remark is"},
                          code);
}

bool Mtc_Defect::validate(Mode mode) {
    // Edits and deletes pass unchecked; only the key of a new code is tested.
    if (mode != Mode::New) return true;
    return !refuseEmptyKey(QStringLiteral("Please enter Defect code"), nullptr) &&
           !refuseDuplicateKey(common::kDefectCodes.table, common::kDefectCodes.key, QStringLiteral("Defect code"));
}

// The locked box holds the code as listed; a delete removes the selected row.
void Mtc_Defect::write(Mode mode) { writeCode(mode, common::kDefectCodes, keyText(), selectedText(1)); }

}  // namespace shopfloor::masterdata
