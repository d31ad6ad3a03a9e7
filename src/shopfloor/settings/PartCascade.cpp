/*
 * Helpers shared by the project and part windows. They fill a project list and a part list with
 * their signals blocked, so that refilling fires no change handler. They also build the top
 * project/part row and the right-aligned Save, Cancel and Exit row. LoadChosenProjectParts chains
 * the two lists: it reads the chosen project's text, reloads the parts and quietly selects the
 * blank first entry.
 */
#include "shopfloor/settings/PartCascade.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "shell/frame/Module.h"
#include "shell/grid/FlexGrid.h"
#include "shell/shapes/ScreenKit.h"
#include "shopfloor/common/Routes.h"

namespace Module = shell::Module;
using shell::twipsToPixels;

namespace shopfloor::settings {

// The query runs before clear(), so a failing read leaves the old items in place. The blocker
// stays in force until the function returns.
void LoadProjectList(QComboBox* cboProject) {
    const db::Recordset rs = shopfloor::common::projectList(Module::shopFloor());
    const QSignalBlocker quiet(cboProject);
    cboProject->clear();
    for (int i = 0; i < rs.RecordCount(); ++i) cboProject->addItem(rs.textAt(i, 0));
    // Index -1 leaves no item chosen and no text shown, and it fires no signal while the blocker
    // holds.
    cboProject->setCurrentIndex(-1);
}

// Only db::DbError is caught here; any other exception still reaches the caller.
void LoadProjectListShowingFailure(QComboBox* cboProject) {
    try {
        LoadProjectList(cboProject);
    } catch (const db::DbError& e) {
        ui::msgBox(e.description());
    }
}

void LoadProjectParts(QComboBox* cboItemName, const QString& project) {
    const db::Recordset rs = shopfloor::common::projectParts(Module::shopFloor(), project);
    const QSignalBlocker quiet(cboItemName);
    cboItemName->clear();
    // The blank entry sits at index 0, so the parts start at index 1. For example, three parts
    // give a count of four.
    cboItemName->addItem(QString());
    for (int i = 0; i < rs.RecordCount(); ++i) cboItemName->addItem(rs.textAt(i, 0));
    cboItemName->setCurrentIndex(-1);
}

// With an empty project text it returns false without touching the part list.
bool LoadChosenProjectParts(QComboBox* cboProject, QComboBox* cboItemName) {
    const QString project = cboProject->currentText();
    if (project.isEmpty()) return false;
    try {
        LoadProjectParts(cboItemName, project);
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return false;
    }
    // After a successful load the blank entry makes the count at least one, so index 0 is always
    // the blank entry.
    if (cboItemName->count() > 0) {
        const QSignalBlocker quiet(cboItemName);
        // Selecting the blank under a blocker fires no selection handler.
        cboItemName->setCurrentIndex(0);
    }
    return true;
}

QComboBox* makeDropDown(const QString& name, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    c->setFont(shell::makeFont(QStringLiteral("Arial"), 9));
    return c;
}

QLabel* makeLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    return shell::makeCaption(text, buddy, parent);
}

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent) {
    QPushButton* b = shell::makeShapeButton(name, caption, parent);
    b->setFont(shell::makeFont(QStringLiteral("Arial"), 9, true));
    return b;
}

// The two new combo boxes are returned through the reference parameters. Stretch factors 1 and 2
// give the part list twice the spare width, with a 300-twip gap between the pairs.
QHBoxLayout* projectPartRow(QWidget* parent, QComboBox*& cboProject, QComboBox*& cboItemName) {
    cboProject = makeDropDown(QStringLiteral("cboProject"), parent);
    cboItemName = makeDropDown(QStringLiteral("cboItemName"), parent);
    auto* top = new QHBoxLayout;
    top->addWidget(makeLabel(QStringLiteral("Project"), cboProject, parent));
    top->addWidget(cboProject, 1);
    top->addSpacing(twipsToPixels(300));
    top->addWidget(makeLabel(QStringLiteral("Part No"), cboItemName, parent));
    top->addWidget(cboItemName, 2);
    return top;
}

// The three buttons come back through the reference parameters. The stretch placed before them
// pushes them to the right edge.
QHBoxLayout* saveCancelExit(QWidget* parent, QPushButton*& cmdSave, QPushButton*& cmdCancel, QPushButton*& cmdExit) {
    cmdSave = makeButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), parent);
    cmdCancel = makeButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), parent);
    cmdExit = makeButton(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), parent);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdExit);
    return buttons;
}

}  // namespace shopfloor::settings
