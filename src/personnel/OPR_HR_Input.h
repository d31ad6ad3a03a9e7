#pragma once
// Operation - HR Input Information: the layout of a personnel record with a card
// reading. It has no behaviour yet: it reads and stores nothing.

#include <QWidget>

namespace personnel {

class OPR_HR_Input : public QWidget {
    Q_OBJECT
public:
    explicit OPR_HR_Input(QWidget* parent = nullptr);
};

}  // namespace personnel
