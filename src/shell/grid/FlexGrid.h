#pragma once
// The flexible grid of every list, enquiry and report screen: text per cell, fixed
// (frozen) rows at the top and columns at the left, merged cells, per-cell colours and
// fonts, a current cell, whole-row selection. Operations carry the names the screens
// use (Rows, Cols, TextMatrix, Row, Col, RowSel, TopRow, CellBackColor, MergeCells ...).
//
// Fixed rows are drawn in the view's horizontal header and stay in view while the data
// rows scroll; fixed columns stay at the left while the other columns scroll under them.
// Merged extents are worked out for the cells being drawn, when they are drawn.
//
// Units: widths and heights are in twips, like the screens' layouts
// (15 twips per pixel); 0 hides a column or row.
//
// Speed: the grid stays fast at 100,000 rows. Row counts, cell texts and the current
// cell are kept here and handed to the view in one go when control returns to the
// event loop (or when view()/model() is asked for), so a fill of Rows + 1 and
// TextMatrix per row costs no view work per row. For big results, setData() or
// loadRows() load every row at once.

#include <QByteArrayView>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "platform/BigMemory.h"
#include "shell/controls/Twips.h"

class QTableView;
class QHeaderView;
class QKeyEvent;

namespace db {
class Recordset;
}

namespace shell {

class FlexGridModel;

class FlexGrid : public QWidget {
    Q_OBJECT
public:
    // The grid takes the control name as objectName (its view is <name>_view) and,
    // until one is set, as accessible name. Starts as a new grid control does:
    // 2 rows, 2 columns, 1 fixed row, 1 fixed column, current cell (1, 1).
    explicit FlexGrid(const QString& name = QString(), QWidget* parent = nullptr);
    ~FlexGrid() override;

    QTableView* view();
    FlexGridModel* model();

    // Sets the accessible name of the grid and of its view (screen readers see the view).
    void setAccessibleName(const QString& name);

    // ---- Shape ----
    int rows() const { return rows_; }
    void setRows(int n);  // never below FixedRows
    int cols() const { return cols_; }
    void setCols(int n);  // never below FixedCols
    int fixedRows() const { return fixedRows_; }
    void setFixedRows(int n);  // Rows grows to at least n
    int fixedCols() const { return fixedCols_; }
    void setFixedCols(int n);  // Cols grows to at least n

    // ---- Merging ----
    // Adjacent cells with equal texts shown as one cell: side by side in the rows whose
    // merge switch is on, one above the other in the columns whose switch is on.
    //   Free: equal neighbours always merge.
    //   RestrictRows: in a row, two cells merge only where the nearest merging row
    //     above merges over the same two columns too (rows merge freely otherwise).
    //   RestrictColumns: in a column, two cells merge only where the nearest merging
    //     column to the left merges over the same two rows too.
    //   RestrictAll: both restrictions.
    // Fixed cells merge only with fixed cells. A cell merged along its row does not
    // merge down its column, so every merged cell is a rectangle.
    // A merged cell acts as its first cell: a click on it makes that cell current.
    enum class MergeMode { Never = 0, Free = 1, RestrictRows = 2, RestrictColumns = 3, RestrictAll = 4 };
    MergeMode mergeCells() const { return mergeMode_; }
    void setMergeCells(MergeMode m);
    bool mergeRow(int row) const { return std::binary_search(mergeRows_.begin(), mergeRows_.end(), row); }
    void setMergeRow(int row, bool on);
    bool mergeCol(int col) const { return std::binary_search(mergeCols_.begin(), mergeCols_.end(), col); }
    void setMergeCol(int col, bool on);
    // The cells shown as one with (row, col): left/top are the first column/row, right/
    // bottom the last (grid coordinates). A cell that stands alone gives itself; a cell
    // outside the grid an empty rectangle.
    QRect mergedRange(int row, int col) const;

