#pragma once
// Security - Function List: the function ids that the main window's commands check,
// with their descriptions. Rows are added and changed, never deleted.

#include "shell/shapes/ListEdit.h"

class QFrame;
class QLabel;

namespace security {

class SYS_Function : public shell::ListEdit {
    Q_OBJECT
public:
    explicit SYS_Function(QWidget* parent = nullptr);

    shell::FlexGrid* msfgFunc;
    QFrame* Frame1;
    QLabel* Label1;
    QLabel* Label5;
    QLineEdit* txtID;
    QLineEdit* txtDesc;

protected:
    void initList() override;
    void fillList() override;
    bool validate(Mode mode) override;
    void write(Mode mode) override;
};

}  // namespace security
