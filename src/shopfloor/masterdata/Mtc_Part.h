#pragma once
// Part numbers: LTCC parts with their panel geometry, serial numbering and packing
// link, and packing parts with their preset quantity (part_info and ltcc_master).

#include "shopfloor/masterdata/MasterDataScreen.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace shopfloor::masterdata {

class Mtc_Part : public shopfloor::masterdata::MasterDataScreen {
    Q_OBJECT
public:
    explicit Mtc_Part(QWidget* parent = nullptr);

    // The numbering methods in list order (index 1 to 5); the stored code is the
    // first letter of the name.
    static const QStringList& methodNames();
    // Name of a stored numbering code; "" for none or an unknown code.
    static QString methodName(const QString& code);

public slots:
    void cmdNew_Click() override;
    void cmdEdit_Click() override;
    void msfgModule_DblClick();
    void chkPP_Click();
    void cboAction1_Click();
    void cboAction2_Click();
    // Rows x cols into the chips box (the rows and cols boxes losing the focus).
    void txtRows_LostFocus();
    void txtCols_LostFocus() { txtRows_LostFocus(); }

protected:
    void initList() override;
    void fillList() override;
    void clearEditBoxes() override;
    bool canDelete() override;
    bool validate(Mode mode) override;
    void write(Mode mode) override;
    void afterWrite(Mode mode) override;
    QString deleteConfirmText() const override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool isPacking() const;
    static bool isZero(const QString& text);
    // A list's text, "" without a choice.
    static QString choice(const QComboBox* c);
    void refillMethods(QComboBox* c);
    // How far the part is in production: its lots (or packing lots), and its lots
    // packed already.
    long long lotsOf(const QString& id) const;
    long long packedLotsOf(const QString& id) const;
    // Inside an Edit's transaction, the part's row locked: throws Refused when what
    // Edit opened for change may no longer change.
    void recheckEdited(const QString& id);

    // What Edit opened for change: the production fields, and the packing link
    // (while none of the part's lots is packed).
    bool editedInFull_ = false;
    bool editedLink_ = false;

    QLineEdit* txtDesc_ = nullptr;
    QComboBox* cboProj_ = nullptr;
    QLineEdit* txtRows_ = nullptr;
    QLineEdit* txtCols_ = nullptr;
    QCheckBox* chkPP_ = nullptr;
    QComboBox* cboAction1_ = nullptr;
    QComboBox* cboAction2_ = nullptr;
    QComboBox* cboLinkage_ = nullptr;
    QLineEdit* txtChips_ = nullptr;
};

}  // namespace shopfloor::masterdata
