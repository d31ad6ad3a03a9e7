// What a user meets in every screen of the main window: the frame each window has,
// the frame's close that goes the way of Exit, a work area that scrolls to a screen
// larger than itself, menu entries and controls as assistive technology reads them.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>

#include "ScreenKit.h"

using shell::frmMain;

using namespace screens;

namespace {

QMdiSubWindow* frameOf(QWidget* w) { return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr; }

bool hasAncestor(const QWidget* w, const QWidget* top, const char* className) {
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        if (p->inherits(className)) return true;
    return false;
}

// The labels of the window that name a control.
bool hasBuddy(const QWidget* c, const QWidget* window) {
    for (const QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy() == c && !l->text().remove('&').trimmed().isEmpty()) return true;
    return false;
}

// Whether the accessibility interface links a label with a text to the control.
bool labelledThroughInterface(QWidget* c) {
    QAccessibleInterface* ai = QAccessible::queryAccessibleInterface(c);
    if (!ai) return false;
    for (const auto& rel : ai->relations(QAccessible::Label))
        if (rel.first && !rel.first->text(QAccessible::Name).remove('&').trimmed().isEmpty()) return true;
    return false;
}

// (role, name) of every accessible object under an interface.
void collect(QAccessibleInterface* ai, QList<QPair<QAccessible::Role, QString>>& out, int depth = 0) {
    if (!ai || depth > 12) return;
    out << qMakePair(ai->role(), ai->text(QAccessible::Name));
    for (int i = 0; i < ai->childCount(); ++i) collect(ai->child(i), out, depth + 1);
}

}  // namespace

class TestScreenFrames : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> f_;

    // Each screen, with what its frame offers.
    void eachScreen() {
        QTest::addColumn<QString>("screen");
        for (const QString& s : allScreens()) QTest::newRow(qPrintable(s)) << s;
    }

