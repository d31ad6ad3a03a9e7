#pragma once
// Security - Process Grant: which shop-floor processes a user group may operate.

#include "security/SYS_Grant.h"

namespace security {

class SYS_Process_Grant : public security::GrantScreen {
    Q_OBJECT
public:
    explicit SYS_Process_Grant(QWidget* parent = nullptr);
    shell::FlexGrid* msfgData;
    void ShowGroupProcessGrants(const QString& group) { markGrants(group); }
};

}  // namespace security
