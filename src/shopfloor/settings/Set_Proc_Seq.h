#pragma once
// Process routes: a part's route built from the available processes, saved as the
// numbered proc_seq rows of the sub item "1.SMT phase" while no lot of the part exists.

#include <QStringList>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace shopfloor::settings {

class Set_Proc_Seq : public QWidget {
    Q_OBJECT
public:
    explicit Set_Proc_Seq(QWidget* parent = nullptr);

    QComboBox* cboProject = nullptr;
    QComboBox* cboItemName = nullptr;
    QComboBox* cboSubItem;  // never shown: every route here is its first entry's
    QTreeWidget* lvProcess = nullptr;
    QTreeWidget* lvSelectedProcess = nullptr;
    QToolButton* cmdRight = nullptr;
    QToolButton* cmdLeft = nullptr;
    QToolButton* cmdMoveUp = nullptr;
    QToolButton* cmdMoveDown = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;

    // True while the chosen part's route must not change.
    bool RouteLocked = false;

public slots:
    void cboProject_Click();
    void cboItemName_Click();
    void cmdRight_Click();
    void cmdLeft_Click();
    void cmdMoveUp_Click();
    void cmdMoveDown_Click();
    void lvSelectedProcess_ItemClick(QTreeWidgetItem* item);
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdExit_Click();

private:
    void Form_Load();
    void InitProcessLists();
    void LoadProjectList();
    static void lvSorder(QTreeWidget* lv);
    void setEditing(bool on);
    void clearLists();
    void swapSteps(int a, int b);
    int selectedRouteIndex() const;
    void selectRouteItem(int index, bool on);
    QString subItem() const;

    QLabel* lblSubItem_ = nullptr;
    // The part's route as it was read ("seq|process"): a save writes only over that.
    QStringList loadedRoute_;
};

}  // namespace shopfloor::settings
