#pragma once
// Process groups (proc_group).

#include "shopfloor/masterdata/PlainCodeScreen.h"

namespace masterdata {

class Mtc_PGRP : public masterdata::PlainCodeScreen {
    Q_OBJECT
public:
    explicit Mtc_PGRP(QWidget* parent = nullptr);
};

}  // namespace masterdata
