#pragma once
// Operation - Shift Working Hours: which work class each attendance shift belongs to.
// The user types no key: both numbers are looked up from the names chosen.

#include "shell/shapes/ListEdit.h"

class QComboBox;
class QFrame;

namespace worktime {

class OPR_ShiftWorkHours : public shell::ListEdit {
    Q_OBJECT
public:
    explicit OPR_ShiftWorkHours(QWidget* parent = nullptr);

    QFrame* Frame3;  // the list
    shell::FlexGrid* msfgUser;
    QFrame* Frame2;  // the edit area
    QLineEdit* txtShiftID;
    QComboBox* cboClassName;
    QComboBox* cboShiftName;
    QLineEdit* txtClassName;  // the chosen class's number

    // The lookups run when a name is chosen, by the user or by code.
    void cboShiftName_Click();
    void cboClassName_Click();

public slots:
    void cmdNew_Click() override;
    void cmdEdit_Click() override;

protected:
    void initList() override;
    void fillList() override;
    void copyRow(int row) override;
    void clearEditBoxes() override;
    bool validate(Mode mode) override;
    void write(Mode mode) override;

private:
    // A lookup: the first record's number into the box; nothing without a record.
    void lookUp(const QString& sql, QComboBox* cbo, QLineEdit* numberBox);
    // A lookup the user set off; a failure is shown.
    void runLookup(void (OPR_ShiftWorkHours::*lookup)());
    // The shift name, then the class name; true when one refused.
    bool shiftOrClassRefused(const QString& noClassMessage);
    // The shift and class numbers looked up again from the names chosen; false (with a
    // message) when a name is gone or the shift is not the row's own.
    bool numbersLookedUpAgain(Mode mode);
    // Chooses the entry equal to text; a change of choice runs the combo's lookup.
    void chooseByCode(QComboBox* cbo, const QString& text, void (OPR_ShiftWorkHours::*lookup)());

    QString editedShiftId_;  // the key of the row being edited
};

}  // namespace worktime
