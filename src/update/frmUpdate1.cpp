/*
 * Second wizard step: downloads the archive into a staged file while hashing each piece, then
 * fetches the published SHA-256 digest file and, when a release key is set, its signature, and
 * only after both checks commits the staged file in place of the folder's archive. phase_ steers
 * transferDone through Archive, Digest and Signature, each transfer's end starting the next one or
 * calling downloadFailed, and the commit's result comes back through archiveSaved. Success stores
 * the verified digest for Finish, which emits it to the wizard; any failure drops the partial
 * file, resets the display and re-enables Update. The two timers only animate.
 */
#include "update/frmUpdate1.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "platform/Prompt.h"
#include "shell/frame/Shell.h"
#include "update/Digest.h"
#include "update/Inet.h"
#include "update/InfoPage.h"
#include "update/Signature.h"
#include "update/StagedFile.h"
#include "update/UpdateEnv.h"
#include "update/WizardLook.h"
#include "update/modZip.h"

namespace update {

namespace {

const QColor kBlack(0, 0, 0);
const QColor kRed(0xFF, 0, 0);

// A small picture: a globe-like disc with or without the download arrow.
QPixmap picture(const QColor& disc, bool arrow) {
    // A 32×32 transparent pixmap with a disc inset 3 pixels and, when asked, a white downward
    // arrow ending at (16, 22).
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(disc);
    p.setPen(Qt::darkGray);
    p.drawEllipse(3, 3, 26, 26);
    if (arrow) {
        p.setPen(QPen(Qt::white, 3));
        p.drawLine(16, 8, 16, 22);
        p.drawLine(10, 16, 16, 22);
        p.drawLine(22, 16, 16, 22);
    }
    return pm;
}

QLabel* pictureLabel(QWidget* parent, const char* name, const QPixmap& pm) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setPixmap(pm);
    l->setFixedSize(pm.size());
    return l;
}

}  // namespace

frmUpdate1::frmUpdate1(QWidget* parent) : QWidget(parent) {
    setObjectName("frmUpdate1");
    const WizardLook look = buildWizardLook(this, QStringLiteral("软件自动升级 - 第二步骤"));
    WebBrowser2 = look.browser;
    QWidget* frame = look.title->parentWidget();

    // Position 0 of Label1 is the title label itself, so the strips take positions 1 to 13.
    Label1[0] = look.title;
    Label1[0]->setObjectName("Label1_0");
    Image3 = pictureLabel(frame, "Image3", picture(QColor(0x20, 0xA0, 0x20), true));
    Image4 = pictureLabel(frame, "Image4", picture(QColor(0x30, 0x60, 0xC0), false));
    Image3->hide();
    Image4->hide();
    // Image2 is the picture on show: it starts as Image4's pixmap, and its "picture" property
    // names the source so image2Picture can read it back.
    Image2 = pictureLabel(frame, "Image2", Image4->pixmap());
    Image2->setProperty("picture", QStringLiteral("Image4"));
    Image5 = pictureLabel(frame, "Image5", picture(QColor(0xC0, 0x80, 0x20), true));
    look.titleRow->addWidget(Image2);
    look.titleRow->addWidget(Image5);

    Welcometext = new QLabel(QStringLiteral("请继续..."), frame);
    Welcometext->setObjectName("Welcometext");
    styleLabel(Welcometext, "blue", QStringLiteral("Arial"), 9.6, true, true);
    Label2 = new QLabel(
        QStringLiteral("请点击“更新”按钮，在更新的时候，如果在您要取消此更新的任何时间请点击取消按钮。"), frame);
    Label2->setObjectName("Label2");
    Label2->setWordWrap(true);
    styleLabel(Label2, "blue", QStringLiteral("Arial"), 9);

    auto* bars = new QHBoxLayout;
    bars->setSpacing(2);
    // Thirteen 2-pixel strips, positions 1 to 13, all black at first; the chase timer runs a red
    // strip along them.
    for (int i = 1; i <= 13; ++i) {
        Label1[i] = new QLabel(frame);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setFixedHeight(2);
        Label1[i]->setAutoFillBackground(true);
        // Works because autofill is on: paintBar recolours the palette's Window colour, which
        // autofill paints.
        paintBar(i, kBlack);
        bars->addWidget(Label1[i]);
    }

    Label3 = new QLabel(QStringLiteral("已经建立起连接！"), frame);
    Label3->setObjectName("Label3");
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setStyleSheet("QLabel { color: black; font-weight: normal; }");
    UpdateStatus = new PacedBar(frame);
    UpdateStatus->setObjectName("UpdateStatus");
    UpdateStatus->setAccessibleName("UpdateStatus");
    UpdateStatus->setRange(0, 100);
    UpdateStatus->setValue(0);

    cmdCancel = new QPushButton(QStringLiteral("退出"), frame);
    cmdCancel->setObjectName("cmdCancel");
    cmdupdate = new QPushButton(QStringLiteral("更新"), frame);
    cmdupdate->setObjectName("cmdupdate");
    cmdupdate->setEnabled(false);
    cmdFin = new QPushButton(QStringLiteral("完成"), frame);
    cmdFin->setObjectName("cmdFin");
    cmdFin->setEnabled(false);
    for (QPushButton* b : {cmdCancel, cmdupdate, cmdFin}) b->setStyleSheet("font-weight: normal;");

    Label6 = new QLabel(frame);
    Label6->setObjectName("Label6");
    Label6->setWordWrap(true);
    Label6->setMinimumHeight(36);
    Label6->setStyleSheet("QLabel { background: #C0C0C0; color: black; font-weight: normal; }");

    look.body->addWidget(Welcometext);
    look.body->addWidget(Label2);
    look.body->addLayout(bars);
    look.body->addWidget(Label3);
    look.body->addWidget(UpdateStatus);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    buttons->addWidget(cmdupdate);
    buttons->addStretch();
    buttons->addWidget(cmdFin);
    look.body->addLayout(buttons);
    look.body->addWidget(Label6);

    Inet1 = new Inet(this);
    Inet1->setObjectName("Inet1");
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // Timer1 moves the red strip every 100 ms; Timer2 paces the bar as fast as ticks come.
    Timer1->setInterval(100);
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setInterval(1);

    connect(Timer1, &QTimer::timeout, this, &frmUpdate1::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &frmUpdate1::Timer2_Timer);
    connect(cmdupdate, &QPushButton::clicked, this, &frmUpdate1::cmdupdate_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmUpdate1::cmdCancel_Click);
    connect(cmdFin, &QPushButton::clicked, this, &frmUpdate1::cmdFin_Click);
    connect(Inet1, &Inet::done, this, &frmUpdate1::transferDone);
    connect(Inet1, &Inet::progress, this, [this](qint64 received, qint64 total) {
        // Only the archive's progress is shown, so the small digest and signature fetches leave
        // the byte count in place.
        if (phase_ != Phase::Archive) return;
        Label6->setText(total > 0 ? QStringLiteral("已下载 %1 / %2 字节").arg(received).arg(total)
                                  : QStringLiteral("已下载 %1 字节").arg(received));
    });

    fixWindowSize(this, 6564, 7020);
    Form_Load();
}

