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
    bool validate(const QString& mode) override;
    bool validateAfterConfirm(const QString& mode) override;
    void write(const QString& mode) override;
    void afterWrite(const QString& mode) override;

private:
    QComboBox* cboLine_ = nullptr;
};

}  // namespace shopfloor::masterdata
