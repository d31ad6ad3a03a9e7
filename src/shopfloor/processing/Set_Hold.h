#pragma once
// Puts lots that stand between two steps on hold: a 'HOLD' step in the lot's history
// and the lot's status 'LH'.

#include "shopfloor/processing/LotHoldScreen.h"

namespace shopfloor::processing {

class Set_Hold : public LotHoldScreen {
    Q_OBJECT
public:
    explicit Set_Hold(QWidget* parent = nullptr);

    QPushButton* cmdHold = nullptr;

public slots:
    void cmdHold_Click();

protected:
    void loadList() override { LoadHoldableLotList(); }

private:
    void LoadHoldableLotList();
};

}  // namespace shopfloor::processing
