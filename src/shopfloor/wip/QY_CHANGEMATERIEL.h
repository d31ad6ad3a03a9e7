#pragma once
// Material changing information: the material changes recorded on machines in a period,
// filtered by process, machine, part and material, with the recording user's name and
// the material's code, vendor and vendor lot, and their export.

#include "shell/shapes/Enquiry.h"

class QComboBox;
class QDateTimeEdit;

namespace shopfloor::wip {

class QY_CHANGEMATERIEL : public shell::Enquiry {
    Q_OBJECT
public:
    explicit QY_CHANGEMATERIEL(QWidget* parent = nullptr);

    QDateTimeEdit* dtpFm = nullptr;
    QComboBox* cboProc = nullptr;
    QComboBox* cboMC = nullptr;
    QComboBox* cboPartNo = nullptr;
    QComboBox* cboComp = nullptr;

    void InitChangeGrid();
    void LoadChangeFilters();

public slots:
    void dtpFm_Change();
    void dtpTo_Change();
    void cmdexport_Click() override;

protected:
    db::Session session() const override;
    void setUp() override;
    Statement resultStatement() override;
    void fillResult(const db::Recordset& rs) override;
};

}  // namespace shopfloor::wip
