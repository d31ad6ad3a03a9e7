#pragma once
// Status codes (status_list): added and renamed, never removed.

#include "shopfloor/masterdata/MasterDataScreen.h"

namespace shopfloor::masterdata {

class Mtc_Status : public shopfloor::masterdata::MasterDataScreen {
    Q_OBJECT
public:
    explicit Mtc_Status(QWidget* parent = nullptr);

protected:
    void initList() override;
    void fillList() override;
    bool validate(Mode mode) override;
    void write(Mode mode) override;
};

}  // namespace shopfloor::masterdata
