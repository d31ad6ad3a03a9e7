/*
 * Finds a widget's place in its window's focus chain and uses it to tell whether the focus moved
 * backwards.
 */
#include "shell/controls/TabOrder.h"

#include <QWidget>

namespace shell {

int TabIndexOf(QWidget* w) {
    if (!w) return -1;
    QWidget* win = w->window();
    int i = 0;
    for (QWidget* p = win->nextInFocusChain(); p && p != win; p = p->nextInFocusChain(), ++i)
        if (p == w) return i;
    return -1;
}

bool ControlPrecedes(QWidget* current, QWidget* other) {
    if (!other) return false;
    if (other->objectName().startsWith(QLatin1String("cmd"))) return true;
    if (!current) return false;
    // A widget outside the chain counts as -1, so such an other always precedes.
    return TabIndexOf(other) <= TabIndexOf(current);
}

}  // namespace shell
