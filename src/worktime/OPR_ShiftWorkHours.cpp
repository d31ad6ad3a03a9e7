#include "worktime/OPR_ShiftWorkHours.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/Db.h"
#include "shell/FlexGrid.h"
#include "shell/Module.h"
#include "shell/SysConfig.h"

using shell::Enabled;

namespace {

// A box the user cannot type into, shaded like an inactive window border.
QLineEdit* makeLockedBox(const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(8);
    e->setReadOnly(true);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Inactive, QPalette::Window));
    e->setPalette(p);
    return e;
}

// Fills a drop-down list, leaving nothing chosen. (Only a choice runs a lookup.)
void refill(QComboBox* cbo, const db::Recordset& rs, int field) {
    cbo->clear();
    for (int i = 0; i < rs.RecordCount(); ++i) cbo->addItem(rs.textAt(i, field));
    cbo->setCurrentIndex(-1);
}

}  // namespace

OPR_ShiftWorkHours::OPR_ShiftWorkHours(QWidget* parent)
    : ListEdit(QStringLiteral("OPR_ShiftWorkHours"), QStringLiteral("Operation - Shift Working Hours"), parent) {
    resize(SysConfig::tw(8952), SysConfig::tw(6216));

    Frame3 = new QFrame(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setFrameShape(QFrame::StyledPanel);
    msfgUser = makeGrid(QStringLiteral("msfgUser"), QStringLiteral("msfgUser"), Frame3);
    msfgUser->setMinimumSize(SysConfig::tw(8475) / 2, SysConfig::tw(3615));
    auto* listLayout = new QVBoxLayout(Frame3);
    listLayout->addWidget(msfgUser);

    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::StyledPanel);
    txtShiftID = makeLockedBox(QStringLiteral("txtShiftID"), Frame2);
    cboClassName = makeDropDownList(QStringLiteral("cboClassName"), Frame2);
    cboShiftName = makeDropDownList(QStringLiteral("cboShiftName"), Frame2);
    txtClassName = makeLockedBox(QStringLiteral("txtClassName"), Frame2);
    txtClassName->setAccessibleName(QStringLiteral("ClassNo"));
    auto* edit = new QGridLayout(Frame2);
    edit->addWidget(shell::makeCaption(QStringLiteral("Shift ID"), txtShiftID, Frame2), 0, 0);
    edit->addWidget(shell::makeCaption(QStringLiteral("Class Name"), cboClassName, Frame2), 0, 1);
    edit->addWidget(txtShiftID, 1, 0);
    edit->addWidget(cboClassName, 1, 1);
    edit->addWidget(shell::makeCaption(QStringLiteral("Shift Name"), cboShiftName, Frame2), 2, 0);
    edit->addWidget(cboShiftName, 3, 0);
    edit->addWidget(txtClassName, 3, 1);
    edit->setColumnStretch(0, 1);
    edit->setColumnStretch(1, 1);

    mainLayout()->addWidget(Frame3, 1);
    mainLayout()->addWidget(Frame2);
    addButtons({{"cmdNew", "New"},
                {"cmdEdit", "Edit"},
                {"cmdDelete", "Delete"},
                {"cmdSave", "Save"},
                {"cmdCancel", "Cancel"},
                {"cmdexport", "Export"},
                {"cmdExit", "Exit"}});

    setGrid(msfgUser);
    auto& v = variants();
    v.selectionFillsBoxes = false;  // SelChange only, wired below
    v.exportChoices = shell::ExportChoices::list(shell::ExportChoices::EmptyGrid::GoOn,
                                                 QStringLiteral("Confirm to Export?"), 14, true);
    buildStandardStates();
    // The edit area and the list are switched through their frames.
    states().remove(msfgUser);
    states().set(Frame3, Enabled::On, Enabled::Off, Enabled::Off, Enabled::Keep);
    states().set(Frame2, Enabled::Off, Enabled::On, Enabled::On, Enabled::Keep);
    states().set(txtShiftID, Enabled::On, Enabled::On, Enabled::Off, Enabled::Keep);
    states().set(cboClassName, Enabled::Off, Enabled::On, Enabled::On, Enabled::Keep);
    states().set(cboShiftName, Enabled::Off, Enabled::On, Enabled::On, Enabled::Keep);

    connect(msfgUser, &FlexGrid::selectionChanged, this, [this] { showSelectedRow(); });
    // A choice by the user, also of the entry already shown.
    connect(cboShiftName, &QComboBox::activated, this, [this] {
        try {
            cboShiftName_Click();
        } catch (const db::DbError& e) {
            shell::ShowDbError(e);
        }
    });
    connect(cboClassName, &QComboBox::activated, this, [this] {
        try {
            cboClassName_Click();
        } catch (const db::DbError& e) {
            shell::ShowDbError(e);
        }
    });

    Form_Load();
}

void OPR_ShiftWorkHours::initList() {
    layoutGrid({"Shift ID", "Shift Name", "ClassNo", "ClassName"}, {0, 1000, 2500, 1500, 3200}, {});
}

void OPR_ShiftWorkHours::fillList() {
    const db::Recordset rows =
        Module::hrQuery("SELECT shift_id, shift_name, classno, classname " + QStringLiteral(" FROM shift ") +
                        " ORDER BY shift_id ");
    fillGrid(rows);
    txtShiftID->clear();
    txtClassName->clear();

    refill(cboClassName,
           Module::hrQuery("SELECT classno,classname " + QStringLiteral(" FROM fpc_runclass ") + "ORDER BY classname"),
           1);
    refill(cboShiftName,
           Module::hrQuery("SELECT ShiftNo, ShiftName " + QStringLiteral(" FROM shift_1 ") + "ORDER BY ShiftName"), 1);
}