    // ---- Text ----
    QString textMatrix(int row, int col) const;
    // textMatrix() as UTF-8, for a cell that shows a loaded result's field as it came
    // (see db::Recordset::utf8At; buf is its NumberText); false for any other cell.
    bool textMatrixUtf8(int row, int col, std::array<char, 24>& buf, QByteArrayView* out) const;
    void setTextMatrix(int row, int col, const QString& text);
    // Text of the current cell.
    QString text() const { return textMatrix(row_, col_); }
    void setText(const QString& t) { setTextMatrix(row_, col_, t); }
    // Empties every cell's text and formatting; rows and columns stay.
    void clear();
    // Adds a row at the end (or before row index) with tab-separated texts from column 0.
    void addItem(const QString& tabbedText, int index = -1);
    // Removes a data row; the fixed row cannot be removed.
    void removeItem(int index);

    // Replaces the data rows by a result's rows in one go: field f goes to column
    // firstCol + f, NULL reads as "". Cols grows to fit; the fixed row stays.
    void setData(const db::Recordset& rs, int firstCol = 1);
    void loadRows(const QVector<QStringList>& rows, int firstCol = 0);

    // ---- Current cell and selection ----
    int row() const { return row_; }
    int col() const { return col_; }
    void setRow(int r);
    void setCol(int c);
    void setCurrentCell(int r, int c);
    // The other end of the selected range (equal to Row/Col after Row/Col are set).
    int rowSel() const { return rowSel_; }
    int colSel() const { return colSel_; }
    void setRowSel(int r);
    void setColSel(int c);
    // Data rows in the selection, ascending (empty when the current row is the fixed row).
    QVector<int> selectedRows() const;
    // True while a signal is emitted for a change made by code (setRow, setCurrentCell,
    // StripeGridRow ...), false for the user's own clicks and keys.
    bool changingFromCode() const { return fromCode_; }

    // First data row shown at the top; setting it scrolls.
    int topRow();
    void setTopRow(int r);
    // Cell under the mouse at the last press, click or double click (-1 outside cells).
    int mouseRow() const { return mouseRow_; }
    int mouseCol() const { return mouseCol_; }
    // On: a click on a partly hidden cell scrolls it into view at once, before clicked(),
    // and no scroll follows. Off (the start): the view scrolls it a double-click interval
    // later, so that a second click still meets the same cell; that late scroll moves the
    // grid under whatever the click opened. For grids that take no double click.
    bool scrollAtClick() const { return scrollAtClick_; }
    void setScrollAtClick(bool on) { scrollAtClick_ = on; }

    // ---- Sizes (twips) ----
    int colWidth(int col) const;
    void setColWidth(int col, int twips);  // 0 hides the column; -1 back to default
    bool colHidden(int col) const { return colWidth(col) == 0; }
    void setColHidden(int col, bool hidden);
    int rowHeight(int row) const;
    void setRowHeight(int row, int twips);  // 0 hides the row; -1 back to default
    bool rowHidden(int row) const;
    void setRowHidden(int row, bool hidden);
    int rowHeightMin() const { return rowHeightMin_; }
    void setRowHeightMin(int twips);
    Qt::Alignment colAlignment(int col) const;
    void setColAlignment(int col, Qt::Alignment a);

    // Geometry of a cell in the grid's own coordinates (pixels): the whole merged cell
    // where it is merged; empty when hidden.
    QRect cellRect(int row, int col);
    // The current cell's position and size (pixels, relative to the grid).
    int cellLeft() { return cellRect(row_, col_).left(); }
    int cellTop() { return cellRect(row_, col_).top(); }
    int cellWidth() { return cellRect(row_, col_).width(); }
    int cellHeight() { return cellRect(row_, col_).height(); }

