#include "update/Wizard.h"

#include <QPointer>

#include "update/frmOpenZIP.h"
#include "update/frmUpdate.h"
#include "update/frmUpdate1.h"

namespace update {

namespace {

QPointer<frmUpdate> g_step1;
QPointer<frmUpdate1> g_step2;
QPointer<frmOpenZIP> g_step3;

template <typename T>
T* load(QPointer<T>& p) {
    if (!p) p = new T;
    return p;
}

}  // namespace

frmUpdate* step1() { return load(g_step1); }
frmUpdate1* step2() { return load(g_step2); }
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

void unloadWizard() {
    delete g_step1.data();
    delete g_step2.data();
    delete g_step3.data();
}

}  // namespace update
