/*
 * Applies the typed-key rules of FilterKeyAscii to text boxes. A KeyAsciiFilter installed on a
 * line edit turns each key press into a key code through keyAsciiOf and runs it through the rules.
 * It then lets the event through, swallows it, or resends it carrying the changed character. Input
 * method commits go through filterText instead. Paste keys, the paste menu entry, middle clicks
 * and drops are swallowed, and the box gets a ControlCharacterValidator when it has none.
 */
#include "shell/controls/KeyFilter.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include "shell/controls/TextBoxGuard.h"

namespace shell {

int FilterKeyAscii(int k, bool numbersOnly, bool upperCase) {
    // 22 is Ctrl+V; the two quote characters are refused whatever the flags.
    if (k == 22 || k == 39 || k == 34) return 0;
    // This test comes before the digits test, so '-' (45) gets through even with numbersOnly.
    if (k == 13 || k == 8 || k == 24 || k == 3 || k == 45) return k;
    if (numbersOnly && (k < 48 || k > 57)) return 0;
    if (upperCase && k >= 97 && k <= 122) return k - 32;
    if (k >= 0 && k <= 255) return k;
    return 0;
}

QString KeyAsciiFilter::filterText(const QString& in, bool numbersOnly, bool upperCase) {
    QString out;
    for (QChar c : in) {
        // A surrogate half maps to 0x10000, outside 0..255, so characters beyond the basic plane
        // are dropped.
        const int r = FilterKeyAscii(c.isSurrogate() ? 0x10000 : int(c.unicode()), numbersOnly, upperCase);
        if (r >= 32 && !ControlCharacterValidator::isControl(QChar(r))) out += QChar(r);
    }
    return out;
}

KeyAsciiFilter::KeyAsciiFilter(bool numbersOnly, bool upperCase, QObject* parent)
    : QObject(parent), numbersOnly_(numbersOnly), upperCase_(upperCase) {}

KeyAsciiFilter* KeyAsciiFilter::install(QLineEdit* edit, bool numbersOnly, bool upperCase) {
    if (!edit) return nullptr;
    auto* f = new KeyAsciiFilter(numbersOnly, upperCase, edit);
    edit->installEventFilter(f);
    edit->setAcceptDrops(false);
    // A validator the caller set earlier is kept.
    if (!edit->validator()) edit->setValidator(new ControlCharacterValidator(edit));
    return f;
}

KeyAsciiFilter* KeyAsciiFilter::install(QComboBox* combo, bool numbersOnly, bool upperCase) {
    if (!combo || !combo->lineEdit()) return nullptr;
    return install(combo->lineEdit(), numbersOnly, upperCase);
}

int KeyAsciiFilter::keyAsciiOf(const QKeyEvent* e) {
    const int key = e->key();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    const auto mods = e->modifiers();
    // Ctrl+letter gives 1..26, so Ctrl+C is 3 and Ctrl+V is 22, the codes the rules test.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return key - Qt::Key_A + 1;
    const QString t = e->text();
    if (t.isEmpty()) return -1;
    const QChar c = t.at(0);
    if (c.isSurrogate()) return 0x10000;
    return c.unicode();
}

QMenu* KeyAsciiFilter::contextMenuFor(QLineEdit* edit) {
    QMenu* menu = edit->createStandardContextMenu();
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("edit-paste")) {
            menu->removeAction(a);
            a->deleteLater();
        }
    return menu;
}

bool KeyAsciiFilter::eventFilter(QObject* o, QEvent* e) {
    // The event this filter resends itself passes through untouched.
    if (forwarding_) return false;
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->matches(QKeySequence::Paste) || (ke->key() == Qt::Key_Insert && (ke->modifiers() & Qt::ShiftModifier)))
            return true;
        const int k = keyAsciiOf(ke);
        if (k < 0) return false;  // arrows, Delete, Home ... type nothing
        const int r = FilterKeyAscii(k, numbersOnly_, upperCase_);
        // Keys below the blank other than Ctrl+V type nothing; they keep their usual
        // effect (Tab moves on, Esc reaches the window) even where the rules drop them.
        if (r == 0) return k >= 32 || k == 22;
        emit keyPress(r);
        if (r == k) return false;
        // For 'a' with upperCase, the box receives the same key carrying 'A' instead; forwarding_
        // stops the resent event from being filtered again.
        QKeyEvent changed(QEvent::KeyPress, ke->key(), ke->modifiers(), QString(QChar(r)), ke->isAutoRepeat(),
                          ke->count());
        forwarding_ = true;
        QCoreApplication::sendEvent(o, &changed);
        forwarding_ = false;
        return true;
    }
    case QEvent::InputMethod: {
        auto* ie = static_cast<QInputMethodEvent*>(e);
        const QString in = ie->commitString();
        if (in.isEmpty()) return false;
        const QString out = filterText(in, numbersOnly_, upperCase_);
        // A commit the rules leave unchanged reaches the box as it is; otherwise it is resent with
        // the filtered text and the same replacement range.
        if (out == in) return false;
        QInputMethodEvent changed(ie->preeditString(), ie->attributes());
        changed.setCommitString(out, ie->replacementStart(), ie->replacementLength());
        forwarding_ = true;
        QCoreApplication::sendEvent(o, &changed);
        forwarding_ = false;
        return true;
    }
    case QEvent::ContextMenu: {
        auto* edit = qobject_cast<QLineEdit*>(o);
        if (!edit) return false;
        QMenu* menu = contextMenuFor(edit);
        // The menu frees itself once it is closed.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent*>(e)->globalPos());
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // The middle button pastes the X11 selection.
        return static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    // Drops are refused here as well as by setAcceptDrops in install.
    case QEvent::Drop: return true;
    default: return false;
    }
}

}  // namespace shell
