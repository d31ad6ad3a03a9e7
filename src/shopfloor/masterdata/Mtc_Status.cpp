/*
 * Status maintenance: a grid of status codes with a 5-character key and a description. New adds a
 * code after refusing an empty or duplicate key, and Edit rewrites the description of the code
 * shown in the locked key box. With DeleteKind::None the window offers no delete, and write passes
 * no delete key.
 */
#include "shopfloor/masterdata/Mtc_Status.h"

#include <QLineEdit>

#include "shell/grid/FlexGrid.h"
#include "shopfloor/common/Codes.h"

namespace shopfloor::masterdata {

Mtc_Status::Mtc_Status(QWidget* parent)
    : MasterDataScreen(QStringLiteral("Mtc_Status"), QStringLiteral("Maintenance - Status List"), QSize(8460, 6276),
                       parent) {
    addGrid(QStringLiteral("msfgStatus"));
    addKeyAndDescription(QStringLiteral("txtID"), 5, QStringLiteral("Status"));
    addStandardButtons(QStringLiteral("cmdExport"), QStringLiteral("E&xport"), false);
    // An empty grid is announced when exporting, not skipped silently as in the process list.
    useSelectingShape(DeleteKind::None, shell::ExportChoices::EmptyGrid::Announce, 0);
    buildStandardStates();
    finishLayout();
    Form_Load();
}

void Mtc_Status::initList() {
    layoutGrid({"Status", "Status Description"}, {0, 1500, 6000}, {2});
    grid()->setColAlignment(1, Qt::AlignCenter);
}

void Mtc_Status::fillList() { fillGrid(common::listCodes(session(), common::kStatuses)); }

bool Mtc_Status::validate(Mode mode) {
    if (mode != Mode::New) return true;
    // The duplicate check reads the same table and key column that writeCode writes, both taken
    // from common::kStatuses.
    return !refuseEmptyKey(QStringLiteral("Please enter the Status ID"), keyBox()) &&
           !refuseDuplicateKey(common::kStatuses.table, common::kStatuses.key, QStringLiteral("Status ID"));
}

// The locked box holds the code as listed; status codes are never removed.
void Mtc_Status::write(Mode mode) { writeCode(mode, common::kStatuses, keyText(), std::nullopt); }

}  // namespace shopfloor::masterdata
