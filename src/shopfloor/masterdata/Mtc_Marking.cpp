/*
 * Maintains markings in marking_list, where each marking carries a numeric priority that is shown
 * in grid column 0 and orders the list. The constructor places the priority box before the key and
 * chains Enter from the priority to the key to the description. The priority joins the copy, clear
 * and new-entry handling through overrides. validate checks a new marking's priority for being
 * numeric and unused before the usual empty and duplicate key checks. write inserts the priority
 * as an integer and never updates it.
 */
#include "shopfloor/masterdata/Mtc_Marking.h"

#include <QLineEdit>

#include "shell/controls/KeyFilter.h"
#include "shell/grid/FlexGrid.h"

using shell::KeyAsciiFilter;

namespace shopfloor::masterdata {

namespace {

// Enter in a box moves the focus on to the next one.
void enterMovesTo(QLineEdit* box, QWidget* next) {
    // The hookup happens only when the box carries a KeyAsciiFilter child; without one, Enter does
    // nothing extra.
    if (auto* f = box->findChild<KeyAsciiFilter*>()) {
        QObject::connect(f, &KeyAsciiFilter::keyPress, box, [next](int key) {
            // 13 is the carriage-return code that Enter produces.
            if (key == 13) next->setFocus();
        });
    }
}

}  // namespace

Mtc_Marking::Mtc_Marking(QWidget* parent)
    : MasterDataScreen(QStringLiteral("Mtc_Marking"), QStringLiteral("Maintenance - Marking"), QSize(9288, 6276),
                       parent) {
    addGrid(QStringLiteral("msfgMarking"));
    txtPrio_ = makeNumberBox(QStringLiteral("txtPrio"), 2, inputFrame());
    addField(QStringLiteral("Priority"), txtPrio_, 0, 0);
    QLineEdit* id = addKeyAndDescription(QStringLiteral("txtID"), 10, QStringLiteral("Marking"), 1);
    enterMovesTo(txtPrio_, id);
    enterMovesTo(id, descBox());
    addStandardButtons(QStringLiteral("cmdExport"), QStringLiteral("E&xport"));

    useSelectingShape(DeleteKind::ThroughSave, shell::ExportChoices::EmptyGrid::Announce, 0);
    variants().exportChoices.fromColumn0 = true;
    variants().exportChoices.alignColumnA = false;
    buildStandardStates();
    // The priority is typed once, for a new marking.
    using E = shell::Enabled;
    states().set(txtPrio_, E::Off, E::On, E::Off, E::Keep);
    finishLayout();
    Form_Load();
}

void Mtc_Marking::initList() {
    layoutGrid({"Marking ID", "Description", "User ID", "User Name", "Update Time"},
               {700, 1200, 2800, 1000, 1500, 1800}, {1, 2, 3, 4, 5});
    // Column 0 is an ordinary column here: the priority.
    grid()->setTextMatrix(0, 0, QStringLiteral("Priority"));
    grid()->setCol(0);
    grid()->setColAlignment(0, Qt::AlignCenter);
}

void Mtc_Marking::fillList() {
    const db::Recordset rs =
        session().query("SELECT a.marking_id, a.marking_desc, a.update_user, b.user_name, a.update_time, a.Priority "
                        " FROM marking_list a LEFT JOIN user_list b ON a.update_user = b.user_id "
                        "ORDER BY a.Priority ");
    fillRows(rs.RecordCount(), [&](int i, int r) {
        // Column 0 takes field 5, Priority; columns 1 to 5 take the first five fields.
        grid()->setTextMatrix(r, 0, rs.textAt(i, 5));
        for (int f = 0; f < 5; ++f) grid()->setTextMatrix(r, f + 1, listText(rs, i, f));
    });
}

void Mtc_Marking::copyRow(int row) {
    // Column 0 holds the priority, which is copied here alongside the base copy.
    txtPrio_->setText(grid()->textMatrix(row, 0));
    MasterDataScreen::copyRow(row);
}

void Mtc_Marking::clearEditBoxes() {
    txtPrio_->clear();
    MasterDataScreen::clearEditBoxes();
}

void Mtc_Marking::cmdNew_Click() {
    MasterDataScreen::cmdNew_Click();
    // The focus goes to the priority, the first box of a new entry.
    txtPrio_->setFocus();
}

bool Mtc_Marking::canDelete() {
    return !refuseIfInUse({.countSql = "SELECT COUNT(DISTINCT lot_no) AS cnt FROM lot_master WHERE marking_id = ?",
                           .opening = "This Marking cannot be removed, ",
                           .plural = " Lots are",
                           .singular = " Lots is"},
                          selectedText(1));
}

bool Mtc_Marking::validate(Mode mode) {
    if (mode != Mode::New) return true;
    bool numeric = false;
    // toInt fails on empty or non-digit text, e.g. "ab", which is refused below.
    const int priority = txtPrio_->text().trimmed().toInt(&numeric);
    if (!numeric) {
        refuseInfo(QStringLiteral("Please enter the Priority"), txtPrio_);
        return false;
    }
    // Priorities are numbers: "05" is the priority 5.
    if (countOf(session().query("SELECT count(*) FROM marking_list WHERE Priority = ?", {priority})) > 0) {
        // The message shows the text as typed, e.g. "05", not the parsed 5.
        refusePlain("This Priority '" + txtPrio_->text() + "' is already exist...", txtPrio_);
        return false;
    }
    // The key checks run only once the priority has passed both tests.
    return !refuseEmptyKey(QStringLiteral("Please enter the Marking ID"), keyBox()) &&
           !refuseDuplicateKey("marking_list", "marking_id", QStringLiteral("Marking"));
}

void Mtc_Marking::write(Mode mode) {
    if (mode == Mode::New) {
        session().execute("INSERT INTO marking_list (Priority, marking_id, marking_desc, update_user, update_time) "
                          "VALUES (?, ?, ?, ?, " +
                              session().dialect().now() + ")",
                          {txtPrio_->text().trimmed().toInt(), keyText().trimmed(), descBox()->text(), writer()});
    } else if (mode == Mode::Edit) {
        // An edit changes only the description and the stamp; priority and key stay as they were.
        session().execute("UPDATE marking_list SET marking_desc = ?, update_user = ?, update_time = " +
                              session().dialect().now() + " WHERE marking_id = ?",
                          {descBox()->text(), writer(), keyText().trimmed()});
    } else if (mode == Mode::Del) {
        // recheckDelete gets the same table, column and key as the DELETE after it.
        recheckDelete(QStringLiteral("marking_list"), QStringLiteral("marking_id"), selectedText(1));
        session().execute("DELETE FROM marking_list WHERE marking_id = ?", {selectedText(1)});
    }
}

}  // namespace shopfloor::masterdata
