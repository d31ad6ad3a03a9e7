#pragma once
// QA packing: completed LTCC lots (and the remnants of lots packed in part) go into a
// new packing lot of a packing part; the save writes the packing tables in one
// transaction and then hands the packing lot over to the shop-floor pre-processing
// on its own connection.

#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <optional>

namespace shell {
class FlexGrid;
}
namespace shopfloor::common {
struct HandOver;
}

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace shopfloor::packing {

class OPT_PACK : public QWidget {
    Q_OBJECT
public:
    explicit OPT_PACK(QWidget* parent = nullptr);
    ~OPT_PACK() override;

    QFrame* frmItem = nullptr;
    QLineEdit* txtLot = nullptr;
    QComboBox* cboProj = nullptr;
    QComboBox* cboPackPart = nullptr;
    QLineEdit* txtQTY = nullptr;
    shell::FlexGrid* MsfgInfo = nullptr;
    shell::FlexGrid* msfgSel = nullptr;
    QLineEdit* txtPackQty = nullptr;
    QPushButton* cmdLoad = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdExit = nullptr;
    // Sends the hand-overs that failed after their packing lots were saved.
    QPushButton* cmdResend = nullptr;

    bool shopFloorConnected() const { return ShopFloorConnected; }
    // Packing lots whose hand-over row still has to be written.
    QStringList pendingHandOvers() const;
    // With hand-overs unsent, asks whether to leave all the same.
    bool mayEndWithPendingHandOvers();

public slots:
    void txtLot_LostFocus();
    void cboProj_Click();
    void cboPackPart_Click();
    void cmdLoad_Click();
    void msfginfo_DblClick();
    void msfgSel_DblClick();
    void msfgSel_Click();
    void txtPackQty_LostFocus();
    void cmdSave_Click();
    void cmdReset_Click();
    void cmdExit_Click();
    void cmdResend_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void InitPackGrids();
    void InitPacking();
    void EnablePackHeader(bool enabled);
    bool PackingLotExists() const;
    bool IsLtccLotNo() const;
    void LoadPackableLots(const QString& packingPart);
    // Empties a list of lots: the grid and the lots it shows.
    void cutToHeader(shell::FlexGrid* g);
    // A lot offered for packing as the lists show it.
    struct PackableLot {
        QString lotNo;
        QString outTime;              // as shown
        std::optional<qint64> goods;  // the goods quantity; none when unknown
        int order = 0;                // its place in the load order
    };
    // Shows a lot in a row of a list (MsfgInfo: columns 1 to 4; msfgSel: 1 to 5, the
    // packed quantity starting at the goods quantity).
    static void showLot(shell::FlexGrid* g, int row, const PackableLot& lot);
    // Writes the hand-over row and drops its record; the error text when it could not.
    QString sendHandOver(const shopfloor::common::HandOver& h);
    void showResend();
    // Offers to send the hand-overs left unsent by an earlier save.
    void offerPendingHandOvers();

    bool ShopFloorConnected = false;
    // The database has no table for the hand-overs still to be sent: said once at the
    // opening, and again at a save that would need it.
    bool HandOverTableMissing = false;
    QStringList RemnantLots;
    // The lots MsfgInfo and msfgSel show, by row; the packing part's preset quantity
    // (txtQTY, 0 when none shows).
    QVector<PackableLot> OfferedLots;
    QVector<PackableLot> ChosenLots;
    qint64 PresetQty = 0;
    int PackEditRow = 0;
    bool shown_ = false;
    bool editing_ = false;
};

}  // namespace shopfloor::packing