// The archive's file, a child, goes with the window and leaves nothing.
frmUpdate1::~frmUpdate1() { Inet1->Cancel(); }

void frmUpdate1::Form_Load() {
    shell::PlaceChildForm(this);
    setWindowTitle(wizardCaption(QStringLiteral("第二步骤")));
    WebBrowser2->Navigate(informationPageAddress());
}

// Reads back the Window colour paintBar set, so a strip's state can be checked.
QColor frmUpdate1::barColor(int index) const { return Label1[index]->palette().color(QPalette::Window); }

QString frmUpdate1::image2Picture() const { return Image2->property("picture").toString(); }

void frmUpdate1::paintBar(int index, const QColor& color) {
    // Position 0 is the title, whose background is transparent: nothing shows.
    if (index < 1 || index > 13) return;
    QPalette pal = Label1[index]->palette();
    pal.setColor(QPalette::Window, color);
    Label1[index]->setPalette(pal);
}

void frmUpdate1::showPicture(QLabel* source) {
    Image2->setPixmap(source->pixmap());
    // The source's object name follows the pixmap, so image2Picture always names the image shown.
    Image2->setProperty("picture", source->objectName());
}

void frmUpdate1::cmdupdate_Click() {
    // Also ignored while the verified archive is being committed (Saving), not only while a
    // transfer runs.
    if (Inet1->StillExecuting() || phase_ != Phase::Idle) return;  // one download at a time
    // The animation starts before the checks below; a refusal goes through downloadFailed, which
    // stops it again.
    Timer2->start();
    Label2->setText(QStringLiteral("请稍候...当我们下载并更新您的相应软件......这个过程应该不会超过几分钟..."));
    Label3->setText(QStringLiteral("请等待,正在下载更新..."));
    Timer1->start();
    Dw_Url = archiveAddress();
    // Results of an earlier attempt are cleared, so none of them can reach the checks or Finish.
    verifiedDigest_.clear();
    digestFile_.clear();
    digest_.clear();
    Label6->clear();
    // Without the maker's key only TLS vouches for the server.
    if (releasePublicKey().isEmpty() && !Dw_Url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return downloadFailed(
            QStringLiteral("没有设置发布签名的公钥（Update/PublicKey），只接受 https 的更新服务器地址，"
                           "已拒绝此次更新。"));
    const QString path = modZip::AddBackSlash(programFolder()) + QLatin1String(kArchiveName);
    // Any staged file left from an earlier attempt is discarded before a new one is made, so only
    // one exists.
    dropArchiveFile();
    archiveFile_ = new StagedFile(path, this);
    if (!archiveFile_->open())
        return downloadFailed(QStringLiteral("无法保存更新文件：") + path + QStringLiteral("（") +
                              archiveFile_->errorString() + QStringLiteral("）"));
    // Connected once per staged file; dropArchiveFile disconnects it, so a dropped file's late
    // signal never arrives.
    connect(archiveFile_, &StagedFile::committed, this, &frmUpdate1::archiveSaved);
    // Reset so the computed digest covers only this download's bytes.
    archiveHash_.reset();
    archiveDigest_.clear();
    phase_ = Phase::Archive;
    // The callback captures this attempt's file by value rather than reading archiveFile_, which
    // later steps change.
    StagedFile* file = archiveFile_;
    // Each piece is hashed and then written; a failed write returns false with the reason filled
    // in *why, and maxArchiveBytes() bounds the download.
    Inet1->OpenURL(Dw_Url, maxArchiveBytes(), [this, file, path](const QByteArray& piece, QString* why) {
        archiveHash_.add(piece);
        if (file->write(piece)) return true;
        *why = QStringLiteral("无法保存更新文件：") + path + QStringLiteral("（") + file->errorString() +
               QStringLiteral("）");
        return false;
    });
}

void frmUpdate1::transferDone(const Transfer& t) {
    if (phase_ == Phase::Archive) {
        if (!t.ok) return downloadFailed(QStringLiteral("下载更新文件失败：") + t.error);
        // The digest of every received piece, compared below with the published one.
        archiveDigest_ = archiveHash_.hex();
        phase_ = Phase::Digest;
        Inet1->OpenURL(digestAddress(), kSmallFileMaxBytes);
        return;
    }
    // Signature results go to signatureDone; a done signal arriving in Idle or Saving is ignored.
    if (phase_ == Phase::Signature) return signatureDone(t);
    if (phase_ != Phase::Digest) return;
    const QString digestName = QLatin1String(kArchiveName) + QLatin1String(kDigestEnding);
    if (!t.ok)
        return downloadFailed(QStringLiteral("无法取得更新文件的 SHA-256 校验值（") + digestName +
                              QStringLiteral("）：") + t.error + QStringLiteral("\n已拒绝此次更新。"));
    // An empty result means the file could not be parsed; the parsed value is compared byte for
    // byte with the hex of the received archive, so both must be in the same form.
    const QByteArray digest = parseDigestFile(t.data);
    if (digest.isEmpty())
        return downloadFailed(QStringLiteral("更新文件的 SHA-256 校验值（") + digestName +
                              QStringLiteral("）格式不正确，已拒绝此次更新。"));
    if (archiveDigest_ != digest)
        return downloadFailed(QStringLiteral("下载的更新文件与服务器发布的 SHA-256 校验值不符，已拒绝此次更新。"));
    // The raw digest file is kept because the signature is checked over its bytes, not over the
    // archive.
    digestFile_ = t.data;
    digest_ = digest;
    // Without a key, the https-only rule applied at Update is the only check on the source, and
    // the commit follows at once.
    if (releasePublicKey().isEmpty()) return archiveChecked();
    phase_ = Phase::Signature;
    Inet1->OpenURL(signatureAddress(), kSmallFileMaxBytes);
}

void frmUpdate1::signatureDone(const Transfer& t) {
    const QString sigName =
        QLatin1String(kArchiveName) + QLatin1String(kDigestEnding) + QLatin1String(kSignatureEnding);
    const SignatureCheck check =
        t.ok ? verifySignature(releasePublicKey(), digestFile_, t.data) : SignatureCheck::Missing;
    switch (check) {
    case SignatureCheck::Valid: return archiveChecked();
    case SignatureCheck::Missing:
        return downloadFailed(QStringLiteral("无法取得更新文件的签名（") + sigName + QStringLiteral("）") +
                              (t.ok ? QString() : QStringLiteral("：") + t.error) +
                              QStringLiteral("\n已拒绝此次更新。"));
    case SignatureCheck::Invalid:
        return downloadFailed(QStringLiteral("更新文件的签名（") + sigName +
                              QStringLiteral("）不是发布者的签名，已拒绝此次更新。"));
    case SignatureCheck::BadKey:
        return downloadFailed(
            QStringLiteral("设置中的发布公钥（Update/PublicKey）不是 Ed25519 公钥，已拒绝此次更新。"));
    }
}

void frmUpdate1::archiveChecked() {
    // Only now does the received archive take the place of the folder's archive, once it
    // is on the disk: synced and named on a thread of its own, the window going on.
    phase_ = Phase::Saving;
    // The result arrives through committed, connected at Update, in archiveSaved.
    archiveFile_->commit();
}

void frmUpdate1::archiveSaved(bool ok, const QString& error) {
    // A commit result arriving after a cancel or failure finds phase_ no longer Saving and is
    // dropped.
    if (phase_ != Phase::Saving) return;
    // Read before dropArchiveFile, which nulls the pointer.
    const QString path = archiveFile_->fileName();
    dropArchiveFile();
    if (!ok)
        return downloadFailed(QStringLiteral("无法保存更新文件：") + path + QStringLiteral("（") + error +
                              QStringLiteral("）"));
    // Set only here, after the commit succeeded: Finish passes on nothing else.
    verifiedDigest_ = digest_;
    downloadCompleted();
}

void frmUpdate1::dropArchiveFile() {
    if (!archiveFile_) return;
    archiveFile_->discard();
    disconnect(archiveFile_, nullptr, this, nullptr);
    archiveFile_->deleteLater();  // it may be telling its end just now
    archiveFile_ = nullptr;
}

void frmUpdate1::downloadCompleted() {
    phase_ = Phase::Idle;

    Label3->setText(QStringLiteral("下载更新"));
    Timer1->stop();
    // chase_ + 1 is the strip the last tick painted red (chase_ 12 gives strip 13); blackening it
    // clears the chase.
    paintBar(chase_ + 1, kBlack);
    showPicture(Image4);
    cmdFin->setEnabled(true);
    cmdCancel->setEnabled(false);
    cmdupdate->setEnabled(false);
    Inet1->Cancel();

    Welcometext->setText(QStringLiteral("完成..."));
    UpdateStatus->setValue(100);
    Timer2->stop();
    Label3->setText(QStringLiteral("下载完成"));
    Label6->setText(QStringLiteral("您已成功下载了此更新的文件") + programFolder() + u'/' +
                    QLatin1String(kArchiveName) + QStringLiteral(" 请稍候，我们会自动安装这个软件 "));
    emit downloadFinished(true);
}

void frmUpdate1::downloadFailed(const QString& why) {
    // Said plainly; Finish stays off, and Update may be tried again.
    phase_ = Phase::Idle;
    Inet1->Cancel();
    dropArchiveFile();  // the partial file goes, the folder's archive stays as it was
    Timer1->stop();
    Timer2->stop();
    paintBar(chase_ + 1, kBlack);
    showPicture(Image4);
    UpdateStatus->setValue(0);
    Label3->setText(QStringLiteral("下载失败"));
    Label6->setText(why);
    cmdFin->setEnabled(false);
    cmdCancel->setEnabled(true);
    cmdupdate->setEnabled(true);
    // The message box comes after the state is reset, so the window is consistent while the box is
    // open.
    ui::msgBox(why, ui::Buttons::Ok, ui::Icon::Exclamation);
    emit downloadFinished(false);
}

void frmUpdate1::Timer2_Timer() {
    // Trace: the bar climbs 2, 4, … 96; at 96 it is reset to 0 and at once paced to 2, so it
    // cycles from 2 to 96.
    if (UpdateStatus->paced() > 94) UpdateStatus->pace(0);
    UpdateStatus->pace(UpdateStatus->paced() + 2);
}

void frmUpdate1::Timer1_Timer() {
    // Trace: ticks 1 to 12 move red from strip 2 to 13; tick 13 wraps to 0, blackens strip 13,
    // paints strip 1 red and shows Image3 for that one tick, and tick 1 brings Image4 back.
    ++chase_;
    if (chase_ == 13) {
        showPicture(Image3);
        chase_ = 0;
        paintBar(13, kBlack);
    }
    paintBar(chase_, kBlack);
    paintBar(chase_ + 1, kRed);
    if (chase_ == 1) showPicture(Image4);
}

void frmUpdate1::cmdCancel_Click() {
    // The archive's sync is part of the download: cancelled, it leaves nothing.
    if (Inet1->StillExecuting() || phase_ == Phase::Saving) {
        if (ui::msgBox(QStringLiteral("您确定要取消更新..."), ui::Buttons::YesNo) != ui::Answer::Yes) return;
        hide();
        Inet1->Cancel();
        dropArchiveFile();
        phase_ = Phase::Idle;
        Timer1->stop();
        Timer2->stop();
    }
    endProgram();
}

void frmUpdate1::cmdFin_Click() {
    Inet1->Cancel();
    UpdateStatus->setValue(0);
    // Empty unless the last attempt was verified and committed; the wizard hands it to step 3.
    emit finishRequested(verifiedDigest_);
}

void frmUpdate1::closeEvent(QCloseEvent* e) {
    // Closing the window, unlike Exit, ends a running download without asking.
    Inet1->Cancel();
    dropArchiveFile();
    phase_ = Phase::Idle;
    Timer1->stop();
    Timer2->stop();
    e->accept();
    endProgram();
}

}  // namespace update
