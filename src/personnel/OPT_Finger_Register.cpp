#include "personnel/OPT_Finger_Register.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "personnel/Photo.h"
#include "platform/Prompt.h"
#include "shell/ListEdit.h"
#include "shell/Module.h"
#include "shell/ScreenServices.h"
#include "shell/SysConfig.h"

using SysConfig::tw;

OPT_Finger_Register::OPT_Finger_Register(QWidget* parent)
    : FingerWindow(QStringLiteral("OPT_Finger_Register"),
                   QStringLiteral("Operation - Finger Register 1:1 "
                                  "本系统定义:所有接受指纹登记的人员都使用右手大拇指注册。"),
                   17232, 6504, parent) {
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    cmdInit = new QPushButton(QStringLiteral("第一步:初始化"), FrameCommands);
    cmdInit->setObjectName(QStringLiteral("cmdInit"));
    QFont bold(QStringLiteral("Arial"), 9);
    bold.setBold(true);
    cmdInit->setFont(bold);
    cmdInit->setMinimumHeight(tw(450));
    left->addWidget(cmdInit);
    auto* label8 = new QLabel(QStringLiteral("指纹编码："), FrameCommands);
    label8->setObjectName(QStringLiteral("Label8"));
    auto* label9 = new QLabel(QStringLiteral("注册你的指纹编码，系统自动产生。"), FrameCommands);
    label9->setObjectName(QStringLiteral("Label9"));
    label9->setWordWrap(true);
    QPalette blue = label9->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label9->setPalette(blue);
    left->addWidget(label8);
    left->addWidget(label9);
    left->addStretch(1);
    Image1 = new QLabel(FrameCommands);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Image1"));
    Image1->setFixedSize(tw(1455), tw(1695));
    Image1->setScaledContents(true);
    top->addLayout(left, 1);
    top->addWidget(Image1);
    frameLayout()->addLayout(top);

    txtOperatorID = addOperatorBox();
    txtUserName = addEmployeeBox(QStringLiteral("txtUserName"), QStringLiteral("员工姓名："));
    txtRNo = addEmployeeBox(QStringLiteral("txtRNo"), QStringLiteral("员工编号："));
    txtIDENTITY_CARD = addEmployeeBox(QStringLiteral("txtIDENTITY_CARD"), QStringLiteral("身份证号码："));
    cmdEnroll = addButton(QStringLiteral("cmdEnroll"), QStringLiteral("第二步:登记指纹"));
    addStatusBar(9);
    auto* buttons = new QHBoxLayout;
    cmdSave = addButton(QStringLiteral("cmdSave"), QStringLiteral("第三步:保存指纹"));
    addExitButton();
    frameLayout()->removeWidget(cmdSave);
    frameLayout()->removeWidget(cmdExit);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    frameLayout()->addLayout(buttons);
    txtuserID = addHiddenBox(QStringLiteral("txtuserID"));
    txtSUMIDFINGER_VERIFY_N = addHiddenBox(QStringLiteral("txtSUMIDFINGER_VERIFY_N"));

    connect(cmdInit, &QPushButton::clicked, this, &FingerWindow::cmdInit_Click);
    connect(cmdEnroll, &QPushButton::clicked, this, &OPT_Finger_Register::cmdEnroll_Click);
    connect(cmdSave, &QPushButton::clicked, this, &OPT_Finger_Register::cmdSave_Click);
    connect(ZKFPEngX1, &fp::FingerprintEngine::enrollFinished, this,
            [this](bool ok, const QString&) { ZKFPEngX1_OnEnroll(ok); });
    cmdSave->setEnabled(false);
}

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
    const QString empNo = txtOperatorID->text().trimmed();
    if (empNo.isEmpty()) {
        ui::msgBox(QStringLiteral("请输入员工工号!"));
        txtOperatorID->setFocus();
        return;
    }
    try {
        const db::Recordset rs = Module::hrQuery(
            QStringLiteral("SELECT rno, empno, rname, sex, depno, depname,identitycode,photo "
                           " FROM hrt_employee WHERE empno = ?"),
            {empNo});
        if (rs.isEmpty()) {
            ui::msgBox(QStringLiteral("这个员工姓名不存在!"), ui::Buttons::Ok, ui::Icon::Critical);
            txtOperatorID->clear();
            txtOperatorID->setFocus();
            return;
        }
        txtRNo->setText(rs.text(QStringLiteral("rno")));
        txtUserName->setText(rs.text(QStringLiteral("rname")));
        txtIDENTITY_CARD->setText(rs.text(QStringLiteral("identitycode")));
        // The boxes now show this job number's employee.
        lookedUpEmpNo_ = empNo;
        lookedUp_ = true;
        const QImage photo = personnel::loadPhoto(rs.value(QStringLiteral("photo")));
        Image1->setPixmap(QPixmap::fromImage(photo));
    } catch (const db::DbError& e) {
        shell::ShowDbError(e);
    }
}

