#include "personnel/OPT_Finger_VerifyN.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Prompt.h"
#include "shell/ListEdit.h"
#include "shell/Module.h"
#include "shell/SysConfig.h"

OPT_Finger_VerifyN::OPT_Finger_VerifyN(QWidget* parent)
    : FingerWindow(QStringLiteral("OPT_Finger_VerifyN"), QStringLiteral("Operation - Finger Verify 1:N"), 12132,
                   6504, parent) {
    addRuleLabel(QStringLiteral("Label6"),
                 QStringLiteral("本系统定义:") + QString(32, QLatin1Char(' ')) +
                     QStringLiteral("所有接受指纹确认的人员都使用右手大拇指相依确认。"),
                 18);
    cmdInit = addButton(QStringLiteral("cmdInit"), QStringLiteral("第一步:初始化"));
    cmdLoad = addButton(QStringLiteral("cmdLoad"), QStringLiteral("第二步:Load指纹数据"));
    cmdIdentify = addButton(QStringLiteral("cmdIdentify"), QStringLiteral("第三步:比对之前你的指纹(1:N)"));
    cmdIdentify->setMinimumHeight(SysConfig::tw(570));
    addStatusBar(18);
    StatusBar->setMinimumHeight(SysConfig::tw(1455));
    addExitButton();

    connect(cmdInit, &QPushButton::clicked, this, &FingerWindow::cmdInit_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &OPT_Finger_VerifyN::cmdLoad_Click);
    connect(cmdIdentify, &QPushButton::clicked, this, &OPT_Finger_VerifyN::cmdIdentify_Click);
}

void OPT_Finger_VerifyN::cmdLoad_Click() {
    try {
        const db::Recordset rs = Module::hrQuery(QStringLiteral("SELECT ID,FINGER_TMPLATE  FROM FINGER_VERIFY_N "));
        for (int r = 0; r < rs.RecordCount(); ++r)
            ZKFPEngX1->addToCache(FingerCacheHandle, rs.at(r, 0).toInt(), rs.textAt(r, 1));
    } catch (const db::DbError& e) {
        shell::ShowDbError(e);
    }
}

void OPT_Finger_VerifyN::cmdIdentify_Click() {
    if (ZKFPEngX1->isEnrolling()) ZKFPEngX1->cancelEnroll();
    StatusBar->setText(QStringLiteral("开始比对(1:N)"));
    MatchMode = MatchOneToMany;
}

void OPT_Finger_VerifyN::matchCapture(const QString& capturedTemplate) {
    if (MatchMode != MatchOneToMany) return;
    int score = 12;
    int processed = 0;
    const int id = ZKFPEngX1->identify(FingerCacheHandle, capturedTemplate, &score, &processed);
    if (id == -1) {
        ui::msgBox(QStringLiteral("指纹比对失败,人事系统没你的个人信息资料!"));
        return;
    }
    // Written before the success is told, so that a failed write never looks like one.
    try {
        Module::hrExecute(QStringLiteral(" INSERT INTO FINGER_VERIFY_DETAILS_N "
                                         " (FINGER_TMPLATE,UPDATE_USER,UPDATE_TIME) Values  (?, ?,?) "),
                          {capturedTemplate, Module::CurrentUserID, shell::ClientNowText()});
    } catch (const db::DbError& e) {
        shell::ShowDbError(e);
        return;
    }
    ui::msgBox(QStringLiteral("指纹比对成功,人事系统有你的个人信息资料!"));
}
