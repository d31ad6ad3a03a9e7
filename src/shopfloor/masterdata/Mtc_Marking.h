#pragma once
// Markings (marking_list): each with a one- or two-digit priority of its own.

#include "shopfloor/masterdata/MasterDataScreen.h"

class QLineEdit;

namespace shopfloor::masterdata {

class Mtc_Marking : public shopfloor::masterdata::MasterDataScreen {
    Q_OBJECT
public:
    explicit Mtc_Marking(QWidget* parent = nullptr);

public slots:
    void cmdNew_Click() override;

protected:
    void initList() override;
    void fillList() override;
    void copyRow(int row) override;
    void clearEditBoxes() override;
    bool canDelete() override;
    bool validate(Mode mode) override;
    void write(Mode mode) override;

private:
    QLineEdit* txtPrio_ = nullptr;
};

}  // namespace shopfloor::masterdata
