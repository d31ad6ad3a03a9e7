/*
 * First wizard step: shows the information page and a progress bar that a 1 ms timer fills two
 * points per tick, with no network activity, enabling Next once the bar passes 97. Next stops the
 * timer and emits nextRequested, which the wizard answers by showing step 2 and hiding this
 * window. Exit and closing the window end the program; the interrupt button only stops the bar and
 * leaves Exit as the way out. The constructor ends with Form_Load, so building the window already
 * shows it and starts the timer.
 */
#include "update/frmUpdate.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "shell/frame/Shell.h"
#include "update/InfoPage.h"
#include "update/UpdateEnv.h"
#include "update/WizardLook.h"

namespace update {

namespace {

// A one-pixel horizontal line in the given colour; a grey and a white one together form the
// separator above the buttons.
QFrame* line(QWidget* parent, const char* color) {
    auto* l = new QFrame(parent);
    l->setFrameShape(QFrame::HLine);
    l->setFixedHeight(1);
    l->setStyleSheet(QStringLiteral("QFrame { background: %1; border: none; }").arg(QLatin1String(color)));
    return l;
}

}  // namespace

frmUpdate::frmUpdate(QWidget* parent) : QWidget(parent) {
    setObjectName("frmUpdate");
    const WizardLook look = buildWizardLook(this, QStringLiteral("软件自动升级 - 第一步骤"));
    WebBrowser2 = look.browser;
    QWidget* frame = look.title->parentWidget();

    Welcometext = new QLabel(QStringLiteral("请等待..."), frame);
    Welcometext->setObjectName("Welcometext");
    styleLabel(Welcometext, "blue", QStringLiteral("Arial"), 9.6, true, true);
    Label2 = new QLabel(QStringLiteral("请稍候，系统正在连接网络，以检查更新..."), frame);
    Label2->setObjectName("Label2");
    Label2->setWordWrap(true);
    styleLabel(Label2, "blue", QStringLiteral("Arial"), 9);
    Connectionstatus = new QLabel(frame);
    Connectionstatus->setObjectName("Connectionstatus");
    Connectionstatus->setAlignment(Qt::AlignCenter);
    Connectionstatus->setStyleSheet("QLabel { color: black; font-weight: normal; }");
    UpdateStatus = new QProgressBar(frame);
    UpdateStatus->setObjectName("UpdateStatus");
    UpdateStatus->setAccessibleName("UpdateStatus");
    // The timer's step of 2 and its stop test at 97 both assume this 0 to 100 range.
    UpdateStatus->setRange(0, 100);
    UpdateStatus->setValue(0);
    UpdateYes = new QLabel(QStringLiteral("已建立连接，请点击下一步..."), frame);
    UpdateYes->setObjectName("UpdateYes");
    styleLabel(UpdateYes, "blue", QStringLiteral("Arial"), 9);
    // Shown only once the bar has finished.
    UpdateYes->hide();

    cmdCancel = new QPushButton(QStringLiteral("退出"), frame);
    cmdCancel->setObjectName("cmdCancel");
    cmdCloseUpdate = new QPushButton(QStringLiteral("中断"), frame);
    cmdCloseUpdate->setObjectName("cmdCloseUpdate");
    // Kept hidden and disabled until Form_Load shows and enables it, once the timer is running.
    cmdCloseUpdate->hide();
    cmdCloseUpdate->setEnabled(false);
    cmdNext = new QPushButton(QStringLiteral("下一步"), frame);
    cmdNext->setObjectName("cmdNext");
    // Stays off until the timer finishes the bar.
    cmdNext->setEnabled(false);
    for (QPushButton* b : {cmdCancel, cmdCloseUpdate, cmdNext}) b->setStyleSheet("font-weight: normal;");

    look.body->addWidget(Welcometext);
    look.body->addWidget(Label2);
    look.body->addWidget(Connectionstatus);
    look.body->addWidget(UpdateStatus);
    look.body->addWidget(UpdateYes);
    look.body->addWidget(line(frame, "grey"));
    look.body->addWidget(line(frame, "white"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    buttons->addWidget(cmdCloseUpdate);
    buttons->addStretch();
    buttons->addWidget(cmdNext);
    look.body->addLayout(buttons);

    UpdateTimer = new QTimer(this);
    UpdateTimer->setObjectName("UpdateTimer");
    // A 1 ms interval makes the ticks come as fast as the event loop and the platform's timer
    // resolution allow.
    UpdateTimer->setInterval(1);
    connect(UpdateTimer, &QTimer::timeout, this, &frmUpdate::UpdateTimer_Timer);
    connect(cmdNext, &QPushButton::clicked, this, &frmUpdate::cmdNext_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmUpdate::cmdCancel_Click);
    connect(cmdCloseUpdate, &QPushButton::clicked, this, &frmUpdate::cmdCloseUpdate_Click);

    fixWindowSize(this, 6420, 7272);
    // Must come last: it shows the window and starts the timer, which needs every control above to
    // exist.
    Form_Load();
}

void frmUpdate::Form_Load() {
    shell::PlaceChildForm(this);
    setWindowTitle(wizardCaption(QStringLiteral("第一步骤")));
    WebBrowser2->Navigate(informationPageAddress());
    // Shown before the timer starts, so the first ticks are visible.
    show();
    cmdNext->setEnabled(false);
    UpdateTimer->start();
    Connectionstatus->setText(QStringLiteral("Connecting..."));
    cmdCloseUpdate->show();
    cmdCloseUpdate->setEnabled(true);
}

void frmUpdate::UpdateTimer_Timer() {
    // A display only: no connection is made.
    if (UpdateStatus->value() > 97) {
        UpdateTimer->stop();
        cmdNext->setEnabled(true);
        UpdateYes->show();
        Connectionstatus->setText(QStringLiteral("连接已建立！"));
    }
    // Also runs on the stopping tick, so the bar ends at 100 rather than 98.
    UpdateStatus->setValue(UpdateStatus->value() + 2);
}

void frmUpdate::cmdNext_Click() {
    UpdateTimer->stop();
    // The bar is left empty for whenever this window is seen again.
    UpdateStatus->setValue(0);
    emit nextRequested();
}

void frmUpdate::cmdCancel_Click() {
    // Hidden first, so the window is gone before the program ends.
    hide();
    UpdateStatus->setValue(0);
    UpdateTimer->stop();
    endProgram();
}

void frmUpdate::cmdCloseUpdate_Click() {
    // The window stays, so Exit remains the way out.
    UpdateTimer->stop();
    UpdateStatus->setValue(0);
    Connectionstatus->setText(QStringLiteral("网络已中断！"));
}

void frmUpdate::closeEvent(QCloseEvent* e) {
    // The timer is stopped before ending, as Exit does, so no tick runs against a closing window.
    UpdateTimer->stop();
    e->accept();
    endProgram();
}

}  // namespace update
