#pragma once
// Operation - Finger Register 1:1: looks an employee up by job number, enrols a finger
// in three presses and saves the template for the employee and for identification.

#include "personnel/FingerWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace personnel {

class OPT_Finger_Register : public FingerWindow {
    Q_OBJECT
public:
    explicit OPT_Finger_Register(QWidget* parent = nullptr);

    QLabel* Image1;
    QLineEdit* txtOperatorID;
    QLineEdit* txtUserName;
    QLineEdit* txtRNo;
    QLineEdit* txtIDENTITY_CARD;
    QPushButton* cmdEnroll;
    QLineEdit* txtuserID;                // next FINGER_VERIFY id, as counted at Begin enrolment
    QLineEdit* txtSUMIDFINGER_VERIFY_N;  // next FINGER_VERIFY_N id, likewise

    void txtOperatorID_Enter() override;

public slots:
    void cmdEnroll_Click();
    void cmdSave_Click();

private:
    QLineEdit* addEmployeeBox(const QString& name, const QString& caption);

    // The job number whose employee the boxes show (set by a lookup that found one).
    QString lookedUpEmpNo_;
    bool lookedUp_ = false;
};

}  // namespace personnel
