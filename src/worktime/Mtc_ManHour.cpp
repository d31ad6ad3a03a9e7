#include "worktime/Mtc_ManHour.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "platform/Db.h"
#include "shell/FlexGrid.h"
#include "shell/Module.h"
#include "shell/SysConfig.h"

using shell::Enabled;

namespace {

QFont screenFont() {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(9.6);
    return f;
}

// The incoming step's code, which every route starts with.
const QString kIncomingCode = QStringLiteral("00000");

}  // namespace

Mtc_ManHour::Mtc_ManHour(QWidget* parent)
    : ListEdit(QStringLiteral("Mtc_ManHour"), QStringLiteral("Maintenance - ManHour List"), parent) {
    setFont(screenFont());
    resize(SysConfig::tw(9336), SysConfig::tw(6336));

    msfgPGRP = makeGrid(QStringLiteral("msfgPGRP"), QStringLiteral("msfgPGRP"), this);
    msfgPGRP->setMinimumSize(SysConfig::tw(9150) / 2, SysConfig::tw(4725));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    txtID = makeKeyBox(QStringLiteral("txtID"), 5, Frame1);
    txtDesc = makeTextBox(QStringLiteral("txtDesc"), 30, Frame1);
    cboGroup = makeDropDownList(QStringLiteral("cboGroup"), Frame1);
    auto* edit = new QGridLayout(Frame1);
    edit->addWidget(shell::makeCaption(QStringLiteral("ManHour ID"), txtID, Frame1), 0, 0);
    edit->addWidget(shell::makeCaption(QStringLiteral("Description"), txtDesc, Frame1), 0, 1);
    edit->addWidget(shell::makeCaption(QStringLiteral("ManHour Group"), cboGroup, Frame1), 0, 2);
    edit->addWidget(txtID, 1, 0);
    edit->addWidget(txtDesc, 1, 1);
    edit->addWidget(cboGroup, 1, 2);
    edit->setColumnStretch(1, 2);

    mainLayout()->addWidget(msfgPGRP, 1);
    mainLayout()->addWidget(Frame1);
    addButtons({{"cmdNew", "&New"},
                {"cmdEdit", "&Edit"},
                {"cmdDelete", "&Delete"},
                {"cmdSave", "&Save"},
                {"cmdCancel", "&Cancel"},
                {"cmdExport", "&Export"},
                {"cmdExit", "E&xit"}});

    setGrid(msfgPGRP);
    setKeyBox(txtID);
    setDescBox(txtDesc);
    addInput(cboGroup);
    auto& v = variants();
    v.doubleClickEdits = false;
    v.exportChoices = shell::ExportChoices::list(shell::ExportChoices::EmptyGrid::Silent,
                                                 QStringLiteral("Confirm to export?"), 0, true);
    buildStandardStates();
    // The key and the group are fixed once a code is created.
    states().set(cboGroup, Enabled::Off, Enabled::On, Enabled::Off, Enabled::Keep);

    Form_Load();
}

void Mtc_ManHour::initList() {
    msfgPGRP->clear();
    layoutGrid({"ManHour ID", "ManHour description", "ManHour Group"}, {0, 2066, 4000, 2967}, {2});
    msfgPGRP->setColAlignment(1, Qt::AlignCenter);
    msfgPGRP->setColAlignment(3, Qt::AlignCenter);
}

void Mtc_ManHour::fillList() {
    const db::Recordset codes = Module::hrQuery("SELECT MANHOUR_ID, MANHOUR_DESC, MANHOUR_GROUP" +
                                                QStringLiteral(" FROM MANHOUR_LIST ") +
                                                "ORDER BY MANHOUR_GROUP, MANHOUR_ID");
    fillGrid(codes);

    const db::Recordset groups = Module::hrQuery("SELECT distinct MANHOUR_GROUP " +
                                                 QStringLiteral(" FROM MANHOUR_GROUP ") + "ORDER BY MANHOUR_GROUP ");
    cboGroup->clear();
    for (int i = 0; i < groups.RecordCount(); ++i) cboGroup->addItem(groups.textAt(i, 0));
    cboGroup->setCurrentIndex(-1);  // no choice until a row is shown or one is made
}

void Mtc_ManHour::copyRow(int row) {
    txtID->setText(msfgPGRP->textMatrix(row, 1));
    txtDesc->setText(msfgPGRP->textMatrix(row, 2));
    // A group the list does not hold leaves the combo as it was.
    const int i = cboGroup->findText(msfgPGRP->textMatrix(row, 3), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) cboGroup->setCurrentIndex(i);
}

void Mtc_ManHour::cmdEdit_Click() {
    showSelectedRow();
    if (txtID->text().isEmpty()) return;
    enterMode(QStringLiteral("Edit"));
    txtDesc->setFocus();
}

bool Mtc_ManHour::canDelete() {
    const QString code = msfgPGRP->textMatrix(chosenRow(), 1);
    // A code that is also a step of some route stays.
    const db::Recordset rs = Module::shopQuery(
        "SELECT count(*) " + QStringLiteral(" FROM proc_seq ") + "WHERE proc_id = ?", {code});
    const long long n = rs.isEmpty() ? 0 : rs.at(0, 0).toLongLong();
    if (n > 0) {
        refuseInUse(inUseText(QStringLiteral("This Man-Hour ID cannot be removed, "), n,
                              QStringLiteral(" ManHour No. are"), QStringLiteral(" Man-Hour No. is")));
        return false;
    }
    if (code == kIncomingCode) {
        ui::msgBox(QStringLiteral("This Man-Hour ID cannot be removed"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("CAUTION"));
        return false;
    }
    return true;
}

bool Mtc_ManHour::validate(const QString& mode) {
    if (mode != QLatin1String("New")) return true;
    const QString info = QStringLiteral("Information");
    if (txtID->text().trimmed().isEmpty()) {
        refuse(QStringLiteral("Please enter the ManHour ID"), ui::Icon::Information, info, txtID);
        return false;
    }
    if (cboGroup->currentText().isEmpty()) {
        refuse(QStringLiteral("Please choose ManHour Group"), ui::Icon::Information, info, cboGroup);
        return false;
    }
    // An existing code is refused by the table's key.
    return true;
}

void Mtc_ManHour::write(const QString& mode) {
    if (mode == QLatin1String("New")) {
        Module::hrExecute("INSERT INTO MANHOUR_LIST( MANHOUR_ID, MANHOUR_DESC, MANHOUR_GROUP, UPDATE_USER, "
                          "UPDATE_TIME) " +
                              QStringLiteral("  Values(?,?,?,?,?)"),
                          {txtID->text().trimmed(), txtDesc->text(), cboGroup->currentText(),
                           Module::CurrentUserID, shell::ClientNowText()});
    } else if (mode == QLatin1String("Edit")) {
        Module::hrExecute("UPDATE MANHOUR_LIST " + QStringLiteral("  SET MANHOUR_DESC = ?,") +
                              "      update_user = ?," + "      update_time = ? " + "WHERE MANHOUR_ID = ?",
                          {txtDesc->text(), Module::CurrentUserID, shell::ClientNowText(), txtID->text().trimmed()});
    } else if (mode == QLatin1String("Del")) {
        Module::hrExecute("DELETE FROM MANHOUR_LIST " + QStringLiteral("WHERE MANHOUR_ID = ?"),
                          {msfgPGRP->textMatrix(chosenRow(), 1)});
    }
}
