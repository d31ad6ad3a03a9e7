#include "shopfloor/masterdata/Mtc_Line.h"

#include <QLineEdit>

#include "shell/FlexGrid.h"
#include "shell/ScreenServices.h"

using masterdata::MasterDataScreen;

Mtc_Line::Mtc_Line(QWidget* parent)
    : MasterDataScreen(QStringLiteral("Mtc_Line"), QStringLiteral("Maintenance - Product Line "),
                       QSize(9288, 6264), parent) {
    addGrid(QStringLiteral("msfgLine"));
    QLineEdit* id = makeKeyBox(QStringLiteral("txtID"), 8, inputFrame());
    QLineEdit* desc = makeTextBox(QStringLiteral("txtDesc"), 30, inputFrame());
    addField(QStringLiteral("Line ID"), id, 0, 0);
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

void Mtc_Line::initList() {
    layoutGrid({"Line ID", "Line Description", "User ID", "User Name", "Update Time"},
               {0, 1200, 2800, 1000, 1500, 1800}, {1, 2, 3, 4, 5});
}

void Mtc_Line::fillList() {
    fillGrid(sfQuery("SELECT a.line_id, a.line_desc, a.update_user, b.user_name, a.update_time "
                     " FROM line_master a LEFT JOIN user_list b ON a.update_user = b.user_id "
                     "ORDER BY a.line_id "));
}

bool Mtc_Line::validate(const QString& mode) {
    const QString id = keyText().trimmed();
    if (mode == QLatin1String("New") && id.isEmpty()) {
        refuseInfo(QStringLiteral("Please enter the Line ID"), nullptr);
        return false;
    }
    if (mode == QLatin1String("Del")) {
        const long long n = sfCount("SELECT count(*) FROM mc_master WHERE line_id = ?", {id});
        if (n > 0) {
            refuseInUse(inUseText("This Production Line cannot be removed, ", n, " machine are", " machine is"));
            loadList();
            setListEnabled(true);
            return false;
        }
    }
    return true;
}

void Mtc_Line::write(const QString& mode) {
    const QString id = keyText().trimmed();
    if (mode == QLatin1String("New")) {
        sfExec("INSERT INTO line_master (line_id, line_desc, update_user, update_time) VALUES (?, ?, ?, " +
                   dbNow() + ")",
               {id, descBox()->text(), writer()});
    } else if (mode == QLatin1String("Edit")) {
        sfExec("UPDATE line_master SET line_desc = ?, update_user = ?, update_time = " + dbNow() +
                   " WHERE line_id = ?",
               {descBox()->text(), writer(), id});
    } else if (mode == QLatin1String("Del")) {
        sfExec("DELETE FROM line_master WHERE line_id = ?", {id});
    }
}

void Mtc_Line::afterWrite(const QString&) { clearEditBoxes(); }
