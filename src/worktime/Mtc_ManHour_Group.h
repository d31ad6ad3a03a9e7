#pragma once
// Maintenance - ManHour Group: the groups that man-hour codes belong to.

#include "shell/shapes/ListEdit.h"

class QFrame;

namespace worktime {

class Mtc_ManHour_Group : public shell::ListEdit {
    Q_OBJECT
public:
    explicit Mtc_ManHour_Group(QWidget* parent = nullptr);

    shell::FlexGrid* msfgManHourGroup;
    QFrame* Frame1;
    QLineEdit* txtID;
    QLineEdit* txtDesc;

public slots:
    void cmdDelete_Click() override;
    void cmdSave_Click() override;

protected:
    void initList() override;
    void fillList() override;
    bool validate(Mode mode) override;
    void write(Mode mode) override;

private:
    // LoadManHourGroupList and the grid enabled again; a failing reload is shown.
    void reloadList();
    // The group code as Edit, Delete and the stored key use it.
    QString groupCode() const;
};

}  // namespace worktime
