#pragma once
// What every screen uses of the main window: the screen registry (single instances
// in the main window's MDI area), window placement, the shared progress bar and
// the status text, and the hand-over to the update wizard.

#include <QString>
#include <functional>

class QWidget;

namespace shell {

using ScreenFactory = std::function<QWidget*()>;

// Registers a window class by its name (e.g. "SYS_USER"). The main window offers the
// commands of registered screens only.
void registerScreen(const QString& name, ScreenFactory factory);
bool hasScreen(const QString& name);
QStringList registeredScreens();
// Shows the screen's single instance, modeless, in the main window (created on first
// use, brought to the front otherwise). Returns the window, or null when unknown.
QWidget* showScreen(const QString& name);
// The loaded instance, or null.
QWidget* findScreen(const QString& name);
// The loaded instance, loaded unseen when not open yet (reading another screen's grid).
QWidget* loadScreen(const QString& name);
// Unloads the screen when it is loaded.
void unloadScreen(const QString& name);
// Unloads every loaded screen (relogin).
void unloadAllScreens();

// Window placement: top of the container, centred on the main window's width.
void PlaceChildForm(QWidget* w);
// The same, unless the window is maximised.
void PlaceChildFormIfNormal(QWidget* w);

// The shared progress bar in the status bar.
void ProgressStart(int max);
void ProgressStep(int value);
void ProgressEnd();
// State of the bar, for tests.
bool progressVisible();
int progressValue();
int progressMaximum();

// Panel 1 of the status bar.
void setStatusText(const QString& text);
QString statusText();

// The start-up window hands over to the update wizard through this launcher
// (set by the update subsystem). Unset: no wizard is built in.
std::function<void()>& updateWizardLauncher();

// Logs in again (a successful password change): set by the main window while it exists.
std::function<void()>& reloginHook();

// Ends the program at once (Cancel in a login window, Exit). Tests replace the hook.
std::function<void()>& endProgramHook();
void EndProgram();

// Implemented by the main window; null until it exists.
class Host {
public:
    virtual ~Host() = default;
    virtual QWidget* hostShow(const QString& name) = 0;
    virtual QWidget* hostFind(const QString& name) = 0;
    virtual QWidget* hostLoad(const QString& name) = 0;
    virtual void hostUnload(const QString& name) = 0;
    virtual void hostUnloadAll() = 0;
    virtual int mainWidth() = 0;
    virtual void progressStart(int max) = 0;
    virtual void progressStep(int value) = 0;
    virtual void progressEnd() = 0;
    virtual bool progressVisible() = 0;
    virtual int progressValue() = 0;
    virtual int progressMaximum() = 0;
    virtual void setStatusText(const QString& t) = 0;
    virtual QString statusText() = 0;
};
void setHost(Host* h);
// The main window sets this while a screen's factory runs.
void setFraming(bool on);
Host* host();
// The factory of a registered screen (the host uses it).
ScreenFactory factoryOf(const QString& name);

}  // namespace shell
