/*
 * Lets the user pick a salary year, a month of that year and a date range, and runs a read of
 * current bed occupancy. At construction the year list is filled from sal_period, the Periodno
 * label is hidden, and the range defaults to the last 25 days. Choosing a year looks up its
 * periodno into Periodno and fills the month list with the periods grouped under it. Generate
 * joins employees to their beds and keeps only how many rows came back.
 */
#include "dormitory/OPT_DeductMoney_byPeriodName.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dormitory/DormLook.h"
#include "platform/BusyCursor.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/shapes/ScreenKit.h"

namespace Module = shell::Module;
using shell::twipsToPixels;

namespace dormitory {

OPT_DeductMoney_byPeriodName::OPT_DeductMoney_byPeriodName(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OPT_DeductMoney_byPeriodName"));
    setWindowTitle(QString::fromUtf8("Operation - 雇员住宿登记操作按期间"));
    resize(twipsToPixels(6732), twipsToPixels(3072));
    setFont(QFont(QStringLiteral("Arial"), 9));

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("frmHeader"));
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    header->setPalette(pal);
    auto* grid = new QGridLayout(header);

    auto* title = new QLabel(QString::fromUtf8("请选择期间"), header);
    QFont tf(QStringLiteral("Arial"));
    tf.setPointSizeF(15.6);
    tf.setBold(true);
    title->setFont(tf);
    Periodno = new QLabel(header);
    Periodno->setObjectName(QStringLiteral("Periodno"));
    cboPeriod = new QComboBox(header);
    cboPeriod->setObjectName(QStringLiteral("cboPeriod"));
    cboMonth = new QComboBox(header);
    cboMonth->setObjectName(QStringLiteral("cboMonth"));
    dtpFr = new QDateTimeEdit(header);
    dtpFr->setObjectName(QStringLiteral("dtpFr"));
    dtpTo = new QDateTimeEdit(header);
    dtpTo->setObjectName(QStringLiteral("dtpTo"));
    for (QDateTimeEdit* d : {dtpFr, dtpTo}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
        d->setCalendarPopup(true);
    }
    // Each call puts the caption in the given row and its box in the row below, with the caption
    // as the box's buddy, so year and month take rows 1 and 2 and the dates take rows 3 and 4.
    auto labelled = [&](QWidget* box, const QString& text, int row, int col) {
        QLabel* l = makeLabel(text, header);
        l->setBuddy(box);
        grid->addWidget(l, row, col);
        grid->addWidget(box, row + 1, col);
    };
    grid->addWidget(title, 0, 0, 1, 2, Qt::AlignCenter);
    // Periodno shares the title's row at the right edge and is hidden after construction; it only
    // carries the chosen year's number from one lookup to the next.
    grid->addWidget(Periodno, 0, 1, Qt::AlignRight);
    labelled(cboPeriod, QString::fromUtf8("选择年份:"), 1, 0);
    labelled(cboMonth, QString::fromUtf8("选择月份:"), 1, 1);
    labelled(dtpFr, QString::fromUtf8("开始日期:"), 3, 0);
    labelled(dtpTo, QString::fromUtf8("结束日期:"), 3, 1);

    cmdGenerate = makeButton(QStringLiteral("cmdGenerate"), QStringLiteral("Generate"), this);
    cmdExit = makeButton(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), this);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdGenerate);
    buttons->addWidget(cmdExit);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(header, 1);
    layout->addLayout(buttons);

    // activated fires only on a user choice, so the program's own clear and addItem calls never
    // re-run the month lookup.
    connect(cboPeriod, &QComboBox::activated, this, [this] { cboPeriod_Click(); });
    connect(cmdGenerate, &QPushButton::clicked, this, &OPT_DeductMoney_byPeriodName::cmdGenerate_Click);
    connect(cmdExit, &QPushButton::clicked, this, &OPT_DeductMoney_byPeriodName::cmdExit_Click);

    shell::PlaceChildForm(this);
    // The year list is loaded before the window shows; a failed load leaves the combo empty after
    // an error message.
    LoadYearList();
    Periodno->hide();
    InitDateRange();
}

