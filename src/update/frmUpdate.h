#pragma once
// Step 1 of the update wizard: the information page and a paced connection display;
// Next leads to the download.

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace update {

class InfoPage;

class frmUpdate : public QWidget {
    Q_OBJECT
public:
    explicit frmUpdate(QWidget* parent = nullptr);

    QLabel* Welcometext = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Connectionstatus = nullptr;
    QProgressBar* UpdateStatus = nullptr;
    QLabel* UpdateYes = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdCloseUpdate = nullptr;
    QPushButton* cmdNext = nullptr;
    QTimer* UpdateTimer = nullptr;
    InfoPage* WebBrowser2 = nullptr;

    void UpdateTimer_Timer();
    void cmdNext_Click();
    void cmdCancel_Click();
    void cmdCloseUpdate_Click();

signals:
    // Next: the wizard moves on to the download.
    void nextRequested();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
};

}  // namespace update
