#pragma once
// Step 2 of the update wizard: downloads the release archive and its digest, checks
// the one against the other and only then writes the archive into the program folder.
// Finish leads to the unpacking.

#include <QByteArray>
#include <QColor>
#include <QWidget>

#include "update/Digest.h"
#include "update/PacedBar.h"

class QLabel;
class QPushButton;
class QTimer;

namespace update {

class Inet;
class InfoPage;
class StagedFile;
struct Transfer;

class frmUpdate1 : public QWidget {
    Q_OBJECT
public:
    explicit frmUpdate1(QWidget* parent = nullptr);
    ~frmUpdate1() override;

    // The address the download requests.
    QString Dw_Url;

    QLabel* Label1[14] = {};  // 0: the title; 1 to 13: the bars, left to right
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* Image4 = nullptr;
    QLabel* Image5 = nullptr;
    QLabel* Welcometext = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    PacedBar* UpdateStatus = nullptr;  // the sweep moves it every millisecond: drawn once a frame
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdupdate = nullptr;
    QPushButton* cmdFin = nullptr;
    QLabel* Label6 = nullptr;
    Inet* Inet1 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    InfoPage* WebBrowser2 = nullptr;

    void cmdupdate_Click();
    void cmdCancel_Click();
    void cmdFin_Click();
    void Timer1_Timer();
    void Timer2_Timer();

    int chasePosition() const { return chase_; }
    QColor barColor(int index) const;
    // Which hidden picture Image2 shows: "Image3" or "Image4".
    QString image2Picture() const;
    // The digest the written archive was checked against; empty until then.
    QByteArray verifiedDigest() const { return verifiedDigest_; }

signals:
    // The download has ended, with the archive written and checked or not.
    void downloadFinished(bool ok);
    // Finish: the wizard moves on to the unpacking of the archive checked against digest.
    void finishRequested(const QByteArray& digest);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // Saving: checked, the archive is being synced and named off the window's thread.
    enum class Phase { Idle, Archive, Digest, Signature, Saving };
    void Form_Load();
    void transferDone(const Transfer& t);
    void downloadCompleted();
    void downloadFailed(const QString& why);
    void paintBar(int index, const QColor& color);
    void showPicture(QLabel* source);

    short chase_ = 0;
    Phase phase_ = Phase::Idle;
    void signatureDone(const Transfer& t);
    void archiveChecked();
    void archiveSaved(bool ok, const QString& error);
    void dropArchiveFile();
    // The archive goes to its file as it comes in, digested on the way; the file
    // replaces the program folder's archive only once digest and signature hold. A child:
    // dropped while its report is being handled, it is deleted later.
    StagedFile* archiveFile_ = nullptr;
    Sha256 archiveHash_;
    QByteArray archiveDigest_;
    QByteArray digestFile_;  // as the server sent it: the signed bytes
    QByteArray digest_;
    QByteArray verifiedDigest_;
};

}  // namespace update
