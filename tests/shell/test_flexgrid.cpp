#include <QFontDatabase>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include "platform/Db.h"
#include "shell/FlexGrid.h"

namespace {

db::Recordset makeRecordset(const QStringList& names, const QVector<QVector<QVariant>>& rows) {
    auto d = std::make_shared<db::Recordset::Data>();
    d->names = names;
    d->rows = rows;
    return db::Recordset(d);
}

// A grid with a header row and n data rows "r<row>c<col>".
void fill(FlexGrid& g, int dataRows, int cols) {
    g.setRows(1);
    g.setCols(cols);
    for (int c = 0; c < cols; ++c) g.setTextMatrix(0, c, QStringLiteral("H%1").arg(c));
    for (int r = 1; r <= dataRows; ++r) {
        g.setRows(r + 1);
        for (int c = 0; c < cols; ++c) g.setTextMatrix(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    }
}

QPoint cellCentre(FlexGrid& g, int row, int col) {
    QTableView* v = g.view();
    return v->visualRect(v->model()->index(row - g.fixedRows(), col)).center();
}

}  // namespace

class TestFlexGrid : public QObject {
    Q_OBJECT
private slots:
    void startsLikeANewGrid() {
        FlexGrid g("msfgData");
        QCOMPARE(g.objectName(), QString("msfgData"));
        QCOMPARE(g.view()->objectName(), QString("msfgData_view"));
        QCOMPARE(g.view()->accessibleName(), QString("msfgData"));
        QCOMPARE(g.rows(), 2);
        QCOMPARE(g.cols(), 2);
        QCOMPARE(g.fixedRows(), 1);
        QCOMPARE(g.fixedCols(), 1);
        QCOMPARE(g.row(), 1);
        QCOMPARE(g.col(), 1);
        g.setAccessibleName("User list");
        QCOMPARE(g.view()->accessibleName(), QString("User list"));
    }

    void textAndShape() {
        FlexGrid g;
        fill(g, 5, 3);
        QCOMPARE(g.rows(), 6);
        QCOMPARE(g.textMatrix(0, 2), QString("H2"));
        QCOMPARE(g.textMatrix(5, 1), QString("r5c1"));
        QCOMPARE(g.textMatrix(6, 0), QString());  // outside: empty, no crash
        g.setTextMatrix(9, 9, "x");               // outside: ignored
        // The view sees the data rows; row 0 is its header.
        QTableView* v = g.view();
        QCOMPARE(v->model()->rowCount(), 5);
        QCOMPARE(v->model()->columnCount(), 3);
        QCOMPARE(v->model()->index(0, 1).data().toString(), QString("r1c1"));
        QCOMPARE(v->model()->headerData(2, Qt::Horizontal).toString(), QString("H2"));
        // Widening keeps the texts, narrowing drops the cut columns.
        g.setCols(5);
        QCOMPARE(g.textMatrix(3, 2), QString("r3c2"));
        QCOMPARE(g.textMatrix(3, 4), QString());
        g.setCols(2);
        g.setCols(3);
        QCOMPARE(g.textMatrix(3, 2), QString());
        QCOMPARE(g.textMatrix(3, 1), QString("r3c1"));
        // Rows never go below the fixed row.
        g.setRows(0);
        QCOMPARE(g.rows(), 1);
        QCOMPARE(g.textMatrix(0, 1), QString("H1"));
        QCOMPARE(g.view()->model()->rowCount(), 0);
    }

    void addAndRemoveItems() {
        FlexGrid g;
        fill(g, 2, 3);
        g.addItem("a\tb\tc");
        QCOMPARE(g.rows(), 4);
        QCOMPARE(g.textMatrix(3, 2), QString("c"));
        g.addItem("x\ty", 1);  // before the first data row
        QCOMPARE(g.textMatrix(1, 0), QString("x"));
        QCOMPARE(g.textMatrix(1, 2), QString());
        QCOMPARE(g.textMatrix(2, 1), QString("r1c1"));
        g.removeItem(2);
        QCOMPARE(g.rows(), 4);
        QCOMPARE(g.textMatrix(2, 1), QString("r2c1"));
        g.removeItem(0);  // the fixed row stays
        QCOMPARE(g.textMatrix(0, 0), QString("H0"));
        QCOMPARE(g.view()->model()->rowCount(), 3);
        QCOMPARE(g.view()->model()->index(2, 0).data().toString(), QString("a"));
    }

