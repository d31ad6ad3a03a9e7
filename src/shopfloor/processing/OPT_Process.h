#pragma once
// Lot processing: look a lot up, see its step history and where it stands on its
// route, and move it into its next step (with a machine and operator chosen in the
// picker) or out of the step it is in. After the Move Out of the route's last step
// the lot is complete. The defect screens hand the lot back through cmdSearch_Click.

#include <QWidget>

#include "platform/Db.h"
#include "shopfloor/processing/MovableFrame.h"

class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;

class OPT_Process : public QWidget {
    Q_OBJECT
public:
    explicit OPT_Process(QWidget* parent = nullptr);

    // Header strip.
    QWidget* frmHeader;
    QLabel* lblStatus;
    QLabel* lblProc;
    QLabel* Label1;
    QLineEdit* txtLot;
    QPushButton* cmdSearch;
    QLabel* Label2;
    QLineEdit* txtQTY;
    QPushButton* cmdMap;
    QLabel* Label3;
    QLineEdit* txtMC;
    QLabel* Label4;
    QLineEdit* txtMasterLot;
    QPushButton* cmdRemark;
    QPushButton* cmdImport;
    QPushButton* cmdContinue;
    QPushButton* cmdExit;
    // Values carried between the lookup and the actions (never shown).
    QLabel* lblSubItem;
    QLabel* lblProcItem;

    FlexGrid* MsfgInfo;

    // Defect entry frame.
    MovableFrame* frameMap;
    FlexGrid* msfgMap;

    // Machine picker.
    MovableFrame* frameMC;
    QLabel* lblMC;
    FlexGrid* msfgMC;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

    // What the last lookup found about the lot's part.
    int MaxChips = 0;
    int PanelRows = 0;
    int PanelCols = 0;
    QString PartNo;
    QString ActionCode;
    bool SerialComplete = false;
    // "Move In" or "Move Out"; empty until a lookup decides.
    QString MoveDirection;
    qint64 GoodQty = 0;
    // The machine choice of the picker.
    QString MachineID;
    QString OperatorID;
    QString GatewayIP;

    db::Session session() const;

public slots:
    // The lot lookup; other windows call it to refresh this one.
    void cmdSearch_Click();
    // Move In / Move Out.
    void cmdContinue_Click();
    void cmdExit_Click();

    void txtLot_Change();
    void txtLot_LostFocus();
    void txtMC_LostFocus() { ShowMachinePicker(); }

    // The machine picker.
    void ShowMachinePicker();
    void TickSingleRow();
    void ConfirmMachineChoice();
    void CancelMachineChoice();
    void RememberDragStart(double x, double y);
    void DragFrame(Qt::MouseButtons buttons, double x, double y);
    void KeepFrameInside();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void InitProcessScreen();
    void fillHistory(const db::Recordset& rs);
    // Enables or disables the controls the picker and the defect screens lock.
    void setHeaderEnabled(bool on);
    void clearMachineChoice();

    processing::FrameDrag drag_;
    bool inPicker_ = false;
};
