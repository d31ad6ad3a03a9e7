#pragma once
// The login window: user id, password and the production or test database.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace shell {

class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);
    ~frmLogin() override;

    bool LoginSucceeded = false;

    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QRadioButton* OptAdmin = nullptr;
    QRadioButton* OptTest = nullptr;
    QPushButton* cmdLogin = nullptr;
    QPushButton* cmdExit = nullptr;
    QLabel* lblVer = nullptr;

    void cmdLogin_Click();
    void cmdExit_Click();

    // The first login window: it stays loaded, hidden, after the first login.
    static frmLogin* first();

signals:
    void loggedIn();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;  // Esc and the close box cancel, as Cancel does

private:
    bool handleKey(QLineEdit* box, QKeyEvent* e);
};

}  // namespace shell
