#pragma once
// Enquiry - Room Deduct Money by Operators: pickers for a charge period, departments
// and employee types over the registered charges. Its result is not computed yet, so
// View Chart and Export stay disabled.

#include <QWidget>

namespace shell {
class FlexGrid;
}

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace dormitory {

class QY_Deduct_Money : public QWidget {
    Q_OBJECT
public:
    explicit QY_Deduct_Money(QWidget* parent = nullptr);

    QCheckBox* chkDept;
    shell::FlexGrid* msfgDeptNo;
    QComboBox* cboPeriodname;
    QTreeWidget* lstType;
    QLineEdit* txtChoose;  // hidden: number of ticked departments
    QPushButton* cmdGenerate;
    QPushButton* cmdViewChart;
    QPushButton* cmdExport;
    QPushButton* cmdExit;
    shell::FlexGrid* msfgResult;

public slots:
    void chkDept_Click();
    void msfgDeptNo_Click();
    void lstType_ColumnClick(int column);
    void cmdGenerate_Click() {}
    void cmdViewChart_Click();
    void cmdExport_Click();
    void cmdExit_Click();

private:
    void InitDeductMoneyForm();
    void LoadDeptAndTypeLists();
    void RefreshButtons();
    bool HasChartData() const { return false; }
};

}  // namespace dormitory
