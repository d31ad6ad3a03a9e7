/*
 * Builds and runs the part shared by the fingerprint windows: a column of controls in
 * FrameCommands, with the engine's latest fingerprint image painted to its right. Subclasses fill
 * the column through the add and make builders, then use either the enrolment helpers
 * (wireEnrolment, beginEnrolment, writeInOneTransaction, tellSaved) or the matching helpers
 * (loadTemplateCache, startMatching, matchCapture). Engine events drive the window: quality
 * rewrites StatusBar, imageTaken repaints, captured reaches matchCapture only while MatchMode is
 * one-to-one or one-to-many, and a finished enrolment stores FingerTemplateText and enables Save.
 * The window that last initialised the sensor is kept in g_sensorHolder, and the previous holder
 * is reset through sensorTaken. takeNextId locks the template table for the session's SQL dialect
 * before it reads MAX(ID).
 */
#include "personnel/FingerWindow.h"

#include <QPointer>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "personnel/Photo.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "platform/SqlDialect.h"
#include "platform/Transaction.h"
#include "shell/controls/KeyFilter.h"
#include "shell/controls/TextBoxGuard.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/frame/SysConfig.h"
#include "shell/shapes/ScreenKit.h"

namespace Module = shell::Module;
namespace SysConfig = shell::SysConfig;
using shell::KeyAsciiFilter;
using shell::statusText;
using SysConfig::tw;

namespace personnel {

namespace {
// The red shared by the rule labels, the job-number hint and the status bar.
const QColor kRed(255, 0, 0);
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
    // The outer layout keeps the frame at the left margin; the stretch leaves the right side empty
    // for paintEvent to draw the image into, at imageRect.
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(tw(120), 0, 0, 0);
    outer->addWidget(FrameCommands);
    outer->addStretch(1);  // the image's place

    ZKFPEngX1 = new fp::FingerprintEngine(this);
    ZKFPEngX1->setObjectName(QStringLiteral("ZKFPEngX1"));
    // Each enrolment asks for three presses; both match thresholds are 10.
    ZKFPEngX1->setEnrollCount(3);
    ZKFPEngX1->setSensorIndex(0);
    ZKFPEngX1->setThreshold(10);
    ZKFPEngX1->setOneToOneThreshold(10);
    // These three signals are the window's whole input from the sensor: quality feeds the status
    // text, imageTaken schedules a repaint, captured starts a match.
    connect(ZKFPEngX1, &fp::FingerprintEngine::quality, this, &FingerWindow::ZKFPEngX1_OnFeatureInfo);
    connect(ZKFPEngX1, &fp::FingerprintEngine::imageTaken, this, &FingerWindow::ZKFPEngX1_OnImageReceived);
    connect(ZKFPEngX1, &fp::FingerprintEngine::captured, this, &FingerWindow::ZKFPEngX1_OnCapture);

    // Window load: placed like every screen; the window's own template cache.
    shell::PlaceChildFormIfNormal(this);
    // The cache lives until the destructor, and every loadTemplateCache call adds to this handle.
    FingerCacheHandle = ZKFPEngX1->createCache();
}

FingerWindow::~FingerWindow() {
    // Window unload frees the cache this window created.
    if (ZKFPEngX1 && ZKFPEngX1->hasCache(FingerCacheHandle)) ZKFPEngX1->freeCache(FingerCacheHandle);
}

QPushButton* FingerWindow::makeButton(const QString& name, const QString& caption) {
    // Parented to FrameCommands but not laid out: the add variants put it into frameLayout_, and
    // the make variants leave the placement to the caller.
    auto* b = new QPushButton(caption, FrameCommands);
    b->setObjectName(name);
    b->setFont(shell::makeFont(QStringLiteral("Arial"), 9, true));
    b->setMinimumHeight(tw(450));
    return b;
}

QPushButton* FingerWindow::addButton(const QString& name, const QString& caption) {
    QPushButton* b = makeButton(name, caption);
    frameLayout_->addWidget(b);
    return b;
}

QLabel* FingerWindow::makeLabel(const QString& name, const QString& text, const QColor& colour) {
    auto* l = new QLabel(text, FrameCommands);
    l->setObjectName(name);
    l->setWordWrap(true);
    // A default-constructed QColor is invalid, so the default argument keeps the label's palette
    // colour.
    if (colour.isValid()) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
    }
    return l;
}

