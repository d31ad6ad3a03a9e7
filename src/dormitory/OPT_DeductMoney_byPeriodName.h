#pragma once
// Operation - dormitory registration by salary period: a salary year and month and a
// date range. Generate reads the current bed occupancy and stores nothing yet.

#include <QWidget>

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;

namespace dormitory {

class OPT_DeductMoney_byPeriodName : public QWidget {
    Q_OBJECT
public:
    explicit OPT_DeductMoney_byPeriodName(QWidget* parent = nullptr);

    QLabel* Periodno;  // hidden: the chosen year's periodno
    QComboBox* cboPeriod;
    QComboBox* cboMonth;
    QDateTimeEdit* dtpFr;
    QDateTimeEdit* dtpTo;
    QPushButton* cmdGenerate;
    QPushButton* cmdExit;

    // Beds read by the last Generate.
    int bedsRead() const { return bedsRead_; }

public slots:
    void cboPeriod_Click();
    void cmdGenerate_Click();
    void cmdExit_Click();

private:
    void LoadYearList();
    void InitDateRange();
    void GenerateByPeriod();

    int bedsRead_ = 0;
};

}  // namespace dormitory
