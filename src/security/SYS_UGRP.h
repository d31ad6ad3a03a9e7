#pragma once
// Security - User Group: the groups users belong to and functions are granted to.
// The list is a list view that stays usable in every mode.

#include "shell/shapes/ListEdit.h"

class QFrame;
class QTreeWidget;
class QTreeWidgetItem;

namespace security {

class SYS_UGRP : public shell::ListEdit {
    Q_OBJECT
public:
    explicit SYS_UGRP(QWidget* parent = nullptr);

    QTreeWidget* lvUserGroup;
    QFrame* Frame1;
    QLineEdit* txtUGid;
    QLineEdit* txtUGDesc;

public slots:
    void lvUserGroup_Click();

protected:
    void initList() override;
    void fillList() override;
    bool hasRows() const override;
    int chosenRow() const override;
    void copyRow(int row) override;
    QString rowIdentity(int row) const override;
    bool canDelete() override;
    bool validate(Mode mode) override;
    void write(Mode mode) override;
    void afterWrite(Mode mode) override;

private:
    QTreeWidgetItem* selectedItem() const;
    QString selectedGroup() const;
};

}  // namespace security
