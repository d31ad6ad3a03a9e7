#include "personnel/OPT_Finger_RegisterN.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Prompt.h"
#include "shell/ListEdit.h"
#include "shell/Module.h"

OPT_Finger_RegisterN::OPT_Finger_RegisterN(QWidget* parent)
    : FingerWindow(QStringLiteral("OPT_Finger_RegisterN"), QStringLiteral("Operation - Finger Register 1:N"), 11244,
                   6516, parent) {
    addRuleLabel(QStringLiteral("Label6"),
                 QStringLiteral("本系统定义:") + QString(32, QLatin1Char(' ')) +
                     QStringLiteral("所有接受指纹登记的人员都使用右手大拇指注册。"),
                 18);
    cmdInit = addButton(QStringLiteral("cmdInit"), QStringLiteral("第一步:初始化"));
    cmdEnroll = addButton(QStringLiteral("cmdEnroll"), QStringLiteral("第二步:登记指纹"));
    addLabel(QStringLiteral("Label8"), QStringLiteral("指纹编码："));
    addLabel(QStringLiteral("Label9"), QStringLiteral("注册你的指纹编码，系统自动产生。"), QColor(0, 0, 255));
    addStatusBar(15.6);
    auto* buttons = new QHBoxLayout;
    cmdSave = addButton(QStringLiteral("cmdSave"), QStringLiteral("第三步:保存指纹"));
    addExitButton();
    frameLayout()->removeWidget(cmdSave);
    frameLayout()->removeWidget(cmdExit);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    frameLayout()->addLayout(buttons);
    txtuserID = addHiddenBox(QStringLiteral("txtuserID"));

    connect(cmdInit, &QPushButton::clicked, this, &FingerWindow::cmdInit_Click);
    connect(cmdEnroll, &QPushButton::clicked, this, &OPT_Finger_RegisterN::cmdEnroll_Click);
    connect(cmdSave, &QPushButton::clicked, this, &OPT_Finger_RegisterN::cmdSave_Click);
    connect(ZKFPEngX1, &fp::FingerprintEngine::enrollFinished, this,
            [this](bool ok, const QString&) { ZKFPEngX1_OnEnroll(ok); });
    cmdSave->setEnabled(false);
}

void OPT_Finger_RegisterN::cmdEnroll_Click() {
    ZKFPEngX1->beginEnroll();
    StatusBar->setText(QStringLiteral("开始登记"));
    // A forecast: Save takes the real ID when it writes.
    try {
        txtuserID->setText(QString::number(
            nextId(Module::HRConn().scalar(QStringLiteral("SELECT max(ID) as maxnum  FROM FINGER_VERIFY_N ")))));
    } catch (const db::DbError& e) {
        shell::ShowDbError(e);
    }
}

void OPT_Finger_RegisterN::cmdSave_Click() {
    try {
        db::Connection& c = Module::HRConn();
        db::Transaction tx(c);
        const qint64 id = personnel::takeNextId(c, QStringLiteral("FINGER_VERIFY_N"));
        c.execute(QStringLiteral(" INSERT INTO FINGER_VERIFY_N  (ID,FINGER_TMPLATE,UPDATE_USER,UPDATE_TIME)"
                                 " Values  (?, ?,?,?) "),
                  {id, FingerTemplateText, Module::CurrentUserID, shell::ClientNowText()});
        tx.commit();
        txtuserID->setText(QString::number(id));
    } catch (const db::DbError& e) {
        shell::ShowDbError(e);
        return;
    }
    cmdSave->setEnabled(false);
    ui::msgBox(QStringLiteral("成功保存!"));
}
