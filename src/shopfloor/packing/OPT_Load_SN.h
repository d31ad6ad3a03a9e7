#pragma once
// Serial numbers for the chips of a lot's panels: the lot check, the panel's chip
// map with its defects, a run of consecutive serials placed by the part's numbering
// code, and the save into panel_info by chip position.

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

namespace shell {
class FlexGrid;
}

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shopfloor::packing {

class OPT_Load_SN : public QWidget {
    Q_OBJECT
public:
    explicit OPT_Load_SN(QWidget* parent = nullptr);

    // The cells (row, column of the map, from 1) in the order in which a numbering
    // code gives them serials 1, 2, 3 ...; empty for "NN"; an unknown code walks as "LU".
    static QVector<QPoint> numberingOrder(const QString& code, int rows, int cols);
    // Spreadsheet-style name of map column j (1 = A, 27 = AA, 52 = AZ, 53 = BA).
    static QString columnName(int j);

    QLineEdit* txtLot = nullptr;
    QComboBox* cboPanel = nullptr;
    QLineEdit* txtMax = nullptr;
    QLineEdit* txtPartNo = nullptr;
    QLineEdit* txtSN = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Shape1 = nullptr;
    QLabel* Label7 = nullptr;
    shell::FlexGrid* msfgMap = nullptr;
    QPushButton* cmdGenerate = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdExit = nullptr;

public slots:
    void LoadLotForSerial();
    void cboPanel_Click();
    void cmdGenerate_Click();
    void msfgMap_Click();
    void cmdSave_Click();
    void cmdReset_Click();
    void cmdExit_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void InitSerialMapGrid(int rows, int cols);
    void ClearMap(bool resetColours = true);
    void LoadPanelMap(const QString& panel);
    void FillMapByNumbering(const QString& code);
    bool AllCellsFilled() const;
    void ResetSerialEntry();
    // The lot's serials are complete and it has entered the part's first serial step.
    bool serialsLocked(const QString& lot, const QString& part) const;
    // Refuses a held or completed lot with its message; true when refused.
    bool refuseByStatus(const QString& lot);
    // Shows a serial number at a map cell and keeps it.
    void setMapCell(int row, int col, const QString& serial);
    // Shows the lot's chip count and part, and keeps them.
    void showLotPart(const QString& chips, const QString& part);
    int cellCount() const { return PanelRows * PanelCols; }

    int ChipCount = 0;
    int PanelRows = 0;
    int PanelCols = 0;
    bool PanelHasChipRows = false;
    // The panel's chip rows as last shown; a save refuses a panel changed since.
    QStringList ShownChipRows;
    QStringList GeneratedSerials;
    // What the map shows, row-major: the serial numbers a save writes.
    int MapCols = 0;
    QStringList MapSerials;
    // The chip count and part the boxes show, as the lookup found them.
    int ShownChips = 0;
    QString ShownPart;
    bool checking_ = false;
    bool shown_ = false;
};

}  // namespace shopfloor::packing
