#include "shopfloor/masterdata/Mtc_PGRP.h"

#include <QLineEdit>

#include "shell/FlexGrid.h"
#include "shell/ScreenServices.h"

Mtc_PGRP::Mtc_PGRP(QWidget* parent)
    : MasterDataScreen(QStringLiteral("Mtc_PGRP"), QStringLiteral("Maintenance - Process Group"),
                       QSize(9348, 6288), parent) {
    addGrid(QStringLiteral("msfgPGRP"));
    QLineEdit* id = makeKeyBox(QStringLiteral("txtID"), 10, inputFrame());
    QLineEdit* desc = makeTextBox(QStringLiteral("txtDesc"), 30, inputFrame());
    addField(QStringLiteral("Process Group"), id, 0, 0);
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

void Mtc_PGRP::initList() {
    layoutGrid({"Process Group", "Group Description", "User ID", "User Name", "Update Time"},
               {0, 1400, 3000, 1200, 1600, 1600}, {1, 2, 3, 4, 5});
}

void Mtc_PGRP::fillList() {
    fillGrid(sfQuery("SELECT a.proc_group, a.group_desc, a.update_user, b.user_name, a.update_time "
                     " FROM proc_group a LEFT JOIN user_list b ON a.update_user = b.user_id "
                     "ORDER BY a.proc_group "));
}

bool Mtc_PGRP::validate(const QString& mode) {
    const QString id = keyText().trimmed();
    if (mode == QLatin1String("New") && id.isEmpty()) {
        refuseInfo(QStringLiteral("Please enter the Process Group"), nullptr);
        return false;
    }
    if (mode == QLatin1String("Del")) {
        const long long n = sfCount("SELECT count(*) FROM proc_list WHERE proc_group = ?", {id});
        if (n > 0) {
            refuseInUse(inUseText("This Process Group cannot be removed, ", n, " Process are", " Process is"));
            loadList();
            setListEnabled(true);
            return false;
        }
    }
    return true;
}

void Mtc_PGRP::write(const QString& mode) {
    const QString id = keyText().trimmed();
    if (mode == QLatin1String("New")) {
        sfExec("INSERT INTO proc_group (proc_group, group_desc, update_user, update_time) VALUES (?, ?, ?, " +
                   dbNow() + ")",
               {id, descBox()->text(), writer()});
    } else if (mode == QLatin1String("Edit")) {
        sfExec("UPDATE proc_group SET group_desc = ?, update_user = ?, update_time = " + dbNow() +
                   " WHERE proc_group = ?",
               {descBox()->text(), writer(), id});
    } else if (mode == QLatin1String("Del")) {
        sfExec("DELETE FROM proc_group WHERE proc_group = ?", {id});
    }
}