    void bulkLoads() {
        FlexGrid g;
        g.setRows(1);
        g.setCols(2);
        g.setTextMatrix(0, 1, "Lot");
        QVector<QVector<QVariant>> rows;
        for (int i = 1; i <= 100; ++i)
            rows.append({QStringLiteral("L%1").arg(i), i, i % 10 == 0 ? QVariant() : QVariant(i * 1.5)});
        g.setData(makeRecordset({"lot_no", "qty", "ratio"}, rows), 1);
        QCOMPARE(g.rows(), 101);
        QCOMPARE(g.cols(), 4);
        QCOMPARE(g.textMatrix(0, 1), QString("Lot"));  // header kept
        QCOMPARE(g.textMatrix(100, 1), QString("L100"));
        QCOMPARE(g.textMatrix(7, 2), QString("7"));
        QCOMPARE(g.textMatrix(10, 3), QString());  // NULL
        QCOMPARE(g.textMatrix(3, 3), QString("4.5"));
        QCOMPARE(g.view()->model()->rowCount(), 100);
        // Written texts win over the result's fields, an empty one too.
        g.setTextMatrix(5, 1, QString());
        g.setTextMatrix(5, 0, "5");
        QCOMPARE(g.textMatrix(5, 1), QString());
        QCOMPARE(g.textMatrix(5, 2), QString("5"));
        QCOMPARE(g.view()->model()->index(4, 1).data().toString(), QString());
        // Cutting the columns drops the fields for good.
        g.setCols(2);
        g.setCols(4);
        QCOMPARE(g.textMatrix(7, 2), QString());
        QCOMPARE(g.textMatrix(7, 1), QString("L7"));

        g.loadRows({{"a", "b"}, {"c"}}, 0);
        QCOMPARE(g.rows(), 3);
        QCOMPARE(g.textMatrix(1, 1), QString("b"));
        QCOMPARE(g.textMatrix(2, 0), QString("c"));
        QCOMPARE(g.textMatrix(2, 1), QString());
        QCOMPARE(g.textMatrix(1, 3), QString());  // old texts gone
    }

    void hiddenColumnsAndRows() {
        FlexGrid g;
        fill(g, 4, 4);
        g.setColWidth(2, 0);
        g.setColWidth(3, 1500);
        g.setRowHeight(3, 0);
        QTableView* v = g.view();
        QVERIFY(v->isColumnHidden(2));
        QCOMPARE(v->columnWidth(3), 100);
        QVERIFY(v->isRowHidden(2));
        QVERIFY(g.colHidden(2));
        QVERIFY(g.rowHidden(3));
        QCOMPARE(g.colWidth(3), 1500);
        // A reload keeps the column layout; row heights follow their rows.
        fill(g, 6, 4);
        v = g.view();
        QVERIFY(v->isColumnHidden(2));
        QCOMPARE(v->columnWidth(3), 100);
        g.setRowHidden(5, true);
        g.removeItem(1);
        QVERIFY(g.rowHidden(4));
        QVERIFY(g.view()->isRowHidden(3));
        // A width the user drags is kept too.
        g.view()->horizontalHeader()->resizeSection(1, 90);
        QCOMPARE(g.colWidth(1), 90 * kTwipsPerPixel);
        fill(g, 6, 4);
        QCOMPARE(g.view()->columnWidth(1), 90);
        g.setRowHidden(5, true);
        g.removeItem(1);
        g.setRowHidden(4, false);
        g.setColHidden(2, false);
        QVERIFY(!g.view()->isRowHidden(3));
        QVERIFY(!g.view()->isColumnHidden(2));
    }

