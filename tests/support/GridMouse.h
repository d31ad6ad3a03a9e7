#pragma once
// A user's mouse on a flexible grid: a click, or a real double click, on a cell.

#include <QAbstractItemModel>
#include <QTableView>
#include <QtTest>

#include "shell/FlexGrid.h"

namespace support {

// Where the cell is on screen, once the grid has handed its pending changes to the view.
inline QPoint cellCentre(FlexGrid* g, int row, int col) {
    g->flush();
    QTableView* v = g->view();
    return v->visualRect(v->model()->index(row - g->fixedRows(), col)).center();
}

inline void clickCell(FlexGrid* g, int row, int col = 1) {
    QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, cellCentre(g, row, col));
}

// The first press chooses the row, the second arrives as the double click.
inline void doubleClickCell(FlexGrid* g, int row, int col = 1) {
    clickCell(g, row, col);
    QTest::mouseDClick(g->view()->viewport(), Qt::LeftButton, {}, cellCentre(g, row, col));
}

}  // namespace support
