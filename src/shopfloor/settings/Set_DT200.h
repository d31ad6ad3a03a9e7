#pragma once
// Usage control: which machines run which process, which operators work on each
// machine, and through which data-terminal gateway the machine is reached (equip_list).
// A row is changed by deleting it and adding it again; there is no Edit.

#include <functional>

#include "platform/Session.h"
#include "shell/shapes/ListEdit.h"

class QComboBox;
class QFrame;

namespace shopfloor::settings {

class Set_DT200 : public shell::ListEdit {
    Q_OBJECT
public:
    explicit Set_DT200(QWidget* parent = nullptr);

    shell::FlexGrid* msfgData;
    QFrame* Frame1;
    QComboBox* cboProc;
    QComboBox* cboOperator;
    QComboBox* cboMC;
    QComboBox* cboGW21;

    // Runs between the save's checks and its transaction: lets a test play a second
    // workstation that saves at that moment.
    static std::function<void()>& beforeWrite();

    // An operator item: the id padded to 8 characters, " - ", the name.
    static QString operatorItem(const QString& userId, const QString& userName);

public slots:
    void cmdNew_Click() override;
    void cmdExport_Click() override;

protected:
    void initList() override;
    void fillList() override;
    void copyRow(int row) override;
    void clearEditBoxes() override;
    bool validate(Mode mode) override;
    bool validateAfterConfirm(Mode mode) override;
    void write(Mode mode) override;
    void afterWriteFailed(Mode mode) override;

private:
    QString chosenOperatorId() const;
    // Whether the chosen process, machine and operator have a row already.
    bool assigned(const db::Session& s) const;
};

}  // namespace shopfloor::settings
