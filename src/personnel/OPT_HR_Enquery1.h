#pragma once
// Operation - Lot Incoming: the earlier personnel enquiry by department name, with the
// employee picker panel; each search replaces the grid's rows.

#include "personnel/QY_HR_Enquery.h"

class OPT_HR_Enquery1 : public PersonnelPicker {
    Q_OBJECT
public:
    explicit OPT_HR_Enquery1(QWidget* parent = nullptr);

    QWidget* frmItem;
    QPushButton* cmdGenerate;
    QPushButton* cmdExit;
    FlexGrid* MsfgInfo;

public slots:
    void SearchByDepartment();
    void cmdExit_Click();

protected:
    QString departmentListSql() const override;
    QString departmentListField() const override;

private:
    void InitForm();
    void InitGrid();
    void fill(const QVector<db::Recordset>& results);
};
