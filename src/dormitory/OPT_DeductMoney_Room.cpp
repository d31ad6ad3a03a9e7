/*
 * Registers the fixed dormitory charge in room_deduct_money for the resident workers of one charge
 * period. The Generate button runs GenerateDeductMoney, which checks the panel's mode. In
 * department mode, each matching resident of the period either updates its existing (periodname,
 * rno) row or gets a new row inserted. In list mode, GenerateForListedEmployees matches each typed
 * number or name against the period's residents and only inserts. Both paths take the same 15
 * resident columns from kResidents and write inside one transaction.
 */
#include "dormitory/OPT_DeductMoney_Room.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "dormitory/DormLook.h"
#include "platform/BusyCursor.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Transaction.h"
#include "shell/frame/Module.h"
#include "shell/frame/RegionalTime.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/shapes/ScreenKit.h"

namespace Module = shell::Module;
using shell::twipsToPixels;

namespace dormitory {

namespace {

// Residents of a period with their personnel data, in the order the registration
// writes them (columns 0 to 14 of room_deduct_money).
const QString kResidents =
    QStringLiteral("SELECT room_period.periodname,employee_all.rno,employee_all.empno,employee_all.rname,"
                   "employee_all.depno, ") +
    "employee_all.depname,employee_all.checkdate,room_period.go_date,employee_all.duty,employee_all.staus, " +
    "employee_all.outdate ,employee_all.C14,employee_all.c13,room_period.house_code,room_period.room_code " +
    "FROM room_period,employee_all where";

// Eighteen placeholders: the 15 resident values in kResidents order, then the charge, the user and
// the time; residentValues plus three appends fills it exactly.
const QString kInsert =
    QStringLiteral(" INSERT INTO room_deduct_money ") +
    " (periodname,rno,empno,rname,depno,depname,checkdate,go_date,duty,staus,outdate,C14,C13,house_code,"
    "room_code,Deduct_Money, UPDATE_USER, UPDATE_TIME)" +
    " Values " + " (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?) ";

// Takes the resident values without their first two (periodname, rno), then charge, user and time,
// and ends with periodname and rno for the where clause; this is why the department path passes
// f.mid(2) and appends f[0], f[1] last.
const QString kUpdate = QStringLiteral("update room_deduct_money set empno=?,rname=?,depno=?, ") +
                        "depname=?,checkdate=?,go_date=?,duty=?, " + "staus=?,outdate=?,C14=?,C13=?,house_code=?, " +
                        "room_code=?,Deduct_Money=?, UPDATE_USER=?, UPDATE_TIME=? " + "where periodname=? and rno=?";

// Counts existing rows for one period and resident number; registered() treats any count above
// zero as already charged.
const QString kExists = QStringLiteral("select count(*) from room_deduct_money where periodname=? and rno=?");

// The 15 values of a resident row, as text (a missing value as empty text).
QVariantList residentValues(const db::Recordset& rs, int row) {
    QVariantList v;
    // Reads columns 0 to 14 of the row; the bound is tied to kResidents' select list, so adding a
    // column there means changing this bound and both statements together.
    for (int c = 0; c < 15; ++c) v << rs.textAt(row, c);
    return v;
}

bool registered(const QVariant& period, const QVariant& rno) {
    return Module::personnel().scalar(kExists, {period, rno}).toInt() > 0;
}

}  // namespace

OPT_DeductMoney_Room::OPT_DeductMoney_Room(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OPT_DeductMoney_Room"));
    setWindowTitle(QString::fromUtf8("Operation - 员工住宿扣钱登记操作"));
    resize(twipsToPixels(9780), twipsToPixels(3768));
    setFont(QFont(QStringLiteral("Arial"), 9));

    frmHeader = new shell::EmployeePicker({shell::EmployeePicker::Departments::Number, true}, this);
    frmHeader->layOutAsPanel(QStringLiteral("Deduct Room Money for Production Line Operators"));
    cmdGenerate = makeButton(QStringLiteral("cmdGenerate"), QStringLiteral("Generate"), this);
    cmdExit = makeButton(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), this);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdGenerate);
    buttons->addWidget(cmdExit);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(frmHeader, 1);
    layout->addLayout(buttons);

    connect(cmdGenerate, &QPushButton::clicked, this, &OPT_DeductMoney_Room::cmdGenerate_Click);
    connect(cmdExit, &QPushButton::clicked, this, &OPT_DeductMoney_Room::cmdExit_Click);

    shell::PlaceChildForm(this);
    // init runs last, after layout and placement, so the period list and employee mode are set on
    // a fully built panel.
    frmHeader->init();
}

void OPT_DeductMoney_Room::cmdGenerate_Click() { GenerateDeductMoney(); }

void OPT_DeductMoney_Room::cmdExit_Click() { shell::ExitClosingSharedRs(this); }

