#pragma once
// What the shop-floor report windows share beyond the report window: the marking list
// and its ticked priorities, the database clock and the default period.

#include <QDateTime>
#include <QStringList>
#include <QVariant>

#include "platform/Recordset.h"
#include "platform/Session.h"

namespace shell {
class FlexGrid;
}

class QTreeWidget;
class QWidget;

namespace shopfloor::reports {

// One ticked item per marking, numbered from 1: the priority padded to two characters,
// then "- " and the description (none when NULL). A priority that is empty or longer
// than two characters stops the filling with an error; the items before it stay.
void fillMarkingList(QTreeWidget* list, const db::Recordset& markings);
// The ticked priorities in list order, read back from the "Marking" column.
QStringList tickedPriorities(const QTreeWidget* list);
// The priorities as bound values, and the '?' marks they need in an IN list.
QVariantList priorityValues(const QStringList& priorities);
QString marks(int count);

// A date-time field as the clock on the wall shows it: SQLite keeps date-times as text,
// other databases as date-times. Read without the system time-zone look-up a QDateTime
// in local time makes for every value (which tells over hundreds of thousands of rows);
// date and time are invalid for NULL or what is no date-time.
struct WallTime {
    QDate date;
    QTime time;
    bool isValid() const { return date.isValid() && time.isValid(); }
    // Seconds from a fixed day: differences are wall-clock seconds.
    qint64 seconds() const { return date.toJulianDay() * 86400 + time.msecsSinceStartOfDay() / 1000; }
    // The wall time those seconds name.
    static WallTime fromSeconds(qint64 seconds);
};
// The field of the current row, and of any row: SQLite's text ("yyyy-MM-dd hh:mm:ss")
// read in place, any other form as the data layer reads it.
WallTime wallTime(const db::Recordset& rs, int field);
WallTime wallTimeAt(const db::Recordset& rs, int row, int field);
WallTime wallTime(const QDateTime& t);
// "MM/dd/yyyy HH:mm:ss" (the reports' time format); empty when not valid.
QString wallTimeText(const WallTime& t);

// The database's clock.
QDateTime databaseNow(const db::Session& s);
// The seven production days before the current one: date - 7 at 07:00:00 to date at
// 06:59:59.
QDateTime defaultFrom(const QDateTime& now);
QDateTime defaultTo(const QDateTime& now);

// ---- the result grid ----

// A sum as the reports keep it: a 32-bit whole number; beyond it the "Overflow" error.
qint32 checkedSum(qint64 v);
// Whether the text is a whole number; value (when given) takes it, 0 when not.
bool quantityOf(const QString& t, qint64* value = nullptr);
// A click on the result grid, whose two heading rows and columns before firstDataCol
// list nothing: the clicked cell made current and its row and column given. False for a
// grid without data rows, a heading or key cell, or a click that dragged from the
// first data row or column.
bool clickedDataCell(shell::FlexGrid* g, int firstDataCol, int* row, int* col);

// Geometry in twips.
void placeTwips(QWidget* w, int x, int y, int width, int height);
// Makes a control show its whole text within the room it has (pixels, from its place):
// it grows into that room first, and only where the room does not hold the text does
// its font get smaller.
void fitText(QWidget* w, int roomWidth, int roomHeight);
// The date pickers of a report: plain text, whole within their place and the room after it.
void fitPickers(QWidget* from, QWidget* to, int roomWidth);

}  // namespace shopfloor::reports
