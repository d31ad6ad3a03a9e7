/*
 * Helpers shared by the shop-floor report windows: filling and reading the marking list, binding
 * ticked priorities into an IN list, reading and printing date-times as wall-clock values, the
 * database clock and default period, overflow-checked sums, result-grid clicks and fitting
 * controls into their room. fillMarkingList and tickedPriorities work as a pair: the first writes
 * each priority padded to two characters at the start of column 1, and the second reads those two
 * characters back and trims them. wallTimeAt parses SQLite's fixed text form in place and hands
 * any other form to the data layer's own date-time reading.
 */
#include "shopfloor/reports/ReportLists.h"

#include <QFont>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>
#include <limits>

#include "platform/DbError.h"
#include "shell/controls/ComboText.h"
#include "shell/controls/Dragging.h"
#include "shell/controls/KeyFilter.h"
#include "shell/controls/ListViews.h"
#include "shell/controls/TabOrder.h"
#include "shell/controls/TextBoxGuard.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ScreenKit.h"

using shell::AddListItem;
using shell::FlexGrid;
using shell::twipsToPixels;

namespace shopfloor::reports {

void fillMarkingList(QTreeWidget* list, const db::Recordset& markings) {
    // Blocks the list's signals while it is filled, so adding and ticking items reaches no
    // handler.
    const QSignalBlocker b(list);
    for (int i = 0; i < markings.RecordCount(); ++i) {
        const QString priority = markings.textAt(i, 0);
        // The two-character limit keeps the round trip exact: priority "7" is stored as "7 " and
        // read back as "7" by tickedPriorities, while a longer priority would come back cut to two
        // characters.
        if (priority.isEmpty() || priority.size() > 2) throw db::DbError(9, QStringLiteral("Subscript out of range"));
        QString text = priority.leftJustified(2, QLatin1Char(' '));
        if (!markings.at(i, 2).isNull()) text += QStringLiteral("- ") + markings.textAt(i, 2);
        // Column 0 holds the running number from 1 and column 1 the marking text; every item
        // starts ticked.
        AddListItem(list, {QString::number(i + 1), text})->setCheckState(0, Qt::Checked);
    }
}

QStringList tickedPriorities(const QTreeWidget* list) {
    QStringList p;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = list->topLevelItem(i);
        // left(2) drops the "- " and description, and trimmed() removes the padding: "7 - text"
        // gives "7".
        if (it->checkState(0) == Qt::Checked) p << it->text(1).left(2).trimmed();
    }
    return p;
}

QVariantList priorityValues(const QStringList& priorities) {
    // Priorities are whole numbers in marking_list and lot_info; bind them as such.
    QVariantList v;
    for (const QString& p : priorities) {
        bool ok = false;
        const int n = p.toInt(&ok);
        // "07" binds as the number 7; text that is no whole number, such as "A", binds unchanged
        // as text.
        v << (ok ? QVariant(n) : QVariant(p));
    }
    return v;
}

QString marks(int count) {
    QStringList m;
    // marks(3) gives "?,?,?"; marks(0) gives an empty string.
    for (int i = 0; i < count; ++i) m << QStringLiteral("?");
    return m.join(QLatin1Char(','));
}

namespace {
// A number of n digits at p; -1 when one is no digit.
int number(const char* p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        // Callers treat any negative result as a failed parse.
        if (p[i] < '0' || p[i] > '9') return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}
void put(QChar* out, int at, int value, int n) {
    // Writes the digits from right to left, zero-padded: value 8 with n 2 gives "08".
    for (int k = at + n - 1; k >= at; --k, value /= 10) out[k] = QChar(u'0' + value % 10);
}
}  // namespace

WallTime wallTime(const QDateTime& t) {
    if (!t.isValid()) return {};
    return {t.date(), t.time()};
}

WallTime WallTime::fromSeconds(qint64 seconds) {
    // Floors toward the earlier day: for -1 seconds, day becomes -1 and rest 86399, so the time
    // always lies in 00:00:00..23:59:59.
    qint64 day = seconds / 86400, rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --day;
    }
    // Undoes seconds(): the day count is read as a Julian day.
    return {QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(rest) * 1000)};
}

WallTime wallTime(const db::Recordset& rs, int field) { return wallTimeAt(rs, rs.position(), field); }