    void currentCellFromCode() {
        FlexGrid g;
        fill(g, 10, 3);
        QSignalSpy moved(&g, &FlexGrid::currentCellChanged);
        QSignalSpy sel(&g, &FlexGrid::selectionChanged);
        bool sawCode = false;
        connect(&g, &FlexGrid::currentCellChanged, this, [&] { sawCode = g.changingFromCode(); });
        g.setRow(4);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved.at(0).at(0).toInt(), 4);
        QCOMPARE(moved.at(0).at(2).toInt(), 0);  // cutting back to the header row left it at 0
        QVERIFY(sawCode);
        QCOMPARE(sel.size(), 1);
        QCOMPARE(g.rowSel(), 4);
        g.setRow(4);  // no change, no signal
        QCOMPARE(moved.size(), 1);
        g.setCol(2);
        g.setText("changed");
        QCOMPARE(g.textMatrix(4, 2), QString("changed"));
        QCOMPARE(g.text(), QString("changed"));
        // The view shows the current row selected.
        QTableView* v = g.view();
        QCOMPARE(v->currentIndex().row(), 3);
        QCOMPARE(v->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(v->selectionModel()->selectedRows().at(0).row(), 3);
        // RowSel extends the selection.
        g.setRowSel(6);
        QCOMPARE(g.selectedRows(), (QVector<int>{4, 5, 6}));
        QCOMPARE(g.view()->selectionModel()->selectedRows().size(), 3);
        // Row 0 is the header: nothing is selected in the view.
        g.setRow(0);
        QVERIFY(g.selectedRows().isEmpty());
        QVERIFY(g.view()->selectionModel()->selectedRows().isEmpty());
        // Shrinking below the current row moves it to the last row.
        g.setRow(9);
        g.setRows(5);
        QCOMPARE(g.row(), 4);
        QCOMPARE(g.rowSel(), 4);
    }