void OPR_ShiftWorkHours::cboShiftName_Click() {
    const db::Recordset rs =
        Module::hrQuery("SELECT ShiftNo, ShiftName " + QStringLiteral(" FROM shift_1 ") + " where ShiftName=? " +
                            "ORDER BY ShiftName",
                        {cboShiftName->currentText()});
    if (rs.isEmpty()) return;
    txtShiftID->setText(rs.textAt(0, 0));
}

void OPR_ShiftWorkHours::cboClassName_Click() {
    const db::Recordset rs =
        Module::hrQuery("SELECT classno,classname " + QStringLiteral(" FROM fpc_runclass ") + " where classname=? " +
                            "ORDER BY classname",
                        {cboClassName->currentText()});
    if (rs.isEmpty()) return;
    txtClassName->setText(rs.textAt(0, 0));
}

void OPR_ShiftWorkHours::chooseByCode(QComboBox* cbo, const QString& text,
                                      void (OPR_ShiftWorkHours::*lookup)()) {
    const int i = cbo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0 || i == cbo->currentIndex()) return;
    cbo->setCurrentIndex(i);
    try {
        (this->*lookup)();
    } catch (...) {
    }
}

void OPR_ShiftWorkHours::copyRow(int row) {
    txtShiftID->setText(msfgUser->textMatrix(row, 1));
    chooseByCode(cboShiftName, msfgUser->textMatrix(row, 2), &OPR_ShiftWorkHours::cboShiftName_Click);
    chooseByCode(cboClassName, msfgUser->textMatrix(row, 4), &OPR_ShiftWorkHours::cboClassName_Click);
}

void OPR_ShiftWorkHours::clearEditBoxes() {
    txtShiftID->clear();
    txtClassName->clear();
}

void OPR_ShiftWorkHours::cmdNew_Click() {
    enterMode(QStringLiteral("New"));
    clearEditBoxes();  // the combo boxes keep their choice
    cboClassName->setFocus();
}

void OPR_ShiftWorkHours::cmdEdit_Click() {
    const int r = chosenRow();
    if (r <= 0 || !hasRows()) return;
    try {
        copyRow(r);
    } catch (...) {
    }
    // The update goes to this row, whichever shift name is chosen meanwhile.
    editedShiftId_ = msfgUser->textMatrix(r, 1);
    enterMode(QStringLiteral("Edit"));
    cboClassName->setFocus();
}

bool OPR_ShiftWorkHours::validate(const QString& mode) {
    const QString info = QStringLiteral("Information");
    if (mode == QLatin1String("New")) {
        if (txtShiftID->text().isEmpty()) {
            refuse(QStringLiteral("Please enter the Shift ID"), ui::Icon::Information, info, txtShiftID);
            return false;
        }
        if (cboShiftName->currentText().isEmpty()) {
            refuse(QStringLiteral("Please enter the Shift Name"), ui::Icon::Information, info, cboShiftName);
            return false;
        }
        if (cboClassName->currentText().isEmpty()) {
            refuse(QStringLiteral("Please choose Shift Group"), ui::Icon::Information, {}, cboClassName);
            return false;
        }
    } else if (mode == QLatin1String("Edit")) {
        if (cboShiftName->currentText().isEmpty()) {
            refuse(QStringLiteral("Please enter the Shift Name"), ui::Icon::Information, info, cboShiftName);
            return false;
        }
        if (cboClassName->currentText().isEmpty()) {
            refuse(QStringLiteral("Please choose a Shift Group"), ui::Icon::Information, {}, cboClassName);
            return false;
        }
    }
    return true;
}

void OPR_ShiftWorkHours::write(const QString& mode) {
    if (mode == QLatin1String("New")) {
        Module::hrExecute("INSERT INTO shift " +
                              QStringLiteral("     (shift_id, shift_name, classno,classname, active, update_user, "
                                             "update_time) ") +
                              "VALUES( " + "?," + "?," + "?," + "?," + "'1'," + "?, ?) ",
                          {txtShiftID->text(), cboShiftName->currentText(), txtClassName->text(),
                           cboClassName->currentText(), Module::CurrentUserID, shell::ClientNowText()});
    } else if (mode == QLatin1String("Edit")) {
        Module::hrExecute("UPDATE shift " + QStringLiteral("  SET shift_name = ?,") + "      classno = ?," +
                              "      classname = ?," + "      update_user = ?," + "      update_time = ? " +
                              "WHERE shift_id = ? ",
                          {cboShiftName->currentText(), txtClassName->text(), cboClassName->currentText(),
                           Module::CurrentUserID, shell::ClientNowText(), editedShiftId_});
    } else if (mode == QLatin1String("Del")) {
        Module::hrExecute("DELETE FROM shift " + QStringLiteral("WHERE shift_id = ? "),
                          {msfgUser->textMatrix(chosenRow(), 1)});
    }
}

void OPR_ShiftWorkHours::cmdCancel_Click() {
    // The id box comes back instead of the boxes being cleared: the reload clears them.
    txtShiftID->setEnabled(true);
    ReloadKeepingSelection(false);
}

void OPR_ShiftWorkHours::reselect(int topRow, int rememberedRow) {
    // The remembered row and the one above it are selected; the boxes show the lower.
    msfgUser->setTopRow(topRow);
    const int rows = msfgUser->rows();
    const int low = rememberedRow < rows ? rememberedRow : rows - 1;
    msfgUser->setRow(low - 1);
    msfgUser->setCol(1);
    msfgUser->setRowSel(low);
    msfgUser->setEnabled(rows > 1);
}
