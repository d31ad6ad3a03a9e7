/*
 * Builds the program's main window: a work area whose screens each sit in a frame with the
 * background pane behind them, a three-panel status bar with a progress bar over its first panel,
 * and the menus. Menu commands go through runCommand, which checks the function grant before
 * shell::showScreen. The host calls hostShow, hostLoad, hostFind and hostUnload keep screens_ as
 * the record of loaded screens by name, and frame() creates each screen from its factory on first
 * use. g_main holds the single window for instance() and the relogin hook, and g_unloading tells
 * FrameCloseFilter whether a close comes from the program or from the user.
 */
#include "shell/frame/frmMain.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStackedLayout>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/Prompt.h"
#include "shell/frame/EndGuards.h"
#include "shell/frame/Module.h"
#include "shell/frame/ScreenFrame.h"
#include "shell/frame/SysConfig.h"
#include "shell/frame/frmLogin.h"

namespace shell {

using SysConfig::tw;

namespace {
// The one main window, set by the constructor and cleared by the destructor; instance() and the
// relogin hook reach the window through it.
frmMain* g_main = nullptr;
// Set while the program itself unloads screens (relogin, unloading by name).
bool g_unloading = false;

// Closing the frame of a screen without control box (Ctrl+F4, the work area's own
// commands) goes the way of the screen's Exit; unloading by the program does not.
class FrameCloseFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // A Close event becomes a click on the screen's Exit button only when the program is not
    // unloading, the frame is not marked hrms_released, the frame kind is not FixedCloseBox, and a
    // button named as exitButtonOf gives is found. The event is ignored so the frame stays until
    // Exit decides; in every other case the frame closes as usual.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Close && !g_unloading) {
            auto* sub = qobject_cast<QMdiSubWindow*>(o);
            QWidget* w = sub && !sub->property("hrms_released").toBool() ? sub->widget() : nullptr;
            if (w && shell::frameOf(w) != shell::Frame::FixedCloseBox) {
                if (auto* exit = w->findChild<QAbstractButton*>(shell::exitButtonOf(w))) {
                    e->ignore();
                    exit->click();
                    return true;
                }
            }
        }
        return QObject::eventFilter(o, e);
    }
};

// The work area's stock accessible interface lists its screens only; as a plain
// widget it also leads to the background pane behind them and its quick buttons.
QAccessibleInterface* workAreaAccessible(const QString& key, QObject* o) {
    // Only the work area named MDIClient gets the plain-widget interface; returning nullptr leaves
    // every other object to Qt's other factories.
    if (key != QLatin1String("QMdiArea") || o->objectName() != QLatin1String("MDIClient")) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(o), QAccessible::Client);
}
}  // namespace

