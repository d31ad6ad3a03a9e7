#pragma once
// Operation - Finger Register 1:N: enrols a finger and saves its template, bound to
// nobody, for identification.

#include "personnel/FingerWindow.h"

class QLineEdit;
class QPushButton;

namespace personnel {

class OPT_Finger_RegisterN : public FingerWindow {
    Q_OBJECT
public:
    explicit OPT_Finger_RegisterN(QWidget* parent = nullptr);

    QPushButton* cmdEnroll;
    QLineEdit* txtuserID;  // next FINGER_VERIFY_N id, as counted at Begin enrolment; the saved one after Save

public slots:
    void cmdEnroll_Click();
    void cmdSave_Click();
};

}  // namespace personnel
