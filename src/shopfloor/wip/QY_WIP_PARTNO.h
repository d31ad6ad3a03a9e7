#pragma once
// Lot history by part number: a part, then one of its lots (or packing lots), its panel
// list in the layout of the part's type, its step history, the defect and remark
// pop-ups and the export. The twin of QY_WIP_MAST for packing parts and for lots
// without a master lot; drill-downs reach it through cboPartNo, cboLot, cmdSearch_Click.

#include <QPair>
#include <QPointF>
#include <QString>
#include <QVector>

#include "shopfloor/wip/ChildWindow.h"
#include "shopfloor/wip/HistoryPopup.h"

namespace shell {
class FlexGrid;
}

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace db {
class Session;
}

namespace shopfloor::wip {

class HistoryPopup;

class QY_WIP_PARTNO : public shopfloor::wip::ChildWindow {
    Q_OBJECT
public:
    explicit QY_WIP_PARTNO(QWidget* parent = nullptr);

    QComboBox* cboPartNo = nullptr;
    QComboBox* cboLot = nullptr;
    QLabel* lblPartNo = nullptr;
    QLabel* lblLotNo = nullptr;
    QTreeWidget* lvPanel = nullptr;
    shell::FlexGrid* Msfginfo = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdExit = nullptr;
    shopfloor::wip::HistoryPopup* frameDefect = nullptr;
    shopfloor::wip::HistoryPopup* frmRemark = nullptr;
    shell::FlexGrid* msfgDefect = nullptr;
    shell::FlexGrid* msfgRemark = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdRemarkOk = nullptr;

    QPointF DragStart;

    // The last part-list load: (part number, part type), "" for an LTCC part.
    QVector<QPair<QString, QString>> PartTable;
    // The chosen part's type: "" an LTCC part, anything else a packing part.
    QString CurrentPartType;

    enum Col {
        ColLot = 0,
        ColSeq = 1,
        ColProcess = 2,
        ColInTime = 3,
        ColInQty = 4,
        ColOutTime = 5,
        ColOutQty = 6,
        ColOperator = 7,
        ColDefectQty = 8,
        ColYield = 9,
        ColStatus = 10,
        ColMachine = 11,
        ColLinkId = 12,
        ColChgTime = 13,
        ColChgUser = 14,
        ColCompCode = 15,
        ColVendor = 16,
        ColVendorLot = 17,
        ColTerminal = 18,
        HistoryCols = 19
    };

public slots:
    void cmdSearch_Click();
    void cmdReset_Click();
    void cmdexport_Click();
    void cmdExit_Click();
    void cboPartNo_Click();
    void cboLot_Click();
    void msfginfo_DblClick();
    void cmdRemarkOk_Click();
    void cmdOK_Click();

private:
    db::Session session() const;
    void InitGrids();
    void LoadPartList();
    void SelectPartType();
    void InitPanelList(const QString& partType);
    void LoadHistory(const QString& lotNo);
    void lockForPopup(bool locked);

    // The history rows as listed: grid row r is steps_[r - 1].
    QVector<shopfloor::wip::HistoryStep> steps_;
};

}  // namespace shopfloor::wip