void OPT_DeductMoney_byPeriodName::LoadYearList() {
    cboPeriod->clear();
    try {
        // Only rows with periodno 1, 2 or 3 are offered, the group by drops duplicate rows, and
        // column 1, periodname, is the text the user sees.
        const db::Recordset rs = Module::personnel().query(
            QStringLiteral("SELECT periodno,periodname,groupname ") + "FROM sal_period " +
            "where periodno = 1 Or periodno = 2 Or periodno = 3 " + "group by periodno,periodname,groupname");
        for (int r = 0; r < rs.RecordCount(); ++r) cboPeriod->addItem(rs.textAt(r, 1));
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
    // No year is preselected, so the months stay empty until the user picks one.
    cboPeriod->setCurrentIndex(-1);
}

void OPT_DeductMoney_byPeriodName::cboPeriod_Click() {
    cboMonth->clear();
    try {
        const db::Recordset year =
            Module::personnel().query(QStringLiteral("SELECT periodno,periodname,groupname ") + "FROM sal_period " +
                                          "where periodname = ? " + "group by periodno,periodname,groupname",
                                      {cboPeriod->currentText()});
        // Column 0 of the chosen name's first row, its periodno, goes into Periodno; with no row
        // the label is cleared.
        Periodno->setText(year.isEmpty() ? QString() : year.text(0));
        // The months are the sal_period rows whose groupname equals that periodno; a year with
        // periodno 2, for example, lists every period grouped under 2.
        const db::Recordset months =
            Module::personnel().query(QStringLiteral("SELECT periodno,periodname,groupname ") + "FROM sal_period " +
                                          "Where groupname = ? " + "Group By periodno,periodname,groupname",
                                      {Periodno->text()});
        for (int r = 0; r < months.RecordCount(); ++r) cboMonth->addItem(months.textAt(r, 1));
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
    // The month list is left unselected after each refill, so no month from an earlier year stays
    // chosen.
    cboMonth->setCurrentIndex(-1);
}

void OPT_DeductMoney_byPeriodName::InitDateRange() {
    const QDateTime now = QDateTime::currentDateTime();
    // Opened on day D at 14:05:33.250, From becomes 25 days before D at 00:00:01 and To becomes D
    // at 14:05:33, with the milliseconds dropped.
    dtpFr->setDateTime(QDateTime(now.date().addDays(-25), QTime(0, 0, 1)));
    dtpTo->setDateTime(QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())));
}

void OPT_DeductMoney_byPeriodName::cmdGenerate_Click() { GenerateByPeriod(); }
void OPT_DeductMoney_byPeriodName::cmdExit_Click() { shell::ExitClosingSharedRs(this); }

void OPT_DeductMoney_byPeriodName::GenerateByPeriod() {
    try {
        ui::BusyCursor busy;
        // The query uses none of the year, month or date selections; it joins every employee that
        // has a bed by rno, ordered by hostel, room and bed.
        const db::Recordset rs = Module::personnel().query(
            QStringLiteral("select rom_hostel_dbf.hostel_code,rom_hostel_dbf.room_code,rom_hostel_dbf.bed_code, ") +
            "hrt_employee.rno,hrt_employee.empno,hrt_employee.rname,hrt_employee.depname,hrt_employee.c14, " +
            "hrt_employee.duty,hrt_employee.checkdate,rom_hostel_dbf.go_date,rom_hostel_dbf.c1, " +
            "rom_hostel_dbf.meno , rom_hostel_dbf.Operator, rom_hostel_dbf.operdate " +
            "From hrt_employee, rom_hostel_dbf Where" + " hrt_employee.rno = rom_hostel_dbf.rno " +
            "order by rom_hostel_dbf.hostel_code,rom_hostel_dbf.room_code,rom_hostel_dbf.bed_code ");
        // Only the row count is kept, for bedsRead(); if the query throws, the previous count
        // stays.
        bedsRead_ = rs.RecordCount();
        if (rs.isEmpty()) ui::msgBox(QStringLiteral("No data found."));
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return;
    }
    ui::msgBox(QStringLiteral("Save completed"));
}

}  // namespace dormitory
