/*
 * Builds the 1:N finger register window: Enroll forecasts the next FINGER_VERIFY_N ID into the
 * hidden txtuserID, and Save writes the enrolled template to FINGER_VERIFY_N, tied to no employee,
 * in one transaction.
 */
#include "personnel/OPT_Finger_RegisterN.h"

#include <QLineEdit>
#include <QPushButton>

#include "platform/Session.h"
#include "shell/frame/RegionalTime.h"

namespace personnel {

OPT_Finger_RegisterN::OPT_Finger_RegisterN(QWidget* parent)
    : FingerWindow(QStringLiteral("OPT_Finger_RegisterN"), QStringLiteral("Operation - Finger Register 1:N"), 11244,
                   6516, parent) {
    addRuleLabel(QStringLiteral("Label6"), ruleText(QStringLiteral("所有接受指纹登记的人员都使用右手大拇指注册。")),
                 18);
    addInitButton();
    cmdEnroll = addButton(QStringLiteral("cmdEnroll"), QStringLiteral("第二步:登记指纹"));
    addLabel(QStringLiteral("Label8"), QStringLiteral("指纹编码："));
    addLabel(QStringLiteral("Label9"), QStringLiteral("注册你的指纹编码，系统自动产生。"), QColor(0, 0, 255));
    addStatusBar(15.6);
    cmdSave = addButtonBesideExit(QStringLiteral("cmdSave"), QStringLiteral("第三步:保存指纹"));
    txtuserID = addHiddenBox(QStringLiteral("txtuserID"));

    connect(cmdEnroll, &QPushButton::clicked, this, &OPT_Finger_RegisterN::cmdEnroll_Click);
    connect(cmdSave, &QPushButton::clicked, this, &OPT_Finger_RegisterN::cmdSave_Click);
    wireEnrolment();
}

void OPT_Finger_RegisterN::cmdEnroll_Click() {
    // A single forecast: only FINGER_VERIFY_N is counted, since this window writes nothing to
    // FINGER_VERIFY.
    beginEnrolment({{txtuserID, QStringLiteral("SELECT max(ID) as maxnum  FROM FINGER_VERIFY_N ")}});
}

void OPT_Finger_RegisterN::cmdSave_Click() {
    qint64 id = 0;
    // The time is read inside the transaction callback. If the write fails the method returns and
    // txtuserID keeps the forecast ID; otherwise it shows the ID written.
    if (!writeInOneTransaction(
            [&](const db::Session& c) { id = insertIdentificationTemplate(c, shell::ClientNowText()); }))
        return;
    txtuserID->setText(QString::number(id));
    tellSaved(QStringLiteral("成功保存!"));
}

}  // namespace personnel
