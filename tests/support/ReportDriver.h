#pragma once
// Drives a report window as a user does: clicks on the tick grid (its cells and its
// top-left header cell), choices in the filter combo, and results built in memory.

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <QtTest>
#include <memory>

#include "platform/Db.h"
#include "shell/FlexGrid.h"
#include "support/ComboPick.h"
#include "support/GridMouse.h"

namespace drive {

using support::clickCell;
using support::pick;

inline void clickHeaderCell(FlexGrid* g, int col) {
    g->flush();
    QHeaderView* h = g->view()->horizontalHeader();
    const QPoint p(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
}

// Ticked rows of a tick grid, as their column-1 keys.
inline QStringList tickedKeys(FlexGrid* g) {
    QStringList k;
    for (int r = 1; r < g->rows(); ++r)
        if (!g->textMatrix(r, 0).isEmpty()) k << g->textMatrix(r, 1);
    return k;
}

// Texts of a grid row from column 0.
inline QStringList rowTexts(FlexGrid* g, int r) {
    QStringList t;
    for (int c = 0; c < g->cols(); ++c) t << g->textMatrix(r, c);
    return t;
}

// A result as a statement would give it: "key|description" per row.
inline db::Recordset elements(const QStringList& rows) {
    auto d = std::make_shared<db::Recordset::Data>();
    d->names = {"ID", "DESC"};
    for (const QString& r : rows) {
        const QStringList f = r.split(QLatin1Char('|'));
        d->rows.append({f.value(0), f.size() > 1 ? QVariant(f[1]) : QVariant()});
    }
    return db::Recordset(d);
}

}  // namespace drive
