/*
 * Keeps a from/to pair of date-time pickers within the data's range and not after the present.
 * After each picker change, the changed picker is clamped against MIN or MAX of a table column,
 * the other picker and the current second, and then changed is emitted. Corrections are set with
 * signals blocked, so they neither re-run the clamp nor emit again.
 */
#include "shell/PeriodPickers.h"

#include <QDateTimeEdit>
#include <QSignalBlocker>

#include "platform/Prompt.h"
#include "shell/Module.h"

namespace shell {

// Drops the milliseconds, so 10:15:30.750 becomes 10:15:30 and a picker at the current second is
// not seen as later than now.
QDateTime nowToSecond() {
    QDateTime n = QDateTime::currentDateTime();
    n.setTime(QTime(n.time().hour(), n.time().minute(), n.time().second()));
    return n;
}

// The blocker restores the signals when it leaves scope, after the set.
void setPickerQuietly(QDateTimeEdit* picker, const QDateTime& value) {
    const QSignalBlocker quiet(picker);
    picker->setDateTime(value);
}

PeriodPickers::PeriodPickers(QDateTimeEdit* from, QDateTimeEdit* to, SessionSource session, const QString& table,
                             const QString& column, ToBound toBound, QObject* parent)
    : QObject(parent), from_(from), to_(to), session_(std::move(session)), table_(table), column_(column),
      toBound_(toBound) {
    // Change signals come for code too; code sets the pickers quietly.
    connect(from_, &QDateTimeEdit::dateTimeChanged, this, [this] {
        clamp(PickerEnd::From);
        // changed is emitted whatever clamp returned.
        emit changed(PickerEnd::From);
    });
    connect(to_, &QDateTimeEdit::dateTimeChanged, this, [this] {
        clamp(PickerEnd::To);
        emit changed(PickerEnd::To);
    });
}

// With no table there is no bound, and the method returns true without any clamping, not even to
// now. The names are checked before they are joined into the SQL. A failed check or query shows
// the error box, returns false and leaves the picker as it was.
bool PeriodPickers::clamp(PickerEnd end) {
    if (table_.isEmpty()) return true;
    const bool isFrom = end == PickerEnd::From;
    const bool latest = !isFrom && toBound_ == ToBound::Latest;
    QDateTime bound;
    try {
        if (!Module::isSchemaIdentifier(table_) || !Module::isSchemaIdentifier(column_))
            throw db::DbError(-2147217900, QStringLiteral("Invalid object name '%1.%2'.").arg(table_, column_));
        const QString sql = QStringLiteral("SELECT ") + (latest ? "MAX(" : "MIN(") + column_ + ") as dFrdate  FROM " +
                            table_;
        const db::Recordset rs = session_().query(sql);
        if (!rs.isEmpty()) bound = rs.dateTime(QStringLiteral("dFrdate"));
    } catch (const db::DbError& e) {
        ui::ShowErrorBox(e.number(), e.description());
        return false;
    }

    QDateTimeEdit* self = isFrom ? from_ : to_;
    QDateTime v = self->dateTime();
    // From rises to MIN and falls to To. A Latest To falls to MAX and rises to From. Any other To
    // only rises to MIN. For example, with MIN at the 1st, a From set to the 20th of the month
    // before becomes the 1st.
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
    if (v != self->dateTime()) setPickerQuietly(self, v);
    return true;
}

}  // namespace shell
