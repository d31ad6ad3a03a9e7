/*
 * Builds the 1:1 finger register window on FingerWindow. The operator types a job number, and
 * Enter looks the employee up in hrt_employee and fills the read-only boxes and the photo. Enroll
 * forecasts the next IDs of FINGER_VERIFY and FINGER_VERIFY_N, and Save writes the template to
 * both tables in one transaction. lookedUpEmpNo_ and lookedUp_ are set only by a successful
 * lookup, and they tie the saved employee columns to the job number typed at Save time.
 */
#include "personnel/OPT_Finger_Register.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "shell/frame/Module.h"
#include "shell/frame/RegionalTime.h"
#include "shell/frame/SysConfig.h"
#include "shell/shapes/ScreenKit.h"

namespace Module = shell::Module;
namespace SysConfig = shell::SysConfig;
using SysConfig::tw;

namespace personnel {

OPT_Finger_Register::OPT_Finger_Register(QWidget* parent)
    : FingerWindow(QStringLiteral("OPT_Finger_Register"),
                   QStringLiteral("Operation - Finger Register 1:1 "
                                  "本系统定义:所有接受指纹登记的人员都使用右手大拇指注册。"),
                   17232, 6504, parent) {
    // The photo box sits to the right of the init button and captions; the employee boxes, buttons
    // and status bar that follow are appended below them in call order.
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(makeInitButton());
    auto* label8 = new QLabel(QStringLiteral("指纹编码："), FrameCommands);
    label8->setObjectName(QStringLiteral("Label8"));
    left->addWidget(label8);
    left->addWidget(
        makeLabel(QStringLiteral("Label9"), QStringLiteral("注册你的指纹编码，系统自动产生。"), QColor(0, 0, 255)));
    left->addStretch(1);
    Image1 = makePhotoBox();
    top->addLayout(left, 1);
    top->addWidget(Image1);
    frameLayout()->addLayout(top);

    txtOperatorID = addOperatorBox();
    txtUserName = addEmployeeBox(QStringLiteral("txtUserName"), QStringLiteral("员工姓名："));
    txtRNo = addEmployeeBox(QStringLiteral("txtRNo"), QStringLiteral("员工编号："));
    txtIDENTITY_CARD = addEmployeeBox(QStringLiteral("txtIDENTITY_CARD"), QStringLiteral("身份证号码："));
    cmdEnroll = addButton(QStringLiteral("cmdEnroll"), QStringLiteral("第二步:登记指纹"));
    addStatusBar(9);
    cmdSave = addButtonBesideExit(QStringLiteral("cmdSave"), QStringLiteral("第三步:保存指纹"));
    txtuserID = addHiddenBox(QStringLiteral("txtuserID"));
    txtSUMIDFINGER_VERIFY_N = addHiddenBox(QStringLiteral("txtSUMIDFINGER_VERIFY_N"));

    connect(cmdEnroll, &QPushButton::clicked, this, &OPT_Finger_Register::cmdEnroll_Click);
    connect(cmdSave, &QPushButton::clicked, this, &OPT_Finger_Register::cmdSave_Click);
    wireEnrolment();
}

// Each call appends a caption, then a row of read-only box plus red hint, to the frame layout, so
// the order of the calls in the constructor is the order on screen. The box takes the button
// colour as its base so it does not look editable, and ClickFocus keeps it out of the tab order.
QLineEdit* OPT_Finger_Register::addEmployeeBox(const QString& name, const QString& caption) {
    auto* box = new QLineEdit(FrameCommands);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    box->setFont(QFont(QStringLiteral("Arial"), 12));
    QPalette p = box->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
    box->setPalette(p);
    auto* label = new QLabel(caption, FrameCommands);
    label->setBuddy(box);
    box->setAccessibleName(caption);
    auto* hint = new QLabel(QStringLiteral("系统自动填写"), FrameCommands);
    QPalette red = hint->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    hint->setPalette(red);
    auto* row = new QHBoxLayout;
    row->addWidget(box, 1);
    row->addWidget(hint);
    frameLayout()->addWidget(label);
    frameLayout()->addLayout(row);
    return box;
}

void OPT_Finger_Register::txtOperatorID_Enter() {
    const QString empNo = typedJobNumber();
    // An empty job number does nothing, leaving the boxes and the lookup state as they were.
    if (empNo.isEmpty()) return;
    try {
        const db::Recordset rs =
            Module::personnel().query(QStringLiteral("SELECT rno, empno, rname, sex, depno, depname,identitycode,photo "
                                                     " FROM hrt_employee WHERE empno = ?"),
                                      {empNo});
        // On a miss, lookedUp_ and lookedUpEmpNo_ keep the previous employee; since the typed
        // number now differs from lookedUpEmpNo_, Save refuses until a lookup succeeds.
        if (rs.isEmpty()) {
            rejectJobNumber(QStringLiteral("这个员工姓名不存在!"));
            return;
        }
        txtRNo->setText(rs.text(QStringLiteral("rno")));
        txtUserName->setText(rs.text(QStringLiteral("rname")));
        txtIDENTITY_CARD->setText(rs.text(QStringLiteral("identitycode")));
        // The boxes now show this job number's employee.
        lookedUpEmpNo_ = empNo;
        lookedUp_ = true;
        showPhoto(Image1, rs);
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

void OPT_Finger_Register::cmdEnroll_Click() {
    // The IDs shown here are a forecast: Save takes the real ones when it writes.
    beginEnrolment({{txtuserID, QStringLiteral("SELECT max(ID) as maxnum  FROM FINGER_VERIFY ")},
                    {txtSUMIDFINGER_VERIFY_N, QStringLiteral("SELECT MAX(ID) as MAXNUM_N  FROM FINGER_VERIFY_N ")}});
}

void OPT_Finger_Register::cmdSave_Click() {
    // The employee columns must be those of the job number saved with them.
    const QString typed = txtOperatorID->text().trimmed();
    // Saving with no lookup and an empty box stores a template with empty employee columns.
    // Otherwise the trimmed box must equal the looked-up number, ignoring case: after looking up
    // a01, typing A01 passes and typing A02 is refused.
    const bool anonymous = !lookedUp_ && typed.isEmpty();
    if (!anonymous && (!lookedUp_ || typed.compare(lookedUpEmpNo_, Qt::CaseInsensitive) != 0)) {
        ui::msgBox(QStringLiteral("员工工号已改变,请按回车键重新查询员工资料!"), ui::Buttons::Ok,
                   ui::Icon::Exclamation);
        txtOperatorID->setFocus();
        return;
    }
    // Taken once, so both inserted rows carry the same update time.
    const QString now = shell::ClientNowText();
    qint64 id = 0;
    qint64 idN = 0;
    const bool written = writeInOneTransaction([&](const db::Session& c) {
        // The ID is taken inside the same transaction that inserts with it, not from the forecast
        // shown in txtuserID.
        id = personnel::takeNextId(c, QStringLiteral("FINGER_VERIFY"));
        c.execute(QStringLiteral(" INSERT INTO FINGER_VERIFY "
                                 " (ID,RNo,USER_ID,User_Name,FINGER_TMPLATE,IDENTITY_CARD,UPDATE_USER,UPDATE_TIME)"
                                 " Values  (?,?,?,?, ?,?,?,?) "),
                  {id, txtRNo->text(), txtOperatorID->text(), txtUserName->text(), FingerTemplateText,
                   txtIDENTITY_CARD->text(), Module::CurrentUserID, now});
        idN = insertIdentificationTemplate(c, now);
    });
    // On failure the hidden boxes keep the forecast IDs; on success they show the IDs actually
    // written.
    if (!written) return;
    txtuserID->setText(QString::number(id));
    txtSUMIDFINGER_VERIFY_N->setText(QString::number(idN));
    tellSaved(QStringLiteral("Save completed"));
}

}  // namespace personnel
