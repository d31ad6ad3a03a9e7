/*
 * Keeps one window per wizard step in guarded pointers, created on first use, and wires each
 * step's request signal to a handler that shows the next step in front and hides the current one.
 * step1 and step2 connect their signal only when they create the window, so a deleted window is
 * rebuilt and reconnected on the next call. The loaded accessors never create anything and return
 * null for a window not built or already deleted.
 */
#include "update/Wizard.h"

#include <QPointer>
#include <QPushButton>

#include "update/frmOpenZIP.h"
#include "update/frmUpdate.h"
#include "update/frmUpdate1.h"

namespace update {

namespace {

// QPointer turns null when its window is deleted, which is how the step functions notice they must
// build it again.
QPointer<frmUpdate> g_step1;
QPointer<frmUpdate1> g_step2;
QPointer<frmOpenZIP> g_step3;

// Builds a T when the pointer is null; only the last step uses it, since that step has no signal
// to connect.
template <typename T>
T* load(QPointer<T>& p) {
    if (!p) p = new T;
    return p;
}

}  // namespace

// The steps know nothing of each other: each asks to move on, and the wizard shows the
// next one.
frmUpdate* step1() {
    if (!g_step1) {
        g_step1 = new frmUpdate;
        // The window itself is the connection's context, so the handler is dropped along with the
        // window.
        QObject::connect(g_step1, &frmUpdate::nextRequested, g_step1, [] {
            frmUpdate1* next = step2();
            next->show();
            next->raise();
            next->activateWindow();
            g_step1->hide();
            // A fresh step 2 window keeps Update disabled; it is switched on only here, on arrival
            // from step 1.
            next->cmdupdate->setEnabled(true);
        });
    }
    return g_step1;
}

frmUpdate1* step2() {
    if (!g_step2) {
        g_step2 = new frmUpdate1;
        QObject::connect(g_step2, &frmUpdate1::finishRequested, g_step2, [](const QByteArray& digest) {
            frmOpenZIP* next = step3();
            // The digest is set before the window shows, so step 3 always holds the digest step 2
            // emitted on Finish.
            next->setExpectedDigest(digest);
            next->show();
            next->raise();
            next->activateWindow();
            g_step2->hide();
            next->cmdOK->setEnabled(true);
        });
    }
    return g_step2;
}

frmOpenZIP* step3() { return load(g_step3); }
frmUpdate* loadedStep1() { return g_step1; }
frmUpdate1* loadedStep2() { return g_step2; }
frmOpenZIP* loadedStep3() { return g_step3; }

void showWizard() {
    frmUpdate* w = step1();  // loading shows it
    w->show();
    w->raise();
    w->activateWindow();
}

// Deleting a null pointer does nothing, so steps never loaded are skipped, and each QPointer reads
// null afterwards.
void unloadWizard() {
    delete g_step1.data();
    delete g_step2.data();
    delete g_step3.data();
}

}  // namespace update
