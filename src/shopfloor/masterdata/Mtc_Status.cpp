#include "shopfloor/masterdata/Mtc_Status.h"

#include <QLineEdit>

#include "shell/grid/FlexGrid.h"
#include "shopfloor/common/Codes.h"

namespace shopfloor::masterdata {

namespace {
const shopfloor::masterdata::MasterDataScreen::CodeTable kStatus = {
    "status_list", "status", nullptr, shopfloor::common::insertStatus, shopfloor::common::updateStatus};
}  // namespace

Mtc_Status::Mtc_Status(QWidget* parent)
    : MasterDataScreen(QStringLiteral("Mtc_Status"), QStringLiteral("Maintenance - Status List"), QSize(8460, 6276),
                       parent) {
    addGrid(QStringLiteral("msfgStatus"));
    addKeyAndDescription(QStringLiteral("txtID"), 5, QStringLiteral("Status"));
    addStandardButtons(QStringLiteral("cmdExport"), QStringLiteral("E&xport"), false);
    useSelectingShape(DeleteKind::None, shell::ExportChoices::EmptyGrid::Announce, 0);
    buildStandardStates();
    finishLayout();
    Form_Load();
}

void Mtc_Status::initList() {
    layoutGrid({"Status", "Status Description"}, {0, 1500, 6000}, {2});
    grid()->setColAlignment(1, Qt::AlignCenter);
}

void Mtc_Status::fillList() {
    fillGrid(session().query("SELECT status, status_desc FROM status_list ORDER BY status "));
}

bool Mtc_Status::validate(const QString& mode) {
    if (mode != QLatin1String("New")) return true;
    return !refuseEmptyKey(QStringLiteral("Please enter the Status ID"), keyBox()) &&
           !refuseDuplicateKey(kStatus.table, kStatus.key, QStringLiteral("Status ID"));
}

// The locked box holds the code as listed; status codes are never removed.
void Mtc_Status::write(const QString& mode) { writeCode(mode, kStatus, keyText(), std::nullopt); }

}  // namespace shopfloor::masterdata
