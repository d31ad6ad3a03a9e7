#pragma once
// Defect import: the defects of a lot's serialised chips read from a workbook (serial
// number in column A, defect code in column B, from row 2 down to the first empty
// serial), each row classified as this lot, another lot or no lot, the codes of this
// lot's rows corrected where needed, and saved at one chosen process step; the lot's
// step quantities then follow from its incoming step on. Free use from the main
// window; locked use (lot and process fixed) from the lot screen's "Import Defect".

#include <QString>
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

struct DefectImportRow {
    QString lot;
    QString proc;
    QString serial;
    QString code;
    QString refused;
    int kind = 0;  // 0 nonexistent, 1 this lot, 2 other lot
};

}  // namespace shopfloor::processing

// Moved in memory as it stands: a workbook of many rows grows the list without copying.
Q_DECLARE_TYPEINFO(shopfloor::processing::DefectImportRow, Q_RELOCATABLE_TYPE);

namespace shopfloor::processing {

class OPT_DefectImport : public QWidget {
    Q_OBJECT
public:
    explicit OPT_DefectImport(QWidget* parent = nullptr);

    QWidget* frmHeader = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtLot = nullptr;
    QPushButton* cmdSearch = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtMasterLot = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cboProc = nullptr;
    shell::FlexGrid* msfgData = nullptr;
    shell::FlexGrid* msfgImport = nullptr;
    QLabel* Shape2 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Shape3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Shape1 = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* txtValue = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdExit = nullptr;

    // Import grid columns; kRefused holds why a row of this lot is not written.
    enum ImportColumn { kLot = 0, kProc = 1, kSerial = 2, kCode = 3, kRefused = 4 };

    QString LockedProcess;
    // The lot's master lot as txtMasterLot shows it.
    QString MasterLot;
    int EditRow = 0;
    int EditCol = 0;

    db::Session session() const;
    // The chosen process as stored ("INCOMING" is '00000'); "" for "<ALL>" or none.
    QString chosenProcess() const;

public slots:
    // Looks the lot in txtLot up. procId (as the list shows it) locks the lot and the
    // process; otherwise reselect is chosen again after the reload ("<ALL>" when empty).
    void sSearchResult(const QString& procId, const QString& reselect);
    void cmdSearch_Click() { sSearchResult(QString(), QString()); }
    void txtLot_Change();
    void cboProc_Click();
    void cmdNew_Click();
    void msfgImport_Click();
    void txtValue_LostFocus();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdExport_Click();
    void cmdExit_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void InitImportGrids();
    void ResetImportScreen();
    void LoadDefectWorkbook(const QString& path);
    // Shows why a row is not written ("" when it is) and keeps it with the row.
    void markCode(int row, const QString& refusal);
    // The code of the row under the editor, shown and kept.
    void setCode(const QString& code);
    void hideEditor();
    void setHeaderOpen(bool on);

    // A workbook row as msfgImport shows it (grid row r is imported_[r - 1]).
    using ImportRow = DefectImportRow;
    // The save writes these, with the codes as corrected in the grid's editor.
    QVector<ImportRow> imported_;

    bool inEditorCheck_ = false;
    // Opened by the lot screen with a lot to work on: Exit hands the lot back.
    bool handBack_ = false;
};

}  // namespace shopfloor::processing
