/*
 * Declares the process group screen, a PlainCodeScreen with no overrides.
 */
#pragma once
// Process groups (proc_group).

#include "shopfloor/masterdata/PlainCodeScreen.h"

namespace shopfloor::masterdata {

class Mtc_PGRP : public shopfloor::masterdata::PlainCodeScreen {
    Q_OBJECT
public:
    explicit Mtc_PGRP(QWidget* parent = nullptr);
};

}  // namespace shopfloor::masterdata