QLabel* FingerWindow::addLabel(const QString& name, const QString& text, const QColor& colour) {
    QLabel* l = makeLabel(name, text, colour);
    frameLayout_->addWidget(l);
    return l;
}

QLabel* FingerWindow::makeRuleLabel(const QString& name, const QString& text, double pointSize) {
    // A rule label is a red, word-wrapped label with a bold Arial font of the given size.
    QLabel* l = makeLabel(name, text, kRed);
    l->setFont(shell::makeFont(QStringLiteral("Arial"), pointSize, true));
    return l;
}

QLabel* FingerWindow::addRuleLabel(const QString& name, const QString& text, double pointSize) {
    QLabel* l = makeRuleLabel(name, text, pointSize);
    frameLayout_->addWidget(l);
    return l;
}

QString FingerWindow::ruleText(const QString& rule) {
    // Example: ruleText("X") gives "本系统定义:" followed by 32 spaces and then "X".
    return QStringLiteral("本系统定义:") + QString(32, QLatin1Char(' ')) + rule;
}

QPushButton* FingerWindow::makeInitButton() {
    // Kept in cmdInit so that cmdInit_Click can disable it and sensorTaken can enable it again.
    cmdInit = makeButton(QStringLiteral("cmdInit"), QStringLiteral("第一步:初始化"));
    connect(cmdInit, &QPushButton::clicked, this, &FingerWindow::cmdInit_Click);
    return cmdInit;
}

QPushButton* FingerWindow::addInitButton() {
    frameLayout_->addWidget(makeInitButton());
    return cmdInit;
}

QLabel* FingerWindow::makePhotoBox() {
    auto* photo = new QLabel(FrameCommands);
    photo->setObjectName(QStringLiteral("Image1"));
    photo->setAccessibleName(QStringLiteral("Image1"));
    // A fixed size with scaled contents stretches any photo to the box, whatever its aspect ratio.
    photo->setFixedSize(tw(1455), tw(1695));
    photo->setScaledContents(true);
    return photo;
}

QLineEdit* FingerWindow::addOperatorBox() {
    auto* box = new QLineEdit(FrameCommands);
    box->setObjectName(QStringLiteral("txtOperatorID"));
    box->setFont(shell::makeFont(QStringLiteral("Arial"), 9, true));
    // Kept for typedJobNumber and rejectJobNumber, which read, clear and focus this box.
    operatorBox_ = box;
    // Saved into the templates' USER_ID (and looked up as the employee's empno, as long).
    shell::limitToColumn(box, QStringLiteral("FINGER_VERIFY"), QStringLiteral("USER_ID"));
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
        // Key code 13 is carriage return, so pressing Enter in the box calls the subclass's
        // txtOperatorID_Enter.
        if (key == 13) txtOperatorID_Enter();
    });
    return box;
}

QLineEdit* FingerWindow::addHiddenBox(const QString& name) {
    // Parented to the window rather than FrameCommands and never laid out, so it only carries a
    // value.
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setAccessibleName(name);
    box->hide();
    return box;
}

void FingerWindow::addStatusBar(double pointSize) {
    // addLabel places the status bar in the column at the point of the call, so the subclass's
    // call order decides where it sits.
    StatusBar = addLabel(QStringLiteral("StatusBar"), QString(), kRed);
    StatusBar->setFont(shell::makeFont(QStringLiteral("Arial"), pointSize, true));
    StatusBar->setAccessibleName(QStringLiteral("StatusBar"));
    StatusBar->setMinimumHeight(tw(615));
}

