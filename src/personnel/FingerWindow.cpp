#include "personnel/FingerWindow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Prompt.h"
#include "shell/ListEdit.h"
#include "shell/ScreenServices.h"
#include "shell/Shell.h"
#include "shell/SysConfig.h"

using SysConfig::tw;

namespace {
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
}  // namespace

FingerWindow::FingerWindow(const QString& name, const QString& caption, int widthTwips, int heightTwips,
                           QWidget* parent)
    : QWidget(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    setFont(QFont(QStringLiteral("Arial"), 9));
    resize(tw(widthTwips), tw(heightTwips));

    FrameCommands = new QFrame(this);
    FrameCommands->setObjectName(QStringLiteral("FrameCommands"));
    FrameCommands->setFrameShape(QFrame::StyledPanel);
    FrameCommands->setGeometry(tw(120), 0, tw(4815), tw(6375));
    FrameCommands->setFixedWidth(tw(4815));
    frameLayout_ = new QVBoxLayout(FrameCommands);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(tw(120), 0, 0, 0);
    outer->addWidget(FrameCommands);
    outer->addStretch(1);  // the image's place

    ZKFPEngX1 = new fp::FingerprintEngine(this);
    ZKFPEngX1->setObjectName(QStringLiteral("ZKFPEngX1"));
    ZKFPEngX1->setEnrollCount(3);
    ZKFPEngX1->setSensorIndex(0);
    ZKFPEngX1->setThreshold(10);
    ZKFPEngX1->setOneToOneThreshold(10);
    connect(ZKFPEngX1, &fp::FingerprintEngine::quality, this, &FingerWindow::ZKFPEngX1_OnFeatureInfo);
    connect(ZKFPEngX1, &fp::FingerprintEngine::imageTaken, this, &FingerWindow::ZKFPEngX1_OnImageReceived);
    connect(ZKFPEngX1, &fp::FingerprintEngine::captured, this, &FingerWindow::ZKFPEngX1_OnCapture);

    // Window load: placed like every screen; the window's own template cache.
    shell::PlaceChildFormIfNormal(this);
    FingerCacheHandle = ZKFPEngX1->createCache();
}

FingerWindow::~FingerWindow() {
    // Window unload frees the cache this window created.
    if (ZKFPEngX1 && ZKFPEngX1->hasCache(FingerCacheHandle)) ZKFPEngX1->freeCache(FingerCacheHandle);
}

QPushButton* FingerWindow::addButton(const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, FrameCommands);
    b->setObjectName(name);
    QFont f(QStringLiteral("Arial"), 9);
    f.setBold(true);
    b->setFont(f);
    b->setMinimumHeight(tw(450));
    frameLayout_->addWidget(b);
    return b;
}

QLabel* FingerWindow::addLabel(const QString& name, const QString& text, const QColor& colour) {
    auto* l = new QLabel(text, FrameCommands);
    l->setObjectName(name);
    l->setWordWrap(true);
    if (colour.isValid()) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
    }
    frameLayout_->addWidget(l);
    return l;
}

QLabel* FingerWindow::addRuleLabel(const QString& name, const QString& text, double pointSize) {
    QLabel* l = addLabel(name, text, kRed);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pointSize);
    f.setBold(true);
    l->setFont(f);
    return l;
}

QLineEdit* FingerWindow::addOperatorBox() {
    auto* box = new QLineEdit(FrameCommands);
    box->setObjectName(QStringLiteral("txtOperatorID"));
    QFont f(QStringLiteral("Arial"), 9);
    f.setBold(true);
    box->setFont(f);
    auto* caption = new QLabel(QStringLiteral("员工工号："), FrameCommands);
    caption->setBuddy(box);
    box->setAccessibleName(QStringLiteral("员工工号："));
    auto* hint = new QLabel(QStringLiteral("必须填之后按回车键."), FrameCommands);
    QPalette p = hint->palette();
    p.setColor(QPalette::WindowText, kRed);
    hint->setPalette(p);
    auto* row = new QHBoxLayout;
    row->addWidget(box, 1);
    row->addWidget(hint);
    frameLayout_->addWidget(caption);
    frameLayout_->addLayout(row);
    // Letters upper-cased; quotes and pasting refused.
    auto* filter = KeyAsciiFilter::install(box, false, true);
    connect(filter, &KeyAsciiFilter::keyPress, this, [this](int key) {
        if (key == 13) txtOperatorID_Enter();
    });
    return box;
}

QLineEdit* FingerWindow::addHiddenBox(const QString& name) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setAccessibleName(name);
    box->hide();
    return box;
}

