#pragma once
// The shape of the grant screens: choose a user group and tick what it may use. SYS_Grant
// ticks functions (function_list into function_grant); SYS_Process_Grant ticks
// shop-floor processes (proc_list into proc_grant).

#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "platform/NumberedError.h"
#include "platform/Recordset.h"
#include "platform/Session.h"

namespace shell {
class FlexGrid;
}

class QComboBox;
class QLabel;
class QPushButton;

namespace security {

// What a grant screen ticks: functions (function_grant.func_id) or shop-floor
// processes (proc_grant.proc_id).
enum class GrantKind { Function, Process };

// The ids the group holds a grant for, by id.
db::Recordset groupGrants(const db::Session& s, GrantKind kind, const QString& group);
// Replaces the group's grants by the ticked ids (each once, written by user at time),
// in one transaction. A grant whose id is not among the listed ids cannot be unticked
// on the screen and is kept with its writer and time. Returns the failure, if any;
// nothing is changed then.
std::optional<platform::NumberedError> SaveGrants(const db::Session& s, GrantKind kind, const QString& group,
                                                  const QStringList& listed, const QStringList& ticked,
                                                  const QString& user, const QString& time);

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
        GrantKind kind;
    };

    QLabel* Label2;
    QComboBox* cboGroup;
    shell::FlexGrid* grid;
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

}  // namespace security