frmMain* frmMain::instance() {
    // The first call creates the window without a parent, and the constructor stores it in g_main;
    // later calls return that same window.
    if (!g_main) new frmMain;
    return g_main;
}
bool frmMain::exists() { return g_main != nullptr; }

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    g_main = this;
    setObjectName("frmMain");
    // Registers the window as the shell's host; the destructor undoes this only if the window is
    // still the host.
    shell::setHost(this);
    // A successful password change logs in again.
    shell::reloginHook() = [] {
        // The hook checks g_main when it is called, so a call after the window is gone does
        // nothing.
        if (g_main) g_main->OPR_RELOGIN_Click();
    };

    // The static makes the factory install run once per process, even if a second window is built.
    static const bool accessibleArea = (QAccessible::installFactory(workAreaAccessible), true);
    Q_UNUSED(accessibleArea);
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName("MDIClient");
    mdi_->setBackground(Qt::white);
    // A screen larger than the work area stays within reach.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);

    // The pane is a child of the viewport, not a sub-window, so it lies behind the screens;
    // Form_Activate puts it back at the origin and lowers it.
    bg_ = new frmBackground(mdi_->viewport());
    bg_->move(0, 0);

    // Status bar: panel 1 with the progress bar over it, the user, the company.
    QStatusBar* sb = statusBar();
    sb->setObjectName("sbStatusBar");
    sb->setSizeGripEnabled(false);
    sb->setFixedHeight(tw(312) + 4);
    auto* p1 = new QWidget(sb);
    auto* stack = new QStackedLayout(p1);
    // StackAll shows both widgets at once, so the progress bar, when shown, covers the Ready label
    // in the same space.
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->setContentsMargins(0, 0, 0, 0);
    panels_[0] = new QLabel("Ready", p1);
    prgBar_ = new QProgressBar(p1);
    prgBar_->setObjectName("prgBar");
    prgBar_->setTextVisible(false);
    prgBar_->setContentsMargins(tw(40), tw(40), tw(40), tw(40));
    prgBar_->hide();
    stack->addWidget(panels_[0]);
    stack->addWidget(prgBar_);
    panels_[1] = new QLabel("User:", sb);
    panels_[2] = new QLabel(QString::fromLatin1(SysConfig::kCompanyName), sb);
    for (int i = 0; i < 3; ++i) {
        panels_[i]->setObjectName(QStringLiteral("sbStatusBar_Panel%1").arg(i + 1));
        panels_[i]->setFrameShape(QFrame::Panel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
    }
    // Stretch factors 3, 2 and 2 share the bar's width among panel 1, the user panel and the
    // company panel.
    sb->addWidget(p1, 3);
    sb->addWidget(panels_[1], 2);
    sb->addWidget(panels_[2], 2);

    buildMenus();

    // Loading: the fixed size, centred; maximised on a screen lower than the window.
    resize(tw(15480), tw(11190));
    setWindowTitle("HR Management System (HRMS) - Testing Environment");
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect avail = s->availableGeometry();
        // The window is centred on the available area, but the maximise test below uses the full
        // screen height.
        move(avail.center() - QPoint(width() / 2, height() / 2));
        // For example, a screen whose height is below tw(11190), the window's own height, opens
        // the window maximised.
        if (s->geometry().height() < tw(11190)) setWindowState(windowState() | Qt::WindowMaximized);
    }
}

frmMain::~frmMain() {
    // The hook is cleared first, so a password change after this point cannot call into a
    // destroyed window.
    shell::reloginHook() = nullptr;
    if (shell::host() == this) shell::setHost(nullptr);
    if (g_main == this) g_main = nullptr;
}

// Panels are numbered from 1, as in the status bar; any other number gives nullptr.
QLabel* frmMain::panel(int i) const { return (i >= 1 && i <= 3) ? panels_[i - 1] : nullptr; }

QAction* frmMain::action(const QString& objectName) const { return findChild<QAction*>(objectName); }
QMenu* frmMain::menuNamed(const QString& objectName) const { return findChild<QMenu*>(objectName); }

QAction* frmMain::addCommand(QMenu* menu, const QString& objectName, const QString& caption, const QString& functionId,
                             const QString& screen, const QKeySequence& key) {
    // A command appears once its screen is part of the program.
    if (!screen.isEmpty() && !shell::hasScreen(screen)) return nullptr;
    QAction* a = menu->addAction(caption);
    a->setObjectName(objectName);
    a->setProperty("hrms_function", functionId);
    if (!key.isEmpty()) a->setShortcut(key);
    // The lambda copies functionId and screen, so the strings stay valid after buildMenus returns.
    connect(a, &QAction::triggered, this, [this, functionId, screen] { runCommand(functionId, screen); });
    return a;
}