    // ---- Cell formatting (per cell; the short forms act on the current cell) ----
    QColor cellBackColor(int row, int col) const;  // effective colour
    void setCellBackColor(int row, int col, const QColor& c);
    void setCellBackColor(const QColor& c) { setCellBackColor(row_, col_, c); }
    void setRowBackColor(int row, const QColor& c);  // every cell of the row
    QColor cellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, const QColor& c);
    void setCellForeColor(const QColor& c) { setCellForeColor(row_, col_, c); }
    QFont cellFont(int row, int col) const;  // font the cell is drawn with
    QString cellFontName(int row, int col) const;
    double cellFontSize(int row, int col) const;
    bool cellFontBold(int row, int col) const;
    void setCellFontName(int row, int col, const QString& family);
    void setCellFontName(const QString& family) { setCellFontName(row_, col_, family); }
    void setCellFontSize(int row, int col, double points);
    void setCellFontSize(double points) { setCellFontSize(row_, col_, points); }
    void setCellFontBold(int row, int col, bool bold);
    void setCellFontBold(bool bold) { setCellFontBold(row_, col_, bold); }
    void setCellAlignment(int row, int col, Qt::Alignment a);
    void setCellAlignment(Qt::Alignment a) { setCellAlignment(row_, col_, a); }
    // Text shown for a cell (differs from its text for a tick drawn without its font).
    QString displayText(int row, int col) const;

    // ---- Grid-wide look ----
    QColor backColor() const { return backColor_; }
    void setBackColor(const QColor& c);
    QColor foreColor() const { return foreColor_; }
    void setForeColor(const QColor& c);
    QColor backColorFixed() const { return backColorFixed_; }
    void setBackColorFixed(const QColor& c);
    QColor foreColorFixed() const { return foreColorFixed_; }
    void setForeColorFixed(const QColor& c);
    QColor backColorSel() const { return backColorSel_; }
    void setBackColorSel(const QColor& c);
    QColor foreColorSel() const { return foreColorSel_; }
    void setForeColorSel(const QColor& c);
    QColor backColorBkg() const { return backColorBkg_; }
    void setBackColorBkg(const QColor& c);
    QColor gridColor() const { return gridColor_; }
    void setGridColor(const QColor& c);
    QColor gridColorFixed() const { return gridColorFixed_; }
    void setGridColorFixed(const QColor& c);
    bool gridLines() const { return gridLines_; }
    void setGridLines(bool on);
    bool flat() const { return flat_; }
    void setFlat(bool on);  // flat: plain single-line border; else sunken

    // Redraw off: nothing is drawn until it is turned on again.
    void setRedraw(bool on);
    bool redraw() const { return redraw_; }

    // Hands pending changes to the view now (normally done from the event loop).
    void flush();

signals:
    void clicked();
    void doubleClicked();
    // The current cell moved, by the user or by code.
    void currentCellChanged(int row, int col, int previousRow, int previousCol);
    // The selected range changed.
    void selectionChanged();
    // A key pressed in the grid, before the grid acts on it; accept() the event to
    // keep the grid from acting on it.
    void keyPressed(QKeyEvent* event);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    friend class FlexGridModel;
    friend class FlexGridHeader;
    friend class FlexGridView;

    // Per-cell formatting, shared by index from a small palette.
    struct CellStyle {
        QColor back, fore;  // invalid: grid default
        QString fontName;   // empty: grid font
        double fontSize = 0;
        int bold = -1;  // -1: grid font's
        int align = 0;  // 0: column's
        bool operator==(const CellStyle& o) const {
            return back == o.back && fore == o.fore && fontName == o.fontName && fontSize == o.fontSize &&
                   bold == o.bold && align == o.align;
        }
    };
    friend size_t qHash(const CellStyle& s, size_t seed);

    bool valid(int r, int c) const { return r >= 0 && r < rows_ && c >= 0 && c < cols_; }
    int idx(int r, int c) const { return r * cols_ + c; }
    const CellStyle& styleAt(int r, int c) const;
    template <typename F>
    void editStyle(int r, int c, F f);
    QFont resolvedFont(const CellStyle& s) const;
    void relayout(int newRows, int newCols);
    void structureChanged(bool appendOnly);
    void cellsChanged();
    void viewPropsChanged();
    void schedule();
    void syncView();
    void applyViewProps(bool all);
    void applyPalette();
    void moveCurrent(int r, int c, int rs, int cs, bool fromCode);
    void onViewCurrentChanged();
    void clampCurrent();
    int fontRowHeightPx() const;
    int defaultRowHeightPx() const;

