#include <QtTest>

#include <QAction>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <optional>

#include "platform/Settings.h"
#include "shell/frame/BoundedFetch.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/frame/SysConfig.h"
#include "shell/frame/frmLogin.h"
#include "shell/frame/frmMain.h"
#include "shell/frame/frmSplash.h"
#include "support/Drive.h"
#include "support/FloodServer.h"
#include "support/Heartbeat.h"
#include "support/RecordingPrompt.h"
#include "support/SlowLookup.h"
#include "support/TestDb.h"

namespace Module = shell::Module;
using shell::frmLogin;
using shell::frmMain;
using shell::frmSplash;

namespace {

// A stand-in screen: the main window only needs a widget per name.
QWidget* makeScreen(const QString& name) {
    auto* w = new QWidget;
    w->setObjectName(name);
    w->setWindowTitle(name);
    w->resize(300, 200);
    return w;
}

// An update server on the loopback interface that answers the version document in one
// of the ways a broken or hostile server does.
class VersionServer : public QObject {
public:
    enum class Answer { Whole, Silent, Oversized, Dripping, NothingListens };
    explicit VersionServer(Answer how) : answer_(how) {
        QVERIFY(server_.listen(QHostAddress::LocalHost, 0));
        port_ = server_.serverPort();
        if (how == Answer::NothingListens) server_.close();
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { reply(s); });
        });
    }
    QString baseAddress() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port_); }

private:
    void reply(QTcpSocket* s) {
        s->setProperty("request", s->property("request").toByteArray() + s->readAll());
        if (!s->property("request").toByteArray().contains("\r\n\r\n") || s->property("answered").toBool()) return;
        s->setProperty("answered", true);
        if (answer_ == Answer::Silent) return;
        // The current version, so that a document read whole leads to the login.
        const QByteArray document = "<root><SoftVersion>1.1.1</SoftVersion></root>";
        if (answer_ == Answer::Dripping) {
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
                     QByteArray::number(document.size()) + "\r\nConnection: close\r\n\r\n");
            auto* feed = new QTimer(s);
            connect(feed, &QTimer::timeout, s, [s, document, sent = 0]() mutable {
                if (sent < document.size() && s->state() == QAbstractSocket::ConnectedState)
                    s->write(document.mid(sent++, 1));
            });
            feed->start(50);
            return;
        }
        // No length announced: the blanks after the document run on until the server closes.
        const QByteArray body = answer_ == Answer::Oversized ? document + QByteArray(256 * 1024, ' ') : document;
        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n" + body);
        s->disconnectFromHost();
    }
    Answer answer_;
    QTcpServer server_;
    quint16 port_ = 0;
};

// Past this, the window was held by what it waited on (a 30 s lookup, a proxy silent for
// 20 s, the heartbeat's 10 s watchdog); a busy machine's scheduler takes a few hundred ms.
constexpr qint64 kHeldMs = 5000;

// The start-up's version check against the base address with the deadline and the
// proxy variables given: what it read, how long it took, the event loop's longest hold.
struct TimedCheck {
    QString read;
    qint64 tookMs = 0;
    qint64 longestGapMs = 0;
};
TimedCheck timedVersionCheck(const QString& base, int deadlineMs,
                             const QList<std::pair<const char*, QByteArray>>& proxies = {}) {
    settings::setValue("Update/BaseAddress", base);
    frmSplash::setVersionCheckDeadlineMs(deadlineMs);
    TimedCheck check;
    {
        const support::ProxyEnvironment environment(proxies);
        const support::Heartbeat heartbeat;
        QElapsedTimer took;
        took.start();
        {
            frmSplash s;
            check.read = s.txtLoadXMLVersion->text();
        }
        check.tookMs = took.elapsed();
        check.longestGapMs = heartbeat.longestGapMs();
    }
    settings::setValue("Update/BaseAddress", "");
    frmSplash::setVersionCheckDeadlineMs(0);
    qInfo("the check ended after %lld ms", check.tookMs);
    return check;
}

}  // namespace

Q_DECLARE_METATYPE(support::FloodServer::Tunnel)

class TestShellWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;
    int ended_ = 0;

    void addUser(const QString& id, const QString& group, const QString& name, const QString& pwd) {
        db_->exec("INSERT INTO user_list (user_id, user_name, user_group, password, active) "
                  "VALUES (?, ?, ?, ?, '1')",
                  {id, name, group, Module::HashPassword(id, pwd)});
    }

