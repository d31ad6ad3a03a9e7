#pragma once
// Defect codes (defect_code); a code recorded on panels or named by remarks stays.

#include "shopfloor/masterdata/MasterDataScreen.h"

namespace shopfloor::masterdata {

class Mtc_Defect : public shopfloor::masterdata::MasterDataScreen {
    Q_OBJECT
public:
    explicit Mtc_Defect(QWidget* parent = nullptr);

protected:
    void initList() override;
    void fillList() override;
    bool canDelete() override;
    bool validate(Mode mode) override;
    void write(Mode mode) override;
};

}  // namespace shopfloor::masterdata
