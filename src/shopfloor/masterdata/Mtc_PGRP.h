#pragma once
// Process groups (proc_group).

#include "shopfloor/masterdata/MasterDataScreen.h"

class Mtc_PGRP : public masterdata::MasterDataScreen {
    Q_OBJECT
public:
    explicit Mtc_PGRP(QWidget* parent = nullptr);

protected:
    void initList() override;
    void fillList() override;
    bool validate(const QString& mode) override;
    void write(const QString& mode) override;
};
