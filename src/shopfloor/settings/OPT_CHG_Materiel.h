/*
 * Declares a settings widget whose child controls are public pointers and whose public slots are
 * named after the control and event they handle. Two private helpers sit alongside; their code is
 * not in this header, so nothing here says what the slots do.
 */
#pragma once
// Records which material was loaded on which machine, for which part and process,
// and when.

#include <QWidget>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;

namespace shopfloor::settings {

class OPT_CHG_Materiel : public QWidget {
    Q_OBJECT
public:
    explicit OPT_CHG_Materiel(QWidget* parent = nullptr);

    // Every control pointer starts as nullptr, so code reading these fields must cope with null
    // until they are assigned.
    QDateTimeEdit* dtpTime = nullptr;
    QComboBox* cboPN = nullptr;
    QComboBox* cboProc = nullptr;
    QComboBox* cboLink = nullptr;
    QComboBox* cboMC = nullptr;
    QLineEdit* txtCode = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtLot = nullptr;
    QLineEdit* txtRef = nullptr;
    QLineEdit* txtCheck = nullptr;
    QLineEdit* txtDate = nullptr;
    QLineEdit* txtRT = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;

public slots:
    void cboPN_Click();
    void cboProc_Click();
    void cboLink_Click();
    void dtpTime_Change();
    void cmdSave_Click();
    void cmdExit_Click();

private:
    void ResetMaterialChange();
    QList<QLineEdit*> detailBoxes() const;
};

}  // namespace shopfloor::settings
