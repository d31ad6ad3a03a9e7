// The README's table of demo logins says what each login may use. It is read here
// and held against the program: every password logs in, and each login's commands
// are exactly the main-window commands its grants open. A screen that lands with a
// demo grant makes this fail until the table names it.

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include "ScreenKit.h"
#include "shell/frame/Module.h"
#include "shopfloor/common/Lots.h"

namespace Module = shell::Module;
using shell::frmMain;

using namespace screens;

namespace {

struct Login {
    QString user, password, group, mayUse;
};

QString plain(QString caption) {
    caption.replace("&&", "\x01");
    caption.remove('&');
    caption.replace("\x01", "&");
    return caption;
}

// The demo-login table of the README.
QList<Login> readmeLogins() {
    QFile f(QStringLiteral(HRMS_SOURCE_DIR "/README.md"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    QList<Login> out;
    bool inTable = false;
    for (const QString& line : lines) {
        if (line.startsWith("| user id | password | group | may use |")) {
            inTable = true;
            continue;
        }
        if (!inTable || line.startsWith("|---")) continue;
        if (!line.startsWith('|')) break;
        const QStringList cells = line.split('|');
        if (cells.size() < 6) continue;
        auto ticks = [](QString s) { return s.remove('`').trimmed(); };
        const QStringList users = ticks(cells[1]).split(", ");
        const QStringList passwords = ticks(cells[2]).split(", ");
        for (int i = 0; i < users.size(); ++i)
            out << Login{users[i], passwords.value(i), ticks(cells[3]), cells[4].trimmed()};
    }
    return out;
}

// "Menu > Submenu: Command" of every command of the main window.
void commands(QMenu* menu, const QString& path, QList<QPair<QString, QAction*>>& out) {
    for (QAction* a : menu->actions()) {
        if (a->menu()) {
            if (a->isVisible()) commands(a->menu(), path + " > " + plain(a->text()), out);
        } else if (a->property("hrms_function").isValid() || a->objectName() == "SEC_FUNCTION_LIST") {
            out << qMakePair(path, a);
        }
    }
}

// The table's text for a set of commands, grouped by menu in the menus' order.
QString describe(const QList<QPair<QString, QAction*>>& all, const QSet<QAction*>& allowed) {
    if (allowed.isEmpty()) return "nothing";
    QSet<QAction*> refused;
    for (const auto& c : all)
        if (!allowed.contains(c.second)) refused << c.second;
    const bool most = refused.size() < allowed.size();
    const QSet<QAction*>& listed = most ? refused : allowed;
    QStringList groups;
    QString current;
    QStringList names;
    auto flush = [&] {
        if (!names.isEmpty()) groups << current + ": " + names.join(", ");
        names.clear();
    };
    for (const auto& c : all) {
        if (!listed.contains(c.second)) continue;
        if (c.first != current) {
            flush();
            current = c.first;
        }
        names << plain(c.second->text());
    }
    flush();
    if (!most) return groups.join("; ");
    return refused.isEmpty() ? "every command" : "every command but " + groups.join("; ");
}

}  // namespace

class TestDemoLogins : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> f_;

private slots:
    void initTestCase() { registerAll(); }
    void init() { f_ = std::make_unique<Fixture>(); }
    void cleanup() { f_.reset(); }

    void everyLoginOfTheTable_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("mayUse");
        const QList<Login> logins = readmeLogins();
        QVERIFY(logins.size() >= 5);
        for (const Login& l : logins) QTest::newRow(qPrintable(l.user)) << l.user << l.password << l.group << l.mayUse;
    }
    void everyLoginOfTheTable() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, group);
        QFETCH(QString, mayUse);
        QVERIFY(Module::CheckLogin(user, password));
        QCOMPARE(Module::CurrentUserGroup, group);

        QList<QPair<QString, QAction*>> all;
        for (QAction* top : frmMain::instance()->menuBar()->actions())
            if (top->menu() && top->isVisible()) commands(top->menu(), plain(top->text()), all);
        QSet<QAction*> allowed;
        for (const auto& c : all) {
            const bool ok = c.second->objectName() == "SEC_FUNCTION_LIST"
                                ? Module::CurrentUserGroup == "SYSADMIN"
                                : Module::CheckFunctionGrant(c.second->property("hrms_function").toString());
            if (ok) allowed << c.second;
        }
        const QString truth = describe(all, allowed);
        QVERIFY2(mayUse == truth, qPrintable("the README's table should say for " + user + ": " + truth));
    }

    // The refusal of a save without the incoming step's process names where the window
    // that adds it back is: that menu path leads to the Process List.
    void missingIncomingProcessNamesItsMenu() {
        QVERIFY(Module::CheckLogin("ADMIN", "ADMIN"));
        const QString text = shopfloor::common::numberSeriesRowMissingText();
        const QRegularExpressionMatch m = QRegularExpression("Add it again in (.+?): Process ID").match(text);
        QVERIFY2(m.hasMatch(), qPrintable(text));
        QList<QPair<QString, QAction*>> all;
        for (QAction* top : frmMain::instance()->menuBar()->actions())
            if (top->menu() && top->isVisible()) commands(top->menu(), plain(top->text()), all);
        QStringList found;
        for (const auto& c : all)
            if (c.first + " > " + plain(c.second->text()) == m.captured(1)) found << c.second->objectName();
        QCOMPARE(found, QStringList{"CMD_MTC_Process"});
    }
};

QTEST_MAIN(TestDemoLogins)
#include "test_demo_logins.moc"