void OPT_DeductMoney_Room::GenerateDeductMoney() {
    try {
        ui::BusyCursor busy;
        // Department mode and list mode are exclusive; the list path shows its own messages and
        // returns false to skip the final save message.
        if (frmHeader->departmentMode()) {
            const QString p = frmHeader->period();
            const QString d = frmHeader->department();
            // The department text is compared with the literal <ALL> that department() returns for
            // every department, in which case the period is taken without a depno filter.
            const bool all = d == QLatin1String("<ALL>");
            // Both variants join on rno, exclude rows whose C14 holds the staff value, and order
            // by house then room; parameters follow placeholder order, so the filtered form passes
            // the department before the period.
            const QString where =
                all ? QStringLiteral(" employee_all.rno =room_period.rno and employee_all.C14<>'职员' ") +
                          "and room_period.periodname=? " + "order by room_period.house_code,room_period.room_code "
                    : QStringLiteral(" employee_all.depno=? and ") +
                          "employee_all.rno =room_period.rno and employee_all.C14<>'职员' " +
                          "and room_period.periodname=? " + "order by room_period.house_code,room_period.room_code ";
            const db::Recordset rs =
                Module::personnel().query(kResidents + where, all ? QVariantList{p} : QVariantList{d, p});
            if (rs.isEmpty()) {
                ui::msgBox(QStringLiteral("No data found."));
            } else {
                // The whole department lands, or nothing of it.
                db::Transaction tx(Module::personnel());
                // User and time are read once, so every row of one run carries the same stamp.
                const QString user = Module::CurrentUserID;
                const QString now = shell::ClientNowText();
                for (int r = 0; r < rs.RecordCount(); ++r) {
                    const QVariantList f = residentValues(rs, r);
                    // A resident already charged for the period is rewritten with current
                    // personnel data and the charge; one not yet charged gets a new row, so
                    // running the same department twice updates rather than duplicates.
                    if (registered(f[0], f[1])) {
                        QVariantList v = f.mid(2);
                        v << kCharge << user << now << f[0] << f[1];
                        Module::personnel().execute(kUpdate, v);
                    } else {
                        QVariantList v = f;
                        v << kCharge << user << now;
                        Module::personnel().execute(kInsert, v);
                    }
                }
                // Reached only when every row succeeded; a NumberedError from execute skips it,
                // and tx leaves scope uncommitted before ShowError runs.
                tx.commit();
            }
        } else if (!GenerateForListedEmployees()) {
            return;
        }
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return;
    }
    // Reached after either path finished without a database error or a refusal.
    ui::msgBox(QStringLiteral("Save completed"));
}

bool OPT_DeductMoney_Room::GenerateForListedEmployees() {
    const QStringList entries = frmHeader->entries();
    if (entries.isEmpty()) {
        ui::msgBox(QStringLiteral("Please input the rname/empno."));
        frmHeader->lstSN->setFocus();
        return true;
    }
    // One query fetches all residents of the period and each entry is then matched in memory, so
    // the list costs one query plus one count per entry.
    const db::Recordset rs = Module::personnel().query(
        kResidents + QStringLiteral(" employee_all.rno =room_period.rno and employee_all.C14<>'职员' ") +
            "and room_period.periodname=? " + "order by room_period.room_code,room_period.house_code ",
        {frmHeader->period()});
    if (rs.isEmpty()) {
        ui::msgBox(QStringLiteral("No data found."));
        return true;
    }
    const bool number = frmHeader->byNumber();
    // Column 2 of the result is empno and column 3 is rname; the picker's number/name choice
    // decides which one the entries are matched against.
    const int keyCol = number ? 2 : 3;  // empno or rname
    const QString user = Module::CurrentUserID;
    const QString now = shell::ClientNowText();
    // A refusal is shown only after the rollback: a message box must not keep the
    // database locked for the other workstations.
    QString refusal;
    try {
        // The list lands whole, or not at all.
        db::Transaction tx(Module::personnel());
        for (const QString& entry : entries) {
            const QString e = entry.trimmed();
            int found = -1;
            for (int r = 0; r < rs.RecordCount() && found < 0; ++r)
                if (rs.textAt(r, keyCol).compare(e, Qt::CaseInsensitive) == 0) found = r;
            if (found < 0) {
                // No resident of that number or name in the period.
                refusal = QStringLiteral("The operator ") + e + " not exist...";
                break;
            }
            QVariantList v = residentValues(rs, found);
            // The typed text replaces the stored key, so typing "abc" for a stored "ABC" writes
            // "abc".
            v[keyCol] = e;
            // List mode never updates: an already charged entry stops the whole list instead of
            // being rewritten.
            if (registered(v[0], v[1])) {
                refusal = QStringLiteral("The Name/NO ") + e + " already exist.";
                break;
            }
            v << kCharge << user << now;
            Module::personnel().execute(kInsert, v);
        }
        // A refusal skips the commit, so entries inserted before the refused one go with it.
        if (refusal.isEmpty()) tx.commit();
    } catch (const platform::NumberedError& err) {
        ui::ShowError(err, ui::ErrorForm::Spaced);
        // A database error returns false after its own message, so the caller shows no save
        // message.
        return false;
    }
    if (!refusal.isEmpty()) {
        ui::msgBox(refusal);
        return false;
    }
    return true;
}

}  // namespace dormitory
