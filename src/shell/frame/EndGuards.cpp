/*
 * Keeps one process-wide list of guards, each a question paired with a QObject owner;
 * mayEndProgram() asks them in the order they were added and stops at the first refusal.
 */
#include "shell/frame/EndGuards.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace shell {

namespace {

struct EndGuard {
    QPointer<QObject> owner;
    std::function<bool()> mayEnd;
};

QList<EndGuard>& guards() {
    static QList<EndGuard> g;
    return g;
}

// QPointer turns null once its owner is destroyed, so the guards of closed windows are removed
// here.
void dropGone() {
    guards().removeIf([](const EndGuard& g) { return g.owner.isNull(); });
}

}  // namespace

void addEndGuard(QObject* owner, std::function<bool()> mayEnd) {
    dropGone();
    guards().append({owner, std::move(mayEnd)});
}

bool mayEndProgram() {
    dropGone();
    // A guard's question may close a window: run over a copy.
    const QList<EndGuard> now = guards();
    for (const EndGuard& g : now)
        if (g.owner && !g.mayEnd()) return false;
    return true;
}

}  // namespace shell
