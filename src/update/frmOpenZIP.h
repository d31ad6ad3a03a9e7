#pragma once
// Step 3 of the update wizard: unpacks the downloaded archive into the program
// folder, puts the new program file in place of the running one, starts it and ends
// the program. A failure leaves the installation as it was and says why.

#include <QByteArray>
#include <QWidget>

class QLabel;
class QPushButton;

namespace update {

class InfoPage;

class frmOpenZIP : public QWidget {
    Q_OBJECT
public:
    explicit frmOpenZIP(QWidget* parent = nullptr);

    QPushButton* cmdOK = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label2 = nullptr;
    InfoPage* WebBrowser2 = nullptr;

    // The digest the archive was checked against when it was downloaded.
    void setExpectedDigest(const QByteArray& digest) { expectedDigest_ = digest; }
    void cmdOK_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
    void failed(const QString& why);
    QByteArray expectedDigest_;
};

}  // namespace update
