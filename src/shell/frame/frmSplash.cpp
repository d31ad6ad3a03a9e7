#include "shell/frame/frmSplash.h"

#include <QDomDocument>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "shell/frame/BoundedFetch.h"
#include "shell/frame/Shell.h"
#include "shell/frame/SysConfig.h"
#include "shell/frame/frmMain.h"

namespace shell {

using SysConfig::tw;

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("frmSplash");
    setFixedSize(tw(6576), tw(2592));
    setStyleSheet("frmSplash, #Picture1 { background: rgb(224,224,224); }");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(pal);

    Picture1 = new QFrame(this);
    Picture1->setObjectName("Picture1");
    Picture1->setGeometry(0, 0, width(), height());
    Picture1->setAutoFillBackground(true);
    Picture1->setPalette(pal);

    Frame1 = new QGroupBox("Splash", Picture1);
    Frame1->setObjectName("Frame1");
    QFont ff("宋体", 9);
    ff.setBold(true);
    Frame1->setFont(ff);
    Frame1->setStyleSheet("QGroupBox { color: red; }");
    Frame1->setGeometry(8, 4, width() - 16, height() - 12);

    Label1 = new QLabel("          Brevantis                Fenwarel", Frame1);
    Label1->setObjectName("Label1");
    QFont lf("Tahoma");
    lf.setPointSizeF(26.4);
    lf.setBold(true);
    Label1->setFont(lf);
    Label1->setStyleSheet("color: blue; background: transparent;");
    Label1->setWordWrap(true);  // the title is wider than the window: it runs on two lines
    Label1->setGeometry(4, 22, Frame1->width() - 8, 110);

    lblVersion = new QLabel("Version:", Frame1);
    lblVersion->setObjectName("lblVersion");
    lblVersion->setStyleSheet("color: rgb(0,0,128);");
    lblVersion->setGeometry(Frame1->width() - 140, Frame1->height() - 36, 120, 24);

    txtLoadXMLVersion = new QLineEdit(this);
    txtLoadXMLVersion->setObjectName("txtLoadXMLVersion");
    txtLoadXMLVersion->setGeometry(-2000, -2000, 100, 20);
    txtLoadXMLVersion->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::unloadNow);

    for (QWidget* w : {static_cast<QWidget*>(Picture1), static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Label1),
                       static_cast<QWidget*>(lblVersion)})
        w->installEventFilter(this);

    // Load: place (this creates the hidden main window), read the server's version.
    frmMain::instance();  // placing reads the main window's width, which loads it (hidden)
    shell::PlaceChildForm(this);
    ReadServerVersion();
    setWindowTitle(QString::fromLatin1(SysConfig::kProductTitle));
    lblVersion->setText(QString::fromLatin1(SysConfig::kVersion));
    txtLoadXMLVersion->hide();
    Timer1->setInterval(1000);
}

QString frmSplash::versionFromDocument(const QByteArray& xml, bool* ok) {
    QDomDocument doc;
    if (!doc.setContent(xml)) {
        if (ok) *ok = false;
        return {};
    }
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("root")) {
        if (ok) *ok = false;
        return {};
    }
    const QDomElement v = root.firstChildElement("SoftVersion");
    if (v.isNull()) {
        if (ok) *ok = false;
        return {};
    }
    if (ok) *ok = true;
    return v.text().trimmed();
}

namespace {
int g_versionDeadlineMs = 0;
}  // namespace

void frmSplash::setVersionCheckDeadlineMs(int ms) { g_versionDeadlineMs = ms > 0 ? ms : 0; }

void frmSplash::ReadServerVersion() {
    const QString base = settings::updateBaseAddress();
    if (base.isEmpty()) {
        // No update server configured: nothing to compare against, the login follows.
        txtLoadXMLVersion->setText(QString::fromLatin1(SysConfig::kVersion));
        return;
    }
    // The body is taken as it arrives, a piece at a time, so a fast server cannot fill
    // memory before the cap is seen; headers have a cap of their own; redirects are
    // followed one request at a time, each with the same bounds. An endless or dripping
    // server would hold the start-up, growing, before any login: cut off, the document
    // counts as not read. The transfer runs on a thread of its own, so neither a stalling
    // proxy nor a slow name lookup holds the window past the deadline.
    shell::FetchLimits limits;
    limits.maxBytes = SysConfig::kVersionDocumentMaxBytes;
    limits.pieceBytes = SysConfig::kVersionDocumentMaxBytes;
    limits.idleTimeoutMs = 10000;
    limits.deadlineMs = g_versionDeadlineMs > 0 ? g_versionDeadlineMs : SysConfig::kVersionCheckDeadlineMs;
    // Any server, but never from https to http.
    limits.redirects = RedirectRule::NoLessSafe;
    QByteArray document;
    BoundedFetch fetch;
    QEventLoop loop;
    FetchResult result;
    connect(&fetch, &BoundedFetch::finished, &loop, [&result, &loop](const FetchResult& r) {
        result = r;
        loop.quit();
    });
    fetch.start(QUrl(base + QString::fromLatin1(SysConfig::kVersionDocument)), limits,
                [&document](const QByteArray& piece, QString*) {
                    document += piece;
                    return true;
                });
    if (fetch.running()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    versionBytesRead_ = result.received;
    if (!result.ok()) return;
    bool ok = false;
    const QString v = versionFromDocument(document, &ok);
    if (ok) txtLoadXMLVersion->setText(v);
}

void frmSplash::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    Timer1->start();
}

bool frmSplash::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) {
        unloadNow();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void frmSplash::mousePressEvent(QMouseEvent*) { unloadNow(); }
void frmSplash::keyPressEvent(QKeyEvent*) { unloadNow(); }

void frmSplash::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    if (!unloaded_) {
        unloaded_ = true;
        Timer1->stop();
        hide();  // gone before the next window or the upgrade box shows
        ChooseUpdateOrLogin();
    }
}

void frmSplash::unloadNow() {
    if (unloaded_) return;
    close();
}

void frmSplash::ChooseUpdateOrLogin() {
    if (lblVersion->text() != txtLoadXMLVersion->text().trimmed() && shell::updateWizardLauncher()) {
        // The maker's name and web address (the update server's host), then the product.
        const QUrl server(settings::updateBaseAddress());
        QString maker = server.host();
        if (!maker.isEmpty() && server.port() > 0) maker += u':' + QString::number(server.port());
        ui::msgBox(QStringLiteral("Brevantis") + (maker.isEmpty() ? QString() : u' ' + maker) +
                       QStringLiteral(" 【Fenwarel】,因版本升级,请确认升级"),
                   ui::Buttons::Ok, ui::Icon::Information, "软件升级信息");
        shell::updateWizardLauncher()();
        return;
    }
    emit loginRequested();
}

}  // namespace shell
