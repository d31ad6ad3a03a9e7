#include "shopfloor/masterdata/Mtc_DT200.h"

#include <QLineEdit>

#include "shell/FlexGrid.h"
#include "shell/ScreenServices.h"

Mtc_DT200::Mtc_DT200(QWidget* parent)
    : MasterDataScreen(QStringLiteral("Mtc_DT200"), QStringLiteral("Maintenance - Data Terminal"),
                       QSize(9348, 6396), parent) {
    addGrid(QStringLiteral("msfgDT200"));
    QLineEdit* ip = makeKeyBox(QStringLiteral("txtIP"), 15, inputFrame());
    QLineEdit* desc = makeTextBox(QStringLiteral("txtDesc"), 30, inputFrame());
    addField(QStringLiteral("Data Terminal"), ip, 0, 0);
    addField(QStringLiteral("Description"), desc, 0, 1, 2);
    setKeyBox(ip);
    setDescBox(desc);
    addStandardButtons(QStringLiteral("cmdExport"), QStringLiteral("E&xport"));

    Variants& v = variants();
    v.editNeeds = EditNeeds::ChosenRow;
    v.cancelKind = CancelKind::Reselecting;
    v.afterSave = AfterSave::Cancel;
    v.selectionFillsBoxes = true;
    v.doubleClickEdits = false;
    v.exportChoices.emptyGrid = shell::ExportChoices::EmptyGrid::Announce;
    v.exportChoices.titleFontSize = 14;
    v.exportChoices.progress = shell::ExportChoices::Progress::EveryRow;
    setDeleteVariant(DeleteVariant::GuardedSave);
    buildStandardStates();
    finishLayout();
    Form_Load();
}

void Mtc_DT200::initList() {
    layoutGrid({"Data Terminal", "Node ID", "Description", "User ID", "Update User", "Update Time"},
               {0, 1500, 0, 3000, 1000, 1600, 1700}, {1, 2, 3, 4, 5, 6});
}

void Mtc_DT200::fillList() {
    fillGrid(sfQuery("SELECT a.gw21_ip, a.dt200_id, a.dt200_desc, a.update_user, b.user_name, a.update_time "
                     " FROM dt200_info a LEFT JOIN user_list b ON a.update_user = b.user_id "
                     "ORDER BY a.gw21_ip, a.dt200_id "));
}

void Mtc_DT200::copyRow(int row) {
    keyBox()->setText(grid()->textMatrix(row, 1));
    descBox()->setText(grid()->textMatrix(row, 3));
}

bool Mtc_DT200::canDelete() {
    const long long n = sfCount("SELECT COUNT(DISTINCT proc_id) FROM equip_list WHERE gw21_ip = ?",
                                {selectedText(1)});
    if (n > 0) {
        refuseInUse(inUseText("This Data Terminal cannot be removed, ", n, " Process are", " Process is"));
        return false;
    }
    return true;
}

bool Mtc_DT200::validate(const QString& mode) {
    if (mode != QLatin1String("New")) return true;
    const QString ip = keyText().trimmed();
    if (ip.isEmpty()) {
        refuseInfo(QStringLiteral("Please enter the Data terminal"), keyBox());
        return false;
    }
    if (exists(ip, "dt200_info", "gw21_ip")) {
        refusePlain(alreadyExistText("Data terminal", ip), keyBox());
        return false;
    }
    return true;
}

void Mtc_DT200::write(const QString& mode) {
    if (mode == QLatin1String("New")) {
        sfExec("INSERT INTO dt200_info (gw21_ip, dt200_desc, update_user, update_time) VALUES (?, ?, ?, " +
                   dbNow() + ")",
               {keyText().trimmed(), descBox()->text(), writer()});
    } else if (mode == QLatin1String("Edit")) {
        // The locked box holds the address as listed.
        sfExec("UPDATE dt200_info SET dt200_desc = ?, update_user = ?, update_time = " + dbNow() +
                   " WHERE gw21_ip = ?",
               {descBox()->text(), writer(), keyText()});
    } else if (mode == QLatin1String("Del")) {
        sfExec("DELETE FROM dt200_info WHERE gw21_ip = ?", {selectedText(1)});
    }
}
