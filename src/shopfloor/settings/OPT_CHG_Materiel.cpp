/*
 * A form that records which material was put on a machine at a process of a part, and when. The
 * choices cascade: picking a part fills its route processes, picking a process fills that
 * process's materials newest first, and picking a material shows its details in read-only boxes;
 * the part and machine lists load at each reset. Save needs all four choices, then, in one
 * transaction, looks up the material and writes a change-history row only when it still exists.
 * The replacing time is held at or before the workstation's current second.
 */
#include "shopfloor/settings/OPT_CHG_Materiel.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "platform/Transaction.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/frame/SysConfig.h"
#include "shell/grid/FlexGrid.h"
#include "shell/shapes/ScreenKit.h"

namespace Module = shell::Module;
using shell::twipsToPixels;

namespace shopfloor::settings {

namespace {

// The workstation's clock to the second, as the picker holds it.
QDateTime nowToTheSecond() {
    const QDateTime t = QDateTime::currentDateTime();
    // Milliseconds are cut so the value compares with the picker's, which holds whole seconds, at
    // the same precision.
    return t.addMSecs(-t.time().msec());
}

}  // namespace

OPT_CHG_Materiel::OPT_CHG_Materiel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OPT_CHG_Materiel"));
    setWindowTitle(QStringLiteral("Operation - Material Changing"));
    const QFont plain = shell::makeFont(QStringLiteral("Arial"), 9);
    setFont(plain);

    dtpTime = new QDateTimeEdit(this);
    dtpTime->setObjectName(QStringLiteral("dtpTime"));
    dtpTime->setDisplayFormat(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    dtpTime->setCalendarPopup(true);
    // The lists are not editable, so only listed values can be chosen.
    auto list = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(false);
        return c;
    };
    cboPN = list("cboPN");
    cboProc = list("cboProc");
    cboLink = list("cboLink");
    cboMC = list("cboMC");
    // The detail boxes only display values read from component_list.
    auto shown = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setEnabled(false);
        return e;
    };
    txtCode = shown("txtCode");
    txtName = shown("txtName");
    txtLot = shown("txtLot");
    txtRef = shown("txtRef");
    txtCheck = shown("txtCheck");
    txtDate = shown("txtDate");
    txtRT = shown("txtRT");

    // Two columns, each control under its label.
    const QList<QPair<QString, QWidget*>> left = {{"Replacing Time", dtpTime}, {"Process", cboProc},
                                                  {"Machine Name", cboMC},     {"Vendor Name", txtName},
                                                  {"Ref designator", txtRef},  {"Ship Date", txtDate}};
    const QList<QPair<QString, QWidget*>> right = {{"LTCC Part No", cboPN},      {"Material ID", cboLink},
                                                   {"Material Code", txtCode},   {"Lot No", txtLot},
                                                   {"Polarity check", txtCheck}, {"RT No", txtRT}};
    // Row i*2 of a column holds item i's caption and row i*2+1 its control.
    auto* grid = new QGridLayout;
    for (int col = 0; col < 2; ++col) {
        grid->setColumnMinimumWidth(col, twipsToPixels(3000));
        const auto& items = col == 0 ? left : right;
        for (int i = 0; i < items.size(); ++i) {
            QLabel* l = shell::makeCaption(items[i].first, items[i].second, this);
            l->setFont(shell::makeFont(QStringLiteral("Arial"), 9, true));
            grid->addWidget(l, i * 2, col);
            grid->addWidget(items[i].second, i * 2 + 1, col);
        }
    }
    cmdSave = shell::makeShapeButton(QStringLiteral("cmdSave"), QStringLiteral("Save"), this);
    cmdExit = shell::makeShapeButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addStretch(1);
    main->addLayout(buttons);

    // A user's choice only: the lists are filled and emptied by code without a Click.
    connect(cboPN, qOverload<int>(&QComboBox::activated), this, &OPT_CHG_Materiel::cboPN_Click);
    connect(cboProc, qOverload<int>(&QComboBox::activated), this, &OPT_CHG_Materiel::cboProc_Click);
    connect(cboLink, qOverload<int>(&QComboBox::activated), this, &OPT_CHG_Materiel::cboLink_Click);
    // dateTimeChanged also fires for changes made in code; dtpTime_Change blocks it while
    // correcting the value.
    connect(dtpTime, &QDateTimeEdit::dateTimeChanged, this, &OPT_CHG_Materiel::dtpTime_Change);
    connect(cmdSave, &QPushButton::clicked, this, &OPT_CHG_Materiel::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &OPT_CHG_Materiel::cmdExit_Click);

    shell::PlaceChildForm(this);
    // Fills the part and machine lists and sets the time before the form is first shown.
    ResetMaterialChange();
}

QList<QLineEdit*> OPT_CHG_Materiel::detailBoxes() const {
    return {txtCode, txtName, txtLot, txtRef, txtCheck, txtDate, txtRT};
}

