#pragma once
// Security - Reset Password: an administrator sets another user's password back to
// the user id.

#include <QWidget>

class QPushButton;
class QTreeWidget;

namespace security {

class SYS_RESETPWD : public QWidget {
    Q_OBJECT
public:
    explicit SYS_RESETPWD(QWidget* parent = nullptr);

    QTreeWidget* lvUser;
    QPushButton* cmdReassign;
    QPushButton* cmdExit;

public slots:
    void cmdReassign_Click();
    void cmdExit_Click();
    void lvUser_ColumnClick(int column);

private:
    void InitResetUserList();
    void LoadResetUserList();
    void reloadResetUserList();
};

}  // namespace security
