#pragma once
// Enquiry - Room Changing Information: dormitory check-outs and room changes within a
// date range, narrowed by kind, the place left and an employee number.

#include <QWidget>

namespace shell {
class FlexGrid;
}

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace shell {
class PeriodPickers;
}

namespace dormitory {

class QY_Change_Room : public QWidget {
    Q_OBJECT
public:
    explicit QY_Change_Room(QWidget* parent = nullptr);

    QComboBox* cboHostelNo;
    QComboBox* cboRoomNo;
    QComboBox* ComBedNo;
    QLineEdit* txtName;
    QRadioButton* optAll;
    QRadioButton* optLeaveRoom;
    QRadioButton* optChangeRoom;
    QDateTimeEdit* dtpFm;
    QDateTimeEdit* dtpTo;
    shell::PeriodPickers* period;
    QPushButton* cmdSearch;
    QPushButton* cmdExport;
    QPushButton* cmdExit;
    shell::FlexGrid* msfginfo;

public slots:
    void cboHostelNo_Click();
    void cboRoomNo_Click();
    void dtpFm_Click();
    void dtpTo_Click();
    void cmdSearch_Click();
    void cmdExport_Click();
    void cmdExit_Click();

private:
    void InitResultGrid();
    void LoadHostelList();
    void InitDateRange();
};

}  // namespace dormitory
