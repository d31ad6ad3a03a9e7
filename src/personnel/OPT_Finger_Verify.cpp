#include "personnel/OPT_Finger_Verify.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "personnel/Photo.h"
#include "platform/Prompt.h"
#include "shell/ListEdit.h"
#include "shell/Module.h"
#include "shell/SysConfig.h"

using SysConfig::tw;

OPT_Finger_Verify::OPT_Finger_Verify(QWidget* parent)
    : FingerWindow(QStringLiteral("OPT_Finger_Verify"), QStringLiteral("Operation - Finger Verify 1:1"), 12132,
                   6516, parent) {
    auto* top = new QHBoxLayout;
    auto* rule = new QLabel(QStringLiteral("本系统定义:") + QString(32, QLatin1Char(' ')) +
                                QStringLiteral("所有接受指纹确认的人员都使用右手大拇指相依确认。"),
                            FrameCommands);
    rule->setObjectName(QStringLiteral("Label17"));
    rule->setWordWrap(true);
    QFont rf(QStringLiteral("Arial"));
    rf.setPointSizeF(11.4);
    rf.setBold(true);
    rule->setFont(rf);
    QPalette red = rule->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    rule->setPalette(red);
    Image1 = new QLabel(FrameCommands);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Image1"));
    Image1->setFixedSize(tw(1455), tw(1695));
    Image1->setScaledContents(true);
    top->addWidget(rule, 1);
    top->addWidget(Image1);
    frameLayout()->addLayout(top);

    cmdInit = addButton(QStringLiteral("cmdInit"), QStringLiteral("第一步:初始化"));
    addLabel(QStringLiteral("Label7"),
             QStringLiteral("第二步:用你之前注册的手指按一下指纹仪器,左过就显示你的指纹图像"));
    cmdLoad = addButton(QStringLiteral("cmdLoad"), QStringLiteral("第三步:Load对比指纹数据"));
    addLabel(QStringLiteral("Label8"), QStringLiteral("应聘人员标识："));
    addLabel(QStringLiteral("Label10"), QStringLiteral("根据你的这次指纹去找是否你注册过此系统"), QColor(0, 0, 255));
    txtOperatorID = addOperatorBox();
    addStatusBar(9);
    auto* buttons = new QHBoxLayout;
    cmdVerify = addButton(QStringLiteral("cmdVerify"), QStringLiteral("第四步:比对之前你的指纹1:1"));
    addExitButton();
    frameLayout()->removeWidget(cmdVerify);
    frameLayout()->removeWidget(cmdExit);
    buttons->addWidget(cmdVerify);
    buttons->addWidget(cmdExit);
    frameLayout()->addLayout(buttons);
    txtuserID = addHiddenBox(QStringLiteral("txtuserID"));
    txtRNo = addHiddenBox(QStringLiteral("txtRNo"));
    txtUserName = addHiddenBox(QStringLiteral("txtUserName"));
    txtIDENTITY_CARD = addHiddenBox(QStringLiteral("txtIDENTITY_CARD"));
    txtFINGER_TMPLATE = addHiddenBox(QStringLiteral("txtFINGER_TMPLATE"));

    connect(cmdInit, &QPushButton::clicked, this, &FingerWindow::cmdInit_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &OPT_Finger_Verify::cmdLoad_Click);
    connect(cmdVerify, &QPushButton::clicked, this, &OPT_Finger_Verify::cmdVerify_Click);
}

void OPT_Finger_Verify::txtOperatorID_Enter() {
    const QString empNo = txtOperatorID->text().trimmed();
    if (empNo.isEmpty()) {
        ui::msgBox(QStringLiteral("请输入员工工号!"));
        txtOperatorID->setFocus();
        return;
    }
    try {
        const db::Recordset rs = Module::hrQuery(
            QStringLiteral("SELECT rno, empno, rname, identitycode,photo  FROM hrt_employee WHERE empno = ?"),
            {empNo});
        if (rs.isEmpty()) {
            ui::msgBox(QStringLiteral("这个员工姓名不存在!"), ui::Buttons::Ok, ui::Icon::Critical);
            txtOperatorID->clear();
            txtOperatorID->setFocus();
            return;
        }
        Image1->setPixmap(QPixmap::fromImage(personnel::loadPhoto(rs.value(QStringLiteral("photo")))));
    } catch (const db::DbError& e) {
        shell::ShowDbError(e);
    }
}

