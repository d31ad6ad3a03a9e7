#pragma once
// Operation - Finger Verify 1:N: loads every identification template into the window's
// cache and identifies each press against it, logging each success.

#include "personnel/FingerWindow.h"

class QPushButton;

namespace personnel {

class OPT_Finger_VerifyN : public FingerWindow {
    Q_OBJECT
public:
    explicit OPT_Finger_VerifyN(QWidget* parent = nullptr);

    QPushButton* cmdLoad;
    QPushButton* cmdIdentify;

public slots:
    void cmdLoad_Click();
    void cmdIdentify_Click();

protected:
    void matchCapture(const QString& capturedTemplate) override;
};

}  // namespace personnel