WallTime wallTimeAt(const db::Recordset& rs, int row, int field) {
    // In place: a string and a variant for every value tell over thousands of rows.
    db::Recordset::NumberText buf;
    QByteArrayView t;
    if (rs.utf8At(row, field, buf, &t)) {
        if (t.size() == 19 && t[4] == '-' && t[7] == '-' && t[10] == ' ' && t[13] == ':' && t[16] == ':') {
            const char* p = t.data();
            const int y = number(p, 4), mo = number(p + 5, 2), d = number(p + 8, 2);
            const int h = number(p + 11, 2), mi = number(p + 14, 2), se = number(p + 17, 2);
            if (y >= 0 && mo >= 0 && d >= 0 && h >= 0 && mi >= 0 && se >= 0) {
                const WallTime w{QDate(y, mo, d), QTime(h, mi, se)};
                // Digits that pass the layout can still name no date, such as month 13; that case
                // goes on to the data layer below.
                if (w.isValid()) return w;
            }
        }
        if (t.isEmpty()) return {};  // NULL, or no date-time
    }
    // The position is set on a copy because rs is const and its current row belongs to the caller.
    db::Recordset at = rs;
    at.setPosition(row);
    return wallTime(at.dateTime(field));  // any other form the data layer reads
}

QString wallTimeText(const WallTime& t) {
    if (!t.isValid()) return QString();
    // Only years 1..9999 fit the fixed four-digit layout below; other years take QDateTime's
    // slower formatting.
    if (t.date.year() < 1 || t.date.year() > 9999)
        return QDateTime(t.date, t.time).toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    // Position 10 is left as the space between the date and the time.
    QString s(19, QLatin1Char(' '));
    QChar* c = s.data();
    put(c, 0, t.date.month(), 2);
    c[2] = u'/';
    put(c, 3, t.date.day(), 2);
    c[5] = u'/';
    put(c, 6, t.date.year(), 4);
    put(c, 11, t.time.hour(), 2);
    c[13] = u':';
    put(c, 14, t.time.minute(), 2);
    c[16] = u':';
    put(c, 17, t.time.second(), 2);
    return s;
}

QDateTime databaseNow(const db::Session& s) {
    const db::Recordset rs = s.query(QStringLiteral("SELECT ") + s.dialect().now() + QStringLiteral(" AS now_time") +
                                     s.dialect().fromDual());
    // With no row returned, the workstation's clock stands in.
    return rs.EOF_() ? QDateTime::currentDateTime() : rs.dateTime(0);
}

// With now at 10:30 on some day, the period runs from seven days earlier at 07:00:00 to that day
// at 06:59:59.
QDateTime defaultFrom(const QDateTime& now) { return QDateTime(now.date().addDays(-7), QTime(7, 0, 0)); }
QDateTime defaultTo(const QDateTime& now) { return QDateTime(now.date(), QTime(6, 59, 59)); }

qint32 checkedSum(qint64 v) {
    // 2147483647 passes; 2147483648 throws.
    if (v > std::numeric_limits<qint32>::max() || v < std::numeric_limits<qint32>::min())
        throw db::DbError(6, QStringLiteral("Overflow"));
    return qint32(v);
}

bool quantityOf(const QString& t, qint64* value) {
    bool ok = false;
    const qint64 v = t.trimmed().toLongLong(&ok);
    // "  12 " gives 12 and true; "1.5" gives 0 and false.
    if (value) *value = ok ? v : 0;
    return ok;
}

bool clickedDataCell(FlexGrid* g, int firstDataCol, int* row, int* col) {
    // Rows 0 and 1 are headings, so two or fewer rows leave no data row.
    if (g->rows() <= 2) return false;
    // A current cell on row 2 with the selection ending on another row means the drag began on the
    // first data row.
    if (g->row() == 2 && g->rowSel() != 2) return false;
    if (g->col() == firstDataCol && g->colSel() != firstDataCol) return false;
    *row = g->rowSel();
    *col = g->colSel();
    // Makes the selection's end the current cell, even when the checks below return false.
    g->setCurrentCell(*row, *col);
    return *row >= 2 && *col >= firstDataCol;
}

void placeTwips(QWidget* w, int x, int y, int width, int height) {
    w->setGeometry(twipsToPixels(x), twipsToPixels(y), twipsToPixels(width), twipsToPixels(height));
}

void fitText(QWidget* w, int roomWidth, int roomHeight) {
    QFont f = w->font();
    // Shrinks in 0.2-point steps until the size hint fits, never below 6 points.
    while ((w->sizeHint().width() > roomWidth || w->sizeHint().height() > roomHeight) && f.pointSizeF() > 6.0) {
        f.setPointSizeF(f.pointSizeF() - 0.2);
        w->setFont(f);
    }
    const QSize need = w->sizeHint();
    // Grows the control toward its size hint but never past the room, and never below its present
    // size unless that exceeds the room.
    w->resize(std::min(std::max(w->width(), need.width()), roomWidth),
              std::min(std::max(w->height(), need.height()), roomHeight));
}

void fitPickers(QWidget* from, QWidget* to, int roomWidth) {
    for (QWidget* p : {from, to}) {
        QFont f = p->font();
        // Bold is turned off before fitting, and 4 pixels above the present height are allowed.
        f.setBold(false);
        p->setFont(f);
        fitText(p, roomWidth, p->height() + 4);
    }
}

}  // namespace shopfloor::reports
