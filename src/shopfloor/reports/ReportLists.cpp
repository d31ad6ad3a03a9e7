#include "shopfloor/reports/ReportLists.h"

#include <QSignalBlocker>
#include <QTreeWidget>

#include "shell/ScreenServices.h"

namespace reports {

void fillMarkingList(QTreeWidget* list, const db::Recordset& markings) {
    const QSignalBlocker b(list);
    for (int i = 0; i < markings.RecordCount(); ++i) {
        const QString priority = markings.textAt(i, 0);
        if (priority.isEmpty() || priority.size() > 2) throw db::DbError(9, QStringLiteral("Subscript out of range"));
        QString text = priority.leftJustified(2, QLatin1Char(' '));
        if (!markings.at(i, 2).isNull()) text += QStringLiteral("- ") + markings.textAt(i, 2);
        AddListItem(list, {QString::number(i + 1), text})->setCheckState(0, Qt::Checked);
    }
}

QStringList tickedPriorities(const QTreeWidget* list) {
    QStringList p;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = list->topLevelItem(i);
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
        v << (ok ? QVariant(n) : QVariant(p));
    }
    return v;
}

QString marks(int count) {
    QStringList m;
    for (int i = 0; i < count; ++i) m << QStringLiteral("?");
    return m.join(QLatin1Char(','));
}

QDateTime databaseNow(const db::Session& s) {
    const db::Recordset rs =
        s.query(QStringLiteral("SELECT ") + s.dialect().now() + QStringLiteral(" AS now_time") + s.dialect().fromDual());
    return rs.EOF_() ? QDateTime::currentDateTime() : rs.dateTime(0);
}

QDateTime defaultFrom(const QDateTime& now) { return QDateTime(now.date().addDays(-7), QTime(7, 0, 0)); }
QDateTime defaultTo(const QDateTime& now) { return QDateTime(now.date(), QTime(6, 59, 59)); }

}  // namespace reports
