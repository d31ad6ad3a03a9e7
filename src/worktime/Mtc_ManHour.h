/*
 * Declares the man-hour code screen: a ListEdit whose overrides supply the list queries, the copy
 * from row to boxes, the delete check, validation and the writes, while ListEdit drives modes and
 * buttons.
 */
#pragma once
// Maintenance - ManHour List: the man-hour codes, each in its group.

#include "shell/shapes/ListEdit.h"

class QComboBox;
class QFrame;

namespace worktime {

class Mtc_ManHour : public shell::ListEdit {
    Q_OBJECT
public:
    explicit Mtc_ManHour(QWidget* parent = nullptr);

    shell::FlexGrid* msfgPGRP;
    QFrame* Frame1;
    QLineEdit* txtID;
    QLineEdit* txtDesc;
    QComboBox* cboGroup;

public slots:
    void cmdEdit_Click() override;

protected:
    void initList() override;
    void fillList() override;
    void copyRow(int row) override;
    bool canDelete() override;
    bool validate(Mode mode) override;
    void write(Mode mode) override;
};

}  // namespace worktime
