/*
 * Shows a stoppable progress box for a long step on the user's thread. The constructor starts a
 * clock; step() brings the box up once kShowAfterMs has passed (or at once when a test hook is
 * set), updates its text and value, and lets pending events run at most every kEventsEveryMs. Once
 * Stop is pressed, step() returns false.
 */
#include "shell/frame/StopProgress.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProgressBar>
#include <QProgressDialog>

namespace shell {

namespace {
// A step this short shows no box; once it is up, the events run this often.
constexpr qint64 kShowAfterMs = 400;
constexpr qint64 kEventsEveryMs = 40;
}  // namespace

std::function<void(StopProgress&)>& StopProgress::stepHook() {
    static std::function<void(StopProgress&)> hook;
    return hook;
}

StopProgress::StopProgress(QWidget* over, const QString& title) : over_(over), title_(title) { started_.start(); }

StopProgress::~StopProgress() {
    if (!box_) return;
    // Pops the busy cursor that showBox pushed.
    QApplication::restoreOverrideCursor();
    delete box_.data();
}

void StopProgress::showBox() {
    box_ = new QProgressDialog(text_, QStringLiteral("Stop"), 0, 1000, over_ ? over_->window() : nullptr);
    box_->setObjectName(QStringLiteral("StopProgress"));
    box_->setWindowTitle(title_);
    box_->setAccessibleName(title_);
    box_->setWindowModality(Qt::ApplicationModal);
    // With these off, reaching 1000 neither hides the box nor resets its value.
    box_->setAutoClose(false);
    box_->setAutoReset(false);
    // The delay is already counted by started_.
    box_->setMinimumDuration(0);
    if (auto* bar = box_->findChild<QProgressBar*>()) bar->setAccessibleName(QStringLiteral("Progress"));
    // The hourglass of the step stays, with the arrow that reaches Stop.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    box_->show();
    events_.start();
}

bool StopProgress::step(int permille, const QString& text) {
    if (stopped_) return false;
    const bool driven = bool(stepHook());
    if (!text.isEmpty()) text_ = text;
    if (!box_ && (driven || started_.elapsed() >= kShowAfterMs)) showBox();
    if (box_) {
        if (box_->labelText() != text_) box_->setLabelText(text_);
        if (box_->value() != permille) box_->setValue(qBound(0, permille, 1000));
        if (driven || events_.elapsed() >= kEventsEveryMs) {
            QCoreApplication::processEvents();
            events_.start();
        }
        if (driven) stepHook()(*this);
        // Events run above may delete the box; that also counts as stopped.
        stopped_ = !box_ || box_->wasCanceled();
    }
    return !stopped_;
}

}  // namespace shell
