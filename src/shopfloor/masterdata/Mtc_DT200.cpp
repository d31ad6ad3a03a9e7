#include "shopfloor/masterdata/Mtc_DT200.h"

#include <QLineEdit>

#include "shell/grid/FlexGrid.h"
#include "shopfloor/common/Codes.h"

namespace shopfloor::masterdata {

namespace {
const shopfloor::masterdata::MasterDataScreen::CodeTable kTerminals = {"dt200_info",
                                                                       "gw21_ip",
                                                                       nullptr,
                                                                       shopfloor::common::insertTerminal,
                                                                       shopfloor::common::updateTerminal,
                                                                       shopfloor::common::deleteTerminal};
}  // namespace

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

void Mtc_DT200::fillList() {
    fillGrid(session().query("SELECT a.gw21_ip, a.dt200_id, a.dt200_desc, a.update_user, b.user_name, a.update_time "
                             " FROM dt200_info a LEFT JOIN user_list b ON a.update_user = b.user_id "
                             "ORDER BY a.gw21_ip, a.dt200_id "));
}

void Mtc_DT200::copyRow(int row) {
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

bool Mtc_DT200::validate(const QString& mode) {
    if (mode != QLatin1String("New")) return true;
    return !refuseEmptyKey(QStringLiteral("Please enter the Data terminal"), keyBox()) &&
           !refuseDuplicateKey(kTerminals.table, kTerminals.key, QStringLiteral("Data terminal"));
}

// The locked box holds the address as listed; a delete removes the selected row.
void Mtc_DT200::write(const QString& mode) { writeCode(mode, kTerminals, keyText(), selectedText(1)); }

}  // namespace shopfloor::masterdata
