/*
 * Builds the 1:1 finger verify window. Enter on the job number only shows the employee's photo,
 * Load fills the template cache from FINGER_VERIFY, and Verify reads the employee's FINGER_VERIFY
 * row into the hidden boxes and starts one-to-one matching. Each capture then reaches
 * matchCapture, which compares it with StoredTemplateText and logs each match to
 * FINGER_VERIFY_DETAILS with the verified row's columns.
 */
#include "personnel/OPT_Finger_Verify.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "shell/frame/Module.h"
#include "shell/frame/RegionalTime.h"
#include "shell/shapes/ScreenKit.h"

namespace Module = shell::Module;

namespace personnel {

OPT_Finger_Verify::OPT_Finger_Verify(QWidget* parent)
    : FingerWindow(QStringLiteral("OPT_Finger_Verify"), QStringLiteral("Operation - Finger Verify 1:1"), 12132, 6516,
                   parent) {
    auto* top = new QHBoxLayout;
    QLabel* rule = makeRuleLabel(QStringLiteral("Label17"),
                                 ruleText(QStringLiteral("所有接受指纹确认的人员都使用右手大拇指相依确认。")), 11.4);
    Image1 = makePhotoBox();
    top->addWidget(rule, 1);
    top->addWidget(Image1);
    frameLayout()->addLayout(top);

    addInitButton();
    addLabel(QStringLiteral("Label7"),
             QStringLiteral("第二步:用你之前注册的手指按一下指纹仪器,左过就显示你的指纹图像"));
    cmdLoad = addButton(QStringLiteral("cmdLoad"), QStringLiteral("第三步:Load对比指纹数据"));
    addLabel(QStringLiteral("Label8"), QStringLiteral("应聘人员标识："));
    addLabel(QStringLiteral("Label10"), QStringLiteral("根据你的这次指纹去找是否你注册过此系统"), QColor(0, 0, 255));
    txtOperatorID = addOperatorBox();
    addStatusBar(9);
    cmdVerify = addButtonBesideExit(QStringLiteral("cmdVerify"), QStringLiteral("第四步:比对之前你的指纹1:1"));
    txtuserID = addHiddenBox(QStringLiteral("txtuserID"));
    txtRNo = addHiddenBox(QStringLiteral("txtRNo"));
    txtUserName = addHiddenBox(QStringLiteral("txtUserName"));
    txtIDENTITY_CARD = addHiddenBox(QStringLiteral("txtIDENTITY_CARD"));
    txtFINGER_TMPLATE = addHiddenBox(QStringLiteral("txtFINGER_TMPLATE"));

    connect(cmdLoad, &QPushButton::clicked, this, &OPT_Finger_Verify::cmdLoad_Click);
    connect(cmdVerify, &QPushButton::clicked, this, &OPT_Finger_Verify::cmdVerify_Click);
}

// Only the photo is shown here; the hidden row boxes keep what the last Verify set until Verify
// runs again.
void OPT_Finger_Verify::txtOperatorID_Enter() {
    const QString empNo = typedJobNumber();
    if (empNo.isEmpty()) return;
    try {
        const db::Recordset rs = Module::personnel().query(
            QStringLiteral("SELECT rno, empno, rname, identitycode,photo  FROM hrt_employee WHERE empno = ?"), {empNo});
        if (rs.isEmpty()) {
            rejectJobNumber(QStringLiteral("这个员工姓名不存在!"));
            return;
        }
        showPhoto(Image1, rs);
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

void OPT_Finger_Verify::cmdLoad_Click() {
    // The matching in this window compares each capture with the single stored template, not with
    // this cache.
    loadTemplateCache(QStringLiteral("SELECT ID,RNo,USER_ID,FINGER_TMPLATE  FROM FINGER_VERIFY "), 3);
}

void OPT_Finger_Verify::cmdVerify_Click() {
    const QString empNo = typedJobNumber();
    if (empNo.isEmpty()) return;
    db::Recordset rs;
    try {
        rs =
            Module::personnel().query(QStringLiteral("SELECT ID, RNo, USER_ID, User_Name, FINGER_TMPLATE, IDENTITY_CARD"
                                                     " FROM FINGER_VERIFY WHERE USER_ID = ?"),
                                      {empNo});
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return;
    }
    // A job number with no enrolled row stops here, before the matching mode or the stored
    // template change.
    if (rs.isEmpty()) {
        rejectJobNumber(QStringLiteral("This Emp No cannot be found"));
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
    // VerifiedUserID keeps the stored job number for the log, and the box is overwritten with that
    // stored value.
    VerifiedUserID = rs.text(QStringLiteral("USER_ID"));
    txtOperatorID->setText(VerifiedUserID);

    // While startMatching runs, the stored template is empty, so no previous employee's template
    // is in place for the new start; the verified row's template is set only after matching has
    // begun.
    StoredTemplateText.clear();
    startMatching(MatchOneToOne, QStringLiteral("开始比对"));
    StoredTemplateText = txtFINGER_TMPLATE->text();
}

void OPT_Finger_Verify::matchCapture(const QString& capturedTemplate) {
    // Captures that arrive in any other matching mode are ignored here.
    if (MatchMode != MatchOneToOne) return;
    // A failed compare is reported and nothing is logged.
    if (!ZKFPEngX1->compare(StoredTemplateText, capturedTemplate)) {
        tellNoMatch();
        return;
    }
    // The log row names the employee whose template was compared, whatever the box
    // shows now; it is written before the success is told.
    logMatch(QStringLiteral(" INSERT INTO FINGER_VERIFY_DETAILS "
                            " (ID,RNo,USER_ID,User_Name,FINGER_TMPLATE,IDENTITY_CARD,UPDATE_USER,UPDATE_TIME)"
                            " Values  (?,?,?,?, ?,?,?,?) "),
             {verifiedId_.isNull() ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(verifiedId_.toLongLong()),
              txtRNo->text(), VerifiedUserID, txtUserName->text(), StoredTemplateText, txtIDENTITY_CARD->text(),
              Module::CurrentUserID, shell::ClientNowText()});
}

}  // namespace personnel
