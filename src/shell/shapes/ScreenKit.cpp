/*
 * Builds the pieces screens share: bold blue captions tied to their inputs, bold buttons with a
 * minimum size in twips, fonts with fractional point sizes, and an Exit that either defers
 * unloading a registered screen or closes the window directly.
 */
#include "shell/shapes/ScreenKit.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "shell/controls/Look.h"
#include "shell/controls/Twips.h"
#include "shell/frame/Shell.h"

namespace shell {

void ExitClosingSharedRs(QWidget* window) {
    if (!window) return;
    const QString name = window->objectName();
    if (!name.isEmpty() && findScreen(name) == window) {
        // Unloaded once the click that asked for it has returned.
        window->hide();
        // The guard and the repeated lookup skip the unload if the widget was destroyed, or its
        // name now belongs to another widget, before the timer fires.
        QPointer<QWidget> guard(window);
        QTimer::singleShot(0, [name, guard] {
            if (guard && findScreen(name) == guard) unloadScreen(name);
        });
        return;
    }
    QWidget* frame = window->parentWidget();
    // An unregistered window inside an MDI subwindow is closed through that frame; otherwise the
    // window itself is closed.
    if (frame && frame->inherits("QMdiSubWindow")) frame->close();
    else window->close();
}

QLabel* makeCaption(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, captionBlue());
    l->setPalette(p);
    if (buddy) {
        l->setBuddy(buddy);
        // Only an empty accessible name is filled in, so a name already set on the input is kept.
        if (buddy->accessibleName().isEmpty()) buddy->setAccessibleName(text);
    }
    return l;
}

QPushButton* makeShapeButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    QFont f = b->font();
    f.setBold(true);
    f.setPointSize(9);
    b->setFont(f);
    b->setMinimumSize(twipsToPixels(1215), twipsToPixels(450));
    // With autoDefault off, the button does not become the dialog's default when it takes focus,
    // so Enter does not press it.
    b->setAutoDefault(false);
    return b;
}

QFont makeFont(const QString& family, double pointSize, bool bold) {
    QFont f(family);
    f.setPointSizeF(pointSize);
    if (bold) f.setBold(true);
    return f;
}

}  // namespace shell
