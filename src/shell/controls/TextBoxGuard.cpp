/*
 * Keeps control characters out of line edits. An application-wide event filter gives each
 * QLineEdit that has no validator a ControlCharacterValidator when it is polished or shown, and
 * limitToColumn caps a box's length at its schema column's size.
 */
#include "shell/controls/TextBoxGuard.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

#include "platform/Schema.h"

namespace shell {

bool ControlCharacterValidator::isControl(QChar c) {
    const ushort u = c.unicode();
    // Covers the codes below 32, DEL (127) and the range 128..159.
    return u < 32 || (u >= 127 && u < 160);
}

QValidator::State ControlCharacterValidator::validate(QString& text, int&) const {
    for (QChar c : text)
        if (isControl(c)) return Invalid;
    return Acceptable;
}

namespace {

class TextBoxGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Shown: every way text comes in by hand needs the box on screen.
        if (e->type() == QEvent::Polish || e->type() == QEvent::Show) {
            auto* edit = qobject_cast<QLineEdit*>(o);
            if (edit && !edit->validator()) edit->setValidator(new ControlCharacterValidator(edit));
        }
        return false;
    }
};

}  // namespace

void limitToColumn(QWidget* box, const QString& table, const QString& column) {
    auto* edit = qobject_cast<QLineEdit*>(box);
    if (auto* combo = qobject_cast<QComboBox*>(box)) edit = combo->lineEdit();
    const int length = db::columnLength(table, column);
    // Only lowers the maximum; a length of 0 or less leaves the box as it is.
    if (edit && length > 0 && length < edit->maxLength()) edit->setMaxLength(length);
}

void installTextBoxGuard(QCoreApplication* app) {
    static QPointer<TextBoxGuard> installed;
    // The static QPointer makes a second call do nothing while the first guard exists.
    if (!app || installed) return;
    installed = new TextBoxGuard(app);
    app->installEventFilter(installed);
}

}  // namespace shell
