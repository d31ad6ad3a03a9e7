/*
 * Declares the machine screen: MasterDataScreen overrides for list, copy, checks and writes, plus
 * the line drop-down.
 */
#pragma once
// Machines (mc_master), each on one production line.

#include "shopfloor/masterdata/MasterDataScreen.h"

class QComboBox;

namespace shopfloor::masterdata {

class Mtc_Machine : public shopfloor::masterdata::MasterDataScreen {
    Q_OBJECT
public:
    explicit Mtc_Machine(QWidget* parent = nullptr);

protected:
    void initList() override;
    void fillList() override;
    void copyRow(int row) override;
    bool canDelete() override;
    bool validate(Mode mode) override;
    bool validateAfterConfirm(Mode mode) override;
    void write(Mode mode) override;
    void afterWrite(Mode mode) override;

private:
    // Line picker, refilled on each fillList and saved as mc_master.line_id.
    QComboBox* cboLine_ = nullptr;
};

}  // namespace shopfloor::masterdata
