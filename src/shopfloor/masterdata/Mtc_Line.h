#pragma once
// Production lines (line_master).

#include "shopfloor/masterdata/PlainCodeScreen.h"

namespace masterdata {

class Mtc_Line : public masterdata::PlainCodeScreen {
    Q_OBJECT
public:
    explicit Mtc_Line(QWidget* parent = nullptr);

protected:
    void afterWrite(const QString& mode) override;
};

}  // namespace masterdata
