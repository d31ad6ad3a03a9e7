#pragma once
// Security - Change Password: the logged-in user changes his own password, then logs
// in again.

#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;

namespace security {

class SYS_PWD : public QWidget {
    Q_OBJECT
public:
    explicit SYS_PWD(QWidget* parent = nullptr);

    // Runs after a successful change: the main window's relogin (none while there is
    // no main window).
    static std::function<void()> relogin;

    QLineEdit* OldPWD;
    QLineEdit* NewPWD;
    QLineEdit* NewPWD2;
    QPushButton* cmdOK;
    QPushButton* cmdCancle;

public slots:
    void cmdOK_Click();
    void cmdCancle_Click();
    // Enter in the old-password box.
    void OldPWD_Enter();

private:
    // True when the typed old password is the user's.
    bool oldPasswordIsRight();
    // A wrong old password: the message, the focus back to its box; true when refused.
    bool wrongOldPasswordRefused();
};

}  // namespace security
