/*
 * Maintains function_list, the function ids and their descriptions, through the shared ListEdit
 * list-and-edit shape. The constructor builds the grid, the id and description boxes and the
 * buttons, gives them to ListEdit and sets its variants before Form_Load runs. The overrides below
 * supply the list layout, the query that fills it, the checks before a save and the SQL that
 * stores a row.
 */
#include "security/SYS_Function.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "shell/frame/Module.h"
#include "shell/frame/RegionalTime.h"
#include "shell/frame/SysConfig.h"
#include "shell/grid/FlexGrid.h"
#include "shell/shapes/ScreenKit.h"

namespace Module = shell::Module;
namespace SysConfig = shell::SysConfig;
using shell::ListEdit;

namespace security {

SYS_Function::SYS_Function(QWidget* parent)
    : ListEdit(QStringLiteral("SYS_Function"), QStringLiteral("Secuirity - Function List"), parent) {
    resize(SysConfig::tw(7032), SysConfig::tw(6528));

    msfgFunc = makeGrid(QStringLiteral("msfgFunc"), QStringLiteral("msfgFunc"), this);

    Frame1 = makePanel(QStringLiteral("Frame1"));
    txtID = makeKeyBox(QStringLiteral("txtID"), 30, Frame1);
    txtDesc = makeTextBox(QStringLiteral("txtDesc"), 50, Frame1);
    const QFont boxFont = shell::makeFont(QStringLiteral("Arial"), 9);
    txtID->setFont(boxFont);
    txtDesc->setFont(boxFont);
    const QVector<QLabel*> captions =
        addCaptionedRow(Frame1, {{QStringLiteral("Function ID"), txtID}, {QStringLiteral("Description"), txtDesc}});
    Label1 = captions[0];
    Label1->setObjectName(QStringLiteral("Label1"));
    Label5 = captions[1];
    Label5->setObjectName(QStringLiteral("Label5"));

    placeListAndEditArea(msfgFunc, Frame1);
    addButtons({{"cmdNew", "&New"},
                {"cmdEdit", "&Edit"},
                {"cmdSave", "&Save"},
                {"cmdCancel", "&Cancel"},
                {"cmdExit", "E&xit"}});

    setGrid(msfgFunc);
    setKeyBox(txtID);
    setDescBox(txtDesc);
    variants().editNeeds = EditNeeds::FilledKey;
    // Deletion is switched off, and the button row below has no delete button either.
    variants().deleteKind = DeleteKind::None;
    variants().cancelKind = CancelKind::ReselectingKeepBoxes;
    variants().doubleClickEdits = false;
    buildStandardStates();

    // Runs last, once the grid, the boxes and the variants are in place.
    Form_Load();
}

// Widths are given for the three grid columns, with 0 for the first; the two text columns get 2000
// and 4500.
void SYS_Function::initList() { layoutGrid({"Function ID", "Function Description"}, {0, 2000, 4500}, {1, 2}); }

void SYS_Function::fillList() {
    // Listed by description, not by id as on the grant screen.
    fillGrid(Module::personnel().query("SELECT func_id, func_desc " + QStringLiteral(" FROM function_list ") +
                                       "ORDER BY func_desc"));
}

bool SYS_Function::validate(Mode mode) {
    if (mode != Mode::New) return true;  // Edit stores what is there, even empty
    const QString info = QStringLiteral("Information");
    const QString id = txtID->text().trimmed();
    // The id is checked trimmed and stored trimmed by write, so "  F01 " becomes "F01".
    if (refuseIfEmpty(id, QStringLiteral("Please enter Function ID"), info, txtID)) return false;
    // A duplicate id is refused before the description is checked, so only one message appears.
    if (Module::RecordExists(Module::personnel(), id, QStringLiteral("function_list"), QStringLiteral("func_id"))) {
        refuse(QStringLiteral("Duplicated Function ID..."), ui::Icon::None, {}, txtID, true);
        return false;
    }
    return !refuseIfEmpty(txtDesc->text().trimmed(), QStringLiteral("Please enter Function description"), info,
                          txtDesc);
}

void SYS_Function::write(Mode mode) {
    if (mode == Mode::New) {
        Module::personnel().execute(
            "INSERT INTO function_list(func_id, func_desc, update_user, update_time) " +
                QStringLiteral("Values(?, ?, ?, ?) "),
            {txtID->text().trimmed(), txtDesc->text(), Module::CurrentUserID, shell::ClientNowText()});
    } else if (mode == Mode::Edit) {
        // Only the description and the writer's fields change, and the id in the key box selects
        // the row.
        Module::personnel().execute("UPDATE function_list " + QStringLiteral("  SET func_desc = ?, ") +
                                        "      update_user = ?, " + "      update_time = ? " + "WHERE func_id = ? ",
                                    {txtDesc->text(), Module::CurrentUserID, shell::ClientNowText(), txtID->text()});
    }
}

}  // namespace security
