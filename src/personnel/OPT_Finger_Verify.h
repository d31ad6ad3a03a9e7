#pragma once
// Operation - Finger Verify 1:1: the person claims a job number; each press of the
// finger is compared with that employee's enrolled template, and each success logged.

#include "personnel/FingerWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace personnel {

class OPT_Finger_Verify : public FingerWindow {
    Q_OBJECT
public:
    explicit OPT_Finger_Verify(QWidget* parent = nullptr);

    QLabel* Image1;
    QPushButton* cmdLoad;
    QLineEdit* txtOperatorID;
    QPushButton* cmdVerify;
    // The verified row, kept out of sight.
    QLineEdit* txtuserID;
    QLineEdit* txtRNo;
    QLineEdit* txtUserName;
    QLineEdit* txtIDENTITY_CARD;
    QLineEdit* txtFINGER_TMPLATE;

    // The template each capture is compared with.
    QString StoredTemplateText;
    // The job number of the verified row (the employee whose template is compared).
    QString VerifiedUserID;

    void txtOperatorID_Enter() override;

public slots:
    void cmdLoad_Click();
    void cmdVerify_Click();

protected:
    void matchCapture(const QString& capturedTemplate) override;

private:
    QVariant verifiedId_;
};

}  // namespace personnel