QPushButton* FingerWindow::makeExitButton() {
    cmdExit = makeButton(QStringLiteral("cmdExit"), QStringLiteral("退出系统"));
    QPalette p = cmdExit->palette();
    p.setColor(QPalette::Button, QColor(0xC0, 0xE0, 0xFF));
    cmdExit->setPalette(p);
    cmdExit->setAutoFillBackground(true);
    connect(cmdExit, &QPushButton::clicked, this, &FingerWindow::cmdExit_Click);
    return cmdExit;
}

void FingerWindow::addExitButton() { frameLayout_->addWidget(makeExitButton()); }

QPushButton* FingerWindow::addButtonBesideExit(const QString& name, const QString& caption) {
    QPushButton* b = makeButton(name, caption);
    auto* row = new QHBoxLayout;
    row->addWidget(b);
    // makeExitButton assigns cmdExit, so cmdExit refers to the Exit button in this row.
    row->addWidget(makeExitButton());
    frameLayout_->addLayout(row);
    return b;
}

void FingerWindow::wireEnrolment() {
    // The engine's text argument is dropped; only the success flag reaches ZKFPEngX1_OnEnroll.
    connect(ZKFPEngX1, &fp::FingerprintEngine::enrollFinished, this,
            [this](bool ok, const QString&) { ZKFPEngX1_OnEnroll(ok); });
    // The subclass must already have assigned cmdSave; Save stays off until ZKFPEngX1_OnEnroll
    // reports a success.
    cmdSave->setEnabled(false);
}

// ---- the job number ----

QString FingerWindow::typedJobNumber() {
    QString empNo = operatorBox_->text().trimmed();
    // The empty string is still returned after the prompt, so callers test it themselves.
    if (empNo.isEmpty()) {
        ui::msgBox(QStringLiteral("请输入员工工号!"));
        operatorBox_->setFocus();
    }
    return empNo;
}

void FingerWindow::rejectJobNumber(const QString& message) {
    ui::msgBox(message, ui::Buttons::Ok, ui::Icon::Critical);
    operatorBox_->clear();
    operatorBox_->setFocus();
}

void FingerWindow::showPhoto(QLabel* photoBox, const db::Recordset& employee) {
    // loadPhoto turns the row's "photo" field into an image, and the label scales it to the box.
    photoBox->setPixmap(QPixmap::fromImage(personnel::loadPhoto(employee.value(QStringLiteral("photo")))));
}

// ---- enrolment ----

