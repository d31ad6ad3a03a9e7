#pragma once
// Material information: the materials (components) and their vendors, numbered by the
// system, with spreadsheet export and material-id labels.

#include <QStringList>
#include <functional>

#include "platform/Session.h"
#include "shell/shapes/ListEdit.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace shopfloor::settings {

class Set_Comp_Link : public shell::ListEdit {
    Q_OBJECT
public:
    explicit Set_Comp_Link(QWidget* parent = nullptr);

    // Called inside the save's transaction just before a new material's row is written,
    // with the id about to be used: lets a test play a second workstation that stores
    // the same id at that moment.
    static std::function<void(const QString& id)>& beforeMaterialInsert();

    // The printer command lines of one label: the left half, and the right half unless
    // its id is empty.
    static QStringList labelLines(const QString& leftId, const QString& rightId);

    QTreeWidget* LvData = nullptr;
    QCheckBox* chkViewAll = nullptr;
    QLineEdit* txtLink = nullptr;
    QLineEdit* txtComp = nullptr;
    QComboBox* cboProcID = nullptr;
    QComboBox* cboVDname = nullptr;
    QLineEdit* txtVDdesc = nullptr;
    QLineEdit* txtVDLot = nullptr;
    QLineEdit* txtVDPN = nullptr;
    QLineEdit* txtRef = nullptr;
    QLineEdit* txtPolarity = nullptr;
    QLineEdit* txtShip = nullptr;
    QLineEdit* txtRT = nullptr;
    QLineEdit* txtLeft = nullptr;
    QLineEdit* txtRight = nullptr;

public slots:
    void cmdNew_Click() override;
    void cmdEdit_Click() override;
    void cmdSave_Click() override;
    void cmdCancel_Click() override;
    void cmdExport_Click() override;
    void cmdPrint_Click();
    void chkViewAll_Click();
    void LvData_Click();
    void LvData_ColumnClick(int column);
    void cboVDname_Click();
    void cboVDname_LostFocus();
    void cboProcID_LostFocus();

protected:
    void initList() override;
    void fillList() override;
    bool hasRows() const override;
    int chosenRow() const override;
    void copyRow(int row) override;
    void clearEditBoxes() override;
    bool validate(Mode mode) override;
    void write(Mode mode) override;
    void afterWrite(Mode mode) override;
    void beforeWriteErrorShown(Mode mode) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void LoadMaterialList(bool newestOnly);
    void InitMaterialList();
    void lookUpVendor();
    void setVendorBoxes(bool known, const QString& desc, const QString& pn);
    void FillLabelPair();
    void PrintMaterialLabel(const QString& leftId, const QString& rightId);
    QList<QWidget*> entryBoxes() const;
    // Inside an Edit's transaction: throws Refused when the material is gone or no
    // longer as the list showed it.
    void recheckEdited(const db::Session& s) const;

    // After the reload of a save: the stored material chosen in the list and shown in
    // the boxes (the Material ID box alone when the list does not hold it).
    void showStoredMaterial(const QString& id);

    // A new material's id as the box showed it at Save, and as the save stored it.
    QString idShown_;
    QString idStored_;
    // Set once the save that stored a new material under another id has committed.
    bool storedUnderOtherId_ = false;

    // The list row the boxes were filled from (its texts, column 0 on); empty when
    // the boxes hold no listed material.
    QStringList shown_;

    QPushButton* cmdPrint = nullptr;
    bool sortDescending_ = true;  // the first header click sorts ascending
};

}  // namespace shopfloor::settings
