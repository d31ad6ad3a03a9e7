#pragma once
// Projects (proj_info): every part number belongs to one.

#include "shopfloor/masterdata/MasterDataScreen.h"

class Mtc_Project : public masterdata::MasterDataScreen {
    Q_OBJECT
public:
    explicit Mtc_Project(QWidget* parent = nullptr);

protected:
    void initList() override;
    void fillList() override;
    bool validate(const QString& mode) override;
    void write(const QString& mode) override;
};
