#include "shopfloor/masterdata/Mtc_Status.h"

#include <QLineEdit>

#include "shell/FlexGrid.h"
#include "shell/ScreenServices.h"

Mtc_Status::Mtc_Status(QWidget* parent)
    : MasterDataScreen(QStringLiteral("Mtc_Status"), QStringLiteral("Maintenance - Status List"),
                       QSize(8460, 6276), parent) {
    addGrid(QStringLiteral("msfgStatus"));
    QLineEdit* id = makeKeyBox(QStringLiteral("txtID"), 5, inputFrame());
    QLineEdit* desc = makeTextBox(QStringLiteral("txtDesc"), 30, inputFrame());
    addField(QStringLiteral("Status"), id, 0, 0);
    addField(QStringLiteral("Description"), desc, 0, 1, 2);
    setKeyBox(id);
    setDescBox(desc);
    addStandardButtons(QStringLiteral("cmdExport"), QStringLiteral("E&xport"), false);

    Variants& v = variants();
    v.editNeeds = EditNeeds::ChosenRow;
    v.cancelKind = CancelKind::Reselecting;
    v.afterSave = AfterSave::Cancel;
    v.selectionFillsBoxes = true;
    v.doubleClickEdits = false;
    v.exportChoices.emptyGrid = shell::ExportChoices::EmptyGrid::Announce;
    v.exportChoices.titleFontSize = 0;
    setDeleteVariant(DeleteVariant::None);
    buildStandardStates();
    finishLayout();
    Form_Load();
}

void Mtc_Status::initList() {
    layoutGrid({"Status", "Status Description"}, {0, 1500, 6000}, {2});
    grid()->setColAlignment(1, Qt::AlignCenter);
}

void Mtc_Status::fillList() {
    fillGrid(sfQuery("SELECT status, status_desc FROM status_list ORDER BY status "));
}

bool Mtc_Status::validate(const QString& mode) {
    if (mode != QLatin1String("New")) return true;
    const QString id = keyText().trimmed();
    if (id.isEmpty()) {
        refuseInfo(QStringLiteral("Please enter the Status ID"), keyBox());
        return false;
    }
    if (exists(id, "status_list", "status")) {
        refusePlain(alreadyExistText("Status ID", id), keyBox());
        return false;
    }
    return true;
}

void Mtc_Status::write(const QString& mode) {
    if (mode == QLatin1String("New")) {
        sfExec("INSERT INTO status_list (status, status_desc, update_user, update_time) VALUES (?, ?, ?, " +
                   dbNow() + ")",
               {keyText().trimmed(), descBox()->text(), writer()});
    } else if (mode == QLatin1String("Edit")) {
        // The locked box holds the code as listed.
        sfExec("UPDATE status_list SET status_desc = ?, update_user = ?, update_time = " + dbNow() +
                   " WHERE status = ?",
               {descBox()->text(), writer(), keyText()});
    }
}
