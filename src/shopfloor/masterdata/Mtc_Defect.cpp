#include "shopfloor/masterdata/Mtc_Defect.h"

#include <QLineEdit>

#include "shell/FlexGrid.h"
#include "shell/ScreenServices.h"
#include "shell/Shell.h"

Mtc_Defect::Mtc_Defect(QWidget* parent)
    : MasterDataScreen(QStringLiteral("Mtc_Defect"), QStringLiteral("Maintenance - Defect Code"),
                       QSize(9348, 6288), parent) {
    addGrid(QStringLiteral("msfgDefect"));
    QLineEdit* id = makeKeyBox(QStringLiteral("txtID"), 5, inputFrame());
    QLineEdit* desc = makeTextBox(QStringLiteral("txtDesc"), 30, inputFrame());
    addField(QStringLiteral("Defect Code"), id, 0, 0);
    addField(QStringLiteral("Description"), desc, 0, 1, 2);
    setKeyBox(id);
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

void Mtc_Defect::initList() {
    layoutGrid({"Defect Code", "Defect Code Description", "User ID", "User Name", "Update Time"},
               {0, 1400, 3000, 1200, 1600, 1600}, {1, 2, 3, 4, 5});
}

void Mtc_Defect::fillList() {
    const db::Recordset rs =
        sfQuery("SELECT a.defect_id, a.defect_desc, a.update_user, b.user_name, a.update_time "
                " FROM defect_code a LEFT JOIN user_list b ON a.update_user = b.user_id "
                "ORDER BY a.defect_id ");
    FlexGrid* g = grid();
    g->setRows(1);
    // The bar moves one step per record; it is hidden again on every way out.
    struct Bar {
        explicit Bar(int n) { shell::ProgressStart(n); }
        ~Bar() { shell::ProgressEnd(); }
    } bar(rs.RecordCount());
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const int r = g->rows();
        g->setRows(r + 1);
        StripeGridRow(g, r);
        for (int f = 0; f < 5; ++f) g->setTextMatrix(r, f + 1, rs.textAt(i, f));
        shell::ProgressStep(i + 1);
    }
}

bool Mtc_Defect::canDelete() {
    const QString code = selectedText(1);
    // Panels first: a code that both use reports its panels only.
    const long long panels = sfCount(
        "SELECT COUNT(DISTINCT panel_no) AS cnt FROM panel_info WHERE defect_id = ?", {code});
    if (panels > 0) {
        refuseInUse(inUseText("This Defect code cannot be removed, ", panels, " Panels are", " Panel is"));
        return false;
    }
    const long long remarks = sfCount(
        "SELECT COUNT(DISTINCT rmk_id) AS cnt FROM remark_detail WHERE defeat_id = ?", {code});
    if (remarks > 0) {
        refuseInUse(inUseText("This Defect code cannot be removed, ", remarks, " Remark are", " Remark is"));
        return false;
    }
    return true;
}

bool Mtc_Defect::validate(const QString& mode) {
    if (mode != QLatin1String("New")) return true;
    const QString id = keyText().trimmed();
    if (id.isEmpty()) {
        refuseInfo(QStringLiteral("Please enter Defect code"), nullptr);
        return false;
    }
    if (exists(id, "defect_code", "defect_id")) {
        refusePlain(alreadyExistText("Defect code", id), keyBox());
        return false;
    }
    return true;
}

void Mtc_Defect::write(const QString& mode) {
    if (mode == QLatin1String("New")) {
        sfExec("INSERT INTO defect_code (defect_id, defect_desc, update_user, update_time) VALUES (?, ?, ?, " +
                   dbNow() + ")",
               {keyText().trimmed(), descBox()->text(), writer()});
    } else if (mode == QLatin1String("Edit")) {
        // The locked box holds the code as listed.
        sfExec("UPDATE defect_code SET defect_desc = ?, update_user = ?, update_time = " + dbNow() +
                   " WHERE defect_id = ?",
               {descBox()->text(), writer(), keyText()});
    } else if (mode == QLatin1String("Del")) {
        sfExec("DELETE FROM defect_code WHERE defect_id = ?", {selectedText(1)});
    }
}
