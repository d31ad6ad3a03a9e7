/*
 * Declares the process-list window: MasterDataScreen hooks for list layout, filling, row copy,
 * delete guard, validation and writing, plus the group and type lists that the constructor
 * creates.
 */
#pragma once
// Process steps (proc_list) with their group and type.

#include "shopfloor/masterdata/MasterDataScreen.h"

class QComboBox;

namespace shopfloor::masterdata {

class Mtc_Process : public shopfloor::masterdata::MasterDataScreen {
    Q_OBJECT
public:
    explicit Mtc_Process(QWidget* parent = nullptr);

protected:
    void initList() override;
    void fillList() override;
    void copyRow(int row) override;
    bool canDelete() override;
    bool validate(Mode mode) override;
    void write(Mode mode) override;

private:
    QComboBox* cboGroup_ = nullptr;
    QComboBox* cboType_ = nullptr;
};

}  // namespace shopfloor::masterdata
