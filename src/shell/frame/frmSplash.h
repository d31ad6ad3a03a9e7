#pragma once
// The start-up window: shows the version, asks the update server for the current
// one, and hands over to the update wizard or the login window.

#include <QTimer>
#include <QWidget>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace shell {

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    // Loads the version document and writes its trimmed /root/SoftVersion text into
    // txtLoadXMLVersion; leaves the box as it was when it cannot be read, is longer than
    // a version document can be, or has not come in by the check's deadline.
    void ReadServerVersion();
    // The bytes of the version document's answer that the last check read.
    qint64 versionBytesRead() const { return versionBytesRead_; }
    // The check's deadline (0: the built-in one); tests shorten it.
    static void setVersionCheckDeadlineMs(int ms);
    // Parses a version document; empty when it has no /root/SoftVersion.
    static QString versionFromDocument(const QByteArray& xml, bool* ok = nullptr);
    void ChooseUpdateOrLogin();

    QLineEdit* txtLoadXMLVersion = nullptr;
    QLabel* lblVersion = nullptr;
    QTimer* Timer1 = nullptr;

signals:
    void loginRequested();

protected:
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void unloadNow();
    bool unloaded_ = false;
    qint64 versionBytesRead_ = 0;
    QFrame* Picture1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
};

}  // namespace shell
