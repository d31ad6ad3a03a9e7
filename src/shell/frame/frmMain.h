#pragma once
// The main window: menus, status bar, background pane, and the single instances of
// every working screen inside its MDI area.

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include "shell/frame/Shell.h"
#include "shell/frame/frmBackground.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QStatusBar;

namespace shell {

class frmMain : public QMainWindow, public shell::Host {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The one main window (created on first use).
    static frmMain* instance();
    static bool exists();

    void OPR_RELOGIN_Click();
    void OPR_EXIT_Click();
    // Runs a command: the permission check, then the screen's single instance.
    void runCommand(const QString& functionId, const QString& screen);
    void SEC_FUNCTION_LIST_Click();

    QMdiArea* mdiArea() const { return mdi_; }
    QStatusBar* sbStatusBar() const { return statusBar(); }
    QLabel* panel(int i) const;  // 1..3
    frmBackground* background() const { return bg_; }
    QAction* action(const QString& objectName) const;
    QMenu* menuNamed(const QString& objectName) const;

    // Activation work (also run on each activation of the window).
    void Form_Activate();

    // shell::Host
    QWidget* hostShow(const QString& name) override;
    QWidget* hostFind(const QString& name) override;
    QWidget* hostLoad(const QString& name) override;
    void hostUnload(const QString& name) override;
    void hostUnloadAll() override;
    int mainWidth() override { return width(); }
    void progressStart(int max) override;
    void progressStep(int value) override;
    void progressEnd() override;
    bool progressVisible() override;
    int progressValue() override;
    int progressMaximum() override;
    void setStatusText(const QString& t) override;
    QString statusText() override;

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildMenus();
    QAction* addCommand(QMenu* menu, const QString& objectName, const QString& caption, const QString& functionId,
                        const QString& screen, const QKeySequence& key = QKeySequence());
    QMdiSubWindow* frame(const QString& name, bool showIt);

    QMdiArea* mdi_ = nullptr;
    frmBackground* bg_ = nullptr;
    QLabel* panels_[3] = {nullptr, nullptr, nullptr};
    QProgressBar* prgBar_ = nullptr;
    QMenu* verMenu_ = nullptr;
    QHash<QString, QPointer<QMdiSubWindow>> screens_;
    bool exiting_ = false;
};

}  // namespace shell
