#pragma once
// Data terminals (dt200_info), addressed by their gateway's IP address.

#include "shopfloor/masterdata/MasterDataScreen.h"

namespace shopfloor::masterdata {

class Mtc_DT200 : public shopfloor::masterdata::MasterDataScreen {
    Q_OBJECT
public:
    explicit Mtc_DT200(QWidget* parent = nullptr);

protected:
    void initList() override;
    void fillList() override;
    void copyRow(int row) override;
    bool canDelete() override;
    bool validate(Mode mode) override;
    void write(Mode mode) override;
};

}  // namespace shopfloor::masterdata
