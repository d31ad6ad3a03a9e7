#pragma once
// The grant screens: choose a user group and tick what it may use. SYS_Grant ticks
// functions (function_list into function_grant); SYS_Process_Grant, built on the same
// GrantScreen, ticks shop-floor processes (proc_list into proc_grant).

#include <QString>
#include <QWidget>

class FlexGrid;
class QComboBox;
class QLabel;
class QPushButton;

namespace shell {

class GrantScreen : public QWidget {
    Q_OBJECT
public:
    // What one grant screen differs in.
    struct Setup {
        QString windowName, caption;
        int widthTwips = 0, heightTwips = 0;
        QString saveCaption, cancelCaption, exitCaption;
        QString gridName;
        QString idTitle, descTitle;
        int idWidth = 0, descWidth = 0;
        QString listSql;       // id, description; ordered by id
        bool listOnShopFloor;  // whose meaning the list statement has
        QString grantTable;    // function_grant or proc_grant
        QString idColumn;      // func_id or proc_id
    };

    QLabel* Label2;
    QComboBox* cboGroup;
    FlexGrid* grid;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
    QPushButton* cmdExit;

    // A line counts as ticked when its column 0 is not empty.
    bool isTicked(int row) const;

public slots:
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdExit_Click();
    // The grid's double-click: ticks or unticks the selected line.
    void toggleSelectedLine();
    // Ticks exactly the lines the group holds a grant for.
    void markGrants(const QString& group);

protected:
    GrantScreen(const Setup& setup, QWidget* parent);
    // Grid set-up and loading; member screens call it once built.
    void Form_Load();

private:
    void initGrid();
    void loadGroupsAndList();
    void tick(int row);

    Setup setup_;
};

}  // namespace shell

class SYS_Grant : public shell::GrantScreen {
    Q_OBJECT
public:
    explicit SYS_Grant(QWidget* parent = nullptr);
    FlexGrid* msfgFunc;
    void ShowGroupGrants(const QString& group) { markGrants(group); }
};
