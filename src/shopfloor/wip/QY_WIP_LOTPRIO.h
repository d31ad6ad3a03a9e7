#pragma once
// The lot priority list: the lots whose priority lies in a chosen range, grouped under a
// blue band per priority and its marking, narrowed to a part and a process. A click on
// a lot number opens its history by master lot.

#include <QString>
#include <QVector>

#include "shopfloor/wip/ChildWindow.h"

namespace shell {
class FlexGrid;
}

class QComboBox;
class QLabel;
class QPushButton;

namespace db {
class Session;
}

namespace shopfloor::wip {

class QY_WIP_LOTPRIO : public shopfloor::wip::ChildWindow {
    Q_OBJECT
public:
    explicit QY_WIP_LOTPRIO(QWidget* parent = nullptr);

    QComboBox* cboPrio = nullptr;
    QComboBox* cboToPrio = nullptr;
    QComboBox* cboPartNo = nullptr;
    QComboBox* cboProc = nullptr;
    QPushButton* cmdShow = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdExit = nullptr;
    shell::FlexGrid* MsfgData = nullptr;
    QLabel* Label3 = nullptr;

    // A priority item: the priority padded to two characters, " - ", the marking id.
    static QString priorityItem(const QString& priority, const QString& markingId);
    // A process item: the id padded to five characters, " - ", the description.
    static QString processItem(const QString& procId, const QString& desc);

public slots:
    void cboPrio_Click();
    void cboToPrio_Click();
    void cboPartNo_Click();
    void cmdShow_Click();
    void msfgData_Click();
    void cmdexport_Click();
    void cmdExit_Click();

public:
    void ShowPriorityList();

private:
    db::Session session() const;
    void InitForm();
    void clearList();

    // The master lot and lot of each grid row, indexed by the grid row (empty on the
    // priority bands); the drill-down reads them here.
    struct ListedLot {
        QString masterLot;
        QString lotNo;
    };
    QVector<ListedLot> listed_;
};

}  // namespace shopfloor::wip