void OPT_Finger_Verify::cmdLoad_Click() {
    try {
        const db::Recordset rs =
            Module::hrQuery(QStringLiteral("SELECT ID,RNo,USER_ID,FINGER_TMPLATE  FROM FINGER_VERIFY "));
        for (int r = 0; r < rs.RecordCount(); ++r)
            ZKFPEngX1->addToCache(FingerCacheHandle, rs.at(r, 0).toInt(), rs.textAt(r, 3));
    } catch (const db::DbError& e) {
        shell::ShowDbError(e);
    }
}

void OPT_Finger_Verify::cmdVerify_Click() {
    const QString empNo = txtOperatorID->text().trimmed();
    if (empNo.isEmpty()) {
        ui::msgBox(QStringLiteral("请输入员工工号!"));
        txtOperatorID->setFocus();
        return;
    }
    db::Recordset rs;
    try {
        rs = Module::hrQuery(QStringLiteral("SELECT ID, RNo, USER_ID, User_Name, FINGER_TMPLATE, IDENTITY_CARD"
                                            " FROM FINGER_VERIFY WHERE USER_ID = ?"),
                             {empNo});
    } catch (const db::DbError& e) {
        shell::ShowDbError(e);
        return;
    }
    if (rs.isEmpty()) {
        ui::msgBox(QStringLiteral("This Emp No cannot be found"), ui::Buttons::Ok, ui::Icon::Critical);
        txtOperatorID->clear();
        txtOperatorID->setFocus();
        return;
    }
    // The first row found for the job number is the verified row; its own template is
    // the one compared (IDs may repeat, so it is not looked up again by ID).
    verifiedId_ = rs.value(QStringLiteral("ID"));
    txtuserID->setText(rs.text(QStringLiteral("ID")));
    txtRNo->setText(rs.text(QStringLiteral("RNo")));
    txtUserName->setText(rs.text(QStringLiteral("User_Name")));
    txtIDENTITY_CARD->setText(rs.text(QStringLiteral("IDENTITY_CARD")));
    txtFINGER_TMPLATE->setText(rs.text(QStringLiteral("FINGER_TMPLATE")));
    VerifiedUserID = rs.text(QStringLiteral("USER_ID"));
    txtOperatorID->setText(VerifiedUserID);

    StoredTemplateText.clear();
    if (ZKFPEngX1->isEnrolling()) ZKFPEngX1->cancelEnroll();
    StatusBar->setText(QStringLiteral("开始比对"));
    MatchMode = MatchOneToOne;
    StoredTemplateText = txtFINGER_TMPLATE->text();
}

void OPT_Finger_Verify::matchCapture(const QString& capturedTemplate) {
    if (MatchMode != MatchOneToOne) return;
    if (!ZKFPEngX1->compare(StoredTemplateText, capturedTemplate)) {
        ui::msgBox(QStringLiteral("指纹比对失败,人事系统没你的个人信息资料!"));
        return;
    }
    // The log row names the employee whose template was compared, whatever the box
    // shows now; it is written before the success is told.
    try {
        Module::hrExecute(
            QStringLiteral(" INSERT INTO FINGER_VERIFY_DETAILS "
                           " (ID,RNo,USER_ID,User_Name,FINGER_TMPLATE,IDENTITY_CARD,UPDATE_USER,UPDATE_TIME)"
                           " Values  (?,?,?,?, ?,?,?,?) "),
            {verifiedId_.isNull() ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(verifiedId_.toLongLong()),
             txtRNo->text(),
             VerifiedUserID, txtUserName->text(), StoredTemplateText, txtIDENTITY_CARD->text(),
             Module::CurrentUserID, shell::ClientNowText()});
    } catch (const db::DbError& e) {
        shell::ShowDbError(e);
        return;
    }
    ui::msgBox(QStringLiteral("指纹比对成功,人事系统有你的个人信息资料!"));
}
