/*
 * Builds the packing windows' controls in one set of fonts and frames, and holds two rules they
 * share: which focus changes count as leaving a box, and how a date and time reads on the
 * workstation.
 */
#include "shopfloor/packing/PackingLook.h"

#include "shell/frame/RegionalTime.h"

#include <QDateTime>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>

namespace shopfloor::packing {

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    QFont f(QStringLiteral("Arial"), 9);
    f.setBold(true);
    b->setFont(f);
    b->setMinimumSize(81, 30);
    return b;
}

QLabel* makeLabel(const QString& text, QWidget* buddy, QWidget* parent, bool blue) {
    auto* l = new QLabel(text, parent);
    QFont f(QStringLiteral("Arial"), 9);
    f.setBold(true);
    l->setFont(f);
    if (blue) l->setStyleSheet(QStringLiteral("color: #0000C0;"));
    if (buddy) {
        l->setBuddy(buddy);
        QString name = text;
        // The ampersand only marks the label's shortcut letter, so "&Lot No" gives its buddy the
        // accessible name "Lot No".
        name.remove(QLatin1Char('&'));
        buddy->setAccessibleName(name.trimmed());
    }
    return l;
}

QLineEdit* makeBox(const QString& name, int maxLength, const QString& caption, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // A length of zero or less keeps the line edit's default limit.
    if (maxLength > 0) e->setMaxLength(maxLength);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.4);
    e->setFont(f);
    if (!caption.isEmpty()) e->setAccessibleName(caption);
    return e;
}

void makeDisplayOnly(QLineEdit* box) {
    box->setReadOnly(true);
    // Disabled as well as read-only, so the box can neither be typed into nor tabbed to.
    box->setEnabled(false);
    box->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
}

void dropControlBox(QWidget* window) {
    // Keeps the title bar but drops the close, minimise and maximise buttons; a window outside a
    // sub window is left as it is.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

bool leftByUser(const QFocusEvent* e) {
    // Focus lost because another window was activated or a popup opened does not count as leaving.
    return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

QString localeDateTimeText(const QDateTime& t) { return shell::RegionalDateTimeText(t); }

}  // namespace shopfloor::packing
