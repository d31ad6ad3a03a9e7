#pragma once
// Hardware information: the usage assignments (which machine, operator and data
// terminal serve which process) with the machine's line, filtered by process, machine,
// operator and terminal, and their export.

#include "shell/shapes/Enquiry.h"

class QComboBox;

namespace shopfloor::wip {

class QY_Hardware : public shell::Enquiry {
    Q_OBJECT
public:
    explicit QY_Hardware(QWidget* parent = nullptr);

    QComboBox* cboProc = nullptr;
    QComboBox* cboMC = nullptr;
    QComboBox* cboGW21 = nullptr;
    QComboBox* cboOperator = nullptr;

    // An operator entry: the id padded with blanks to 8 characters, " - ", the name.
    static QString operatorItem(const QString& userId, const QString& userName);

    void InitHardwareGrid();
    void LoadHardwareFilters();

public slots:
    void cmdexport_Click() override;

protected:
    db::Session session() const override;
    void setUp() override;
    Statement resultStatement() override;
    void fillResult(const db::Recordset& rs) override;
};

}  // namespace shopfloor::wip
