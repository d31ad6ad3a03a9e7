#pragma once
// Queue-time reminders: per route step of a part, whether the queue-time alert
// watches it, its standard queue time (hours) and how early the reminder starts
// (minutes).

#include <QStringList>
#include <QWidget>

namespace shell {
class FlexGrid;
}

class QComboBox;
class QLineEdit;
class QPushButton;

namespace shopfloor::settings {

class Set_Proc_Remind : public QWidget {
    Q_OBJECT
public:
    explicit Set_Proc_Remind(QWidget* parent = nullptr);

    QComboBox* cboProject = nullptr;
    QComboBox* cboItemName = nullptr;
    shell::FlexGrid* msfgData = nullptr;
    QLineEdit* txtValue;  // the cell editor, laid over a time cell of a ticked row
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;

    // The cell the editor was opened on.
    long EditRow = 0;
    long EditCol = 0;

public slots:
    void cboProject_Click();
    void cboItemName_Click();
    void msfgData_Click();
    void msfgData_DblClick();
    void txtValue_LostFocus();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdExit_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Form_Load();
    void InitQueueTimeGrid();
    void LoadProjectList();
    static void FormatQueueRow(shell::FlexGrid* grid, int row);
    void dropEditor();

    bool closingEditor_ = false;
    // The steps as they were read: a save writes only over those.
    QStringList loaded_;
};

}  // namespace shopfloor::settings
