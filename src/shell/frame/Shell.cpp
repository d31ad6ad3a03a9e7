#include "shell/frame/Shell.h"
#include "shell/frame/ScreenFrame.h"

#include <QApplication>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include "platform/DbError.h"

namespace shell {

namespace {

QMap<QString, ScreenFactory>& registry() {
    static QMap<QString, ScreenFactory> r;
    return r;
}

Host* g_host = nullptr;

// Without a main window (tests), screens live as top-level windows of their own.
QMap<QString, QPointer<QWidget>>& loose() {
    static QMap<QString, QPointer<QWidget>> m;
    return m;
}

// The bar's state without a main window.
struct LooseBar {
    bool visible = false;
    int value = 0;
    int max = 100;
    QString status = QStringLiteral("Ready");
} g_bar;

}  // namespace

void registerScreen(const QString& name, ScreenFactory factory) { registry()[name] = std::move(factory); }
bool hasScreen(const QString& name) { return registry().contains(name); }
QStringList registeredScreens() { return registry().keys(); }
ScreenFactory factoryOf(const QString& name) { return registry().value(name); }

void setHost(Host* h) { g_host = h; }
Host* host() { return g_host; }

QWidget* findScreen(const QString& name) {
    if (g_host) return g_host->hostFind(name);
    return loose().value(name).data();
}

QWidget* loadScreen(const QString& name) {
    if (g_host) return g_host->hostLoad(name);
    if (QWidget* w = loose().value(name).data()) return w;
    auto f = factoryOf(name);
    if (!f) return nullptr;
    QWidget* w = f();
    w->setAttribute(Qt::WA_DeleteOnClose);
    loose()[name] = w;
    return w;
}

QWidget* showScreen(const QString& name) {
    if (g_host) return g_host->hostShow(name);
    QWidget* w = loadScreen(name);
    if (w) {
        w->show();
        w->raise();
        w->activateWindow();
    }
    return w;
}

void unloadScreen(const QString& name) {
    if (g_host) {
        g_host->hostUnload(name);
        return;
    }
    if (QWidget* w = loose().value(name).data()) {
        w->close();
        delete w;
    }
    loose().remove(name);
}

void unloadAllScreens() {
    if (g_host) {
        g_host->hostUnloadAll();
        return;
    }
    for (const QString& n : loose().keys()) unloadScreen(n);
}

// A screen inside the main window is moved through its MDI frame. While the main
// window builds a screen (before it frames it) the request is only noted, and the
// main window applies it once the frame exists.
static bool g_framing = false;
void setFraming(bool on) { g_framing = on; }

static QWidget* placementTarget(QWidget* w) {
    QWidget* p = w->parentWidget();
    if (p && p->inherits("QMdiSubWindow")) return p;
    return w;
}

void setFrame(QWidget* screen, Frame frame) {
    if (screen) screen->setProperty("hrms_frame", int(frame));
}

Frame frameOf(const QWidget* screen) {
    const QVariant v = screen ? screen->property("hrms_frame") : QVariant();
    return v.isValid() ? Frame(v.toInt()) : Frame::FixedNoBox;
}

QString CaptionSubject(const QString& caption) {
    const int dash = caption.indexOf(QLatin1String(" - "));
    return (dash < 0 ? caption : caption.mid(dash + 3)).simplified();
}

void setExitButton(QWidget* screen, const QString& objectName) {
    if (screen) screen->setProperty("hrms_exit", objectName);
}

QString exitButtonOf(const QWidget* screen) {
    const QString n = screen ? screen->property("hrms_exit").toString() : QString();
    return n.isEmpty() ? QStringLiteral("cmdExit") : n;
}

void PlaceChildForm(QWidget* w) {
    if (!w) return;
    QWidget* t = placementTarget(w);
    if (t == w && g_framing && !w->parentWidget()) {
        w->setProperty("hrms_place", 1);
        return;
    }
    if (!g_host) return;
    // A window wider than the main window starts at its left edge rather than off it.
    t->move(qMax(0, (g_host->mainWidth() - t->width()) / 2), 0);
}

void PlaceChildFormIfNormal(QWidget* w) {
    if (!w) return;
    QWidget* t = placementTarget(w);
    if (t->isMaximized() || w->isMaximized()) return;
    if (t == w && g_framing && !w->parentWidget()) {
        w->setProperty("hrms_place", 2);
        return;
    }
    PlaceChildForm(w);
}

void ProgressStart(int max) {
    if (g_host) return g_host->progressStart(max);
    g_bar.max = max < 1 ? 1 : max;
    g_bar.value = 0;
    g_bar.visible = true;
}
void ProgressStep(int value) {
    // Below the bar's minimum of 0: the caller's error, as setting the bar would raise.
    if (value < 0) throw db::DbError(380, QStringLiteral("Invalid property value"));
    if (g_host) return g_host->progressStep(value);
    g_bar.value = value > g_bar.max ? g_bar.max : value;
}
void ProgressEnd() {
    if (g_host) return g_host->progressEnd();
    g_bar.visible = false;
}
bool progressVisible() { return g_host ? g_host->progressVisible() : g_bar.visible; }
int progressValue() { return g_host ? g_host->progressValue() : g_bar.value; }
int progressMaximum() { return g_host ? g_host->progressMaximum() : g_bar.max; }

void setStatusText(const QString& text) {
    if (g_host) return g_host->setStatusText(text);
    g_bar.status = text;
}
QString statusText() { return g_host ? g_host->statusText() : g_bar.status; }

std::function<void()>& updateWizardLauncher() {
    static std::function<void()> f;
    return f;
}

std::function<void()>& reloginHook() {
    static std::function<void()> f;
    return f;
}

std::function<void()>& endProgramHook() {
    static std::function<void()> f;
    return f;
}

void EndProgram() {
    if (endProgramHook()) {
        endProgramHook()();
        return;
    }
    // No window's close code runs: hide everything and leave the event loop.
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    QCoreApplication::exit(0);
}

}  // namespace shell