void frmMain::buildMenus() {
    QMenuBar* mb = menuBar();
    struct Cmd {
        const char* name;
        const char* caption;
        const char* func;
        const char* screen;
        QKeySequence key;
    };
    // Separators between groups are only drawn between groups that have entries.
    auto addGroup = [this](QMenu* m, std::initializer_list<Cmd> cmds) {
        QList<QAction*> added;
        for (const Cmd& c : cmds)
            if (QAction* a = addCommand(m, c.name, QString::fromUtf8(c.caption), c.func, c.screen, c.key)) added << a;
        // The separator follows the group, so a group whose screens are all absent leaves no empty
        // separator behind.
        if (!added.isEmpty()) m->addSeparator();
    };

    QMenu* op = mb->addMenu("&Operation");
    op->setObjectName("KTS_OPERATION");
    addGroup(op, {{"OPR_Finger_Verify", "指纹验证 1对1", "OPT_Finger_Verify", "OPT_Finger_Verify", Qt::Key_F3},
                  {"OPR_Finger_Register", "指纹登记 1对1", "OPT_Finger_Register", "OPT_Finger_Register", Qt::Key_F6}});
    addGroup(op, {{"OPR_Finger_RegisterN", "指纹登记 1对N", "OPT_Finger_RegisterN", "OPT_Finger_RegisterN", {}},
                  {"OPR_Finger_VerifyN", "指纹验证 1对N", "OPT_Finger_VerifyN", "OPT_Finger_VerifyN", {}}});
    addGroup(op, {{"OPR_IDCardRegister", "IDCard Register", "OPR_IDCard_Register", "OPR_IDCard_Register", {}}});
    addGroup(op, {{"OPR_ImportPower", "Import Power Limit", "OPT_Import_Power", "OPT_Import_Power", {}}});
    addGroup(
        op,
        {{"OPT_HREnquery", "HR Enquery", "OPT_HR_Enquery1", "OPT_HR_Enquery1", {}},
         {"OPR_HRInput", "人事资料", "OPR_HR_Input", "OPR_HR_Input", {}},
         {"OPT_DMbyPeriodName",
          "雇员住宿登记操作按期间",
          "OPT_DeductMoney_byPeriodName",
          "OPT_DeductMoney_byPeriodName",
          {}},
         {"OPT_DeductMoneyRoombyOperator", "员工住宿扣钱登记操作", "OPT_DeductMoney_Room", "OPT_DeductMoney_Room", {}},
         {"ShiftWorkHours", "班次与白晚班的关联", "OPR_ShiftWorkHours", "OPR_ShiftWorkHours", {}}});
    // Relogin and Exit are added directly rather than through addCommand: they need no screen and
    // no function grant.
    QAction* relogin = op->addAction("Relogin");
    relogin->setObjectName("OPR_RELOGIN");
    relogin->setShortcut(Qt::Key_F9);
    connect(relogin, &QAction::triggered, this, &frmMain::OPR_RELOGIN_Click);
    op->addSeparator();
    QAction* ex = op->addAction("E&xit");
    ex->setObjectName("OPR_EXIT");
    connect(ex, &QAction::triggered, this, &frmMain::OPR_EXIT_Click);

    QMenu* setting = mb->addMenu("Se&tting");
    setting->setObjectName("KTS_SETTING");
    setting->addSeparator();

    QMenu* enq = mb->addMenu("&Enquiry");
    enq->setObjectName("KTS_ENQUIRY");
    addCommand(enq, "QY_Man_Hour_Summary", "Man-Hour Summary by Time", "QY_TURN_OUT_FOR_SUM_WORKTIME",
               "QY_TURN_OUT_FOR_SUM_WORKTIME");
    // "&&" shows the ampersand itself rather than marking an access key.
    addCommand(enq, "QY_LEAVE_BY_YEAR", "Holiday && Leave by Year", "QY_LEAVE_BY_YEAR", "QY_LEAVE_BYYEAR");
    addCommand(enq, "QY_AL_Summary", "Annual Leave by Summary", "QY_AnnualLeave_Summary", "QY_AnnualLeave_Summary");
    addCommand(enq, "QY_HREnquery", "HR Enquery", "QY_HR_Enquery", "QY_HR_Enquery");
    // This entry is checked like its command: the right it names is not left open.
    addCommand(enq, "QY_WIPPARTNO", "QY_WIP_PARTNO", "QY_WIP_PARTNO", "QY_WIP_PARTNO");
    addCommand(enq, "QY_ChangeRoom", QString::fromUtf8("换房记录查询"), "QY_Change_Room", "QY_Change_Room");
    addCommand(enq, "QY_DeductMoney", QString::fromUtf8("员工住宿扣钱登记查询"), "QY_Deduct_Money",
               "QY_Drduct_Money_Room");
    // The deduction report by operators has no entry in the factory's menus; it is
    // offered beside the charge enquiry, under a function id of its own.
    addCommand(enq, "QY_DeductMoneyOperators", "Room Deduct Money by Operators", "QY_Deduct_Money_Operators",
               "QY_Deduct_Money");

    QMenu* mnt = mb->addMenu("&Maintenance");
    mnt->setObjectName("KTS_MAINTANCE");
    QMenu* cfg = mnt->addMenu("Administrator Configuration");
    cfg->setObjectName("Pd_config");
    addCommand(cfg, "Man_ManHour_Group", "Man-Hour Group", "Mtc_ManHour_Group", "Mtc_ManHour_Group");
    addCommand(cfg, "Man_ManHour", "Man-Hour Setting", "MTC_ManHour", "Mtc_ManHour");

    QMenu* sec = mb->addMenu("&Security");
    sec->setObjectName("KTS_SECURITY");
    addGroup(sec, {{"SEC_USER_INFO", "User Information", "SYS_USER", "SYS_USER", {}},
                   {"SEC_USER_RESETPWD", "Reset Password", "SYS_RESETPWD", "SYS_RESETPWD", {}},
                   {"SEC_USER_CHGPWD", "Change Password", "SYS_PWD", "SYS_PWD", {}},
                   {"SEC_USER_GROUP", "User Group", "SYS_UGRP", "SYS_UGRP", {}}});
    // Function List has a handler of its own that checks the user group instead of a function
    // grant, and it appears only when its screen exists.
    if (shell::hasScreen("SYS_Function")) {
        QAction* fl = sec->addAction("Function List");
        fl->setObjectName("SEC_FUNCTION_LIST");
        connect(fl, &QAction::triggered, this, &frmMain::SEC_FUNCTION_LIST_Click);
        sec->addSeparator();
    }
    addCommand(sec, "SEC_FUNCTION_GRANT", "Function Grant", "SYS_GRANT", "SYS_Grant");
    // The process grant has no menu entry of its own in the factory's menus; it is
    // offered beside the function grant, with the same permission check as its command.
    addCommand(sec, "CMD_SYS_PROCESS_GRANT", "Process Grant", "SYS_PROCESS_GRANT", "SYS_Process_Grant");

    // The shop-floor commands without a menu entry of their own.
    QMenu* shop = mb->addMenu("Shop &Floor");
    shop->setObjectName("KTS_SHOPFLOOR");
    auto sub = [&](const char* title, std::initializer_list<Cmd> cmds) {
        QMenu* m = shop->addMenu(QString::fromUtf8(title));
        for (const Cmd& c : cmds) addCommand(m, c.name, QString::fromUtf8(c.caption), c.func, c.screen);
        // A submenu to which no command was added is hidden.
        m->menuAction()->setVisible(!m->actions().isEmpty());
    };
    sub("&Master Data", {{"CMD_MTC_LINE", "Product Line", "MTC_LINE", "Mtc_Line", {}},
                         {"CMD_MTC_MACHINE", "Machine", "MTC_MACHINE", "Mtc_Machine", {}},
                         {"CMD_MTC_DT200", "Data Terminal", "MTC_DT200", "Mtc_DT200", {}},
                         {"CMD_MTC_PGRP", "Process Group", "MTC_PGRP", "Mtc_PGRP", {}},
                         {"CMD_MTC_Process", "Process List", "MTC_Process", "Mtc_Process", {}},
                         {"CMD_MTC_STATUS", "Status List", "MTC_STATUS", "Mtc_Status", {}},
                         {"CMD_MTC_DEFECT", "Defect Code", "MTC_DEFECT", "Mtc_Defect", {}},
                         {"CMD_MTC_PROJECT", "Project", "MTC_PROJECT", "Mtc_Project", {}},
                         {"CMD_MTC_MARKING", "Marking", "MTC_MARKING", "Mtc_Marking", {}},
                         {"CMD_MTC_PART", "LTCC / Packing Part No", "MTC_PART", "Mtc_Part", {}}});
    sub("&Setting", {{"CMD_SET_PROC_SEQ", "Process Sequence", "SET_PROC_SEQ", "Set_Proc_Seq", {}},
                     {"CMD_SET_PROC_REMIND", "Process Queue time", "SET_PROC_REMIND", "Set_Proc_Remind", {}},
                     {"CMD_SET_DT200", "Usage control", "SET_DT200", "Set_DT200", {}},
                     {"CMD_SET_COMP_LINK", "Material Information", "SET_COMP_LINK", "Set_Comp_Link", {}},
                     {"CMD_OPT_CHG_MATERIEL", "Material Changing", "OPT_CHG_MATERIEL", "OPT_CHG_Materiel", {}},
                     {"CMD_SET_HOLD", "Hold LTCC", "SET_HOLD", "Set_Hold", {}},
                     {"CMD_SET_RELEASE", "Release LTCC", "SET_RELEASE", "Set_Release", {}}});
    sub("&Operation", {{"CMD_OPT_PROCESS", "Lot Processing", "OPT_PROCESS", "OPT_Process", {}},
                       {"CMD_OPT_CDEFECT", "Defect Modification", "OPT_CDEFECT", "OPT_Defect", {}},
                       {"CMD_OPT_CIMPORT", "Defect Import", "OPT_CIMPORT", "OPT_DefectImport", {}},
                       {"CMD_OPT_LOAD_SN", "Serial No Generation", "OPT_LOAD_SN", "OPT_Load_SN", {}},
                       {"CMD_OPT_PACK", "QA Packing", "OPT_PACK", "OPT_PACK", {}},
                       {"CMD_OPT_PACK_PROC", "QA Packing Traveler", "OPT_PACK_PROC", "OPT_PACK_PROC", {}}});
    sub("&Enquiry",
        {{"CMD_QY_WIP_MAST", "WIP Information by Master Lot", "QY_WIP_MAST", "QY_WIP_MAST", {}},
         {"CMD_QY_WIP_SERIAL", "WIP by Serial", "QY_WIP_SERIAL", "QY_WIP_Serial", {}},
         {"CMD_QY_WIP_PARTNO", "WIP Information by Part no", "QY_WIP_PARTNO", "QY_WIP_PARTNO", {}},
         {"CMD_QY_WIP_LOTPRIO", "Lot traveler Priority List", "QY_WIP_LOTPRIO", "QY_WIP_LOTPRIO", {}},
         {"CMD_QY_WIP_QUEUE", "Process Loading Analysis", "QY_WIP_QUEUE", "QY_WIP_QUEUE", {}},
         {"CMD_QY_QTIME_ALERT", "Process Queue time Alert", "QY_QTIME_ALERT", "QY_QTIME_ALERT", {}},
         {"CMD_QY_PROC_YIELD", "Process Yield", "QY_PROC_YIELD", "QY_PROC_YIELD", {}},
         {"CMD_QY_PROC_OUTPUT", "Process Output", "QY_PROC_OUTPUT", "QY_PROC_OUTPUT", {}},
         {"CMD_QY_CHANGEMATERIEL", "Material Changing Information", "QY_CHANGEMATERIEL", "QY_CHANGEMATERIEL", {}},
         {"CMD_QY_HARDWARE", "Hardware Information", "QY_HARDWARE", "QY_Hardware", {}}});
    // The Shop Floor menu shows only if at least one of its submenus stayed visible.
    bool anyShop = false;
    for (QAction* a : shop->actions()) anyShop = anyShop || a->isVisible();
    shop->menuAction()->setVisible(anyShop);

    QMenu* view = mb->addMenu("&View");
    view->setObjectName("SIP_VIEW");
    QAction* tb = view->addAction("Toolbar");
    tb->setObjectName("View_ToolBar");
    tb->setCheckable(true);
    tb->setChecked(true);
    // Toolbar hides or shows the quick-button column of the background pane.
    connect(tb, &QAction::triggered, this, [this](bool on) { bg_->Picture1->setVisible(on); });
    view->addSeparator();
    QAction* st = view->addAction("Status Bar");
    st->setObjectName("View_StatusBar");
    st->setCheckable(true);
    st->setChecked(true);
    connect(st, &QAction::triggered, this, [this](bool on) { statusBar()->setVisible(on); });

    // Its title is set from the login window's version label in Form_Activate.
    verMenu_ = mb->addMenu("ver");
    verMenu_->setObjectName("sys_ver");
}