void OPT_CHG_Materiel::ResetMaterialChange() {
    dtpTime->setDateTime(nowToTheSecond());
    // All lists and boxes are emptied first, so a failed query below leaves no stale choices.
    cboPN->clear();
    cboMC->clear();
    cboProc->clear();
    cboLink->clear();
    for (QLineEdit* e : detailBoxes()) e->clear();
    try {
        const db::Session s = Module::shopFloor();
        const db::Recordset parts =
            s.query("SELECT DISTINCT ltcc_pn " + QStringLiteral(" FROM proc_seq ") + "ORDER BY ltcc_pn");
        for (int r = 0; r < parts.RecordCount(); ++r) cboPN->addItem(parts.textAt(r, 0));
        const db::Recordset machines =
            s.query("SELECT DISTINCT mc_id " + QStringLiteral(" FROM mc_master ") + "ORDER BY mc_id");
        for (int r = 0; r < machines.RecordCount(); ++r) cboMC->addItem(machines.textAt(r, 0));
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
    // No part and no machine is chosen, so Save refuses until the user picks.
    cboPN->setCurrentIndex(-1);
    cboMC->setCurrentIndex(-1);
}

void OPT_CHG_Materiel::cboPN_Click() {
    try {
        // The part's route processes in route order, repeats kept (every sub item).
        const db::Recordset rs = Module::shopFloor().query(
            "SELECT proc_id " + QStringLiteral(" FROM proc_seq ") + "WHERE ltcc_pn = ? " + "ORDER BY proc_seq",
            {cboPN->currentText()});
        // The process list is replaced only after the query succeeds; a failure leaves the
        // previous list.
        cboProc->clear();
        for (int r = 0; r < rs.RecordCount(); ++r) cboProc->addItem(rs.textAt(r, 0));
        cboProc->setCurrentIndex(-1);
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

void OPT_CHG_Materiel::cboProc_Click() {
    // An empty text means no process is chosen, so there is nothing to query.
    if (cboProc->currentText().isEmpty()) return;
    try {
        // Newest material first.
        const db::Recordset rs = Module::shopFloor().query("SELECT comp_id " + QStringLiteral(" FROM component_list ") +
                                                               "WHERE proc_id = ? " + "ORDER BY comp_id DESC",
                                                           {cboProc->currentText()});
        cboLink->clear();
        for (int r = 0; r < rs.RecordCount(); ++r) cboLink->addItem(rs.textAt(r, 0));
        // No material is chosen afterwards, so Save refuses until one is picked again.
        cboLink->setCurrentIndex(-1);
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

void OPT_CHG_Materiel::cboLink_Click() {
    try {
        const db::Recordset rs = Module::shopFloor().query(
            "SELECT comp_code, vendor_id, vendor_lot_no, ship_date, rt_no, ref_designator, polarity_check " +
                QStringLiteral(" FROM component_list ") + "WHERE comp_id = ?",
            {cboLink->currentText()});
        // When the material is gone, the boxes keep their previous text.
        if (rs.isEmpty()) return;
        txtCode->setText(rs.text(0));
        txtName->setText(rs.text(1));
        txtLot->setText(rs.text(2));
        txtDate->setText(rs.text(3));
        txtRT->setText(rs.text(4));
        txtRef->setText(rs.text(5));
        txtCheck->setText(rs.text(6));
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

void OPT_CHG_Materiel::dtpTime_Change() {
    // A change cannot be recorded for a time still to come.
    const QDateTime now = nowToTheSecond();
    // Only a future time is pulled back; earlier times stay as chosen.
    if (dtpTime->dateTime() > now) {
        // Stops the correction from calling this slot again.
        const QSignalBlocker quiet(dtpTime);
        dtpTime->setDateTime(now);
    }
}

void OPT_CHG_Materiel::cmdSave_Click() {
    const auto refuse = [](const QString& text) { ui::msgBox(text); };
    // The choices are checked in this order, and only the first missing one is reported.
    if (cboPN->currentIndex() < 0) return refuse(QStringLiteral("Please choose the Part No"));
    if (cboLink->currentIndex() < 0) return refuse(QStringLiteral("Please choose the Link ID"));
    if (cboProc->currentIndex() < 0) return refuse(QStringLiteral("Please choose the Process ID"));
    if (cboMC->currentIndex() < 0) return refuse(QStringLiteral("Please choose the Machine ID"));
    bool materialThere = false;
    try {
        const db::Session s = Module::shopFloor();
        // The material is locked and looked up first: a record of a material deleted
        // on another workstation meanwhile would be shown by no enquiry.
        db::Transaction t(s);
        materialThere = !s.query(s.dialect().lockRows(QStringLiteral("SELECT comp_id FROM component_list "
                                                                     "WHERE comp_id = ?")),
                                 {cboLink->currentText()})
                             .isEmpty();
        // An empty result means the material was deleted, so nothing is inserted and the
        // transaction is never committed.
        if (materialThere) {
            // chg_time is the picker's value, while update_time comes from the database clock.
            s.execute("INSERT INTO component_chg_hist (comp_id, proc_id, ltcc_pn, mc_id, chg_time, update_user, "
                      "update_time) VALUES (?, ?, ?, ?, ?, ?, " +
                          s.dialect().now() + ")",
                      {cboLink->currentText(), cboProc->currentText(), cboPN->currentText(), cboMC->currentText(),
                       dtpTime->dateTime(), Module::CurrentUserID});
            // The commit is reached only after the insert succeeds, so a failed insert throws
            // before it.
            t.commit();
        }
    } catch (const platform::NumberedError& e) {
        // The choices stay, so the record can be tried again.
        ui::ShowError(e);
        // Returns before the reset, so the choices stay for another try.
        return;
    }
    if (!materialThere) {
        ui::msgBox("Nothing was saved: the material " + cboLink->currentText() +
                       " was deleted on another workstation meanwhile. The materials of the process have been read "
                       "again.",
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        // Reads the process's materials again so the deleted one drops out of the list; no
        // material is chosen afterwards.
        cboProc_Click();
        return;
    }
    ui::msgBox(QStringLiteral("Save successful"));
    // Reloads parts and machines, clears every choice and box, and sets the time to now for the
    // next record.
    ResetMaterialChange();
}

void OPT_CHG_Materiel::cmdExit_Click() { shell::ExitClosingSharedRs(this); }

}  // namespace shopfloor::settings