private slots:
    void initTestCase() { registerAll(); }
    void init() { f_ = std::make_unique<Fixture>(); }
    void cleanup() { f_.reset(); }

    // Two route windows keep a close box; the meter import keeps a sizable border;
    // every other window has a fixed border and no control box.
    void frames_data() { eachScreen(); }
    void frames() {
        QFETCH(QString, screen);
        const bool closeBox = screen == "Set_Proc_Seq" || screen == "Set_Proc_Remind";
        const bool sizable = screen == "OPT_Import_Power";
        QMdiSubWindow* sub = frameOf(shell::showScreen(screen));
        QVERIFY(sub);
        const Qt::WindowFlags f = sub->windowFlags();
        QVERIFY(!(f & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(f & Qt::WindowMaximizeButtonHint));
        QCOMPARE(bool(f & Qt::WindowCloseButtonHint), closeBox);
        QCOMPARE(bool(f & Qt::WindowSystemMenuHint), closeBox);
        QCOMPARE(sub->minimumSize() != sub->maximumSize(), sizable);
    }

    // Closing a frame without control box (Ctrl+F4) presses the screen's Exit: the
    // window closes as Exit closes it, and stays where Exit does nothing.
    void closingTheFrameGoesThroughExit_data() { eachScreen(); }
    void closingTheFrameGoesThroughExit() {
        QFETCH(QString, screen);
        if (screen == "Set_Proc_Seq" || screen == "Set_Proc_Remind") QSKIP("a close box of its own");
        QWidget* w = shell::showScreen(screen);
        QMdiSubWindow* sub = frameOf(w);
        QVERIFY(sub);
        auto* exit = w->findChild<QAbstractButton*>(screen == "SYS_PWD" ? "cmdCancle" : "cmdExit");
        QVERIFY(exit);
        QSignalSpy pressed(exit, &QAbstractButton::clicked);
        sub->close();
        QCOMPARE(pressed.count(), 1);
        if (screen == "OPR_HR_Input") {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(shell::findScreen(screen), w);
            QVERIFY(sub->isVisible());
        } else {
            QTRY_VERIFY(!shell::findScreen(screen));
        }
    }

    // Relogin still unloads every screen, without asking their Exit.
    void reloginUnloadsWithoutExit() {
        QWidget* w = shell::showScreen("OPR_HR_Input");
        QVERIFY(w);
        shell::unloadAllScreens();
        QTRY_VERIFY(!shell::findScreen("OPR_HR_Input"));
    }

    // The personnel input window is larger than a 800 x 600 work area: the area
    // scrolls, and scrolled to its end it shows the window's last button whole.
    void workAreaScrollsToALargerScreen() {
        frmMain* m = frmMain::instance();
        m->resize(800, 600);
        QWidget* w = shell::showScreen("OPR_HR_Input");
        QVERIFY(w);
        QMdiArea* area = m->mdiArea();
        QTRY_VERIFY(area->horizontalScrollBar()->maximum() > 0);
        QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        auto* exit = w->findChild<QAbstractButton*>("cmdExit");
        QVERIFY(exit);
        const QRect r(exit->mapTo(area->viewport(), QPoint(0, 0)), exit->size());
        QVERIFY2(area->viewport()->rect().contains(r),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
    }

    // Menu entries as read out: an ampersand of the caption stays an ampersand.
    void menuEntriesReadAsTheyShow() {
        QMenu* enq = frmMain::instance()->menuNamed("KTS_ENQUIRY");
        QVERIFY(enq);
        QList<QPair<QAccessible::Role, QString>> all;
        collect(QAccessible::queryAccessibleInterface(enq), all);
        QStringList names;
        for (const auto& p : all) names << p.second;
        QVERIFY2(names.contains("Holiday & Leave by Year"), qPrintable(names.join(" | ")));
    }

    // The quick buttons of the background pane are buttons a screen reader finds.
    void quickButtonsAreExposed() {
        QList<QPair<QAccessible::Role, QString>> all;
        collect(QAccessible::queryAccessibleInterface(frmMain::instance()), all);
        for (const char* caption : {"人事", "薪資", "考勤", "后勤", "培训"}) {
            const QString c = QString::fromUtf8(caption);
            QVERIFY2(all.contains(qMakePair(QAccessible::Button, c)), qPrintable(c));
        }
    }

    // A description box is wide enough to read a description of the length it takes.
    void descriptionBoxesShowTheirText() {
        QStringList narrow;
        for (const QString& screen : allScreens()) {
            QWidget* w = shell::showScreen(screen);
            QVERIFY(w);
            if (auto* desc = w->findChild<QLineEdit*>("txtDesc")) {
                const int chars = qMin(desc->maxLength(), 30);
                const int needed = desc->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('n')));
                if (desc->width() < needed)
                    narrow << QStringLiteral("%1 %2 < %3").arg(screen).arg(desc->width()).arg(needed);
            }
            shell::unloadAllScreens();
        }
        QVERIFY2(narrow.isEmpty(), qPrintable(narrow.join(", ")));
    }

    // Every input, combo, button and grid of a window has a name a person
    // understands: its caption, a label naming it, or (grids) what it lists.
    void everyControlIsNamed_data() { eachScreen(); }
    void everyControlIsNamed() {
        QFETCH(QString, screen);
        QWidget* w = shell::showScreen(screen);
        QVERIFY(w);
        QSet<QString> controlNames;
        for (const QObject* o : w->findChildren<QObject*>())
            if (!o->objectName().isEmpty()) controlNames << o->objectName();
        QStringList unnamed;
        for (QWidget* c : w->findChildren<QWidget*>()) {
            // Parts of composite controls speak through their owner.
            if (hasAncestor(c, w, "QComboBox") || hasAncestor(c, w, "QAbstractSpinBox") ||
                hasAncestor(c, w, "QAbstractScrollArea") || hasAncestor(c, w, "QTabBar") ||
                hasAncestor(c, w, "QCalendarWidget"))
                continue;
            // A control hidden for good (a work grid, a box kept for the code) is not met;
            // a grid's view speaks with the grid's name.
            if (c->isHidden() || (c->parentWidget() && c->parentWidget()->inherits("shell::FlexGrid"))) continue;
            const QString name = c->accessibleName().trimmed();
            const QString id =
                c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className()) : c->objectName();
            if (auto* b = qobject_cast<QAbstractButton*>(c)) {
                if (name.isEmpty() && b->text().remove('&').trimmed().isEmpty() && !hasBuddy(c, w)) unnamed << id;
            } else if (qobject_cast<QAbstractItemView*>(c) || c->inherits("shell::FlexGrid")) {
                if (name.isEmpty() || controlNames.contains(name)) unnamed << id + " (" + name + ")";
            } else if (auto* combo = qobject_cast<QComboBox*>(c)) {
                // Read through the accessibility interface a combo box's name is its
                // current entry; a label linked to it names it.
                if (!labelledThroughInterface(combo) || controlNames.contains(name)) unnamed << id;
            } else if (qobject_cast<QLineEdit*>(c) || qobject_cast<QAbstractSpinBox*>(c) ||
                       qobject_cast<QTextEdit*>(c) || qobject_cast<QPlainTextEdit*>(c) ||
                       qobject_cast<QScrollBar*>(c)) {
                if ((name.isEmpty() && !hasBuddy(c, w)) || controlNames.contains(name)) unnamed << id;
            }
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    }
};

QTEST_MAIN(TestScreenFrames)
#include "test_screen_frames.moc"
