#pragma once
// Defect modification: a lot's chip defects corrected panel by panel on the chip map
// for one process step, then the lot's step quantities brought in line with the new
// defect counts from that step on. Free use from the main window; locked use (lot
// and process fixed) from the lot screen's "Defect" button.

#include <QHash>
#include <QPair>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include "platform/Session.h"

namespace shell {
class FlexGrid;
}

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shopfloor::processing {

class OPT_Defect : public QWidget {
    Q_OBJECT
public:
    explicit OPT_Defect(QWidget* parent = nullptr);

    QWidget* frmHeader = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtLot = nullptr;
    QPushButton* cmdSearch = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtMasterLot = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* txtQTY = nullptr;
    shell::FlexGrid* msfgPanel = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cboProc = nullptr;
    shell::FlexGrid* msfgMap = nullptr;
    QLabel* Shape2 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Shape1 = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* txtValue = nullptr;
    QPushButton* cmdMapSave = nullptr;
    QPushButton* cmdMapCancel = nullptr;
    QPushButton* cmdExit = nullptr;

    int MaxChips = 0;
    int PanelRows = 0;
    int PanelCols = 0;
    // The process given by the lot screen; empty in free use.
    QString LockedProcess;
    // The lot's master lot as txtMasterLot shows it.
    QString MasterLot;
    // The panels msfgPanel lists, by data row (row r is ListedPanels[r - 1]).
    QStringList ListedPanels;
    // Position k: its loaded defect code and the process that recorded it.
    QVector<QPair<QString, QString>> PanelCells;
    int EditRow = 0;
    int EditCol = 0;

    db::Session session() const;

    // The chosen process as stored ("INCOMING" is '00000'); "" for "<ALL>" or none.
    QString chosenProcess() const;

public slots:
    // Looks the lot in txtLot up; a process locks the lot and the process.
    void sSearchResult(const QString& procId);
    void cmdSearch_Click() { sSearchResult(QString()); }
    void txtLot_Change();
    void msfgPanel_Click();
    void msfgPanel_DblClick();
    void cboProc_Click();
    void msfgMap_Click();
    void txtValue_LostFocus();
    void cmdMapSave_Click();
    void cmdMapCancel_Click();
    void cmdExit_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void InitDefectScreen();
    void LoadLotPanels(const QString& lotNo);
    void showPanel(bool editing);
    void drawMap();
    void hideEditor();
    QString lot() const;

    bool inEditorCheck_ = false;
    // Opened by the lot screen with a lot to work on: Exit hands the lot back.
    bool handBack_ = false;
    // The panel on the map and its chip rows as they were shown.
    QString shownPanel_;
    QStringList shownChips_;
    // What a cell of the map shows, by map_id: its code, and whether the code is the
    // chosen step's or another step's (its colour). A cell not listed is empty.
    enum class CodeOwner { None, ThisStep, OtherStep };
    struct MapCell {
        QString code;
        CodeOwner owner = CodeOwner::None;
    };
    QHash<int, MapCell> mapCells_;
};

}  // namespace shopfloor::processing