    // Merging.
    bool mergeActive() const;
    bool joinsLeft(int r, int c) const;   // (r, c - 1) and (r, c) shown as one
    bool joinsAbove(int r, int c) const;  // (r - 1, c) and (r, c) shown as one
    bool inRowRun(int r, int c) const;
    void dropMergeRuns() { colRuns_.clear(); }

    // Geometry, in pixels: x in the cells' viewport (and the header's, which lines up
    // with it), y in the cells' viewport for data rows, in the header for fixed rows.
    int frozenWidth() const;
    int colViewX(int c) const;
    int colAtViewX(int x) const;  // -1: no column
    int fixedRowTop(int r) const;
    int fixedRowHeightPx(int r) const;
    int fixedRowsHeight() const;
    int fixedRowAt(int y) const;                      // -1: none
    QRect rangeViewRect(const QRect& range) const;    // data rows
    QRect rangeHeaderRect(const QRect& range) const;  // fixed rows

    FlexGridModel* model_;
    QTableView* view_;
    QHeaderView* header_;

    int rows_ = 0, cols_ = 0, fixedRows_ = 1, fixedCols_ = 1;
    // A row: a row of the loaded result (its fields read from the result, not copied)
    // and the texts written into the row, which win over the fields. own is null until
    // a text is written; (*own)[c] is null where nothing was written.
    struct GridRow {
        std::unique_ptr<QVector<QString>> own;
        int base = -1;  // row of result_, -1: none
    };
    QString cellAt(int r, int c) const;
    QString shared(const QString& t);
    void keepTexts(int r);
    QSet<QString> shortTexts_;
    std::vector<GridRow, mem::BigAllocator<GridRow>> data_;
    std::unique_ptr<db::Recordset> result_;  // the rows setData() loaded, shared with the caller's
    int baseOffset_ = 0;                     // column of a result's first field
    int baseFields_ = 0;                     // fields shown (fewer when columns were cut)
    QVector<quint16> styleIdx_;              // empty until a cell gets formatting
    QVector<CellStyle> styles_;              // [0] = no formatting
    QHash<CellStyle, int> styleLookup_;
    int lastStyle_ = 0;                  // the style the last edit gave
    mutable QVector<QFont> styleFonts_;  // resolved fonts per style, cleared on font change
    QVector<int> rowHeights_;            // twips, -1 default; empty until one is set
    QVector<int> colWidths_;             // twips, -1 default
    MergeMode mergeMode_ = MergeMode::Never;
    QVector<int> mergeRows_, mergeCols_;  // sorted
    // Vertical merged runs found so far, per column: first row -> last row. Only runs
    // of two rows or more; dropped on every change of texts, shape or merge settings.
    mutable QHash<int, std::map<int, int>> colRuns_;
    QVector<int> colAlign_;  // Qt::Alignment values

    int row_ = 0, col_ = 0, rowSel_ = 0, colSel_ = 0;
    bool fromCode_ = false;
    int mouseRow_ = -1, mouseCol_ = -1;
    bool suppressClick_ = false;
    bool scrollAtClick_ = false;
    int rowHeightMin_ = 0;

    QColor backColor_, foreColor_, backColorFixed_, foreColorFixed_, backColorSel_, foreColorSel_, backColorBkg_,
        gridColor_, gridColorFixed_;
    bool gridLines_ = true;
    bool flat_ = false;
    bool redraw_ = true;
    bool accessibleNameSet_ = false;

    // Pending work for the view.
    bool scheduled_ = false;
    bool needReset_ = false;
    bool needAppend_ = false;
    bool needCells_ = false;
    bool needCurrent_ = false;
    bool needProps_ = false;
    QVector<int> pendingRowProps_;
    bool syncing_ = false;
    bool viewRowsTouched_ = false;  // a row of the view was hidden or resized
    int pendingTopRow_ = -1;
};

}  // namespace shell