private slots:
    void initTestCase() {
        for (const char* n : {"SYS_USER", "SYS_UGRP", "SYS_Function", "QY_WIP_PARTNO", "Mtc_Line"})
            shell::registerScreen(n, [n] { return makeScreen(n); });
    }

    void init() {
        Module::resetState();
        db_ = std::make_unique<TestDb>();
        db_->useForLogin();
        addUser("SYSADMIN", "SYSADMIN", "System Administrator", settings::sysadminShortcutPassword());
        addUser("LEE", "PROD", "Lee Wei", "SECRET");
        addUser("BOSS", "SYSADMIN", "", "BOSS1");
        db_->exec("INSERT INTO function_grant (func_id, user_group) VALUES ('SYS_USER', 'PROD')");
        db_->exec("INSERT INTO function_grant (func_id, user_group) VALUES ('MTC_LINE', 'PROD')");
        ended_ = 0;
        shell::endProgramHook() = [this] { ++ended_; };
    }

    void cleanup() {
        if (frmMain::exists()) delete frmMain::instance();
        Module::resetState();
        db_.reset();
        shell::endProgramHook() = nullptr;
    }

    void typingIsFiltered() {
        RecordingPrompt p;
        frmLogin w;
        w.show();
        support::type(w.txtUserName, "le'e\"");
        QCOMPARE(w.txtUserName->text(), QString("LEE"));
        QTest::keyClick(w.txtUserName, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.txtUserName->text(), QString("LEE"));
        support::type(w.txtPassword, "secret");
        QCOMPARE(w.txtPassword->text(), QString("SECRET"));
        QCOMPARE(w.txtPassword->echoMode(), QLineEdit::Password);
        QVERIFY(w.OptAdmin->isChecked());
    }

    // The login boxes hold to the key rule whatever way text comes: the middle
    // button (the X11 selection's paste) does nothing, an input method's text goes
    // through the rule, and a control character is refused.
    void loginBoxesKeepTheKeyRule() {
        RecordingPrompt p;
        frmLogin w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (QLineEdit* box : {w.txtUserName, w.txtPassword}) {
            box->setText("LEE");
            box->setCursorPosition(3);
            QTest::mouseClick(box, Qt::MiddleButton, {}, QPoint(2, box->height() / 2));
            QCOMPARE(box->cursorPosition(), 3);  // the box never saw the button
            QInputMethodEvent ime;
            ime.setCommitString(QString::fromUtf8("x'\x01\u4e2dy"));
            QCoreApplication::sendEvent(box, &ime);
            QCOMPARE(box->text(), QString("LEEXY"));
            box->insert(QString("a") + QChar(0));
            QCOMPARE(box->text(), QString("LEEXY"));
        }
    }

    // An error raised by the login check is shown in the error box; the window stays.
    void loginCheckErrorIsShown() {
        RecordingPrompt p;
        db_->exec("DROP TABLE user_list");
        frmLogin w;
        w.show();
        support::retype(w.txtUserName, "LEE");
        support::retype(w.txtPassword, "SECRET");
        support::press(w.cmdLogin);
        QCOMPARE(p.messages.size(), 1);
        static const QRegularExpression box("^-?\\d+, .+ \\.\\.\\.$", QRegularExpression::DotMatchesEverythingOption);
        QVERIFY2(box.match(p.lastText()).hasMatch(), qPrintable(p.lastText()));
        QCOMPARE(p.messages[0].title, QString("Information"));
        QVERIFY(!w.LoginSucceeded);
        QVERIFY(w.isVisible());
        QVERIFY(Module::CurrentUserID.isEmpty());
        QCOMPARE(ended_, 0);
    }

    // The function check: an empty id is refused without a statement, the system
    // administrator passes without one, and only the exact id "SYSADMIN" does.
    void functionGrantCheck_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("function");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<int>("statements");
        QTest::addColumn<QStringList>("messages");
        const QStringList refused{"You are not allowed to access this function"};
        QTest::newRow("empty id") << "LEE"
                                  << "" << false << 0 << QStringList{};
        QTest::newRow("granted") << "LEE"
                                 << "SYS_USER" << true << 1 << QStringList{};
        QTest::newRow("not granted") << "LEE"
                                     << "SYS_UGRP" << false << 1 << refused;
        QTest::newRow("system administrator") << "SYSADMIN"
                                              << "SYS_UGRP" << true << 0 << QStringList{};
        QTest::newRow("system administrator, empty id") << "SYSADMIN"
                                                        << "" << false << 0 << QStringList{};
        QTest::newRow("lower-case sysadmin") << "sysadmin"
                                             << "SYS_UGRP" << false << 1 << refused;
    }
    void functionGrantCheck() {
        QFETCH(QString, user);
        QFETCH(QString, function);
        QFETCH(bool, granted);
        QFETCH(int, statements);
        QFETCH(QStringList, messages);
        RecordingPrompt p;
        db_->installAsHRConn(user, "PROD", user);
        db::Connection::setStatementLogging(true);
        const bool result = Module::CheckFunctionGrant(function);
        const int sent = db::Connection::statementLog().size();
        db::Connection::setStatementLogging(false);
        QCOMPARE(result, granted);
        QCOMPARE(sent, statements);
        QCOMPARE(p.texts(), messages);
    }

    void okChecks_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("succeeded");
        QTest::newRow("empty id") << ""
                                  << "X" << QStringList{"Please enter User ID"} << false;
        QTest::newRow("blank-only id") << "   "
                                       << "X" << QStringList{"Please enter User ID"} << false;
        QTest::newRow("empty password") << "LEE"
                                        << "" << QStringList{} << false;
        QTest::newRow("wrong password") << "LEE"
                                        << "WRONG" << QStringList{"Invalid User id or incorrect password"} << false;
        QTest::newRow("unknown user") << "NOBODY"
                                      << "X" << QStringList{"Invalid User id or incorrect password"} << false;
        QTest::newRow("correct") << "LEE"
                                 << "SECRET" << QStringList{} << true;
    }
    void okChecks() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QStringList, messages);
        QFETCH(bool, succeeded);
        RecordingPrompt p;
        frmLogin w;
        w.show();
        support::retype(w.txtUserName, user);
        support::retype(w.txtPassword, password);
        support::press(w.cmdLogin);
        QCOMPARE(p.texts(), messages);
        QCOMPARE(w.LoginSucceeded, succeeded);
        QCOMPARE(w.isVisible(), !succeeded);
        if (succeeded) {
            QCOMPARE(Module::CurrentUserID, QString("LEE"));
            QCOMPARE(Module::CurrentUserGroup, QString("PROD"));
            QCOMPARE(Module::CurrentUserName, QString("Lee Wei"));
            QVERIFY(Module::IsProductionServer);
            QVERIFY(w.txtUserName->text().isEmpty());
        } else {
            QVERIFY(Module::CurrentUserID.isEmpty());
            if (!messages.isEmpty()) {
                QCOMPARE(p.messages.first().title, QString("Information"));
                QCOMPARE(p.messages.first().icon, ui::Icon::Exclamation);
            }
        }
        QCOMPARE(ended_, 0);
    }

    // A NUL that reaches the user id past the key rule (as through the accessibility
    // interface) makes an unknown user: the login's own refusal, no storage error.
    void nulInTheUserIdIsAnUnknownUser_data() {
        QTest::addColumn<QString>("user");
        QTest::newRow("after the id") << QString("LEE") + QChar(0);
        QTest::newRow("inside the id") << QString("LE") + QChar(0) + "E";
        QTest::newRow("alone") << QString(QChar(0));
    }
    void nulInTheUserIdIsAnUnknownUser() {
        QFETCH(QString, user);
        RecordingPrompt p;
        frmLogin w;
        w.show();
        w.txtUserName->setText(user);
        support::retype(w.txtPassword, "SECRET");
        support::press(w.cmdLogin);
        QCOMPARE(p.texts(), QStringList{"Invalid User id or incorrect password"});
        QCOMPARE(p.messages.first().icon, ui::Icon::Exclamation);
        QVERIFY(!w.LoginSucceeded);
        QVERIFY(Module::CurrentUserID.isEmpty());
        QVERIFY(w.isVisible());
    }

    void enterMovesFocusThenLogsIn() {
        RecordingPrompt p;
        frmLogin w;
        w.show();
        w.activateWindow();
        support::typeEnter(w.txtUserName, "lee");
        QVERIFY(!w.LoginSucceeded);
        support::typeEnter(w.txtPassword, "secret");
        QVERIFY(w.LoginSucceeded);
        QCOMPARE(Module::CurrentUserID, QString("LEE"));
    }

    void sysadminShortcutLogsIntoTestDatabase() {
        RecordingPrompt p;
        frmLogin w;
        w.show();
        support::type(w.txtUserName, "sysadmin");
        QCOMPARE(w.txtUserName->text(), QString("SYSADMIN"));
        QTest::keyClick(w.txtUserName, Qt::Key_Return);
        QVERIFY(w.OptTest->isChecked());
        QVERIFY(w.LoginSucceeded);
        QVERIFY(!Module::IsProductionServer);
        QCOMPARE(Module::CurrentUserID, QString("SYSADMIN"));
    }

    void sysadminShortcutWithWrongPasswordStays() {
        RecordingPrompt p;
        settings::setValue("Security/SysadminShortcutPassword", "nope");
        frmLogin w;
        w.show();
        support::typeEnter(w.txtUserName, "SYSADMIN");
        QCOMPARE(p.texts(), QStringList{"Invalid User id or incorrect password"});
        QVERIFY(w.isVisible());
        QVERIFY(w.OptTest->isChecked());
        QCOMPARE(w.txtPassword->text(), QString("nope"));
    }

    // The login check tells its answer; the login window says it.
    void checkLoginLeavesTheWordToTheScreen() {
        RecordingPrompt p;
        QVERIFY(Module::OpenHRConnection(true).ok);
        QVERIFY(!Module::CheckLogin("LEE", "WRONG"));
        QVERIFY(Module::CurrentUserID.isEmpty());
        QVERIFY(p.messages.isEmpty());
        QVERIFY(Module::CheckLogin("LEE", "SECRET"));
        QCOMPARE(Module::CurrentUserID, QString("LEE"));
    }

    void escapeEndsTheProgram() {
        RecordingPrompt p;
        frmLogin w;
        w.show();
        QTest::keyClick(w.txtPassword, Qt::Key_Escape);
        QCOMPARE(ended_, 1);
        QVERIFY(!w.LoginSucceeded);
    }

    void unreachableDatabaseEndsTheProgram() {
        RecordingPrompt p;
        settings::setValue("Database/Production", "sqlite:/nonexistent/folder/hrms.db");
        frmLogin w;
        w.show();
        support::retype(w.txtUserName, "LEE");
        support::retype(w.txtPassword, "SECRET");
        support::press(w.cmdLogin);
        QCOMPARE(p.messages.size(), 2);
        QVERIFY(p.messages[0].text.contains(", "));
        QCOMPARE(p.messages[1].text, QString("The database cannot be connected"));
        QCOMPARE(p.messages[1].title, QString("Login"));
        QCOMPARE(ended_, 1);
    }

    void commandsCheckGrants() {
        RecordingPrompt p;
        QVERIFY(Module::OpenHRConnection(true).ok);
        QVERIFY(Module::CheckLogin("LEE", "SECRET"));
        frmMain* m = frmMain::instance();
        m->show();
        // Commands appear only for screens that exist.
        QVERIFY(m->action("SEC_USER_INFO"));
        QVERIFY(!m->action("SEC_USER_RESETPWD"));
        QVERIFY(m->action("CMD_MTC_LINE"));

        m->action("SEC_USER_INFO")->trigger();
        m->action("SEC_USER_INFO")->trigger();
        QCOMPARE(m->mdiArea()->subWindowList().size(), 1);
        QVERIFY(shell::findScreen("SYS_USER"));
        QVERIFY(p.messages.isEmpty());

        m->action("SEC_USER_GROUP")->trigger();
        QCOMPARE(p.texts(), QStringList{"You are not allowed to access this function"});
        QCOMPARE(p.messages.last().icon, ui::Icon::Information);
        QVERIFY(!shell::findScreen("SYS_UGRP"));

        // Mixed-case function id against an upper-case grant: compared without regard to case.
        m->action("CMD_MTC_LINE")->trigger();
        QVERIFY(shell::findScreen("Mtc_Line"));

        // The enquiry entry asks for its grant too.
        p.clear();
        m->action("QY_WIPPARTNO")->trigger();
        QCOMPARE(p.texts(), QStringList{"You are not allowed to access this function"});

        p.clear();
        m->action("SEC_FUNCTION_LIST")->trigger();
        QCOMPARE(p.texts(), QStringList{"You are not allowed to access this function"});
    }

    void functionListFollowsTheGroup() {
        RecordingPrompt p;
        QVERIFY(Module::OpenHRConnection(false).ok);
        QVERIFY(Module::CheckLogin("BOSS", "BOSS1"));
        frmMain* m = frmMain::instance();
        m->action("SEC_FUNCTION_LIST")->trigger();
        QVERIFY(shell::findScreen("SYS_Function"));
        // Group SYSADMIN without grants: other commands are refused.
        m->action("SEC_USER_INFO")->trigger();
        QCOMPARE(p.texts(), QStringList{"You are not allowed to access this function"});
    }

    void activationShowsUserAndDatabase() {
        RecordingPrompt p;
        QVERIFY(Module::OpenHRConnection(false).ok);
        QVERIFY(Module::CheckLogin("BOSS", "BOSS1"));
        frmLogin first;  // the first login window gives the version caption
        frmMain* m = frmMain::instance();
        m->Form_Activate();
        QCOMPARE(m->panel(2)->text(), QString("BOSS"));  // empty name: the id
        QCOMPARE(m->windowTitle(), QString("HR Management System - Testing Environment"));
        QCOMPARE(m->menuNamed("sys_ver")->title(), QString("v1.1.1"));
        QVERIFY(Module::OpenHRConnection(true).ok);
        QVERIFY(Module::CheckLogin("LEE", "SECRET"));
        m->Form_Activate();
        QCOMPARE(m->panel(2)->text(), QString("Lee Wei"));
        QCOMPARE(m->windowTitle(), QString("HR Management System - HR Environment"));
    }

    void viewTogglesAndProgress() {
        frmMain* m = frmMain::instance();
        m->show();
        QAction* tb = m->action("View_ToolBar");
        QVERIFY(tb->isChecked());
        tb->trigger();
        QVERIFY(!tb->isChecked());
        QVERIFY(!m->background()->Picture1->isVisible());
        tb->trigger();
        QVERIFY(m->background()->Picture1->isVisible());

        shell::ProgressStart(0);
        QCOMPARE(shell::progressMaximum(), 1);
        QCOMPARE(shell::progressValue(), 0);
        QVERIFY(shell::progressVisible());
        shell::ProgressStart(10);
        shell::ProgressStep(25);
        QCOMPARE(shell::progressValue(), 10);
        // A value below the bar's minimum is the caller's error, and leaves the bar.
        try {
            shell::ProgressStep(-1);
            QFAIL("a negative step was taken");
        } catch (const db::DbError& e) {
            QCOMPARE(e.number(), 380);
            QCOMPARE(e.description(), QString("Invalid property value"));
        }
        QCOMPARE(shell::progressValue(), 10);
        m->action("View_StatusBar")->trigger();
        QVERIFY(!m->sbStatusBar()->isVisible());
        QVERIFY(!shell::progressVisible());
        m->action("View_StatusBar")->trigger();
        shell::ProgressEnd();
        QVERIFY(!shell::progressVisible());
    }

    void placement() {
        frmMain* m = frmMain::instance();
        m->resize(1032, 746);
        QWidget w;
        w.resize(600, 100);
        shell::PlaceChildForm(&w);
        QCOMPARE(w.pos(), QPoint((1032 - 600) / 2, 0));
    }

    void reloginReplacesUserAndUnloadsScreens() {
        RecordingPrompt p;
        QVERIFY(Module::OpenHRConnection(true).ok);
        QVERIFY(Module::CheckLogin("LEE", "SECRET"));
        frmMain* m = frmMain::instance();
        m->show();
        m->action("SEC_USER_INFO")->trigger();
        QVERIFY(shell::findScreen("SYS_USER"));
        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<frmLogin*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            QVERIFY(dlg->OptAdmin->isChecked());
            QVERIFY(dlg->txtUserName->text().isEmpty());
            support::press(dlg->OptTest);
            support::retype(dlg->txtUserName, "BOSS");
            support::retype(dlg->txtPassword, "BOSS1");
            support::press(dlg->cmdLogin);
        });
        m->action("OPR_RELOGIN")->trigger();
        QVERIFY(!shell::findScreen("SYS_USER"));
        QCOMPARE(Module::CurrentUserID, QString("BOSS"));
        QCOMPARE(m->windowTitle(), QString("HR Management System - Testing Environment"));
        QCOMPARE(ended_, 0);
    }

    void exitReleasesTheConnection() {
        QVERIFY(Module::OpenHRConnection(true).ok);
        frmMain* m = frmMain::instance();
        m->action("OPR_EXIT")->trigger();
        QVERIFY(!Module::hasHRConn());
        QCOMPARE(ended_, 1);
    }

    void versionDocument_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("version");
        QTest::newRow("blanks") << QByteArray("<root><SoftVersion>  1.1.1 </SoftVersion></root>") << "1.1.1";
        QTest::newRow("other version") << QByteArray("<root><SoftVersion>1.1.01</SoftVersion></root>") << "1.1.01";
        QTest::newRow("no root") << QByteArray("<doc><SoftVersion>1.1.1</SoftVersion></doc>") << "";
        QTest::newRow("other element") << QByteArray("<root><Version>1.1.1</Version></root>") << "";
        QTest::newRow("not xml") << QByteArray("<html><body>404") << "";
    }
    void versionDocument() {
        QFETCH(QByteArray, xml);
        QFETCH(QString, version);
        QCOMPARE(frmSplash::versionFromDocument(xml), version);
    }

    void splashChoosesWizardOrLogin() {
        RecordingPrompt p;
        int wizard = 0;
        shell::updateWizardLauncher() = [&wizard] { ++wizard; };
        {
            frmSplash s;  // no update server configured: the login follows
            QSignalSpy login(&s, &frmSplash::loginRequested);
            s.show();
            QTest::keyClick(&s, Qt::Key_Space);
            QCOMPARE(login.count(), 1);
            QCOMPARE(wizard, 0);
            QVERIFY(p.messages.isEmpty());
        }
        {
            frmSplash s;
            QSignalSpy login(&s, &frmSplash::loginRequested);
            s.txtLoadXMLVersion->setText("1.1.1.0");
            // The maker's name, the update server's address, then the product.
            settings::setValue("Update/BaseAddress", "https://updates.example:8443/soft/");
            s.close();
            settings::setValue("Update/BaseAddress", "");
            QCOMPARE(login.count(), 0);
            QCOMPARE(wizard, 1);
            QCOMPARE(p.messages.size(), 1);
            QCOMPARE(p.messages[0].title, QString::fromUtf8("软件升级信息"));
            QCOMPARE(p.messages[0].text,
                     QString::fromUtf8("Brevantis updates.example:8443 【Fenwarel】,因版本升级,请确认升级"));
            QCOMPARE(p.messages[0].icon, ui::Icon::Information);
        }
        shell::updateWizardLauncher() = nullptr;
    }

    // An update server that does not answer, or answers without end, or too slowly,
    // counts as no answer: the start-up goes on within the check's deadline, with the
    // server's version unknown (the wizard follows, as for any server version other
    // than the program's own).
    void versionCheckOfAnUnhelpfulServer_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("login");
        QTest::newRow("the current version") << int(VersionServer::Answer::Whole) << true;
        QTest::newRow("nothing listens") << int(VersionServer::Answer::NothingListens) << false;
        QTest::newRow("does not answer") << int(VersionServer::Answer::Silent) << false;
        QTest::newRow("longer than a version document") << int(VersionServer::Answer::Oversized) << false;
        QTest::newRow("dripping past the deadline") << int(VersionServer::Answer::Dripping) << false;
    }
    void versionCheckOfAnUnhelpfulServer() {
        QFETCH(int, answer);
        QFETCH(bool, login);
        RecordingPrompt p;
        int wizard = 0;
        shell::updateWizardLauncher() = [&wizard] { ++wizard; };
        VersionServer server(static_cast<VersionServer::Answer>(answer));
        settings::setValue("Update/BaseAddress", server.baseAddress());
        frmSplash::setVersionCheckDeadlineMs(500);
        {
            frmSplash s;
            settings::setValue("Update/BaseAddress", "");
            frmSplash::setVersionCheckDeadlineMs(0);
            QSignalSpy loggingIn(&s, &frmSplash::loginRequested);
            QCOMPARE(s.txtLoadXMLVersion->text(), login ? QString("1.1.1") : QString());
            s.close();
            QCOMPARE(loggingIn.count(), login ? 1 : 0);
            QCOMPARE(wizard, login ? 0 : 1);
        }
        shell::updateWizardLauncher() = nullptr;
    }

    // A server that sends without end as fast as it can, from a process of its own, is
    // cut at the version document's cap, straight or behind redirects (followed by the
    // check itself, each hop with the same bound): the start-up holds a buffer's worth
    // meanwhile, not the flood, and reads at most a byte past the cap. Redirects lead to
    // any server but only to http or https addresses, at most 50 of them, and a
    // redirect's own body is not read. An answer other than 200 (an error, or one that
    // asks for credentials) ends the check with its head, its endless body unread, and a
    // head that does not end is cut at its cap, over https too; once the check has
    // ended, its connection is closed and nothing of it uses the processor or memory.
    void versionCheckOfAFloodingServer_data() {
        QTest::addColumn<QByteArray>("way");
        QTest::addColumn<QString>("version");  // empty: the document is not read
        QTest::addColumn<bool>("https");
        QTest::addColumn<bool>("watched");  // also watched after the end
        const auto row = [](const char* name, const QByteArray& way, const QString& version, bool https = false,
                            bool watched = false) { QTest::newRow(name) << way << version << https << watched; };
        row("straight", "straight", "");
        row("behind a 302", "behind a 302", "");
        row("behind a relative 302", "behind a relative 302", "");
        row("behind an error status", "behind an error status", "");
        row("behind a chain of 302s", "behind a chain of 302s", "");
        row("behind a 302 that floods", "behind a 302 that floods", "");
        row("a 302 that floods, to the document", "302 that floods to the document", "9.9.9");
        row("50 redirects to the document", "50 redirects", "9.9.9");
        row("51 redirects to the document", "51 redirects", "");
        row("a redirect to another server", "another server", "9.9.9");
        row("a redirect to a file of this computer", "local file", "");
        // Answers other than 200, their bodies unread; heads that never end, cut at the
        // header cap; over https too; each watched after its end.
        row("behind a 401", "behind a 401", "", false, true);
        row("behind a 407", "behind a 407", "", false, true);
        row("behind a 404", "behind a 404", "", false, true);
        row("a Location without a line end", "a Location without a line end", "", false, true);
        row("header lines without end", "header lines without end", "", false, true);
        row("a Location of 64 MB", "a Location of 64 MB", "", false, true);
        row("straight, over https", "straight", "", true, true);
        row("behind a 401, over https", "behind a 401", "", true, true);
        row("the document over https", "the document", "9.9.9", true, true);
    }
    void versionCheckOfAFloodingServer() {
        QFETCH(QByteArray, way);
        QFETCH(QString, version);
        QFETCH(bool, https);
        QFETCH(bool, watched);
        support::FloodServer flood(https ? support::FloodServer::Scheme::Https : support::FloodServer::Scheme::Http);
        QVERIFY(!flood.baseAddress().isEmpty());
        shell::BoundedFetch::setTrustedCertificates(flood.certificate());
        QTemporaryDir local;
        const QByteArray document = "<root><SoftVersion>9.9.9</SoftVersion></root>";
        const QString file = local.filePath("Fenwarel.xml");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(document) == document.size());
        }
        const QByteArray path = QByteArray("/") + shell::SysConfig::kVersionDocument;
        const QByteArray there = "/elsewhere" + path;
        const QByteArray absolute = flood.baseAddress().toUtf8() + there.mid(1);
        const auto chain = [&flood, &path](int redirects, const QByteArray& to) {
            QByteArray from = path;
            for (int i = 1; i < redirects; ++i) {
                const QByteArray next = "/hop/" + QByteArray::number(i);
                flood.redirect(from, next);
                from = next;
            }
            flood.redirect(from, to);
        };
        if (way == "behind a 302") flood.redirect(path, absolute);
        if (way == "behind a relative 302") flood.redirect(path, there);
        if (way == "behind an error status") flood.flood(path, 500);
        for (const int status : {401, 407, 404})
            if (way == "behind a " + QByteArray::number(status)) flood.flood(path, status);
        if (way == "a Location without a line end")
            flood.endlessHead(path, support::FloodServer::EndlessHead::LocationWithoutEnd);
        if (way == "header lines without end")
            flood.endlessHead(path, support::FloodServer::EndlessHead::LinesWithoutEnd);
        if (way == "a Location of 64 MB") flood.endlessHead(path, support::FloodServer::EndlessHead::HugeLocation);
        if (way == "behind a chain of 302s") chain(10, absolute);
        if (way == "behind a 302 that floods") flood.redirect(path, there, true);
        if (way == "302 that floods to the document") {
            flood.redirect(path, there, true);
            flood.serve(there, document);
        }
        if (way == "50 redirects" || way == "51 redirects") {
            chain(way.left(2).toInt(), there);
            flood.serve(there, document);
        }
        if (way == "another server") {
            flood.redirect(path, QByteArray(absolute).replace("127.0.0.1", "localhost"));
            flood.serve(there, document);
        }
        if (way == "local file") flood.redirect(path, QUrl::fromLocalFile(file).toEncoded());
        if (way == "the document") flood.serve(path, document);
        settings::setValue("Update/BaseAddress", flood.baseAddress());
        // Only the caps stop it in time: well within this, or not at all.
        constexpr int kDeadlineMs = 30000;
        frmSplash::setVersionCheckDeadlineMs(kDeadlineMs);
        { frmSplash warm; }  // the main window, and what the network sets up for good on its first use
        qint64 held = 0;
        QString read;
        qint64 bytes = 0;
        bool busied = false;
        qint64 tookMs = 0;
        support::AfterTheEnd after;
        {
            std::optional<support::HeapPeak> peak(std::in_place);
            const support::BusyAtTheFlood busy(flood);  // busy for a moment as a flood starts
            QElapsedTimer took;
            took.start();
            frmSplash s;
            tookMs = took.elapsed();
            busied = busy.happened();
            held = peak->aboveStart();
            peak.reset();
            read = s.txtLoadXMLVersion->text();
            bytes = s.versionBytesRead();
        }
        if (watched) after = support::watchAfterTheEnd(flood);
        settings::setValue("Update/BaseAddress", "");
        frmSplash::setVersionCheckDeadlineMs(0);
        shell::BoundedFetch::setTrustedCertificates({});
        QCOMPARE(read, version);
        if (way.startsWith("behind") || way == "straight" || way.contains("floods")) {
            QVERIFY(busied);
            QVERIFY(flood.flooded() > 0);
        }
        QVERIFY2(bytes <= shell::SysConfig::kVersionDocumentMaxBytes + 1, qPrintable(QString::number(bytes)));
        if (way == "local file") QCOMPARE(bytes, 0);  // the file is not even read
        if (way == "behind an error status" || way.startsWith("behind a 40")) QCOMPARE(bytes, 0);
        QVERIFY2(held < 4LL * 1024 * 1024, qPrintable(QStringLiteral("%1 bytes held").arg(held)));
        QVERIFY2(tookMs < kDeadlineMs / 2, qPrintable(QStringLiteral("ended after %1 ms").arg(tookMs)));
        if (watched) QVERIFY2(after.quiet(), qPrintable(after.text()));
    }

    // The version check through a proxy of the environment that refuses the tunnel ends
    // once the proxy's head is in, however its body comes (as fast as the socket takes it,
    // or dribbled for 20 s); through one that does not answer, by its deadline. The
    // window's timers run all along, and nothing of it is left afterwards. A held window
    // shows as the proxy's 20 s, or the heartbeat's 10 s watchdog.
    void versionCheckThroughAStallingProxy_data() {
        QTest::addColumn<support::FloodServer::Tunnel>("tunnel");
        QTest::newRow("endless 407") << support::FloodServer::Tunnel::RefusedEndless;
        QTest::newRow("dribbled 407") << support::FloodServer::Tunnel::RefusedDribbled;
        QTest::newRow("silent proxy") << support::FloodServer::Tunnel::Silent;
    }
    void versionCheckThroughAStallingProxy() {
        QFETCH(support::FloodServer::Tunnel, tunnel);
        support::FloodServer target(support::FloodServer::Scheme::Https);
        support::FloodServer proxy;
        QVERIFY(!target.baseAddress().isEmpty() && !proxy.baseAddress().isEmpty());
        shell::BoundedFetch::setTrustedCertificates(target.certificate());
        target.serve(QByteArray("/") + shell::SysConfig::kVersionDocument,
                     "<root><SoftVersion>9.9.9</SoftVersion></root>");
        proxy.tunnels(tunnel);
        const bool silent = tunnel == support::FloodServer::Tunnel::Silent;
        const int deadlineMs = silent ? 3000 : 10000;
        const TimedCheck check =
            timedVersionCheck(target.baseAddress(), deadlineMs, {{"https_proxy", proxy.baseAddress().toUtf8()}});
        shell::BoundedFetch::setTrustedCertificates({});
        QCOMPARE(check.read, QString());
        QVERIFY2(silent ? check.tookMs >= deadlineMs - 50 && check.tookMs < deadlineMs + kHeldMs
                        : check.tookMs < deadlineMs / 2,
                 qPrintable(QString::number(check.tookMs)));
        QVERIFY(check.longestGapMs < kHeldMs);
        QTRY_COMPARE(shell::BoundedFetch::threadsAtWork(), 0);
        const support::AfterTheEnd after = support::watchAfterTheEnd(proxy);
        QVERIFY2(after.quiet(), qPrintable(after.text()));
    }

    // An update server whose name takes 30 s to look up (as when no name server can be
    // reached) holds the start-up no longer than the version check's deadline: the
    // window's timers run all along, and the lookup left behind holds nothing.
    void versionCheckOfASlowLookup() {
        constexpr int kDeadlineMs = 1500;
        const TimedCheck check =
            timedVersionCheck(QStringLiteral("https://updates") + slowlookup::kSuffix + "/", kDeadlineMs);
        const int underWay = slowlookup::underWay();
        slowlookup::endAll();
        QCOMPARE(check.read, QString());
        QVERIFY(underWay >= 1);  // the lookup was still waiting when the check ended
        QVERIFY2(check.tookMs >= kDeadlineMs - 50 && check.tookMs < kDeadlineMs + kHeldMs,
                 qPrintable(QString::number(check.tookMs)));
        QVERIFY(check.longestGapMs < kHeldMs);
        QTRY_COMPARE(shell::BoundedFetch::threadsAtWork(), 0);
    }

    void splashClosesOnItsTimer() {
        frmSplash s;
        QSignalSpy login(&s, &frmSplash::loginRequested);
        s.show();
        QVERIFY(login.wait(3000));
        QCOMPARE(s.lblVersion->text(), QString("1.1.1"));
    }
};

QTEST_MAIN(TestShellWindows)
#include "test_shell_windows.moc"
