#include <QFontDatabase>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include "platform/Db.h"
#include "shell/grid/FlexGrid.h"
#include "support/Drive.h"

using shell::FlexGrid;
using shell::kTwipsPerPixel;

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

// A grid without fixed cells holding the rows given, one text per character.
void fillChars(FlexGrid& g, const QStringList& rows) {
    g.setFixedRows(0);
    g.setFixedCols(0);
    g.setRows(rows.size());
    g.setCols(rows.value(0).size());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) g.setTextMatrix(r, c, rows[r].mid(c, 1));
}

// Styles shade a selection a little: equal within a few steps per channel.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 &&
           std::abs(a.blue() - b.blue()) <= 6;
}

QRect cells(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right, bottom)); }

// Rows of an image (within x0..x1) that hold a pixel darker than the cell's background.
QSet<int> inkRows(const QImage& img, int x0, int x1, int y0, int y1) {
    QSet<int> ys;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (qGray(img.pixel(x, y)) < 100) {
                ys.insert(y);
                break;
            }
    return ys;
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

    // A fixed row that came from a result keeps its texts when another result is loaded.
    void fixedRowFromAResultKeepsItsTexts() {
        FlexGrid g;
        g.setFixedRows(0);
        g.setData(makeRecordset({"a"}, {{"first"}, {"second"}}), 0);
        g.setFixedRows(1);
        g.setData(makeRecordset({"a"}, {{"other"}}), 0);
        QCOMPARE(g.rows(), 2);
        QCOMPARE(g.textMatrix(0, 0), QString("first"));
        QCOMPARE(g.textMatrix(1, 0), QString("other"));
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

    void freeSelectionPaintsOnlyTheChosenCells() {
        // A grid with free selection (a chip map) shows its current cell in the cell's
        // own colours and a range from (Row, Col) to (RowSel, ColSel) as those cells only.
        FlexGrid g;
        g.view()->setSelectionBehavior(QAbstractItemView::SelectItems);
        fill(g, 4, 4);
        g.resize(400, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        auto selected = [&] {
            QStringList out;
            for (const QModelIndex& i : g.view()->selectionModel()->selectedIndexes())
                out << QStringLiteral("%1,%2").arg(i.row() + 1).arg(i.column());
            out.sort();
            return out;
        };
        g.setCurrentCell(2, 1);
        QCoreApplication::processEvents();
        QCOMPARE(g.view()->currentIndex().row(), 1);
        QCOMPARE(selected(), QStringList{});
        g.setRowSel(3);
        g.setColSel(2);
        QCoreApplication::processEvents();
        QCOMPARE(selected(), (QStringList{"2,1", "2,2", "3,1", "3,2"}));
        // A cell the user clicks is current without being painted over.
        const QRect r = g.view()->visualRect(g.view()->model()->index(3, 3));
        QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, {}, r.center());
        QCoreApplication::processEvents();
        QCOMPARE(g.row(), 4);
        QCOMPARE(g.col(), 3);
        QCOMPARE(selected(), QStringList{});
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

    void rowColouredAtOnce() {
        // A row's cells in runs of different styles: each keeps its own formatting and takes
        // the colour, the rows around stay as they were.
        FlexGrid g;
        fill(g, 4, 6);
        for (int c : {2, 3}) g.setCellFontBold(2, c, true);
        g.setCellForeColor(2, 5, Qt::red);
        g.setRowBackColor(2, Qt::white);
        for (int c = 0; c < 6; ++c) {
            QCOMPARE(g.cellBackColor(2, c), QColor(Qt::white));
            QCOMPARE(g.cellFontBold(2, c), c == 2 || c == 3);
            QCOMPARE(g.cellForeColor(2, c), c == 5 ? QColor(Qt::red) : g.cellForeColor(1, c));
            QCOMPARE(g.cellBackColor(1, c), c == 0 ? g.backColorFixed() : g.backColor());
            QCOMPARE(g.cellBackColor(3, c), c == 0 ? g.backColorFixed() : g.backColor());
            const QModelIndex i = g.view()->model()->index(1, c);  // the model starts below the fixed row
            QCOMPARE(qvariant_cast<QBrush>(i.data(Qt::BackgroundRole)).color(), QColor(Qt::white));
        }
        g.setRowBackColor(3, Qt::yellow);
        QCOMPARE(g.cellBackColor(3, 5), QColor(Qt::yellow));
        QCOMPARE(g.cellBackColor(2, 5), QColor(Qt::white));
    }

    void tickWithoutItsFont() {
        FlexGrid g;
        fill(g, 2, 2);
        g.setCellFontName(1, 0, "Wingdings 2");
        g.setTextMatrix(1, 0, "P");
        QCOMPARE(g.textMatrix(1, 0), QString("P"));
        QCOMPARE(g.cellFontName(1, 0), QString("Wingdings 2"));
        if (QFontDatabase::families().contains("Wingdings 2")) QCOMPARE(g.displayText(1, 0), QString("P"));
        else QCOMPARE(g.displayText(1, 0), QString("\u2714"));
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

    // The cells shown as one with a cell, by merge mode and merge switches, on
    //   a a a b
    //   a a c c
    //   a d c c
    //   e d d d
    //   e d d d
    void mergeModes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("mergeRows");
        QTest::addColumn<QList<int>>("mergeCols");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QRect>("range");
        using L = QList<int>;
        const int never = 0, free = 1, rows = 2, cols = 3, all = 4;
        QTest::newRow("never merges") << never << L{0, 1, 2, 3, 4} << L{0, 1, 2, 3} << 1 << 0 << cells(0, 1, 0, 1);
        QTest::newRow("switches off: alone") << free << L{} << L{} << 0 << 0 << cells(0, 0, 0, 0);
        QTest::newRow("free: along a row") << free << L{0} << L{} << 0 << 1 << cells(0, 0, 2, 0);
        QTest::newRow("free: other rows stay") << free << L{0} << L{} << 1 << 0 << cells(0, 1, 0, 1);
        QTest::newRow("free: down a column") << free << L{} << L{0} << 1 << 0 << cells(0, 0, 0, 2);
        QTest::newRow("free: across a change to the left") << free << L{} << L{0, 1} << 3 << 1 << cells(1, 2, 1, 4);
        QTest::newRow("restrict rows: within the row above's run")
            << rows << L{0, 1} << L{} << 1 << 1 << cells(0, 1, 1, 1);
        QTest::newRow("restrict rows: not where the row above splits")
            << rows << L{0, 1} << L{} << 1 << 2 << cells(2, 1, 2, 1);
        QTest::newRow("restrict rows: first merging row is free") << rows << L{1} << L{} << 1 << 2 << cells(2, 1, 3, 1);
        QTest::newRow("restrict rows: chain over rows not merging")
            << rows << L{1, 3} << L{} << 3 << 2 << cells(2, 3, 3, 3);
        QTest::newRow("restrict rows: columns stay free") << rows << L{} << L{0, 1} << 3 << 1 << cells(1, 2, 1, 4);
        QTest::newRow("restrict columns: within the run to the left")
            << cols << L{} << L{0, 1} << 3 << 1 << cells(1, 3, 1, 4);
        QTest::newRow("restrict columns: top of the column") << cols << L{} << L{0, 1} << 0 << 1 << cells(1, 0, 1, 1);
        QTest::newRow("restrict columns: first merging column is free")
            << cols << L{} << L{1} << 3 << 1 << cells(1, 2, 1, 4);
        QTest::newRow("restrict columns: nearest merging column rules")
            << cols << L{} << L{1, 3} << 2 << 3 << cells(3, 2, 3, 2);
        QTest::newRow("restrict columns: nearest merging column agrees")
            << cols << L{} << L{1, 3} << 4 << 3 << cells(3, 3, 3, 4);
        QTest::newRow("restrict columns: rows stay free") << cols << L{0, 1} << L{} << 1 << 3 << cells(2, 1, 3, 1);
        QTest::newRow("restrict all: row run first") << all << L{0} << L{0, 1} << 0 << 0 << cells(0, 0, 2, 0);
        QTest::newRow("restrict all: a row run does not merge down")
            << all << L{0} << L{0, 1} << 1 << 0 << cells(0, 1, 0, 2);
        QTest::newRow("restrict all: column within the run to the left")
            << all << L{0} << L{0, 1} << 4 << 1 << cells(1, 3, 1, 4);
        QTest::newRow("restrict all: row within the row above") << all << L{3, 4} << L{} << 4 << 1 << cells(1, 4, 3, 4);
    }
    void mergeModes() {
        QFETCH(int, mode);
        QFETCH(QList<int>, mergeRows);
        QFETCH(QList<int>, mergeCols);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QRect, range);
        FlexGrid g;
        fillChars(g, {"aaab", "aacc", "adcc", "eddd", "eddd"});
        g.setMergeCells(FlexGrid::MergeMode(mode));
        for (int r : mergeRows) g.setMergeRow(r, true);
        for (int c : mergeCols) g.setMergeCol(c, true);
        QCOMPARE(g.mergedRange(row, col), range);
        // Every cell of the range answers the same range.
        for (int r = range.top(); r <= range.bottom(); ++r)
            for (int c = range.left(); c <= range.right(); ++c) QCOMPARE(g.mergedRange(r, c), range);
    }

    void mergingFollowsChanges() {
        FlexGrid g;
        fillChars(g, {"ab", "ab", "ab", "ab"});
        QCOMPARE(g.mergeCells(), FlexGrid::MergeMode::Never);
        g.setMergeCells(FlexGrid::MergeMode::RestrictColumns);
        g.setMergeCol(0, true);
        QVERIFY(g.mergeCol(0));
        QVERIFY(!g.mergeCol(1));
        QCOMPARE(g.mergedRange(2, 0), cells(0, 0, 0, 3));
        g.setTextMatrix(2, 0, "x");  // splits the run
        QCOMPARE(g.mergedRange(0, 0), cells(0, 0, 0, 1));
        QCOMPARE(g.mergedRange(2, 0), cells(0, 2, 0, 2));
        QCOMPARE(g.mergedRange(3, 0), cells(0, 3, 0, 3));
        g.setTextMatrix(2, 0, "a");
        g.addItem("a\tb");
        QCOMPARE(g.mergedRange(1, 0), cells(0, 0, 0, 4));
        g.removeItem(0);
        QCOMPARE(g.mergedRange(1, 0), cells(0, 0, 0, 3));
        g.setMergeCol(0, false);
        QCOMPARE(g.mergedRange(1, 0), cells(0, 1, 0, 1));
        QCOMPARE(g.mergedRange(9, 0), QRect());  // outside the grid
        // Fixed cells merge only with fixed cells.
        g.setMergeCol(0, true);
        g.setMergeRow(1, true);
        g.setFixedRows(1);
        g.setFixedCols(1);
        g.setTextMatrix(1, 1, "a");
        QCOMPARE(g.mergedRange(0, 0), cells(0, 0, 0, 0));
        QCOMPARE(g.mergedRange(1, 0), cells(0, 1, 0, 3));
        QCOMPARE(g.mergedRange(1, 1), cells(1, 1, 1, 1));
    }

    // A long run down a column, as a period over a big result, is found from any row.
    void longRunsAtBigSizes() {
        FlexGrid g;
        g.setCols(3);
        QVector<QStringList> rows;
        for (int i = 0; i < 100000; ++i) rows.append({QString(), QStringLiteral("2024-01"), QString::number(i / 10)});
        g.loadRows(rows);
        g.setMergeCells(FlexGrid::MergeMode::RestrictColumns);
        g.setMergeCol(1, true);
        g.setMergeCol(2, true);
        QCOMPARE(g.mergedRange(100000, 1), cells(1, 1, 1, 100000));
        QCOMPARE(g.mergedRange(50000, 1), cells(1, 1, 1, 100000));
        QCOMPARE(g.mergedRange(55555, 2), cells(2, 55551, 2, 55560));
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setTopRow(90000);
        QCOMPARE(g.topRow(), 90000);
        // The merged period cell reaches from the first data row to the last.
        const QRect period = g.cellRect(90005, 1);
        QCOMPARE(period, g.cellRect(1, 1));
        QVERIFY(period.top() < 0);
        QVERIFY(!g.view()->grab().isNull());
    }

    // What a user sees: one cell over the merged rows, its text drawn once, in the
    // middle; no grid line between its rows.
    void mergedCellIsDrawnAsOne() {
        FlexGrid g("msfgResult");
        g.setAccessibleName("Result list");
        g.setRows(1);
        g.setCols(3);
        g.setColWidth(1, 1500);
        g.setColWidth(2, 1500);
        g.setFixedCols(0);
        for (const char* row : {"\tP1\t1", "\tP1\t2", "\tP1\t3", "\tP2\t4"}) g.addItem(row);
        g.setMergeCells(FlexGrid::MergeMode::Free);
        g.setMergeCol(1, true);
        g.setCurrentCell(4, 2);
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QCOMPARE(g.mergedRange(2, 1), cells(1, 1, 1, 3));
        const QRect one = g.cellRect(1, 2), three = g.cellRect(3, 2);
        const QRect merged = g.cellRect(2, 1);
        QCOMPARE(merged.top(), one.top());
        QCOMPARE(merged.bottom(), three.bottom());
        QCOMPARE(merged.width(), one.width());
        QCOMPARE(g.cellRect(4, 1).height(), one.height());
        QTableView* v = g.view();
        QCOMPARE(v->visualRect(v->model()->index(2, 1)).height(), 3 * v->rowHeight(0));

        // Row boundaries inside the merged cell carry no grid line; beside it they do.
        const QImage img = v->viewport()->grab().toImage();
        const QPoint to = v->viewport()->mapFrom(&g, QPoint(0, 0));
        const int lineY = one.bottom() + to.y();
        const int mergedX = merged.right() - 3 + to.x(), plainX = one.right() - 3 + to.x();
        QCOMPARE(QColor(img.pixel(plainX, lineY)), g.gridColor());
        QCOMPARE(QColor(img.pixel(mergedX, lineY)), g.backColor());
        // The text is drawn once, in the middle row of the three.
        const QSet<int> ink = inkRows(img, merged.left() + to.x() + 1, merged.right() + to.x() - 1,
                                      merged.top() + to.y(), merged.bottom() + to.y());
        QVERIFY(!ink.isEmpty());
        for (int y : ink) {
            QVERIFY2(y > one.bottom() + to.y() && y < three.top() + to.y(), qPrintable(QString::number(y)));
        }
        QCOMPARE(v->accessibleName(), QString("Result list"));
    }

    // A click anywhere on a merged cell chooses its first cell; keys still move row by row.
    void clicksOnMergedCells() {
        FlexGrid g;
        g.setRows(1);
        g.setCols(3);
        for (const char* row : {"\tA\t1", "\tA\t2", "\tA\t3", "\tB\t4", "\tB\t5"}) g.addItem(row);
        g.setMergeCells(FlexGrid::MergeMode::RestrictColumns);
        g.setMergeCol(1, true);
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QSignalSpy clicked(&g, &FlexGrid::clicked);
        QWidget* vp = g.view()->viewport();
        const QRect merged = g.view()->visualRect(g.view()->model()->index(1, 1));
        QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(merged.center().x(), merged.bottom() - 2));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(g.row(), 1);
        QCOMPARE(g.col(), 1);
        QCOMPARE(g.mouseRow(), 1);
        QCOMPARE(g.mouseCol(), 1);
        QCOMPARE(g.selectedRows(), QVector<int>{1});
        // The merged cell shows as chosen with its first row, B's cell does not.
        const QImage img = vp->grab().toImage();
        const QRect beside = g.view()->visualRect(g.view()->model()->index(0, 2));
        const QColor chosen = img.pixel(beside.right() - 3, beside.bottom() - 3);
        QVERIFY(near(img.pixel(merged.right() - 3, merged.bottom() - 3), chosen));
        QVERIFY(near(chosen, g.backColorSel()));
        const QRect b = g.view()->visualRect(g.view()->model()->index(3, 1));
        QCOMPARE(QColor(img.pixel(b.right() - 3, b.bottom() - 3)), g.backColor());
        // Another column of the same row is a cell of its own.
        QTest::mouseClick(vp, Qt::LeftButton, {}, cellCentre(g, 3, 2));
        QCOMPARE(g.row(), 3);
        QCOMPARE(g.col(), 2);
        QTest::mouseDClick(vp, Qt::LeftButton, {}, cellCentre(g, 5, 1));
        QCOMPARE(g.mouseRow(), 4);
        QCOMPARE(g.row(), 4);
        g.view()->setFocus();
        QTest::keyClick(g.view(), Qt::Key_Down);
        QCOMPARE(g.row(), 5);
        QTest::keyClick(g.view(), Qt::Key_Up);
        QTest::keyClick(g.view(), Qt::Key_Up);
        QCOMPARE(g.row(), 3);
    }

    // Any number of fixed rows and columns; the view sees the other rows only.
    void fixedRowsAndColumns() {
        FlexGrid g;
        fill(g, 5, 4);
        g.setFixedRows(2);
        g.setFixedCols(3);
        QCOMPARE(g.fixedRows(), 2);
        QCOMPARE(g.fixedCols(), 3);
        QCOMPARE(g.view()->model()->rowCount(), 4);
        QCOMPARE(g.view()->model()->index(0, 1).data().toString(), QString("r2c1"));
        QCOMPARE(g.view()->model()->headerData(1, Qt::Horizontal).toString(), QString("H1"));
        QCOMPARE(g.cellBackColor(1, 3), g.backColorFixed());
        QCOMPARE(g.cellBackColor(2, 2), g.backColorFixed());
        QCOMPARE(g.cellBackColor(2, 3), g.backColor());
        g.setRows(0);  // never below the fixed rows
        QCOMPARE(g.rows(), 2);
        g.setFixedRows(4);
        QCOMPARE(g.rows(), 4);
        g.setFixedCols(6);
        QCOMPARE(g.cols(), 6);
        QCOMPARE(g.view()->model()->rowCount(), 0);
    }

    // Frozen rows stay at the top while the data rows scroll, and answer clicks.
    void frozenRowsStayInView() {
        FlexGrid g("msfgResult");
        fill(g, 200, 3);
        g.setFixedRows(2);
        g.setTextMatrix(1, 1, "Second heading");
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QRect first = g.cellRect(0, 1), second = g.cellRect(1, 1);
        QCOMPARE(second.top(), first.bottom() + 1);
        QCOMPARE(g.view()->horizontalHeader()->height(), first.height() + second.height());
        QCOMPARE(g.topRow(), 2);
        QVERIFY(g.cellRect(2, 1).top() > second.bottom());
        g.setTopRow(150);
        QCOMPARE(g.topRow(), 150);
        QCOMPARE(g.cellRect(0, 1), first);
        QCOMPARE(g.cellRect(1, 1), second);
        QVERIFY(g.cellRect(150, 1).top() > second.bottom());
        // The second heading row is drawn: its cell holds the heading's colour and text.
        QWidget* hv = g.view()->horizontalHeader()->viewport();
        const QImage img = hv->grab().toImage();
        const QPoint at = hv->mapFrom(&g, second.topLeft());
        QCOMPARE(QColor(img.pixel(at.x() + second.width() - 3, at.y() + 2)), g.backColorFixed());
        QVERIFY(!inkRows(img, at.x() + 1, at.x() + second.width() - 2, at.y(), at.y() + second.height() - 2).isEmpty());
        // A click on it reports the second fixed row.
        const int current = g.row();
        QTest::mouseClick(hv, Qt::LeftButton, {}, at + QPoint(5, second.height() / 2));
        QCOMPARE(g.mouseRow(), 1);
        QCOMPARE(g.mouseCol(), 1);
        QCOMPARE(g.row(), current);
        QCOMPARE(g.view()->accessibleName(), QString("msfgResult"));
    }

    // Frozen columns stay at the left while the others scroll under them.
    void frozenColumnsStayInView() {
        FlexGrid g("msfgResult");
        fill(g, 30, 20);
        for (int c = 0; c < 20; ++c) g.setColWidth(c, 1200);  // 80 pixels
        g.setFixedCols(2);
        g.setFixedRows(2);
        g.setMergeCells(FlexGrid::MergeMode::RestrictAll);
        g.setMergeRow(0, true);
        g.setTextMatrix(0, 0, "Process");
        g.setTextMatrix(0, 1, "Process");
        g.resize(500, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QRect key = g.cellRect(5, 1), heading = g.cellRect(0, 0);
        QCOMPARE(heading.width(), 2 * key.width());  // the two "Process" headings as one
        const QRect scrolling = g.cellRect(5, 2);
        QCOMPARE(scrolling.left(), key.right() + 1);
        QScrollBar* bar = g.view()->horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        QCOMPARE(g.cellRect(5, 1), key);
        QCOMPARE(g.cellRect(0, 0), heading);
        QVERIFY(g.cellRect(5, 2).left() < scrolling.left());
        // The last column is in view at the right, next to the frozen ones.
        const QRect last = g.cellRect(5, 19);
        QVERIFY(last.left() > key.right());
        QVERIFY(last.right() <= g.view()->viewport()->mapTo(&g, QPoint(g.view()->viewport()->width(), 0)).x());
        // What the user sees at the left is still the key column, in the fixed colour.
        QWidget* vp = g.view()->viewport();
        const QImage img = vp->grab().toImage();
        const QPoint k = vp->mapFrom(&g, key.topLeft());
        QCOMPARE(QColor(img.pixel(k.x() + key.width() - 3, k.y() + 2)), g.backColorFixed());
        // Clicks find the frozen and the scrolled cells where they are drawn.
        QTest::mouseClick(vp, Qt::LeftButton, {}, k + QPoint(5, 5));
        QCOMPARE(g.mouseCol(), 1);
        QCOMPARE(g.col(), 1);
        QCOMPARE(g.row(), 5);
        QTest::mouseClick(vp, Qt::LeftButton, {}, vp->mapFrom(&g, last.center()));
        QCOMPARE(g.col(), 19);
        QWidget* hv = g.view()->horizontalHeader()->viewport();
        QTest::mouseClick(hv, Qt::LeftButton, {}, hv->mapFrom(&g, heading.center()));
        QCOMPARE(g.mouseRow(), 0);
        QCOMPARE(g.mouseCol(), 0);
        // Choosing a scrolled-out column by key brings it out from under the frozen ones.
        g.view()->setFocus();
        g.setCurrentCell(5, 3);
        QTest::keyClick(g.view(), Qt::Key_Left);
        QCOMPARE(g.col(), 2);
        QCOMPARE(g.cellRect(5, 2).left(), scrolling.left());
        QCOMPARE(g.view()->accessibleName(), QString("msfgResult"));
    }

    // A click on a partly hidden cell: by default the view brings it into view only a
    // double-click interval later (a second click must meet the same cell); with
    // scrollAtClick at once, before clicked(), and nothing moves the grid afterwards.
    void clickOnPartlyHiddenCell_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("atClick");
        for (const char* where : {"under the fixed columns", "past the right edge", "below the bottom edge"}) {
            QTest::addRow("%s, late", where) << QString(where) << false;
            QTest::addRow("%s, at the click", where) << QString(where) << true;
        }
    }
    void clickOnPartlyHiddenCell() {
        QFETCH(QString, where);
        QFETCH(bool, atClick);
        FlexGrid g;
        fill(g, 30, 12);
        for (int c = 0; c < 12; ++c) g.setColWidth(c, 1200);  // 80 pixels
        g.setFixedCols(2);
        g.setScrollAtClick(atClick);
        g.resize(500, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QTableView* v = g.view();
        QScrollBar* h = v->horizontalScrollBar();
        QScrollBar* vb = v->verticalScrollBar();
        // Half a row beyond the bottom edge, whatever the font's row height.
        const int rowHeight = v->rowHeight(0);
        g.resize(500, g.height() + (5 * rowHeight + rowHeight / 2) - v->viewport()->height());
        QCoreApplication::processEvents();
        int row = 3, col = 5;
        if (where == "under the fixed columns") {
            col = 2;
        } else if (where == "below the bottom edge") {
            col = 3;
            row = 6;
        } else {
            col = 11;
        }
        if (where != "below the bottom edge") QVERIFY(support::partlyHide(&g, row, col, where.startsWith("under")));
        const QRect whole(v->visualRect(v->model()->index(row - 1, col)).topLeft(),
                          QSize(v->columnWidth(col), v->rowHeight(row - 1)));
        const QRect shown = support::shownPart(&g, row, col);
        QVERIFY(!shown.isEmpty() && shown.size() != whole.size());
        const int hidingH = h->value(), hidingV = vb->value();

        bool wholeAtClick = false;
        connect(&g, &FlexGrid::clicked, this,
                [&] { wholeAtClick = support::shownPart(&g, row, col).size() == whole.size(); });
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, shown.center());
        QCOMPARE(g.row(), row);
        QCOMPARE(g.col(), col);
        QCOMPARE(g.mouseRow(), row);
        QCOMPARE(g.mouseCol(), col);
        QCOMPARE(wholeAtClick, atClick);
        // The grid put back where it was: the view's late scroll would move it again.
        h->setValue(hidingH);
        vb->setValue(hidingV);
        QSignalSpy hMoved(h, &QScrollBar::valueChanged), vMoved(vb, &QScrollBar::valueChanged);
        QTest::qWait(QApplication::doubleClickInterval() + 100 + 250);
        QCOMPARE(hMoved.size() + vMoved.size() > 0, !atClick);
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
