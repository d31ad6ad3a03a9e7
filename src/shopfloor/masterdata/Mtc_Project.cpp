#include "shopfloor/masterdata/Mtc_Project.h"

#include <QLineEdit>

#include "shell/FlexGrid.h"
#include "shell/ScreenServices.h"

Mtc_Project::Mtc_Project(QWidget* parent)
    : MasterDataScreen(QStringLiteral("Mtc_Project"), QStringLiteral("Maintenance - Project"),
                       QSize(9348, 6288), parent) {
    addGrid(QStringLiteral("msfgProject"));
    QLineEdit* id = makeKeyBox(QStringLiteral("txtID"), 10, inputFrame());
    QLineEdit* desc = makeTextBox(QStringLiteral("txtDesc"), 30, inputFrame());
    addField(QStringLiteral("Project ID"), id, 0, 0);
    addField(QStringLiteral("Description"), desc, 0, 1, 2);
    setKeyBox(id);
    setDescBox(desc);
    addStandardButtons(QStringLiteral("cmdExport"), QStringLiteral("E&xport"));

    Variants& v = variants();
    v.editNeeds = EditNeeds::FilledKey;
    v.cancelKind = CancelKind::Plain;
    v.afterSave = AfterSave::Reload;
    v.selectionFillsBoxes = true;
    v.doubleClickEdits = false;
    v.exportChoices.emptyGrid = shell::ExportChoices::EmptyGrid::Announce;
    v.exportChoices.titleFontSize = 14;
    setDeleteVariant(DeleteVariant::ThroughSave);
    setReloadAfterFailedSave(true);
    buildStandardStates();
    finishLayout();
    Form_Load();
}

void Mtc_Project::initList() {
    layoutGrid({"Project ID", "Project Description", "User ID", "User Name", "Update Time"},
               {0, 1400, 3000, 1200, 1600, 1600}, {1, 2, 3, 4, 5});
}

void Mtc_Project::fillList() {
    fillGrid(sfQuery("SELECT a.proj_id, a.proj_desc, a.update_user, b.user_name, a.update_time "
                     " FROM proj_info a LEFT JOIN user_list b ON a.update_user = b.user_id "
                     "ORDER BY a.proj_id "));
}

bool Mtc_Project::validate(const QString& mode) {
    const QString id = keyText().trimmed();
    if (mode == QLatin1String("New") && id.isEmpty()) {
        refuseInfo(QStringLiteral("Please enter the Project ID"), nullptr);
        return false;
    }
    if (mode == QLatin1String("Del")) {
        const long long n = sfCount("SELECT count(*) FROM part_info WHERE proj_id = ?", {id});
        if (n > 0) {
            refuseInUse(inUseText("This Project cannot be removed, ", n, " Part No. are", " Part No. is"));
            loadList();
            setListEnabled(true);
            return false;
        }
    }
    return true;
}

void Mtc_Project::write(const QString& mode) {
    const QString id = keyText().trimmed();
    if (mode == QLatin1String("New")) {
        sfExec("INSERT INTO proj_info (proj_id, proj_desc, update_user, update_time) VALUES (?, ?, ?, " +
                   dbNow() + ")",
               {id, descBox()->text(), writer()});
    } else if (mode == QLatin1String("Edit")) {
        sfExec("UPDATE proj_info SET proj_desc = ?, update_user = ?, update_time = " + dbNow() +
                   " WHERE proj_id = ?",
               {descBox()->text(), writer(), id});
    } else if (mode == QLatin1String("Del")) {
        sfExec("DELETE FROM proj_info WHERE proj_id = ?", {id});
    }
}
