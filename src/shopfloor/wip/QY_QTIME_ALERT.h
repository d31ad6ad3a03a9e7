#pragma once
// The queue-time alert: every lot that left a route step with its reminder on and has
// waited since for longer than the standard queue time less the reminder, red once past
// the standard time, blue inside the reminder window. "Show" loads the list and starts
// a refresh every few minutes; a click on a lot number opens its history.

#include <QDateTime>
#include <QString>
#include <QVector>
#include <functional>

#include "shopfloor/wip/ChildWindow.h"
#include "shopfloor/wip/RefreshTimer.h"

namespace shell {
class FlexGrid;
}

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Session;
}

namespace shopfloor::wip {

class QY_QTIME_ALERT : public shopfloor::wip::ChildWindow {
    Q_OBJECT
public:
    explicit QY_QTIME_ALERT(QWidget* parent = nullptr);

    QCheckBox* chkPart = nullptr;
    QComboBox* cboPartNo = nullptr;
    QComboBox* cboProc = nullptr;
    QLineEdit* txtRefresh = nullptr;
    QPushButton* cmdShow = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdExit = nullptr;
    QLabel* lblUpd = nullptr;
    shell::FlexGrid* msfgData = nullptr;
    shopfloor::wip::RefreshTimer* timerWPL = nullptr;

    int RefreshMinutes = 0;
    int MinutesElapsed = 0;

    // The moment a load counts queue time to. By default the database's clock; tests
    // fix it.
    std::function<QDateTime()> clock;

    enum Col {
        ColPriority = 0,
        ColLot = 1,
        ColPart = 2,
        ColProc = 3,
        ColMoveIn = 4,
        ColMoveOut = 5,
        ColQueue = 6,
        ColStd = 7,
        ColRemind = 8,
        ColExceed = 9,
        ColMaster = 10
    };

public slots:
    void chkPart_Click();
    void cboPartNo_Click();
    void cboProc_Click();
    void cmdShow_Click();
    void timerWPL_Timer();
    void msfgData_Click();
    void cmdexport_Click();
    void cmdExit_Click();

public:
    // Loads the list. A load of Show takes the focus to the refresh box; a timed one
    // leaves the focus where the user has it.
    void LoadAlertList(bool fromShow = true);
    void ClearResultGrid();

private:
    db::Session session() const;
    void InitForm();
    void fillProcesses(const QString& part);
    QDateTime databaseNow() const;

    // The lot, part and master lot of each listed row: grid row r holds listed_[r - 1].
    struct ListedLot {
        QString lotNo;
        QString partNo;
        QString masterLot;
    };
    QVector<ListedLot> listed_;
};

}  // namespace shopfloor::wip
