#pragma once
// Lot history by master lot: the master-lot and lot lists (optionally limited to lots
// that came in during a period), the panel list, the step history with yield, material
// changes and remark marks, the defect and remark pop-ups, and the export in blocks.
// Other windows drill down into it through cboMast, cboLot and cmdSearch_Click.

#include <QPointF>
#include <QString>
#include <QVector>
#include <QWidget>

#include "shopfloor/wip/ChildWindow.h"
#include "shopfloor/wip/HistoryPopup.h"

namespace shell {
class FlexGrid;
}

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace db {
class Recordset;
class Session;
}  // namespace db

namespace shopfloor::wip {

class HistoryPopup;

class QY_WIP_MAST : public shopfloor::wip::ChildWindow {
    Q_OBJECT
public:
    explicit QY_WIP_MAST(QWidget* parent = nullptr);

    QCheckBox* chkInDate = nullptr;
    QDateTimeEdit* dtpFr = nullptr;
    QDateTimeEdit* dtpTo = nullptr;
    QComboBox* cboMast = nullptr;
    QComboBox* cboLot = nullptr;
    QTreeWidget* lvPanel = nullptr;
    shell::FlexGrid* Msfginfo = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdExit = nullptr;
    QLineEdit* txtPN = nullptr;
    QLineEdit* txtMarking = nullptr;
    shopfloor::wip::HistoryPopup* frameDefect = nullptr;
    shopfloor::wip::HistoryPopup* frmRemark = nullptr;
    shell::FlexGrid* msfgDefect = nullptr;
    shell::FlexGrid* msfgRemark = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdRemarkOk = nullptr;

    // The press position both pop-up frames share (pixels, in the frame pressed).
    QPointF DragStart;

    // History grid columns.
    enum Col {
        ColLot = 0,
        ColSeq = 1,
        ColProcess = 2,
        ColInQty = 3,
        ColNgQty = 4,
        ColYield = 5,
        ColMachine = 6,
        ColCompCode = 7,
        ColChgTime = 8,
        ColChgUser = 9,
        ColVendor = 10,
        ColVendorLot = 11,
        ColInTime = 12,
        ColOutTime = 13,
        ColOperator = 14,
        ColTerminal = 15,
        ColStatus = 16,
        ColCompId = 17,
        ColOutQty = 18,
        HistoryCols = 19
    };

public slots:
    void cmdSearch_Click();
    void cmdReset_Click();
    void cmdexport_Click();
    void cmdExit_Click();
    void cboMast_Click();
    void cboLot_Click();
    void chkInDate_Click();
    void dtpFr_Change();
    void dtpTo_Change();
    void msfginfo_DblClick();
    void cmdRemarkOk_Click();
    void cmdOK_Click();

public:
    void LoadMasterLotList();
    void LoadAllLotList();
    void ClearResult();
    void InitPanelList();
    // Loads one lot into the panel list and the history grid.
    void sRetrydata(const QString& lotNo);

private:
    db::Session session() const;
    void InitGrids();
    void setDefaultPeriod();
    void LoadMasterLotListByCheck();
    void loadDefects(bool allLots);
    void loadRemarks(bool allLots);
    void addHistoryRows(const db::Recordset& rs, const QString& lotNo, const QString& lotPart);
    void lockForPopup(bool locked);
    bool isPackingResult() const;

    QLabel* lblPN_ = nullptr;
    QLabel* lblMarking_ = nullptr;
    // The master lot whose lots the lot list holds: "<ALL>" means its lots, also after
    // Reset has cleared the master-lot box.
    QString lotListMaster_;
    // The lot shown is a packing lot: its heading reads "Packing Lot".
    bool packingResult_ = false;
    // The history rows as listed: grid row r is steps_[r - 1].
    QVector<shopfloor::wip::HistoryStep> steps_;
};

}  // namespace shopfloor::wip
