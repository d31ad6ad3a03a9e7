#pragma once
// The packing traveller: a packing lot moves through the route of its packing part,
// one Move In or Move Out at a time; the Move Out of the route's last step completes
// the packing lot ('PZ').

#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "platform/Recordset.h"
#include "shopfloor/common/NextMove.h"

namespace shell {
class FlexGrid;
}

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shopfloor::packing {

class OPT_PACK_PROC : public QWidget {
    Q_OBJECT
public:
    explicit OPT_PACK_PROC(QWidget* parent = nullptr);

    QFrame* frmHeader = nullptr;
    QLineEdit* txtLot = nullptr;
    QPushButton* cmdSearch = nullptr;
    QLineEdit* txtQTY = nullptr;
    QLineEdit* txtPart_No = nullptr;
    QLineEdit* txtAction = nullptr;
    QLineEdit* txtProcID = nullptr;
    QLineEdit* txtMC = nullptr;
    QLabel* lblSubItem = nullptr;
    QLabel* lblProcItem = nullptr;
    QPushButton* cmdRemark = nullptr;
    QPushButton* cmdContinue = nullptr;
    QPushButton* cmdExit = nullptr;
    shell::FlexGrid* MsfgInfo = nullptr;
    QFrame* frameMC = nullptr;
    QLabel* lblMC = nullptr;
    shell::FlexGrid* msfgMC = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    std::optional<shopfloor::common::Move> actionCode() const { return ActionCode; }
    QString chosenMachine() const { return ChosenMachine; }
    QString chosenOperator() const { return ChosenOperator; }

public slots:
    void cmdSearch_Click();
    void txtLot_Change();
    void txtLot_LostFocus();
    void txtMC_LostFocus();
    void msfgMC_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdContinue_Click();
    void cmdRemark_Click();
    void cmdExit_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void InitTravelerGrids();
    QString lot() const;
    void findNextStep(const QStringList& historyProcs, const QString& part);
    // Each shows a value of the lot and keeps it: the actions read the value.
    void showProc(const QString& proc);
    void showProcItem(const QString& item);
    void showSubItem(const QString& item);
    void pickerOpen(bool open);
    // Writes the due Move In or Move Out. A lot found moved or completed meanwhile is
    // told in words and nothing is written; the search that follows shows it afresh.
    void writeMove(qint64 stepToClose);

    // None until a search decides; the action box shows "IN" or "OUT".
    std::optional<shopfloor::common::Move> ActionCode;
    QString PackingPart;
    // The step the move is about (txtProcID), its route sub item (lblProcItem) and the
    // packing lot's own sub item (lblSubItem).
    QString ProcID;
    QString ProcItem;
    QString SubItem;
    qint64 CarriedQty = 0;
    // The lot's highest step number when the search showed it.
    qint64 ShownLastStep = 0;
    QString ChosenMachine;
    QString ChosenOperator;
    QString ChosenTerminalIp;
    // The machine picker's rows as offered (mc_id, user_id, user_name, gw21_ip): grid
    // row r shows row r - 1. Ok takes the ticked row's machine, operator and gateway here.
    db::Recordset PickerRows;
    int DragStartX = 0;
    int DragStartY = 0;
    bool shown_ = false;
};

}  // namespace shopfloor::packing
