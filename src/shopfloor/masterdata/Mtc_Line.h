/*
 * Declares the production line screen, a PlainCodeScreen that adds only an afterWrite override.
 */
#pragma once
// Production lines (line_master).

#include "shopfloor/masterdata/PlainCodeScreen.h"

namespace shopfloor::masterdata {

class Mtc_Line : public shopfloor::masterdata::PlainCodeScreen {
    Q_OBJECT
public:
    explicit Mtc_Line(QWidget* parent = nullptr);

protected:
    void afterWrite(Mode mode) override;
};

}  // namespace shopfloor::masterdata
