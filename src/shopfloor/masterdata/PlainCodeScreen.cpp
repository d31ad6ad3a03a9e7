#include "shopfloor/masterdata/PlainCodeScreen.h"

#include <QLineEdit>

#include "shell/grid/FlexGrid.h"

namespace shopfloor::masterdata {

PlainCodeScreen::PlainCodeScreen(const Description& d, QWidget* parent)
    : MasterDataScreen(d.window, d.caption, d.sizeTwips, parent), d_(d) {
    addGrid(d_.grid);
    addKeyAndDescription(QStringLiteral("txtID"), d_.keyLength, d_.keyCaption);
    addStandardButtons(QStringLiteral("cmdExport"), QStringLiteral("E&xport"));

    Variants& v = variants();
    v.editNeeds = EditNeeds::FilledKey;
    v.cancelKind = CancelKind::Plain;
    v.afterSave = AfterSave::Reload;
    v.selectionFillsBoxes = true;
    v.doubleClickEdits = false;
    v.exportChoices.emptyGrid = shell::ExportChoices::EmptyGrid::Announce;
    v.exportChoices.titleFontSize = 14;
    // Delete goes through Save on the key box, whatever row the grid shows; Save
    // checks the use.
    v.deleteKind = DeleteKind::KeyThroughSave;
    v.clearBoxesAfterDelete = true;
    setReloadAfterFailedSave(true);
    buildStandardStates();
    finishLayout();
    Form_Load();
}

void PlainCodeScreen::initList() {
    layoutGrid({d_.keyCaption, d_.descTitle, "User ID", "User Name", "Update Time"}, d_.widths, {1, 2, 3, 4, 5});
}

void PlainCodeScreen::fillList() { fillGrid(common::listCodes(session(), d_.table)); }

bool PlainCodeScreen::validate(Mode mode) {
    if (mode == Mode::New && refuseEmptyKey(d_.missingKey, nullptr)) return false;
    // Delete's use check runs in Save, on the key box.
    if (mode == Mode::Del && refuseIfInUse(d_.use, keyText().trimmed())) {
        loadList();
        setListEnabled(true);
        return false;
    }
    return true;
}

// The use check runs in Save, so that is what runs again inside the delete.
bool PlainCodeScreen::stillDeletable() { return !refuseIfInUse(d_.use, keyText().trimmed()); }

void PlainCodeScreen::write(Mode mode) {
    const QString key = keyText().trimmed();
    writeCode(mode, d_.table, key, key);
}

}  // namespace shopfloor::masterdata
