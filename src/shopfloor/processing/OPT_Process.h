#pragma once
// Lot processing: look a lot up, see its step history and where it stands on its
// route, and move it into its next step (with a machine and operator chosen in the
// picker) or out of the step it is in. After the Move Out of the route's last step
// the lot is complete. The defect screens hand the lot back through cmdSearch_Click.

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "platform/Recordset.h"
#include "platform/Session.h"
#include "shopfloor/common/NextMove.h"
#include "shopfloor/processing/FrameDrag.h"
#include "shopfloor/processing/MovableFrame.h"

namespace shell {
class FlexGrid;
}

class QLabel;
class QLineEdit;
class QPushButton;

namespace shopfloor::processing {

class OPT_Process : public QWidget {
    Q_OBJECT
public:
    explicit OPT_Process(QWidget* parent = nullptr);

    // Header strip.
    QWidget* frmHeader = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblProc = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtLot = nullptr;
    QPushButton* cmdSearch = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtQTY = nullptr;
    QPushButton* cmdMap = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtMC = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* txtMasterLot = nullptr;
    QPushButton* cmdRemark = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdContinue = nullptr;
    QPushButton* cmdExit = nullptr;
    // The lot's sub item and the route sub item of lblProc (never shown).
    QLabel* lblSubItem = nullptr;
    QLabel* lblProcItem = nullptr;

    shell::FlexGrid* MsfgInfo = nullptr;

    // Defect entry frame.
    MovableFrame* frameMap = nullptr;
    QLabel* lblMapCaption = nullptr;
    QLineEdit* txtValue = nullptr;
    QLabel* lblSerial = nullptr;
    QLineEdit* txtSerial = nullptr;
    QLabel* lblPanel = nullptr;
    QLineEdit* txtPanel = nullptr;
    QLabel* lblDefectcode = nullptr;
    QLineEdit* txtDefectcode = nullptr;
    QLabel* lblDefectQty = nullptr;
    QLineEdit* txtDefectQty = nullptr;
    QPushButton* cmdMapSave = nullptr;
    QPushButton* cmdMapCancel = nullptr;
    QPushButton* cmdClose = nullptr;
    shell::FlexGrid* msfgMap = nullptr;
    QLabel* spSerial = nullptr;
    QLabel* Shape2 = nullptr;
    QLabel* Shape1 = nullptr;

    // Machine picker.
    MovableFrame* frameMC = nullptr;
    QLabel* lblMC = nullptr;
    shell::FlexGrid* msfgMC = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    // What the last lookup found about the lot's part.
    int MaxChips = 0;
    int PanelRows = 0;
    int PanelCols = 0;
    QString PartNo;
    QString ActionCode;
    bool SerialComplete = false;
    // None until a lookup decides.
    std::optional<shopfloor::common::Move> MoveDirection;
    qint64 GoodQty = 0;
    // The machine choice of the picker.
    QString MachineID;
    QString OperatorID;
    QString GatewayIP;
    // The map cell under the cell editor, and what it shows again when the typed
    // code is refused.
    int EditRow = 0;
    int EditCol = 0;
    QString EditOldText;

    // The lot as the screen shows it: what the lookup left in the hidden labels, the
    // master lot box, the quantity box and the history's last row. The actions read
    // it here, never from those controls.
    struct ShownLot {
        QString masterLot;
        QString subItem;
        QString process;  // lblProc
        bool processShown = false;
        QString processItem;  // lblProcItem
        std::optional<shopfloor::common::HistoryStep> last;
        std::optional<qint64> quantity;
    };
    const ShownLot& shownLot() const { return shown_; }

    db::Session session() const;
    // Whether the frame is in quantity mode (a part without chip map).
    bool quantityMode() const;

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

    // Defects: the gate and the hand-over to the defect screens.
    void cmdMap_Click();
    void cmdImport_Click();
    // The defect frame.
    void txtSerial_LostFocus();
    void msfgMap_Click();
    void txtValue_LostFocus();
    void cmdMapSave_Click();
    void cmdMapCancel_Click();
    void cmdClose_Click();
    void txtPanel_LostFocus();
    void txtDefectcode_LostFocus();
    void txtDefectQty_LostFocus();
    // Gives the header, "Import Defect", "Move In / Out", "Exit" and the history back
    // (the defect screens call it when they close).
    void giveControlsBack();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void InitProcessScreen();
    void fillHistory(const db::Recordset& rs);
    // Each shows a value of the lot and keeps it in shown_.
    void showMasterLot(const QString& masterLot);
    void showSubItem(const QString& subItem);
    void showProcess(const QString& process);
    void showProcessItem(const QString& item);
    void showQuantity(std::optional<qint64> qty);
    void setProcessShown(bool on);
    // Enables or disables the controls the picker and the defect screens lock.
    void setHeaderEnabled(bool on);
    void clearMachineChoice();
    // The defect side.
    void buildDefectFrame();
    bool defectGate(bool import);
    void openDefectFrame();
    void ShowSerialPanelMap(const QString& panelNo, const QString& serialNo);
    void LoadPanelDefectList();
    void clearFrameBoxes();
    void saveSerialMap();
    void saveQuantity();
    // Quantity-mode checks; false when the box was refused.
    bool checkPanelBox();
    qint64 markedSum();
    bool refuseOverLimit(qint64 qty);
    void hideEditor();

    ShownLot shown_;
    shopfloor::processing::FrameDrag drag_;
    shopfloor::processing::FrameDrag mapDrag_;
    bool inPicker_ = false;
    // The machine picker's rows as offered (mc_id, user_id, user_name, gw21_ip): grid
    // row r shows row r - 1. Ok takes the ticked row's machine, operator and gateway here.
    db::Recordset pickerRows_;
    bool inEditorCheck_ = false;
    bool inBoxCheck_ = false;
    bool serialMapShown_ = false;
    // Positions (map_id) whose cell took a code or was emptied since the panel was shown.
    QSet<int> editedCells_;
    // What a cell of the serial map shows, by map_id: its text, and whose defect its
    // chip holds (its colour). A cell not listed is empty, without a chip row.
    enum class ChipMark { None, ThisStep, OtherStep, TypedSerial };
    struct MapCell {
        QString text;
        ChipMark mark = ChipMark::None;
    };
    QHash<int, MapCell> mapCells_;
    // The empty chip map of the lot's part (the map stays as it is without chips).
    void buildPanelMap();
    // A code typed into a cell (or its text given back), shown and kept.
    void setMapText(int row, int col, const QString& text);
    // The panel on the map and its chip rows as they were shown.
    QString shownPanel_;
    QStringList shownChips_;
    // A save refused because the lot or the panel changed meanwhile: says so and shows
    // what stands now. True when refused.
    bool refuseChangedDefects(const QString& refusal);
};

}  // namespace shopfloor::processing
