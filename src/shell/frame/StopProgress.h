#pragma once
// A long step on the user's thread that shows how far it is and can be stopped. After a
// moment a progress box comes up over the window with a Stop button (Esc presses it too);
// from then on every step lets the program's events run, while the box, modal, keeps the
// windows behind it still. A step that ends before the box comes up shows nothing.

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <functional>

class QWidget;

namespace shell {

class StopProgress {
public:
    // over: the window the box stands over; title: the box's caption.
    StopProgress(QWidget* over, const QString& title);
    ~StopProgress();
    StopProgress(const StopProgress&) = delete;
    StopProgress& operator=(const StopProgress&) = delete;

    // How far the step is (0 to 1000) and what it does; false once the user stopped it.
    bool step(int permille, const QString& text);
    bool stopped() const { return stopped_; }

    // The box, while it is up (tests).
    QProgressDialog* box() const { return box_; }
    // Tests: the box comes up at the first step, and this runs after every step.
    static std::function<void(StopProgress&)>& stepHook();

private:
    void showBox();
    QPointer<QWidget> over_;
    QString title_;
    QString text_;
    QElapsedTimer started_, events_;
    QPointer<QProgressDialog> box_;
    bool stopped_ = false;
};

}  // namespace shell
