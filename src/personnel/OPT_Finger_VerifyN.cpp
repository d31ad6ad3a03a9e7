/*
 * Builds the 1:N finger verify window: Load fills the window's template cache from
 * FINGER_VERIFY_N, Identify starts one-to-many matching, and each capture is identified against
 * that cache, with a match logged to FINGER_VERIFY_DETAILS_N.
 */
#include "personnel/OPT_Finger_VerifyN.h"

#include <QLabel>
#include <QPushButton>

#include "shell/frame/Module.h"
#include "shell/frame/RegionalTime.h"
#include "shell/frame/SysConfig.h"

namespace Module = shell::Module;
namespace SysConfig = shell::SysConfig;

namespace personnel {

OPT_Finger_VerifyN::OPT_Finger_VerifyN(QWidget* parent)
    : FingerWindow(QStringLiteral("OPT_Finger_VerifyN"), QStringLiteral("Operation - Finger Verify 1:N"), 12132, 6504,
                   parent) {
    addRuleLabel(QStringLiteral("Label6"), ruleText(QStringLiteral("所有接受指纹确认的人员都使用右手大拇指相依确认。")),
                 18);
    addInitButton();
    cmdLoad = addButton(QStringLiteral("cmdLoad"), QStringLiteral("第二步:Load指纹数据"));
    cmdIdentify = addButton(QStringLiteral("cmdIdentify"), QStringLiteral("第三步:比对之前你的指纹(1:N)"));
    cmdIdentify->setMinimumHeight(SysConfig::tw(570));
    addStatusBar(18);
    StatusBar->setMinimumHeight(SysConfig::tw(1455));
    addExitButton();

    connect(cmdLoad, &QPushButton::clicked, this, &OPT_Finger_VerifyN::cmdLoad_Click);
    connect(cmdIdentify, &QPushButton::clicked, this, &OPT_Finger_VerifyN::cmdIdentify_Click);
}

void OPT_Finger_VerifyN::cmdLoad_Click() {
    loadTemplateCache(QStringLiteral("SELECT ID,FINGER_TMPLATE  FROM FINGER_VERIFY_N "), 1);
}

void OPT_Finger_VerifyN::cmdIdentify_Click() { startMatching(MatchOneToMany, QStringLiteral("开始比对(1:N)")); }

void OPT_Finger_VerifyN::matchCapture(const QString& capturedTemplate) {
    // Only one-to-many mode handles captures here.
    if (MatchMode != MatchOneToMany) return;
    // score and processed are passed by address to identify; a returned ID of -1 is treated as no
    // match.
    int score = 12;
    int processed = 0;
    const int id = ZKFPEngX1->identify(FingerCacheHandle, capturedTemplate, &score, &processed);
    if (id == -1) {
        tellNoMatch();
        return;
    }
    // Written before the success is told, so that a failed write never looks like one.
    logMatch(QStringLiteral(" INSERT INTO FINGER_VERIFY_DETAILS_N "
                            " (FINGER_TMPLATE,UPDATE_USER,UPDATE_TIME) Values  (?, ?,?) "),
             {capturedTemplate, Module::CurrentUserID, shell::ClientNowText()});
}

}  // namespace personnel
