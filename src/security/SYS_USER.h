#pragma once
// Security - User Information: the users who may log in, with their names and groups.

#include "shell/shapes/ListEdit.h"

class QComboBox;
class QFrame;

namespace security {

class SYS_USER : public shell::ListEdit {
    Q_OBJECT
public:
    explicit SYS_USER(QWidget* parent = nullptr);

    shell::FlexGrid* msfgUser;
    QFrame* Frame3;  // the list
    QFrame* Frame2;  // the edit area
    QLineEdit* txtUserID;
    QLineEdit* txtFullName;
    QComboBox* cboGp;

protected:
    void initList() override;
    void fillList() override;
    void copyRow(int row) override;
    bool canEdit() override;
    bool canDelete() override;
    bool validate(Mode mode) override;
    void write(Mode mode) override;

private:
    bool groupRuleRefuses();
    // The name, the group and the group rule, in this order; true when one refused.
    bool nameOrGroupRefused(const QString& noGroupMessage);
};

}  // namespace security
