#pragma once
// The function grant: ticks the functions a user group may use (function_list into
// function_grant).

#include "security/GrantScreen.h"

namespace shell {
class FlexGrid;
}

namespace security {

class SYS_Grant : public security::GrantScreen {
    Q_OBJECT
public:
    explicit SYS_Grant(QWidget* parent = nullptr);
    shell::FlexGrid* msfgFunc;
    void ShowGroupGrants(const QString& group) { markGrants(group); }
};

}  // namespace security