void OPT_Finger_Register::cmdEnroll_Click() {
    ZKFPEngX1->beginEnroll();
    StatusBar->setText(QStringLiteral("开始登记"));
    // The IDs shown here are a forecast: Save takes the real ones when it writes.
    try {
        txtuserID->setText(QString::number(
            nextId(Module::HRConn().scalar(QStringLiteral("SELECT max(ID) as maxnum  FROM FINGER_VERIFY ")))));
        txtSUMIDFINGER_VERIFY_N->setText(QString::number(nextId(
            Module::HRConn().scalar(QStringLiteral("SELECT MAX(ID) as MAXNUM_N  FROM FINGER_VERIFY_N ")))));
    } catch (const db::DbError& e) {
        shell::ShowDbError(e);
    }
}

void OPT_Finger_Register::cmdSave_Click() {
    // The employee columns must be those of the job number saved with them.
    const QString typed = txtOperatorID->text().trimmed();
    const bool anonymous = !lookedUp_ && typed.isEmpty();
    if (!anonymous && (!lookedUp_ || typed.compare(lookedUpEmpNo_, Qt::CaseInsensitive) != 0)) {
        ui::msgBox(QStringLiteral("员工工号已改变,请按回车键重新查询员工资料!"), ui::Buttons::Ok,
                   ui::Icon::Exclamation);
        txtOperatorID->setFocus();
        return;
    }
    try {
        db::Connection& c = Module::HRConn();
        const QString now = shell::ClientNowText();
        db::Transaction tx(c);
        const qint64 id = personnel::takeNextId(c, QStringLiteral("FINGER_VERIFY"));
        c.execute(QStringLiteral(" INSERT INTO FINGER_VERIFY "
                                 " (ID,RNo,USER_ID,User_Name,FINGER_TMPLATE,IDENTITY_CARD,UPDATE_USER,UPDATE_TIME)"
                                 " Values  (?,?,?,?, ?,?,?,?) "),
                  {id, txtRNo->text(), txtOperatorID->text(), txtUserName->text(), FingerTemplateText,
                   txtIDENTITY_CARD->text(), Module::CurrentUserID, now});
        const qint64 idN = personnel::takeNextId(c, QStringLiteral("FINGER_VERIFY_N"));
        c.execute(QStringLiteral(" INSERT INTO FINGER_VERIFY_N  (ID,FINGER_TMPLATE,UPDATE_USER,UPDATE_TIME)"
                                 " Values  (?, ?,?,?) "),
                  {idN, FingerTemplateText, Module::CurrentUserID, now});
        tx.commit();
        txtuserID->setText(QString::number(id));
        txtSUMIDFINGER_VERIFY_N->setText(QString::number(idN));
    } catch (const db::DbError& e) {
        shell::ShowDbError(e);
        return;
    }
    cmdSave->setEnabled(false);
    ui::msgBox(QStringLiteral("Save completed"));
}
