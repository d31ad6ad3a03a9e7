#pragma once
// Releases lots on hold: closes the open 'HOLD' step and sets the lot's status 'LP'.

#include "shopfloor/processing/LotHoldScreen.h"

namespace shopfloor::processing {

class Set_Release : public LotHoldScreen {
    Q_OBJECT
public:
    explicit Set_Release(QWidget* parent = nullptr);

    QPushButton* cmdSave = nullptr;

public slots:
    void cmdSave_Click();

protected:
    void loadList() override { LoadHeldLotList(); }

private:
    void LoadHeldLotList();
};

}  // namespace shopfloor::processing
