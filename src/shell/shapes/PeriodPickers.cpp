/*
 * Holds a From/To pair of date-time pickers within the span of one date column's data and never
 * past the present second. Each user change runs through userChanged, which clamps the changed
 * picker (unless clampOnClickOnly has moved clamping to mouse releases and calendar clicks) and
 * then emits changed. clamp asks the session for MIN or MAX of the column, adjusts only the picker
 * it was given, and writes it back quietly so no second change signal follows.
 */
#include "shell/shapes/PeriodPickers.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "shell/frame/Module.h"

namespace shell {

QDateTime nowToSecond() {
    QDateTime n = QDateTime::currentDateTime();
    // Keeps hour, minute and second only: 10:15:30.750 becomes 10:15:30, so a picker showing that
    // second does not count as before now.
    n.setTime(QTime(n.time().hour(), n.time().minute(), n.time().second()));
    return n;
}

void setPickerQuietly(QDateTimeEdit* picker, const QDateTime& value) {
    // The blocker stops the picker's signals until it goes out of scope, so dateTimeChanged never
    // reaches userChanged for this set.
    const QSignalBlocker quiet(picker);
    picker->setDateTime(value);
}

PeriodPickers::PeriodPickers(QDateTimeEdit* from, QDateTimeEdit* to, SessionSource session, const QString& table,
                             const QString& column, ToBound toBound, QObject* parent)
    : QObject(parent),
      from_(from),
      to_(to),
      session_(std::move(session)),
      table_(table),
      column_(column),
      toBound_(toBound) {
    // Change signals come for code too; code sets the pickers quietly.
    connect(from_, &QDateTimeEdit::dateTimeChanged, this, [this] { userChanged(PickerEnd::From); });
    connect(to_, &QDateTimeEdit::dateTimeChanged, this, [this] { userChanged(PickerEnd::To); });
}

void PeriodPickers::userChanged(PickerEnd end) {
    // In click-only mode, typing is left unclamped, but changed is still emitted.
    if (!onClick_) clamp(end);
    emit changed(end);
}

void PeriodPickers::clampOnClickOnly() {
    // A second call returns here, so filters and calendar connections are installed only once.
    if (onClick_) return;
    onClick_ = true;
    for (QDateTimeEdit* d : {from_, to_}) {
        const PickerEnd end = d == from_ ? PickerEnd::From : PickerEnd::To;
        d->installEventFilter(this);
        // A click on the text lands on the inner line edit, not the picker, which is why
        // eventFilter also accepts a widget whose parent is the picker.
        if (auto* text = d->findChild<QLineEdit*>()) text->installEventFilter(this);
        if (d->calendarPopup() && d->calendarWidget())
            connect(d->calendarWidget(), &QCalendarWidget::clicked, this, [this, end] { clamp(end); });
    }
}

bool PeriodPickers::eventFilter(QObject* watched, QEvent* event) {
    if (onClick_ && event->type() == QEvent::MouseButtonRelease) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w == from_ || (w && w->parentWidget() == from_)) clamp(PickerEnd::From);
        else if (w == to_ || (w && w->parentWidget() == to_)) clamp(PickerEnd::To);
    }
    // The filter only watches; every event goes on unchanged.
    return QObject::eventFilter(watched, event);
}

bool PeriodPickers::clamp(PickerEnd end) {
    // With no table, nothing is changed at all, not even the cap at now.
    if (table_.isEmpty()) return true;
    const bool isFrom = end == PickerEnd::From;
    const bool latest = !isFrom && toBound_ == ToBound::Latest;
    QDateTime bound;
    try {
        // Both names are pasted into the statement text, so they are checked first; a bad name
        // takes the catch below: error box, false, pickers untouched.
        if (!Module::isSchemaIdentifier(table_) || !Module::isSchemaIdentifier(column_))
            throw db::DbError(-2147217900, QStringLiteral("Invalid object name '%1.%2'.").arg(table_, column_));
        const QString sql =
            QStringLiteral("SELECT ") + (latest ? "MAX(" : "MIN(") + column_ + ") as dFrdate  FROM " + table_;
        const db::Recordset rs = session_().query(sql);
        // With no row, bound stays invalid and only the other-picker and now rules apply.
        if (!rs.isEmpty()) bound = rs.dateTime(QStringLiteral("dFrdate"));
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return false;
    }

    QDateTimeEdit* self = isFrom ? from_ : to_;
    QDateTime v = self->dateTime();
    // From with MIN 01/10 and To at 01/08, typed as 01/05: raised to 01/10, then lowered to 01/08,
    // since the later rule wins.
    if (isFrom) {
        if (bound.isValid() && v < bound) v = bound;
        if (v > to_->dateTime()) v = to_->dateTime();
    } else if (latest) {
        if (bound.isValid() && v > bound) v = bound;
        if (v < from_->dateTime()) v = from_->dateTime();
    } else {
        if (bound.isValid() && v < bound) v = bound;
    }
    const QDateTime now = nowToSecond();
    if (v > now) v = now;
    // Written only when the value moved, and quietly, so this clamp does not trigger another.
    if (v != self->dateTime()) setPickerQuietly(self, v);
    return true;
}

}  // namespace shell