void FingerWindow::addStatusBar(double pointSize) {
    StatusBar = addLabel(QStringLiteral("StatusBar"), QString(), kRed);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pointSize);
    f.setBold(true);
    StatusBar->setFont(f);
    StatusBar->setAccessibleName(QStringLiteral("StatusBar"));
    StatusBar->setMinimumHeight(tw(615));
}

void FingerWindow::addExitButton() {
    cmdExit = addButton(QStringLiteral("cmdExit"), QStringLiteral("退出系统"));
    QPalette p = cmdExit->palette();
    p.setColor(QPalette::Button, QColor(0xC0, 0xE0, 0xFF));
    cmdExit->setPalette(p);
    cmdExit->setAutoFillBackground(true);
    connect(cmdExit, &QPushButton::clicked, this, &FingerWindow::cmdExit_Click);
}

void FingerWindow::cmdInit_Click() {
    ZKFPEngX1->setSensorIndex(0);
    // No sensor: nothing is said, and the button stays for another try.
    if (ZKFPEngX1->initialise() != 0) return;
    ui::msgBox(QStringLiteral("初始化成功!"));
    StatusBar->setText(QStringLiteral("指纹仪连接"));
    cmdInit->setEnabled(false);
    MatchMode = MatchNone;
}

void FingerWindow::cmdExit_Click() {
    shell::ExitClosingSharedRs(this);
}

void FingerWindow::ZKFPEngX1_OnFeatureInfo(int quality) {
    QString text;
    if (ZKFPEngX1->isEnrolling())
        text = QStringLiteral("登记状态: 还需要按压 ") + QString::number(ZKFPEngX1->pressesNeeded()) +
               QStringLiteral(" 次手指!");
    text += QStringLiteral(" 指纹质量");
    text += quality == 0 ? QStringLiteral("合格") : QStringLiteral("不合格: ") + QString::number(quality);
    StatusBar->setText(text);
}

QRect FingerWindow::imageRect() const {
    return QRect(FrameCommands->width() + 20, FrameCommands->y() + 5, ZKFPEngX1->imageWidth() + 180,
                 ZKFPEngX1->imageHeight() + 60);
}

void FingerWindow::ZKFPEngX1_OnImageReceived() {
    update();
}

void FingerWindow::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    if (ZKFPEngX1->imageWidth() <= 0) return;
    QPainter p(this);
    ZKFPEngX1->drawImage(p, imageRect());
}

void FingerWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (shown_) return;
    shown_ = true;
    // No control box: the window closes through Exit.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void FingerWindow::ZKFPEngX1_OnCapture() {
    const QString captured = ZKFPEngX1->templateText();
    StatusBar->setText(QStringLiteral("取得指纹特征"));
    if (MatchMode == MatchOneToOne || MatchMode == MatchOneToMany) matchCapture(captured);
}

void FingerWindow::ZKFPEngX1_OnEnroll(bool success) {
    if (!success) {
        ui::msgBox(QStringLiteral("指纹登记失败!"));
        return;
    }
    ui::msgBox(QStringLiteral("指纹登记成功!"));
    FingerTemplateText = ZKFPEngX1->templateText();
    if (cmdSave) cmdSave->setEnabled(true);
}

qint64 FingerWindow::nextId(const QVariant& maxValue) {
    if (maxValue.isNull()) return 1;
    bool ok = false;
    const qint64 v = maxValue.toLongLong(&ok);
    return ok && v != 0 ? v + 1 : 1;
}

namespace personnel {

qint64 takeNextId(db::Connection& c, const QString& table) {
    // Only the two template tables are numbered here.
    const QString t = table.compare(QLatin1String("FINGER_VERIFY_N"), Qt::CaseInsensitive) == 0
                          ? QStringLiteral("FINGER_VERIFY_N")
                          : QStringLiteral("FINGER_VERIFY");
    QString maxSql = QStringLiteral("SELECT MAX(ID) as maxnum  FROM ") + t;
    switch (c.kind()) {
    case db::SqlDialect::Kind::SQLite:
        // A write, even of no row, takes the database's write lock.
        c.execute(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ID = ID WHERE 1 = 0"));
        break;
    case db::SqlDialect::Kind::PostgreSQL:
        c.execute(QStringLiteral("LOCK TABLE ") + t + QStringLiteral(" IN SHARE ROW EXCLUSIVE MODE"));
        break;
    case db::SqlDialect::Kind::Oracle:
        c.execute(QStringLiteral("LOCK TABLE ") + t + QStringLiteral(" IN EXCLUSIVE MODE"));
        break;
    case db::SqlDialect::Kind::SqlServer:
        maxSql += QStringLiteral(" WITH (TABLOCKX, HOLDLOCK)");
        break;
    }
    return FingerWindow::nextId(c.scalar(maxSql));
}

}  // namespace personnel