void frmMain::runCommand(const QString& functionId, const QString& screen) {
    try {
        // A refused grant returns quietly; only a NumberedError thrown by the check or by opening
        // the screen is shown, and any other exception passes to the caller.
        if (!Module::CheckFunctionGrant(functionId)) return;
        shell::showScreen(screen);
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

void frmMain::SEC_FUNCTION_LIST_Click() {
    // The group name must match exactly, in capitals, and no function grant is checked for this
    // screen.
    if (Module::CurrentUserGroup == QLatin1String("SYSADMIN")) {
        shell::showScreen("SYS_Function");
        return;
    }
    ui::msgBox("You are not allowed to access this function", ui::Buttons::Ok, ui::Icon::Information);
}

void frmMain::Form_Activate() {
    // This runs on every activation, so the pane, the user panel, the version menu and the title
    // follow the current login.
    bg_->move(0, 0);
    bg_->lower();
    bg_->show();
    // Shows the user name, or the user id when the name is empty.
    panels_[1]->setText(Module::CurrentUserName.isEmpty() ? Module::CurrentUserID : Module::CurrentUserName);
    // Without a first login window, the ver menu keeps the title it has.
    if (frmLogin* first = frmLogin::first()) verMenu_->setTitle(first->lblVer->text());
    setWindowTitle("HR Management System - " +
                   QString(Module::IsProductionServer ? "HR Environment" : "Testing Environment"));
}

void frmMain::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // Activation changes also arrive when the window loses focus; only gaining focus refreshes it.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void frmMain::resizeEvent(QResizeEvent* e) { QMainWindow::resizeEvent(e); }

void frmMain::OPR_RELOGIN_Click() {
    // Every screen is unloaded before the login, without going through each screen's Exit path; a
    // cancelled login ends the program through frmLogin::cmdExit_Click.
    hostUnloadAll();
    // A new modal dialog is built on the stack each time: exec() returns once cmdLogin_Click or
    // cmdExit_Click calls done(), and the dialog is destroyed on return.
    frmLogin login(this);
    login.setModal(true);
    login.exec();
    if (login.LoginSucceeded) {
        Form_Activate();
        activateWindow();
    }
}

void frmMain::OPR_EXIT_Click() {
    // A window holding work not yet delivered may keep the program.
    if (!exiting_ && !shell::mayEndProgram()) return;
    exiting_ = true;
    Module::releaseHRConn();
    shell::EndProgram();
}

void frmMain::closeEvent(QCloseEvent* e) {
    // Closing the main window takes the Exit path; if that was refused, exiting_ is still false
    // and the close is ignored.
    if (!exiting_) OPR_EXIT_Click();
    if (!exiting_) {
        e->ignore();
        return;
    }
    e->accept();
}

// ---- screens ----

QMdiSubWindow* frmMain::frame(const QString& name, bool showIt) {
    // A screen already framed is reused: with showIt it is shown, made active and raised, and
    // nothing new is created.
    if (QMdiSubWindow* sub = screens_.value(name)) {
        if (showIt) {
            sub->show();
            if (sub->widget()) sub->widget()->show();
            mdi_->setActiveSubWindow(sub);
            sub->raise();
        }
        return sub;
    }
    auto factory = shell::factoryOf(name);
    if (!factory) return nullptr;
    // Framing is on only while the factory builds the widget, and it is switched off again before
    // an exception from the factory is rethrown.
    shell::setFraming(true);
    QWidget* w = nullptr;
    try {
        w = factory();
    } catch (...) {
        shell::setFraming(false);
        throw;
    }
    shell::setFraming(false);
    // A factory that returns no widget leaves screens_ unchanged.
    if (!w) return nullptr;
    // Closing the screen deletes it, and its destroyed signal then closes the frame, which deletes
    // itself as well.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setProperty("hrms_screen", true);
    // A window that gave itself a size keeps it; the others take their layout's.
    const bool sized = w->testAttribute(Qt::WA_Resized);
    const QSize wanted = w->size();
    auto* sub = new QMdiSubWindow;
    sub->setObjectName(name + "_frame");
    sub->setWidget(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    const shell::Frame kind = shell::frameOf(w);
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    // Only FixedCloseBox screens get a close box; the others have only a title bar and close
    // through FrameCloseFilter's Exit click.
    if (kind == shell::Frame::FixedCloseBox) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    sub->setWindowFlags(flags);
    mdi_->addSubWindow(sub, flags);
    // The filter is a child of the frame, so it is deleted along with it.
    sub->installEventFilter(new FrameCloseFilter(sub));
    screens_[name] = sub;
    // A screen that closes itself takes its frame with it.
    connect(w, &QObject::destroyed, sub, [sub] {
        // Marking the frame released tells FrameCloseFilter not to look for an Exit button on a
        // screen that is being destroyed.
        sub->setProperty("hrms_released", true);
        sub->close();
    });
    if (sized) {
        const int fw = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
        const int th = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
        // The frame adds its border on both sides, and the title bar plus one border in height.
        // For example, a 400×300 screen with a 4-pixel border and a 20-pixel title bar gets a
        // 408×324 frame, or larger if the screen's minimum size hint is bigger.
        sub->resize(wanted.expandedTo(w->minimumSizeHint()) + QSize(2 * fw, th + fw));
    } else {
        sub->adjustSize();
    }
    // Every kind except SizableNoBox is fixed at the size just computed.
    if (kind != shell::Frame::SizableNoBox) sub->setFixedSize(sub->size());
    const int place = w->property("hrms_place").toInt();
    // A window wider than the main window starts at its left edge rather than off it.
    if (place == 1 || (place == 2 && !w->isMaximized())) sub->move(qMax(0, (width() - sub->width()) / 2), 0);
    if (w->isMaximized()) sub->showMaximized();
    if (showIt) {
        sub->show();
        mdi_->setActiveSubWindow(sub);
    }
    return sub;
}

QWidget* frmMain::hostShow(const QString& name) {
    // Creates the screen if it is not loaded, and shows it either way.
    QMdiSubWindow* sub = frame(name, true);
    return sub ? sub->widget() : nullptr;
}

QWidget* frmMain::hostFind(const QString& name) {
    // Never creates a screen; a name that is not loaded gives nullptr.
    QMdiSubWindow* sub = screens_.value(name);
    return sub ? sub->widget() : nullptr;
}

QWidget* frmMain::hostLoad(const QString& name) {
    // Loads the screen without showing it, so a caller can prepare it first.
    QMdiSubWindow* sub = frame(name, false);
    return sub ? sub->widget() : nullptr;
}

void frmMain::hostUnload(const QString& name) {
    if (QMdiSubWindow* sub = screens_.value(name)) {
        // The earlier value is restored rather than cleared, so an unload nested inside another
        // unload keeps the outer state.
        const bool was = g_unloading;
        g_unloading = true;
        // Closing the screen first lets its destroyed connection close the frame; the frame is
        // closed here only if screens_ still gives one for the name.
        if (QWidget* w = sub->widget()) w->close();
        if (screens_.value(name)) sub->close();
        g_unloading = was;
    }
    // The entry is removed even when nothing was loaded under that name.
    screens_.remove(name);
}

void frmMain::hostUnloadAll() {
    // keys() returns a copy, so removing entries inside the loop does not disturb it.
    for (const QString& n : screens_.keys()) hostUnload(n);
}

// ---- progress bar and status text ----

void frmMain::progressStart(int max) {
    // A maximum below 1 becomes 1, so progressStart(0) still shows an empty bar.
    prgBar_->setMaximum(max < 1 ? 1 : max);
    prgBar_->setValue(0);
    prgBar_->show();
    // Raised above the Ready label that it shares panel 1 with.
    prgBar_->raise();
}
// Values past the maximum are held at it; smaller values, negative ones included, are passed on
// unchanged.
void frmMain::progressStep(int value) { prgBar_->setValue(value > prgBar_->maximum() ? prgBar_->maximum() : value); }
void frmMain::progressEnd() { prgBar_->hide(); }
// The bar counts as visible only while the status bar is shown too, so hiding the status bar from
// the View menu makes this false.
bool frmMain::progressVisible() { return prgBar_->isVisibleTo(this) && statusBar()->isVisible(); }
int frmMain::progressValue() { return prgBar_->value(); }
int frmMain::progressMaximum() { return prgBar_->maximum(); }
void frmMain::setStatusText(const QString& t) { panels_[0]->setText(t); }
QString frmMain::statusText() { return panels_[0]->text(); }

}  // namespace shell
