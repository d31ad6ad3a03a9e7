#pragma once
// Projects (proj_info): every part number belongs to one.

#include "shopfloor/masterdata/PlainCodeScreen.h"

namespace shopfloor::masterdata {

class Mtc_Project : public shopfloor::masterdata::PlainCodeScreen {
    Q_OBJECT
public:
    explicit Mtc_Project(QWidget* parent = nullptr);
};

}  // namespace shopfloor::masterdata
