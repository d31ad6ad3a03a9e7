/*
 * Maintains the data terminal codes in common::kTerminals through the shared master-data screen.
 * The constructor builds a grid, a key box and a description box, and initList lays out six
 * columns with Node ID hidden at width 0. fillList loads the grid from listCodes. Picking a row
 * copies its key and description into the boxes. A delete is refused while processes in equip_list
 * still name the terminal's address, and only a new entry is checked for an empty or duplicate key
 * before writeCode saves.
 */
#include "shopfloor/masterdata/Mtc_DT200.h"

#include <QLineEdit>

#include "shell/grid/FlexGrid.h"
#include "shopfloor/common/Codes.h"

namespace shopfloor::masterdata {

Mtc_DT200::Mtc_DT200(QWidget* parent)
    : MasterDataScreen(QStringLiteral("Mtc_DT200"), QStringLiteral("Maintenance - Data Terminal"), QSize(9348, 6396),
                       parent) {
    addGrid(QStringLiteral("msfgDT200"));
    addKeyAndDescription(QStringLiteral("txtIP"), 15, QStringLiteral("Data Terminal"));
    finishGuardedCodeScreen();
}

void Mtc_DT200::initList() {
    layoutGrid({"Data Terminal", "Node ID", "Description", "User ID", "Update User", "Update Time"},
               {0, 1500, 0, 3000, 1000, 1600, 1700}, {1, 2, 3, 4, 5, 6});
}

void Mtc_DT200::fillList() { fillGrid(common::listCodes(session(), common::kTerminals)); }

void Mtc_DT200::copyRow(int row) {
    // Column 2, the hidden Node ID, is skipped; only the key and the description reach the boxes.
    keyBox()->setText(grid()->textMatrix(row, 1));
    descBox()->setText(grid()->textMatrix(row, 3));
}

bool Mtc_DT200::canDelete() {
    return !refuseIfInUse({.countSql = "SELECT COUNT(DISTINCT proc_id) FROM equip_list WHERE gw21_ip = ?",
                           .opening = "This Data Terminal cannot be removed, ",
                           .plural = " Process are",
                           .singular = " Process is"},
                          selectedText(1));
}

bool Mtc_DT200::validate(Mode mode) {
    if (mode != Mode::New) return true;
    return !refuseEmptyKey(QStringLiteral("Please enter the Data terminal"), keyBox()) &&
           !refuseDuplicateKey(common::kTerminals.table, common::kTerminals.key, QStringLiteral("Data terminal"));
}

// The locked box holds the address as listed; a delete removes the selected row.
void Mtc_DT200::write(Mode mode) { writeCode(mode, common::kTerminals, keyText(), selectedText(1)); }

}  // namespace shopfloor::masterdata
