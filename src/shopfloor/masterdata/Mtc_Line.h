#pragma once
// Production lines (line_master).

#include "shopfloor/masterdata/MasterDataScreen.h"

class Mtc_Line : public masterdata::MasterDataScreen {
    Q_OBJECT
public:
    explicit Mtc_Line(QWidget* parent = nullptr);

protected:
    void initList() override;
    void fillList() override;
    bool validate(const QString& mode) override;
    void write(const QString& mode) override;
    void afterWrite(const QString& mode) override;
};