    void userClicksAndKeys() {
        FlexGrid g;
        fill(g, 10, 3);
        g.resize(400, 400);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QSignalSpy clicked(&g, &FlexGrid::clicked);
        QSignalSpy dbl(&g, &FlexGrid::doubleClicked);
        bool sawCode = true;
        connect(&g, &FlexGrid::currentCellChanged, this, [&] { sawCode = g.changingFromCode(); });

        QWidget* vp = g.view()->viewport();
        QTest::mouseClick(vp, Qt::LeftButton, {}, cellCentre(g, 3, 2));
        QCOMPARE(g.row(), 3);
        QCOMPARE(g.col(), 2);
        QCOMPARE(g.rowSel(), 3);
        QVERIFY(!sawCode);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(g.mouseRow(), 3);
        QCOMPARE(g.mouseCol(), 2);

        QTest::mouseDClick(vp, Qt::LeftButton, {}, cellCentre(g, 5, 1));
        QCOMPARE(dbl.size(), 1);
        QCOMPARE(g.mouseRow(), 5);
        QCOMPARE(g.row(), 5);

        // Keys move the current cell unless a handler takes them.
        g.view()->setFocus();
        QTest::keyClick(g.view(), Qt::Key_Down);
        QCOMPARE(g.row(), 6);
        QVERIFY(!sawCode);
        auto c = connect(&g, &FlexGrid::keyPressed, this, [](QKeyEvent* e) {
            if (e->key() == Qt::Key_Down) e->accept();
        });
        QTest::keyClick(g.view(), Qt::Key_Down);
        QCOMPARE(g.row(), 6);
        disconnect(c);

        // A click on the header row reports row 0 and keeps the current row.
        QWidget* hv = g.view()->horizontalHeader()->viewport();
        QTest::mouseClick(hv, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(g.mouseRow(), 0);
        QCOMPARE(g.row(), 6);
    }

    void topRowScrolls() {
        FlexGrid g;
        fill(g, 200, 2);
        g.resize(300, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QCOMPARE(g.topRow(), 1);
        g.setTopRow(120);
        QCOMPARE(g.topRow(), 120);
        // Choosing a row by code does not scroll.
        g.setRow(5);
        QCOMPARE(g.topRow(), 120);
    }

    void cellFormatting() {
        FlexGrid g;
        fill(g, 3, 3);
        // Fixed cells and the others have their own colours.
        QCOMPARE(g.cellBackColor(1, 0), g.backColorFixed());
        QCOMPARE(g.cellBackColor(1, 1), g.backColor());
        QCOMPARE(g.cellBackColor(0, 2), g.backColorFixed());
        g.setCurrentCell(2, 1);
        g.setCellBackColor(Qt::yellow);
        g.setCellForeColor(Qt::red);
        g.setCellFontBold(true);
        g.setCellFontSize(14);
        QCOMPARE(g.cellBackColor(2, 1), QColor(Qt::yellow));
        QCOMPARE(g.cellForeColor(2, 1), QColor(Qt::red));
        QVERIFY(g.cellFontBold(2, 1));
        QCOMPARE(g.cellFontSize(2, 1), 14.0);
        QCOMPARE(g.cellBackColor(2, 2), g.backColor());
        QVERIFY(!g.cellFontBold(2, 2));
        const QModelIndex i = g.view()->model()->index(1, 1);
        QCOMPARE(qvariant_cast<QBrush>(i.data(Qt::BackgroundRole)).color(), QColor(Qt::yellow));
        QVERIFY(qvariant_cast<QFont>(i.data(Qt::FontRole)).bold());
        // Formatting moves with inserted rows.
        g.addItem("new", 1);
        QCOMPARE(g.cellBackColor(3, 1), QColor(Qt::yellow));
        QCOMPARE(g.cellBackColor(2, 1), g.backColor());
        g.setColAlignment(2, Qt::AlignRight);
        QCOMPARE(Qt::Alignment(g.view()->model()->index(0, 2).data(Qt::TextAlignmentRole).toInt()),
                 Qt::AlignRight | Qt::AlignVCenter);
        // Clear empties texts and formatting, keeps the shape.
        g.clear();
        QCOMPARE(g.rows(), 5);
        QCOMPARE(g.textMatrix(0, 1), QString());
        QCOMPARE(g.cellBackColor(3, 1), g.backColor());
    }

    void tickWithoutItsFont() {
        FlexGrid g;
        fill(g, 2, 2);
        g.setCellFontName(1, 0, "Wingdings 2");
        g.setTextMatrix(1, 0, "P");
        QCOMPARE(g.textMatrix(1, 0), QString("P"));
        QCOMPARE(g.cellFontName(1, 0), QString("Wingdings 2"));
        if (QFontDatabase::families().contains("Wingdings 2"))
            QCOMPARE(g.displayText(1, 0), QString("P"));
        else
            QCOMPARE(g.displayText(1, 0), QString("\u2714"));
        // Other texts in that font, and "P" in other fonts, show as they are.
        QCOMPARE(g.displayText(1, 1), QString("r1c1"));
        g.setTextMatrix(2, 0, "P");
        QCOMPARE(g.displayText(2, 0), QString("P"));
    }

    void cellGeometry() {
        FlexGrid g;
        fill(g, 5, 3);
        g.setColWidth(0, 900);
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QRect header = g.cellRect(0, 1);
        const QRect cell = g.cellRect(2, 1);
        QCOMPARE(header.left(), cell.left());
        QVERIFY(cell.top() > header.bottom());
        QCOMPARE(cell.width(), g.view()->columnWidth(1));
        QVERIFY(g.rect().contains(cell));
        g.setCurrentCell(2, 1);
        QCOMPARE(g.cellLeft(), cell.left());
        QCOMPARE(g.cellHeight(), cell.height());
        g.setColWidth(1, 0);
        QVERIFY(g.cellRect(2, 1).isEmpty());
    }

    // Rows added at the end reach the view without a rebuild: the view's own state
    // (a row the user chose, a hidden row) stays.
    void appendsKeepViewState() {
        FlexGrid g;
        fill(g, 5, 3);
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setRowHidden(2, true);
        QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, {}, cellCentre(g, 4, 1));
        QCOMPARE(g.row(), 4);
        const int before = g.rows();
        g.setRows(before + 1);
        g.setTextMatrix(before, 1, "added");
        g.addItem("x\ty");
        QCoreApplication::processEvents();
        QTableView* v = g.view();
        QCOMPARE(v->model()->rowCount(), 7);
        QCOMPARE(v->model()->index(5, 1).data().toString(), QString("added"));
        QCOMPARE(v->currentIndex().row(), 3);
        QVERIFY(v->isRowHidden(1));
        QCOMPARE(g.row(), 4);
    }
};

QTEST_MAIN(TestFlexGrid)
#include "test_flexgrid.moc"