void FingerWindow::beginEnrolment(const QList<QPair<QLineEdit*, QString>>& forecasts) {
    // The engine starts enrolling before the forecasts are read; the forecasts only fill boxes.
    ZKFPEngX1->beginEnroll();
    StatusBar->setText(QStringLiteral("开始登记"));
    try {
        // Each box shows nextId of its statement's result: a MAX(ID) of 41 shows 42, and an empty
        // table (NULL) shows 1. An error stops the loop, so the boxes before it stay filled and
        // the rest keep their old text.
        for (const auto& [box, maxSql] : forecasts)
            box->setText(QString::number(nextId(Module::personnel().scalar(maxSql))));
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

bool FingerWindow::writeInOneTransaction(const std::function<void(const db::Session&)>& writes) {
    try {
        const db::Session c = Module::personnel();
        // Every write in the callback shares this transaction; commit is reached only when the
        // callback returns without throwing.
        db::Transaction tx(c);
        writes(c);
        tx.commit();
        return true;
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return false;
    }
}

qint64 FingerWindow::insertIdentificationTemplate(const db::Session& c, const QString& now) {
    // Taken on the caller's session, so the table lock from takeNextId belongs to the same
    // transaction as this insert.
    const qint64 id = personnel::takeNextId(c, QStringLiteral("FINGER_VERIFY_N"));
    // Bound in column order: the new ID, the enrolled template, the current user and the caller's
    // timestamp text.
    c.execute(QStringLiteral(" INSERT INTO FINGER_VERIFY_N  (ID,FINGER_TMPLATE,UPDATE_USER,UPDATE_TIME)"
                             " Values  (?, ?,?,?) "),
              {id, FingerTemplateText, Module::CurrentUserID, now});
    return id;
}

void FingerWindow::tellSaved(const QString& message) {
    // Save stays off until the next successful enrolment enables it again, so each enrolled
    // template is saved once.
    cmdSave->setEnabled(false);
    ui::msgBox(message);
}

// ---- matching ----

void FingerWindow::loadTemplateCache(const QString& sql, int templateField) {
    try {
        const db::Recordset rs = Module::personnel().query(sql);
        // Column 0 becomes the integer ID that the engine reports on a match; rows added before an
        // error stay in the cache.
        for (int r = 0; r < rs.RecordCount(); ++r)
            ZKFPEngX1->addToCache(FingerCacheHandle, rs.at(r, 0).toInt(), rs.textAt(r, templateField));
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

void FingerWindow::startMatching(int mode, const QString& statusText) {
    if (ZKFPEngX1->isEnrolling()) ZKFPEngX1->cancelEnroll();
    StatusBar->setText(statusText);
    // From here on, each capture goes to matchCapture in this mode.
    MatchMode = mode;
}

void FingerWindow::tellNoMatch() { ui::msgBox(QStringLiteral("指纹比对失败,人事系统没你的个人信息资料!")); }

void FingerWindow::logMatch(const QString& sql, const QVariantList& params) {
    // The match is told first; a log row that cannot be written is reported after it.
    ui::msgBox(QStringLiteral("指纹比对成功,人事系统有你的个人信息资料!"));
    try {
        Module::personnel().execute(sql, params);
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return;
    }
}

namespace {
// The window the sensor's presses go to: the last one initialised.
QPointer<FingerWindow> g_sensorHolder;
}  // namespace

void FingerWindow::cmdInit_Click() {
    // The sensor index is set again before each try.
    ZKFPEngX1->setSensorIndex(0);
    // No sensor: nothing is said, and the button stays for another try.
    if (ZKFPEngX1->initialise() != 0) return;
    ui::msgBox(QStringLiteral("初始化成功!"));
    StatusBar->setText(QStringLiteral("指纹仪连接"));
    cmdInit->setEnabled(false);
    // A fresh initialisation starts with matching off: captures only update the status bar until
    // startMatching sets a mode.
    MatchMode = MatchNone;
    // One sensor serves one window: the window that had it must not go on looking ready.
    if (g_sensorHolder && g_sensorHolder != this) g_sensorHolder->sensorTaken();
    // Held through QPointer, which turns null when that window is destroyed, so the test above
    // never calls a deleted window.
    g_sensorHolder = this;
}

void FingerWindow::sensorTaken() {
    // Undoes what cmdInit_Click set up: enrolment is stopped, matching is turned off and Init is
    // enabled again.
    if (ZKFPEngX1->isEnrolling()) ZKFPEngX1->cancelEnroll();
    MatchMode = MatchNone;
    StatusBar->setText(QString::fromUtf8(kSensorTakenText));
    cmdInit->setEnabled(true);
}

void FingerWindow::cmdExit_Click() { shell::ExitClosingSharedRs(this); }

void FingerWindow::ZKFPEngX1_OnFeatureInfo(int quality) {
    QString text;
    // Example: while enrolling with 2 presses left and quality 0, the text is "登记状态: 还需要按压 2 次手指!
    // 指纹质量合格"; outside enrolment, quality 5 gives " 指纹质量不合格: 5".
    if (ZKFPEngX1->isEnrolling())
        text = QStringLiteral("登记状态: 还需要按压 ") + QString::number(ZKFPEngX1->pressesNeeded()) +
               QStringLiteral(" 次手指!");
    text += QStringLiteral(" 指纹质量");
    text += quality == 0 ? QStringLiteral("合格") : QStringLiteral("不合格: ") + QString::number(quality);
    StatusBar->setText(text);
}

QRect FingerWindow::imageRect() const {
    // Example: a frame 320 px wide at y 0 and a 256 x 288 image give QRect(340, 5, 436, 348).
    return QRect(FrameCommands->width() + 20, FrameCommands->y() + 5, ZKFPEngX1->imageWidth() + 180,
                 ZKFPEngX1->imageHeight() + 60);
}

// Only schedules a repaint; paintEvent draws whatever image the engine holds at that moment.
void FingerWindow::ZKFPEngX1_OnImageReceived() { update(); }

void FingerWindow::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    // While the engine has no image (width 0), only the base widget is painted.
    if (ZKFPEngX1->imageWidth() <= 0) return;
    QPainter p(this);
    ZKFPEngX1->drawImage(p, imageRect());
}

void FingerWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The flags are changed on the first show only.
    if (shown_) return;
    shown_ = true;
    // No control box: the window closes through Exit.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void FingerWindow::ZKFPEngX1_OnCapture() {
    const QString captured = ZKFPEngX1->templateText();
    StatusBar->setText(QStringLiteral("取得指纹特征"));
    // With MatchNone, the capture only updates the status bar.
    if (MatchMode == MatchOneToOne || MatchMode == MatchOneToMany) matchCapture(captured);
}

void FingerWindow::ZKFPEngX1_OnEnroll(bool success) {
    if (!success) {
        ui::msgBox(QStringLiteral("指纹登记失败!"));
        return;
    }
    ui::msgBox(QStringLiteral("指纹登记成功!"));
    // Kept as the window's enrolled template, which insertIdentificationTemplate and the
    // subclass's save write out.
    FingerTemplateText = ZKFPEngX1->templateText();
    // Null on windows without Save.
    if (cmdSave) cmdSave->setEnabled(true);
}

qint64 FingerWindow::nextId(const QVariant& maxValue) {
    if (maxValue.isNull()) return 1;
    bool ok = false;
    const qint64 v = maxValue.toLongLong(&ok);
    // Example: a text value "41" converts to 42, while "abc" fails the conversion and gives 1.
    return ok && v != 0 ? v + 1 : 1;
}

qint64 takeNextId(const db::Session& c, const QString& table) {
    // Only the two template tables are numbered here.
    const QString t = table.compare(QLatin1String("FINGER_VERIFY_N"), Qt::CaseInsensitive) == 0
                          ? QStringLiteral("FINGER_VERIFY_N")
                          : QStringLiteral("FINGER_VERIFY");
    QString maxSql = QStringLiteral("SELECT MAX(ID) as maxnum  FROM ") + t;
    // Each dialect blocks other writers of the table before MAX(ID) is read, and the lock lasts
    // until the caller's transaction ends; without it, two workstations could read the same
    // maximum and insert the same ID.
    switch (c.dialect().kind()) {
    case db::SqlDialect::Kind::SQLite:
        // A write, even of no row, takes the database's write lock.
        c.execute(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ID = ID WHERE 1 = 0"));
        break;
    case db::SqlDialect::Kind::PostgreSQL:
        // SHARE ROW EXCLUSIVE conflicts with itself, so a second caller waits here until the first
        // one commits.
        c.execute(QStringLiteral("LOCK TABLE ") + t + QStringLiteral(" IN SHARE ROW EXCLUSIVE MODE"));
        break;
    case db::SqlDialect::Kind::Oracle:
        // EXCLUSIVE mode still allows reads but blocks other transactions' writes and locks until
        // the commit.
        c.execute(QStringLiteral("LOCK TABLE ") + t + QStringLiteral(" IN EXCLUSIVE MODE"));
        break;
    // SQL Server takes the lock as a table hint on the SELECT itself, and HOLDLOCK keeps it to the
    // end of the transaction.
    case db::SqlDialect::Kind::SqlServer: maxSql += QStringLiteral(" WITH (TABLOCKX, HOLDLOCK)"); break;
    }
    // The read runs on the same session and transaction that hold the lock.
    return FingerWindow::nextId(c.scalar(maxSql));
}

}  // namespace personnel
