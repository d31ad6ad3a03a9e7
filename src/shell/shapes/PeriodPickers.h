#pragma once
// A From/To pair of period pickers held within the data of one date column: the
// enquiries, the period reports and the room-change enquiry keep their periods this way.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

#include "platform/Session.h"

class QDateTimeEdit;

namespace shell {

// Which picker of a pair the user changed.
enum class PickerEnd { From, To };

// The present moment to the second, as the pickers show it.
QDateTime nowToSecond();
// Sets a picker from code: neither its clamp nor the window's change handler runs.
void setPickerQuietly(QDateTimeEdit* picker, const QDateTime& value);

class PeriodPickers : public QObject {
    Q_OBJECT
public:
    // How the To picker is held: at or before the latest value of the column and not
    // before From; or, as a cut-off without a From picker, at or after the earliest.
    enum class ToBound { Latest, Earliest };
    using SessionSource = std::function<db::Session()>;

    // Every change the user makes to a picker runs its clamp, then changed(). An empty
    // table means no data to hold the pickers to: no clamp runs. table and column must be
    // names of the schema.
    PeriodPickers(QDateTimeEdit* from, QDateTimeEdit* to, SessionSource session, const QString& table,
                  const QString& column, ToBound toBound = ToBound::Latest, QObject* parent = nullptr);

    QDateTimeEdit* from() const { return from_; }
    QDateTimeEdit* to() const { return to_; }

    // The clamp of one picker, as after a change by the user: the changed picker is held
    // between the data's bound, the other picker and now, in that order, so that a later
    // rule wins. A failing statement shows the error box and leaves both pickers as they
    // are (false then).
    bool clamp(PickerEnd end);

    // From now on a picker is clamped when the user clicks it (its text or its
    // calendar), no longer on every change: typing leaves it as it is.
    void clampOnClickOnly();

signals:
    // After the clamp of a change the user made.
    void changed(shell::PickerEnd end);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void userChanged(PickerEnd end);

    QDateTimeEdit* from_;
    QDateTimeEdit* to_;
    SessionSource session_;
    QString table_;
    QString column_;
    ToBound toBound_;
    bool onClick_ = false;
};

}  // namespace shell
