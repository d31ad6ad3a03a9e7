/*
 * Shows a table whose top fixedRows_ rows are painted by a custom horizontal header
 * (FlexGridHeader) and whose other rows reach a FlexGridView through FlexGridModel. The leftmost
 * fixedCols_ columns stay in place while the rest scroll, and equal neighbouring texts can be
 * drawn as one merged cell. Each row in data_ either owns its strings or reads the fields of the
 * db::Recordset kept in result_, and each cell's formatting is an index into a shared table of
 * CellStyle values. Setters change only this state and set need* flags; schedule() queues a single
 * flush(), which publishes the counts to the model, emits the change signals, applies widths and
 * heights and copies the current cell into the selection model. Accessors that read the view's
 * geometry call flush() first, and so do the paints and mouse events caught by the event filter.
 */
#include "shell/grid/FlexGrid.h"
#include "shell/grid/FlexGridModel.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/Recordset.h"

namespace shell {

namespace {

// Compared case-insensitively both when a cell's font is resolved and when displayText decides
// whether to substitute the cell's text.
const QString kTickFont = QStringLiteral("Wingdings 2");

// The tick font is a Windows font; where it is missing its "P" is drawn as a check mark.
bool tickFontInstalled() {
    // The static is computed on the first call and kept for the life of the process, so a font
    // installed later is not noticed.
    static const bool has = QFontDatabase::families().contains(kTickFont, Qt::CaseInsensitive);
    return has;
}

}  // namespace

// Lets CellStyle key the QHash styleLookup_. It mixes the seed with the back and fore colours as
// RGBA, the font name, size, bold flag and alignment.
size_t qHash(const FlexGrid::CellStyle& s, size_t seed) {
    return qHashMulti(seed, s.back.rgba(), s.fore.rgba(), s.fontName, s.fontSize, s.bold, s.align);
}

// ---- header: the fixed rows ----

// Moves a mouse event sideways by dx (the header scrolls its sections by its offset;
// the frozen columns do not move).
static QMouseEvent shifted(const QMouseEvent* e, int dx) {
    // Only the local position moves. The scene and global positions are passed on unchanged, so
    // only code that reads position() sees the shift.
    return QMouseEvent(e->type(), e->position() + QPointF(dx, 0), e->scenePosition(), e->globalPosition(), e->button(),
                       e->buttons(), e->modifiers(), e->pointingDevice());
}

class FlexGridHeader : public QHeaderView {
public:
    // grid_ is read for the frozen width, the fixed rows' height and, in paintEvent, for the
    // colours, the model and the merge rules.
    FlexGridHeader(FlexGrid* grid) : QHeaderView(Qt::Horizontal), grid_(grid) {}

    // The table takes only the height; the width is the sections', without measuring
    // every heading's text again after each change of the cells.
    QSize sizeHint() const override { return QSize(length(), grid_->fixedRowsHeight()); }

protected:
    // Defined below. It replaces the header's own section painting with the grid's fixed rows,
    // stacked one above the other.
    void paintEvent(QPaintEvent* e) override;

    // Over the frozen columns the header's own hit test (which adds the scroll offset)
    // is given the position the frozen sections really have, so that resizing them
    // works while the grid is scrolled. A drag keeps the shift it started with.
    void mousePressEvent(QMouseEvent* e) override {
        // The shift is chosen at the press, so a resize that starts on a frozen section edge keeps
        // that section's frozen position even when the pointer moves out of the frozen band.
        dragShift_ = shiftAt(e->position().x());
        QMouseEvent m = shifted(e, dragShift_);
        QHeaderView::mousePressEvent(&m);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // While any button is held, the press's shift is used. A plain hover recomputes it, so the
        // resize cursor also appears over the edges of frozen sections.
        QMouseEvent m = shifted(e, e->buttons() ? dragShift_ : shiftAt(e->position().x()));
        QHeaderView::mouseMoveEvent(&m);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QMouseEvent m = shifted(e, dragShift_);
        // The event has already been built with the drag's shift, so resetting the shift here does
        // not change this release.
        dragShift_ = 0;
        QHeaderView::mouseReleaseEvent(&m);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        QMouseEvent m = shifted(e, shiftAt(e->position().x()));
        QHeaderView::mouseDoubleClickEvent(&m);
    }

private:
    // Frozen sections are drawn at their unscrolled position (colViewX), while the header's hit
    // test adds offset(); subtracting the offset cancels that. Example: offset 100, frozen width
    // 80, x 50 gives x -50, and the header's +100 lands on logical position 50.
    int shiftAt(qreal x) const { return x < grid_->frozenWidth() ? -offset() : 0; }

    FlexGrid* grid_;
    // The shift chosen at the last press; 0 when no button is down.
    int dragShift_ = 0;
};

// Fixed cells are never drawn as selected. The delegate also draws the grid lines,
// in the grid's own colours whatever the style; for a merged cell, around the whole
// cell (lines) while the content goes in the part that is in view (option.rect).
class FlexGridDelegate : public QStyledItemDelegate {
public:
    // Parented to the grid. The grid is also read on each paint for the fixed-column count and the
    // line colours.
    FlexGridDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The view's own paintEvent calls paintCell directly with the merged extent. This path
        // uses the cell's rect both for the content and for the lines.
        paintCell(p, option, index, option.rect);
    }
    void paintCell(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index,
                   const QRect& lines) const {
        // Only fixed columns are handled here. Fixed rows never reach the delegate, because the
        // header paints them.
        const bool fixed = index.column() < grid_->fixedCols();
        if (fixed) {
            QStyleOptionViewItem o(option);
            // The selection state is cleared on a copy, so the caller's option stays as it was.
            o.state &= ~QStyle::State_Selected;
            QStyledItemDelegate::paint(p, o, index);
        } else {
            QStyledItemDelegate::paint(p, option, index);
        }
        // Only the right and bottom edges are drawn; a cell's left and top lines come from its
        // neighbours' right and bottom edges. Fixed cells always get lines, while other cells get
        // them only when gridLines() is on.
        if (fixed || grid_->gridLines()) {
            p->save();
            p->setPen(fixed ? grid_->gridColorFixed() : grid_->gridColor());
            p->drawLine(lines.topRight(), lines.bottomRight());
            p->drawLine(lines.bottomLeft(), lines.bottomRight());
            p->restore();
        }
    }

private:
    FlexGrid* grid_;
};

// ---- the cells' view ----

// A table view that keeps the fixed columns at the left while the others scroll, and
// draws each merged cell once over its whole extent.
class FlexGridView : public QTableView {
public:
    // The view keeps the grid as its parent and reads the grid's private fields directly.
    explicit FlexGridView(FlexGrid* grid) : QTableView(grid), grid_(grid) {}

    // Converts the data index to grid coordinates (row + fixedRows_). It returns the rectangle of
    // the whole merged range, so selection updates, focus and scrolling cover the full merged
    // cell.
    QRect visualRect(const QModelIndex& index) const override {
        if (!index.isValid() || index.model() != model()) return {};
        const FlexGrid* g = grid_;
        const QRect range = g->mergedRange(index.row() + g->fixedRows_, index.column());
        // mergedRange returns an empty rect for a cell outside the grid.
        if (range.isEmpty()) return {};
        // Only a lone cell is hidden with its row or column. A merged range still shows when its
        // anchor's row or column is hidden.
        if (range.width() == 1 && range.height() == 1 && (isRowHidden(index.row()) || isColumnHidden(index.column())))
            return {};
        return g->rangeViewRect(range);
    }

    // The column is found through colAtViewX, so frozen columns are hit where they are drawn. Any
    // cell of a merged range answers with the range's top-left index.
    QModelIndex indexAt(const QPoint& pos) const override {
        const FlexGrid* g = grid_;
        const int c = g->colAtViewX(pos.x());
        const int vr = rowAt(pos.y());
        // -1 from either lookup means the point is outside the cells.
        if (c < 0 || vr < 0) return {};
        const QRect range = g->mergedRange(vr + g->fixedRows_, c);
        return model()->index(range.top() - g->fixedRows_, range.left());
    }

    // The header's height follows the fixed rows: the cells move down with it.
    void relayout() { updateGeometries(); }

    // Wraps the base scroll so that the horizontal offset accounts for the frozen band.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override {
        if (!index.isValid()) return;
        // The offset before the base class scrolls; the horizontal result below is computed from
        // this and replaces the base class's.
        const int before = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        // Without frozen columns, the base class's scroll stands as it is.
        if (grid_->fixedCols_ == 0) return;
        // Frozen columns need no scrolling; the others must come out from under them.
        QHeaderView* h = horizontalHeader();
        const int c = index.column();
        int offset = before;
        // Frozen or hidden targets keep the old offset, which undoes any horizontal move the base
        // class made.
        if (c >= grid_->fixedCols_ && !h->isSectionHidden(c)) {
            const int frozen = grid_->frozenWidth();
            const int pos = h->sectionPosition(c), w = h->sectionSize(c);
            const int room = viewport()->width();
            // Example: frozen 80, viewport 400, offset 0, a column at 500 that is 60 wide. Its
            // right edge 560 exceeds 400, so offset = min(160, 420) = 160. The min keeps a column
            // wider than the room left of it flush against the frozen band.
            if (pos - offset < frozen) offset = pos - frozen;
            else if (pos + w - offset > room) offset = std::min(pos + w - room, pos - frozen);
        }
        horizontalScrollBar()->setValue(offset);
    }

protected:
    void paintEvent(QPaintEvent* e) override;

    // The base class scrolls the viewport's pixels; the repaint below follows that scroll.
    void scrollContentsBy(int dx, int dy) override {
        QTableView::scrollContentsBy(dx, dy);
        // Frozen columns do not move with the rest, and a merged cell's text stays in
        // the part of it that is in view: draw everything again.
        if (grid_->fixedCols_ > 0 || grid_->mergeActive()) {
            viewport()->update();
            // The header only needs repainting on a horizontal move, because it never scrolls
            // vertically.
            if (dx) grid_->header_->viewport()->update();
        }
    }

    // Repainting the whole viewport covers selections that extend over merged ranges.
    QRegion visualRegionForSelection(const QItemSelection&) const override {
        // Merged cells reach beyond the rows selected; the visible cells are few.
        return QRegion(viewport()->rect());
    }

private:
    // Paints rows firstRow..lastRow (view rows) and columns firstCol..lastCol inside one band.
    // drawn holds the merged ranges already painted.
    void paintCells(QPainter& p, const QStyleOptionViewItem& base, const QRect& area, int firstRow, int lastRow,
                    int firstCol, int lastCol, QSet<quint64>& drawn);

    FlexGrid* grid_;
};

namespace {

// Row in the high 32 bits, column in the low 32 bits. It names a merged range by its top-left
// cell; for example, row 2 and column 5 give (2 << 32) | 5.
quint64 cellKey(int r, int c) { return (quint64(quint32(r)) << 32) | quint32(c); }

}  // namespace

// Replaces QTableView's painting entirely. Only the rows that the dirty rectangle touches are
// drawn.
void FlexGridView::paintEvent(QPaintEvent* e) {
    FlexGrid* g = grid_;
    const int nRows = model()->rowCount(), nCols = model()->columnCount();
    if (nRows == 0 || nCols == 0) return;
    QHeaderView* vh = verticalHeader();
    const QRect dirty = e->rect();
    // The top is clamped to 0. A -1 result means the dirty area starts below the last row, and
    // nothing is painted.
    const int firstRow = vh->logicalIndexAt(std::max(dirty.top(), 0));
    if (firstRow < 0) return;
    int lastRow = vh->logicalIndexAt(dirty.bottom());
    // -1 here means the dirty area reaches below the last row, so painting goes on to the end.
    if (lastRow < 0) lastRow = nRows - 1;

    QPainter p(viewport());
    QStyleOptionViewItem base;
    initViewItemOption(&base);
    const QRect all = viewport()->rect();
    // The frozen band is clamped to the viewport, so the scrolling band never has a negative
    // width.
    const int frozen = std::min(g->frozenWidth(), all.width());
    const int fixedCols = std::min(g->fixedCols_, nCols);
    // One set serves both bands. joinsLeft refuses to join across the frozen edge, so a range
    // never belongs to both bands.
    QSet<quint64> drawn;

    // The scrolling columns, then the frozen ones over them.
    const QRect scrollArea(frozen, 0, all.width() - frozen, all.height());
    // Skipped when the dirty area lies only over the frozen band, or when every column is fixed.
    if (!scrollArea.isEmpty() && dirty.right() >= frozen && fixedCols < nCols) {
        QHeaderView* h = horizontalHeader();
        // The search starts at the frozen edge, because whatever scrolled under the band is
        // covered by it.
        int first = h->logicalIndexAt(std::max(dirty.left(), frozen));
        int last = h->logicalIndexAt(dirty.right());
        if (last < 0) last = nCols - 1;
        if (first >= 0) {
            p.save();
            p.setClipRegion(e->region().intersected(scrollArea));
            // std::max drops any fixed column that the header reports at that x, since fixed
            // columns are drawn in their own band.
            paintCells(p, base, scrollArea, firstRow, lastRow, std::max(first, fixedCols), last, drawn);
            p.restore();
        }
    }
    const QRect frozenArea(0, 0, frozen, all.height());
    if (frozen > 0 && dirty.left() < frozen) {
        p.save();
        // Each band is clipped to its own area and to the dirty region, so the frozen cells cover
        // the scrolled cells beneath them.
        p.setClipRegion(e->region().intersected(frozenArea));
        // fixedCols - 1 may be -1 when no column is fixed, in which case the inner loop does
        // nothing.
        paintCells(p, base, frozenArea, firstRow, lastRow, 0, fixedCols - 1, drawn);
        p.restore();
    }
}

void FlexGridView::paintCells(QPainter& p, const QStyleOptionViewItem& base, const QRect& area, int firstRow,
                              int lastRow, int firstCol, int lastCol, QSet<quint64>& drawn) {
    FlexGrid* g = grid_;
    const int f = g->fixedRows_;
    const bool merging = g->mergeActive();
    // The cast holds because the constructor installs a FlexGridDelegate.
    auto* delegate = static_cast<FlexGridDelegate*>(itemDelegate());
    QItemSelectionModel* sm = selectionModel();
    const QModelIndex current = currentIndex();
    // The focus frame is drawn when either the view or its viewport has the focus.
    const bool focus = hasFocus() || viewport()->hasFocus();
    QStyleOptionViewItem opt;
    for (int vr = firstRow; vr <= lastRow; ++vr) {
        if (isRowHidden(vr)) continue;
        for (int c = firstCol; c <= lastCol; ++c) {
            if (isColumnHidden(c)) continue;
            // QRect in grid coordinates: x is the column, y the grid row. Without merging, each
            // cell is its own range.
            QRect range(QPoint(c, vr + f), QPoint(c, vr + f));
            if (merging) {
                range = g->mergedRange(vr + f, c);
                if (range.width() > 1 || range.height() > 1) {
                    const quint64 key = cellKey(range.top(), range.left());
                    // The first visible cell of a merged range paints the whole range; its other
                    // cells are skipped.
                    if (drawn.contains(key)) continue;
                    drawn.insert(key);
                }
            }
            // The anchor's index, so the text, style and selection state all come from the
            // top-left cell.
            const QModelIndex index = model()->index(range.top() - f, range.left());
            const bool single = range.width() == 1 && range.height() == 1;
            const QRect full = g->rangeViewRect(range);
            opt = base;
            // A merged cell's content is clipped to the band being painted. A range half under the
            // frozen band therefore places its text in the visible half, while paintCell draws its
            // lines around the full extent.
            opt.rect = single ? full : full.intersected(area);
            if (sm && sm->isSelected(index)) opt.state |= QStyle::State_Selected;
            // Enabled cells always use the Normal colour group, so the colours do not change when
            // the window loses activation.
            if (opt.state & QStyle::State_Enabled) opt.palette.setCurrentColorGroup(QPalette::Normal);
            // range holds (column, grid row), so the current index's row is moved by f before the
            // test.
            if (focus && current.isValid() && range.contains(current.column(), current.row() + f))
                opt.state |= QStyle::State_HasFocus;
            delegate->paintCell(&p, opt, index, full);
        }
    }
}

// Paints the fixed rows itself, with the same two bands as the cells' view, and fills the rest
// with the background colour.
void FlexGridHeader::paintEvent(QPaintEvent* e) {
    FlexGrid* g = grid_;
    QPainter p(viewport());
    // The fill comes first, so any area past the last column or below the fixed rows shows
    // backColorBkg_.
    p.fillRect(e->rect(), g->backColorBkg_);
    const int nCols = count();
    if (nCols == 0 || g->fixedRows_ == 0) return;
    FlexGridModel* m = g->model_;
    const QRect all = viewport()->rect();
    const int frozen = std::min(g->frozenWidth(), all.width());
    const int fixedCols = std::min(g->fixedCols_, nCols);
    const bool merging = g->mergeActive();
    QSet<quint64> drawn;

    auto paintBand = [&](const QRect& area, int first, int last) {
        p.save();
        p.setClipRegion(e->region().intersected(area));
        for (int r = 0; r < g->fixedRows_ && r < g->rows_; ++r) {
            // Rows of zero height are hidden fixed rows and are skipped.
            if (g->fixedRowHeightPx(r) <= 0) continue;
            for (int c = first; c <= last; ++c) {
                if (isSectionHidden(c)) continue;
                QRect range(QPoint(c, r), QPoint(c, r));
                if (merging) {
                    range = g->mergedRange(r, c);
                    if (range.width() > 1 || range.height() > 1) {
                        const quint64 key = cellKey(range.top(), range.left());
                        if (drawn.contains(key)) continue;
                        drawn.insert(key);
                    }
                }
                const int tr = range.top(), tc = range.left();
                const QRect full = g->rangeHeaderRect(range);
                const QRect shown = full.intersected(area);
                // BackgroundRole already falls back to backColorFixed_ for fixed cells, so the
                // brush is always filled.
                p.fillRect(full, qvariant_cast<QBrush>(m->cellData(tr, tc, Qt::BackgroundRole)));
                // The header's lines use gridColorFixed_ whatever gridLines() says, matching the
                // delegate's fixed columns.
                p.setPen(g->gridColorFixed_);
                p.drawLine(full.topRight(), full.bottomRight());
                p.drawLine(full.bottomLeft(), full.bottomRight());
                const QVariant font = m->cellData(tr, tc, Qt::FontRole);
                // An invalid FontRole means the cell has no font of its own, so the grid's font is
                // used.
                p.setFont(font.isValid() ? qvariant_cast<QFont>(font) : g->font());
                p.setPen(qvariant_cast<QBrush>(m->cellData(tr, tc, Qt::ForegroundRole)).color());
                const auto align = Qt::Alignment(m->cellData(tr, tc, Qt::TextAlignmentRole).toInt());
                // The text is inset 3 px at the sides and 1 px at the top and bottom, and elided
                // to that width.
                const QRect textRect = shown.adjusted(3, 1, -3, -1);
                const QString text = p.fontMetrics().elidedText(m->cellData(tr, tc, Qt::DisplayRole).toString(),
                                                                Qt::ElideRight, textRect.width());
                p.drawText(textRect, int(align), text);
            }
        }
        p.restore();
    };

    const QRect scrollArea(frozen, 0, all.width() - frozen, all.height());
    // Same band split as FlexGridView::paintEvent, using the header's own dirty rectangle.
    if (!scrollArea.isEmpty() && e->rect().right() >= frozen && fixedCols < nCols) {
        const int first = logicalIndexAt(std::max(e->rect().left(), frozen));
        int last = logicalIndexAt(e->rect().right());
        if (last < 0) last = nCols - 1;
        if (first >= 0) paintBand(scrollArea, std::max(first, fixedCols), last);
    }
    if (frozen > 0 && e->rect().left() < frozen) paintBand(QRect(0, 0, frozen, all.height()), 0, fixedCols - 1);
}

// ---- model ----

FlexGridModel::FlexGridModel(FlexGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

// publishedRows_ and publishedCols_ change only in flush(). Between a change and the next flush,
// the view still sees the old counts.
int FlexGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : publishedRows_; }
int FlexGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : publishedCols_; }

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Cells can be selected but never edited.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // Rows are shifted by the fixed rows, which the model does not expose. Columns are not
    // shifted, because fixed columns are part of the model.
    return cellData(index.row() + grid_->fixedRows_, index.column(), role);
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation o, int role) const {
    // Only row 0 is offered as header data; the header's paintEvent draws every fixed row from
    // cellData itself.
    if (o == Qt::Horizontal && grid_->fixedRows_ > 0) return cellData(0, section, role);
    return {};
}

// Works in grid coordinates and covers fixed rows as well as data rows. It returns an invalid
// QVariant for cells outside the grid.
QVariant FlexGridModel::cellData(int r, int c, int role) const {
    const FlexGrid* g = grid_;
    if (!g->valid(r, c)) return {};
    // Fixed cells take the fixed colours when their style leaves a colour unset.
    const bool fixed = r < g->fixedRows_ || c < g->fixedCols_;
    switch (role) {
    case Qt::DisplayRole:
    // Display may substitute the tick character (displayText); EditRole gives the stored text
    // unchanged.
    case Qt::AccessibleTextRole: return g->displayText(r, c);
    case Qt::EditRole: return g->cellAt(r, c);
    case Qt::BackgroundRole: {
        const QColor& b = g->styleAt(r, c).back;
        return QBrush(b.isValid() ? b : (fixed ? g->backColorFixed_ : g->backColor_));
    }
    case Qt::ForegroundRole: {
        const QColor& f = g->styleAt(r, c).fore;
        return QBrush(f.isValid() ? f : (fixed ? g->foreColorFixed_ : g->foreColor_));
    }
    case Qt::FontRole: {
        // No per-cell styles means that no cell has a font of its own.
        if (g->styleIdx_.isEmpty()) return {};
        const int si = g->styleIdx_[g->idx(r, c)];
        const auto& s = g->styles_[si];
        // bold < 0 and fontSize <= 0 mean unset, so a style that touches only colours or alignment
        // keeps the grid's font.
        if (s.fontName.isEmpty() && s.fontSize <= 0 && s.bold < 0) return {};
        // The font cache is indexed like styles_ and grows to match it lazily. It is emptied by
        // clear() and on a font change.
        if (g->styleFonts_.size() != g->styles_.size()) g->styleFonts_.resize(g->styles_.size());
        QFont& f = g->styleFonts_[si];
        // A default-constructed QFont has a resolve mask of 0, which marks an entry that has not
        // been built yet.
        if (f.resolveMask() == 0) f = g->resolvedFont(s);
        return f;
    }
    case Qt::TextAlignmentRole: {
        const int a = g->styleAt(r, c).align;
        // Alignment comes from the cell's style when it is nonzero, then from the column, then
        // left and vertically centred.
        return a ? a : g->colAlign_.value(c, int(Qt::AlignLeft | Qt::AlignVCenter));
    }
    default: return {};
    }
}

// ---- grid ----

FlexGrid::FlexGrid(const QString& name, QWidget* parent) : QWidget(parent) {
    // styles_[0] is the default style, and index 0 in styleIdx_ means the cell has no formatting.
    styles_.append(CellStyle{});
    model_ = new FlexGridModel(this);
    view_ = new FlexGridView(this);
    header_ = new FlexGridHeader(this);
    view_->setHorizontalHeader(header_);
    view_->setModel(model_);
    view_->setItemDelegate(new FlexGridDelegate(this));
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Headings cannot be clicked, so they neither sort nor select.
    header_->setSectionsClickable(false);
    header_->setHighlightSections(false);
    header_->setSectionResizeMode(QHeaderView::Interactive);
    // A minimum of 0 lets code set very narrow widths; hiding itself goes through setColumnHidden.
    header_->setMinimumSectionSize(0);
    view_->verticalHeader()->setMinimumSectionSize(0);
    // Columns without a stored width use this default, and colWidth reports it converted to twips.
    header_->setDefaultSectionSize(64);
    // Pixel by pixel, so that the first scrolling column comes out from under the
    // frozen ones smoothly.
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // One whole row is selected at a time. syncView still widens the selection from Row to RowSel
    // when both are set by code.
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setWordWrap(false);
    view_->setCornerButtonEnabled(false);
    // Tab leaves the grid instead of moving between cells.
    view_->setTabKeyNavigation(false);
    setFocusProxy(view_);
    setFocusPolicy(Qt::StrongFocus);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(view_);

    // The view's filter catches keys, and the two viewports' filters catch paints and mouse
    // buttons (eventFilter).
    view_->installEventFilter(this);
    view_->viewport()->installEventFilter(this);
    header_->viewport()->installEventFilter(this);
    // The view's current index follows the user's clicks and keys. syncView's own changes are
    // ignored through syncing_.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { onViewCurrentChanged(); });
    // A column the user widens keeps its width when the grid is filled again.
    connect(header_, &QHeaderView::sectionResized, this, [this](int c, int, int size) {
        // syncing_ keeps widths that applyViewProps sets from being written back. A size of 0 is
        // not stored, so the stored width survives a hide.
        if (!syncing_ && c >= 0 && c < cols_ && size > 0) colWidths_[c] = pixelsToTwips(size);
        // Merged cells and the scrolling columns move with any width.
        view_->viewport()->update();
        header_->viewport()->update();
    });

    // The look of a new grid control.
    backColor_ = QColor(255, 255, 255);
    foreColor_ = QColor(0, 0, 0);
    backColorFixed_ = QColor(212, 208, 200);
    foreColorFixed_ = QColor(0, 0, 0);
    backColorSel_ = QColor(10, 36, 106);
    foreColorSel_ = QColor(255, 255, 255);
    backColorBkg_ = QColor(128, 128, 128);
    gridColor_ = QColor(192, 192, 192);
    gridColorFixed_ = QColor(0, 0, 0);
    applyPalette();

    // The view's name follows the grid's. The accessible name follows it only until
    // setAccessibleName is called.
    connect(this, &QObject::objectNameChanged, this, [this](const QString& n) {
        view_->setObjectName(n + "_view");
        if (!accessibleNameSet_) {
            QWidget::setAccessibleName(n);
            view_->setAccessibleName(n);
        }
    });
    setObjectName(name);
    view_->setObjectName(name + "_view");

    // The fixed counts are set before the sizes, because setRows and setCols never go below them.
    // This leaves 2 rows and 2 columns, one of each fixed.
    setFixedRows(1);
    setFixedCols(1);
    setCols(2);
    setRows(2);
    // The current cell starts at the first data cell, set without signals. needCurrent_ makes the
    // first flush select it.
    row_ = rowSel_ = 1;
    col_ = colSel_ = 1;
    needCurrent_ = true;
    schedule();
}

FlexGrid::~FlexGrid() {
    // The view goes first: while the widget base tears down its children, the
    // header would still ask the model for rows that are gone by then.
    view_->removeEventFilter(this);
    view_->viewport()->removeEventFilter(this);
    header_->viewport()->removeEventFilter(this);
    delete view_;
    view_ = nullptr;
}

QTableView* FlexGrid::view() {
    // Pending changes are published before the caller touches the view directly.
    flush();
    return view_;
}

FlexGridModel* FlexGrid::model() {
    flush();
    return model_;
}

void FlexGrid::setAccessibleName(const QString& name) {
    // From now on, a change of object name no longer overwrites the accessible name.
    accessibleNameSet_ = true;
    QWidget::setAccessibleName(name);
    view_->setAccessibleName(name);
}

// ---- shape ----

void FlexGrid::relayout(int newRows, int newCols) {
    // Only the storage is resized; the model is not told. Every caller follows with
    // structureChanged or sets the counts itself.
    data_.resize(newRows);
    if (newCols < cols_) {
        for (GridRow& row : data_)
            if (row.own && row.own->size() > newCols) row.own->resize(newCols);
        // baseFields_ is clamped so cellAt never reads a result field past the last column.
        // Example: baseOffset_ 2, newCols 5, baseFields_ 6 gives 3.
        baseFields_ = std::clamp(newCols - baseOffset_, 0, baseFields_);
    }
    if (newCols == cols_) {
        // styleIdx_ is row-major, so with the same width, rows can be cut or added at the end; new
        // cells get style 0.
        if (!styleIdx_.isEmpty()) styleIdx_.resize(qsizetype(newRows) * newCols, 0);
    } else {
        if (!styleIdx_.isEmpty()) {
            // A new width changes the row stride, so the overlapping block is copied cell by cell
            // into a fresh vector.
            QVector<quint16> st(qsizetype(newRows) * newCols, 0);
            const int rr = std::min(rows_, newRows), cc = std::min(cols_, newCols);
            for (int r = 0; r < rr; ++r)
                for (int c = 0; c < cc; ++c) st[r * newCols + c] = styleIdx_[r * cols_ + c];
            styleIdx_ = std::move(st);
        }
        // New columns get the default width (-1) and left, vertically centred alignment.
        colWidths_.resize(newCols, -1);
        colAlign_.resize(newCols, int(Qt::AlignLeft | Qt::AlignVCenter));
    }
    // rowHeights_ stays empty until some height is set; empty means every row uses the default.
    if (!rowHeights_.isEmpty()) rowHeights_.resize(newRows, -1);
    rows_ = newRows;
    cols_ = newCols;
    // The cached vertical merge runs depend on the shape, so they are dropped.
    dropMergeRuns();
}

void FlexGrid::setRows(int n) {
    // Never fewer rows than fixed rows. Growing takes the appendOnly path, so flush can insert
    // rows instead of resetting the model.
    n = std::max(n, fixedRows_);
    if (n == rows_) return;
    const bool grows = n > rows_;
    relayout(n, cols_);
    structureChanged(grows);
    clampCurrent();
}

void FlexGrid::setCols(int n) {
    n = std::max(n, fixedCols_);
    if (n == cols_) return;
    relayout(rows_, n);
    structureChanged(false);
    // Widths of the new columns must be applied to the header at the next flush.
    needProps_ = true;
    clampCurrent();
}

void FlexGrid::setMergeCells(MergeMode m) {
    if (m == mergeMode_) return;
    mergeMode_ = m;
    cellsChanged();
}

namespace {

// Switches a number in or out of a sorted list; false when nothing changed.
bool setInSorted(QVector<int>& list, int n, bool on) {
    const auto it = std::lower_bound(list.begin(), list.end(), n);
    const bool has = it != list.end() && *it == n;
    if (on == has) return false;
    if (on) list.insert(it, n);
    else list.erase(it);
    return true;
}

// The nearest number of a sorted list below n, or -1.
int before(const QVector<int>& list, int n) {
    const auto it = std::lower_bound(list.begin(), list.end(), n);
    return it == list.begin() ? -1 : *(it - 1);
}

}  // namespace

void FlexGrid::setMergeRow(int row, bool on) {
    // Negative indexes are ignored, and an unchanged list causes no repaint.
    if (row < 0 || !setInSorted(mergeRows_, row, on)) return;
    cellsChanged();
}

void FlexGrid::setMergeCol(int col, bool on) {
    if (col < 0 || !setInSorted(mergeCols_, col, on)) return;
    cellsChanged();
}

bool FlexGrid::mergeActive() const {
    return mergeMode_ != MergeMode::Never && (!mergeRows_.isEmpty() || !mergeCols_.isEmpty());
}

// Whether cell (r, c) joins the cell to its left. Equal texts count, including two empty ones.
bool FlexGrid::joinsLeft(int r, int c) const {
    if (c <= 0 || c >= cols_ || !mergeRow(r)) return false;
    if ((c - 1 < fixedCols_) != (c < fixedCols_)) return false;
    if (cellAt(r, c - 1) != cellAt(r, c)) return false;
    // Restricted modes also require the nearest merge row above to join at the same place,
    // recursively. Example: with merge rows 1 and 2, (2, 3) joins (2, 2) only if (1, 3) joins (1,
    // 2).
    if (mergeMode_ == MergeMode::RestrictRows || mergeMode_ == MergeMode::RestrictAll) {
        const int above = before(mergeRows_, r);
        if (above >= 0 && !joinsLeft(above, c)) return false;
    }
    return true;
}

// True when the cell belongs to a horizontal run on either side.
bool FlexGrid::inRowRun(int r, int c) const { return mergeRow(r) && (joinsLeft(r, c) || joinsLeft(r, c + 1)); }

bool FlexGrid::joinsAbove(int r, int c) const {
    if (r <= 0 || r >= rows_ || c < 0 || c >= cols_ || !mergeCol(c)) return false;
    if ((r - 1 < fixedRows_) != (r < fixedRows_)) return false;
    if (cellAt(r - 1, c) != cellAt(r, c)) return false;
    // A cell already in a horizontal run never joins vertically, so each cell belongs to at most
    // one run.
    if (inRowRun(r - 1, c) || inRowRun(r, c)) return false;
    if (mergeMode_ == MergeMode::RestrictColumns || mergeMode_ == MergeMode::RestrictAll) {
        // Restricted column modes require the nearest merge column to the left to join at the same
        // row, recursively.
        const int left = before(mergeCols_, c);
        if (left >= 0 && !joinsAbove(r, left)) return false;
    }
    return true;
}

// Returns the merged range containing (row, col) in grid coordinates: x is the column, y the row.
// The result is empty for an invalid cell.
QRect FlexGrid::mergedRange(int row, int col) const {
    if (!valid(row, col)) return {};
    const QRect single(QPoint(col, row), QPoint(col, row));
    if (!mergeActive()) return single;
    // Row runs are tried first and walked in both directions on every call; they are not cached.
    if (mergeRow(row)) {
        int a = col, b = col;
        while (joinsLeft(row, a)) --a;
        while (joinsLeft(row, b + 1)) ++b;
        if (a != b) return QRect(QPoint(a, row), QPoint(b, row));
    }
    if (mergeCol(col)) {
        // Runs down a column can be long (a period over thousands of rows): each is
        // walked once and kept until something changes.
        std::map<int, int>& runs = colRuns_[col];
        // upper_bound finds the first run that starts after row, and the run before it is the only
        // one that can contain row. Example: runs {3→7, 10→12} and row 5 give rows 3 to 7.
        auto it = runs.upper_bound(row);
        if (it != runs.begin() && row <= (--it)->second) return QRect(QPoint(col, it->first), QPoint(col, it->second));
        int a = row, b = row;
        while (joinsAbove(a, col)) --a;
        while (joinsAbove(b + 1, col)) ++b;
        if (a != b) {
            // Only runs of two or more rows are stored, because a lone cell costs just the two
            // joinsAbove calls.
            runs.emplace(a, b);
            return QRect(QPoint(col, a), QPoint(col, b));
        }
    }
    // Reached when neither the row nor the column merges the cell.
    return single;
}

void FlexGrid::setFixedRows(int n) {
    n = std::max(n, 0);
    if (n == fixedRows_) return;
    fixedRows_ = n;
    // The rows grow to hold the fixed count. The change moves rows between the model and the
    // header, so structureChanged resets the model.
    if (rows_ < n) relayout(n, cols_);
    structureChanged(false);
    needProps_ = true;
    clampCurrent();
}

void FlexGrid::setFixedCols(int n) {
    n = std::max(n, 0);
    if (n == fixedCols_) return;
    fixedCols_ = n;
    // Fixed columns stay in the model, so only a column shortage needs a structure change;
    // otherwise a repaint with the new frozen band is enough.
    if (cols_ < n) {
        relayout(rows_, n);
        structureChanged(false);
    }
    cellsChanged();
    view_->viewport()->update();
    header_->viewport()->update();
}

void FlexGrid::clampCurrent() {
    // With no rows or columns the values clamp to 0. moveCurrent is called only on a change, with
    // fromCode true, so the signals go out.
    const int r = std::clamp(row_, 0, std::max(rows_ - 1, 0));
    const int c = std::clamp(col_, 0, std::max(cols_ - 1, 0));
    const int rs = std::clamp(rowSel_, 0, std::max(rows_ - 1, 0));
    const int cs = std::clamp(colSel_, 0, std::max(cols_ - 1, 0));
    if (r != row_ || c != col_ || rs != rowSel_ || cs != colSel_) moveCurrent(r, c, rs, cs, true);
}

// ---- text ----

QString FlexGrid::cellAt(int r, int c) const {
    const GridRow& row = data_[size_t(r)];
    if (row.own && c < row.own->size() && !(*row.own)[c].isNull()) return (*row.own)[c];
    const int k = c - baseOffset_;
    if (row.base >= 0 && k >= 0 && k < baseFields_) return result_->stringAt(row.base, k);
    return {};
}

QString FlexGrid::shared(const QString& t) {
    // Short texts repeat (quantities, step numbers, statuses): one copy each.
    if (t.isEmpty() || t.size() > 4) return t;
    const auto it = shortTexts_.constFind(t);
    if (it != shortTexts_.constEnd()) return *it;
    if (shortTexts_.size() < 65536) shortTexts_.insert(t);
    return t;
}

// A row that reads a result's fields takes them as its own texts (before the result
// is replaced).
void FlexGrid::keepTexts(int r) {
    GridRow& row = data_[size_t(r)];
    if (row.base < 0) return;
    // Every column gets its own text, and base -1 stops the row from reading any result.
    auto own = std::make_unique<QVector<QString>>(cols_);
    for (int c = 0; c < cols_; ++c) (*own)[c] = cellAt(r, c);
    row.own = std::move(own);
    row.base = -1;
}

QString FlexGrid::textMatrix(int r, int c) const { return valid(r, c) ? cellAt(r, c) : QString(); }

// Returns false whenever the cell is not read straight from the result (own text, a row without a
// result, or a field out of range). The caller then uses textMatrix.
bool FlexGrid::textMatrixUtf8(int r, int c, std::array<char, 24>& buf, QByteArrayView* out) const {
    if (!valid(r, c)) return false;
    const GridRow& row = data_[size_t(r)];
    if (row.base < 0 || (row.own && c < row.own->size() && !(*row.own)[c].isNull())) return false;
    const int k = c - baseOffset_;
    return k >= 0 && k < baseFields_ && result_->utf8At(row.base, k, buf, out);
}

void FlexGrid::setTextMatrix(int r, int c, const QString& t) {
    if (!valid(r, c)) return;
    GridRow& row = data_[size_t(r)];
    // The vector is created on the first write.
    if (!row.own) row.own = std::make_unique<QVector<QString>>();
    // A row of a result keeps only what is written; other rows hold every column.
    if (row.own->size() <= c) row.own->resize(row.base < 0 ? cols_ : c + 1);
    // A written empty text is not null, so that it hides the result's field.
    (*row.own)[c] = t.isNull() ? QStringLiteral("") : shared(t);
    dropMergeRuns();
    // Only rows the view already shows need a repaint. Rows not yet published appear with the next
    // insert or reset.
    if (r < fixedRows_ || r - fixedRows_ < model_->publishedRows_) cellsChanged();
}

QString FlexGrid::displayText(int r, int c) const {
    if (!valid(r, c)) return {};
    QString t = cellAt(r, c);
    // The tick substitution needs a style whose font is the tick font, a missing tick font and the
    // text "P".
    if (!styleIdx_.isEmpty() && !t.isEmpty()) {
        const auto& s = styles_[styleIdx_[idx(r, c)]];
        if (!s.fontName.isEmpty() && s.fontName.compare(kTickFont, Qt::CaseInsensitive) == 0 && !tickFontInstalled() &&
            t == QLatin1String("P"))
            return QStringLiteral("\u2714");
    }
    return t;
}

void FlexGrid::clear() {
    // The shape stays (rows, columns, widths, heights); texts, the result and all formatting go.
    // Only style 0 is left.
    for (GridRow& row : data_) row = GridRow();
    result_.reset();
    baseFields_ = 0;
    styleIdx_.clear();
    styles_.resize(1);
    styleLookup_.clear();
    styleFonts_.clear();
    cellsChanged();
}

void FlexGrid::addItem(const QString& tabbedText, int index) {
    // Parts beyond cols_ are dropped, and missing parts leave empty texts.
    const QStringList parts = tabbedText.split('\t');
    GridRow added;
    added.own = std::make_unique<QVector<QString>>(cols_);
    for (int c = 0; c < cols_ && c < parts.size(); ++c) (*added.own)[c] = shared(parts[c]);
    // An index outside the rows appends at the end, which needs only a row insertion at the next
    // flush.
    if (index < 0 || index >= rows_) {
        relayout(rows_ + 1, cols_);
        data_.back() = std::move(added);
        structureChanged(true);
        return;
    }
    // Never inserted among the fixed rows.
    const int r = std::max(index, fixedRows_);
    data_.insert(data_.begin() + r, std::move(added));
    ++rows_;
    // A row of style 0 is inserted at the row's row-major offset, keeping styleIdx_ aligned with
    // data_.
    if (!styleIdx_.isEmpty()) styleIdx_.insert(qsizetype(r) * cols_, cols_, 0);
    if (!rowHeights_.isEmpty()) rowHeights_.insert(r, -1);
    // An insertion in the middle resets the model, because published rows shift.
    structureChanged(false);
}

void FlexGrid::removeItem(int index) {
    // Fixed rows cannot be removed.
    if (index < fixedRows_ || index >= rows_) return;
    data_.erase(data_.begin() + index);
    if (!styleIdx_.isEmpty()) styleIdx_.remove(qsizetype(index) * cols_, cols_);
    if (!rowHeights_.isEmpty()) rowHeights_.remove(index);
    --rows_;
    structureChanged(false);
    clampCurrent();
}

void FlexGrid::setData(const db::Recordset& rs, int firstCol) {
    firstCol = std::max(firstCol, 0);
    const int n = rs.RecordCount();
    const int nf = rs.fieldCount();
    // Columns grow to fit the fields but never shrink.
    const int newCols = std::max(cols_, firstCol + nf);
    // Keep the fixed row, replace the data rows; each row reads the result's row.
    for (int r = 0; r < fixedRows_ && r < rows_; ++r) keepTexts(r);
    // Relayout to the fixed rows alone drops every data row.
    relayout(fixedRows_, newCols);
    result_ = std::make_unique<db::Recordset>(rs);
    data_.reserve(size_t(fixedRows_) + size_t(n));
    // Each data row has no own texts and reads result row r.
    for (int r = 0; r < n; ++r) data_.push_back(GridRow{nullptr, r});
    baseOffset_ = firstCol;
    baseFields_ = nf;
    // rows_ is set here rather than through relayout, so styleIdx_ and rowHeights_ are extended by
    // hand just below.
    rows_ = fixedRows_ + n;
    if (!styleIdx_.isEmpty()) styleIdx_.resize(qsizetype(rows_) * cols_, 0);
    if (!rowHeights_.isEmpty()) rowHeights_.resize(rows_, -1);
    structureChanged(false);
    clampCurrent();
}

void FlexGrid::loadRows(const QVector<QStringList>& rows, int firstCol) {
    firstCol = std::max(firstCol, 0);
    int width = 0;
    // The widest row sets the column count, and columns never shrink.
    for (const auto& r : rows) width = std::max(width, int(r.size()));
    relayout(fixedRows_, std::max(cols_, firstCol + width));
    const int n = rows.size();
    data_.reserve(size_t(fixedRows_) + size_t(n));
    for (int r = 0; r < n; ++r) {
        GridRow row;
        if (firstCol == 0) {
            row.own = std::make_unique<QVector<QString>>(rows[r]);  // shared, not copied
        } else {
            // Columns before firstCol hold null texts, so cellAt returns an empty text for them.
            row.own = std::make_unique<QVector<QString>>(firstCol + rows[r].size());
            std::copy(rows[r].begin(), rows[r].end(), row.own->begin() + firstCol);
        }
        data_.push_back(std::move(row));
    }
    rows_ = fixedRows_ + n;
    if (!styleIdx_.isEmpty()) styleIdx_.resize(qsizetype(rows_) * cols_, 0);
    if (!rowHeights_.isEmpty()) rowHeights_.resize(rows_, -1);
    structureChanged(false);
    clampCurrent();
}

// ---- current cell ----

void FlexGrid::moveCurrent(int r, int c, int rs, int cs, bool fromCode) {
    // The previous position is kept for the signals.
    const int pr = row_, pc = col_, prs = rowSel_, pcs = colSel_;
    row_ = r;
    col_ = c;
    rowSel_ = rs;
    colSel_ = cs;
    // Only moves made by code must be copied into the view; the user's moves come from it.
    if (fromCode) {
        needCurrent_ = true;
        schedule();
    }
    // fromCode_ is readable while the signals are emitted. The old value is restored, so a nested
    // move made from a slot does not leave it wrong.
    const bool saved = fromCode_;
    fromCode_ = fromCode;
    // currentCellChanged fires only when (row, col) changes; selectionChanged also fires when only
    // the selection's far end moves.
    if (r != pr || c != pc) emit currentCellChanged(r, c, pr, pc);
    if (r != pr || c != pc || rs != prs || cs != pcs) emit selectionChanged();
    fromCode_ = saved;
}

void FlexGrid::setRow(int r) {
    if (r < 0 || r >= rows_) return;
    // Setting the row collapses the selection onto the current cell.
    moveCurrent(r, col_, r, col_, true);
}

void FlexGrid::setCol(int c) {
    if (c < 0 || c >= cols_) return;
    moveCurrent(row_, c, row_, c, true);
}

void FlexGrid::setCurrentCell(int r, int c) {
    if (!valid(r, c)) return;
    moveCurrent(r, c, r, c, true);
}

void FlexGrid::setRowSel(int r) {
    if (r < 0 || r >= rows_) return;
    // Only the far end of the selection moves, and the current cell stays.
    moveCurrent(row_, col_, r, colSel_, true);
}

void FlexGrid::setColSel(int c) {
    if (c < 0 || c >= cols_) return;
    moveCurrent(row_, col_, rowSel_, c, true);
}

QVector<int> FlexGrid::selectedRows() const {
    QVector<int> out;
    // Rows between row_ and rowSel_, with fixed rows left out. Example: row_ 5, rowSel_ 3, one
    // fixed row gives 3, 4, 5. The result is empty when the current row is fixed.
    const int a = std::max(std::min(row_, rowSel_), fixedRows_), b = std::max(row_, rowSel_);
    if (row_ < fixedRows_) return out;
    for (int r = a; r <= b && r < rows_; ++r) out.append(r);
    return out;
}

void FlexGrid::onViewCurrentChanged() {
    if (syncing_) return;
    const QModelIndex i = view_->selectionModel()->currentIndex();
    if (!i.isValid()) return;
    // The view's row becomes a grid row. The selection collapses to the clicked cell.
    const int r = i.row() + fixedRows_;
    moveCurrent(r, i.column(), r, i.column(), false);
    // The view selects a clicked cell itself; free selection shows a lone cell unpainted.
    if (view_->selectionBehavior() == QAbstractItemView::SelectItems) {
        needCurrent_ = true;
        schedule();
    }
}

int FlexGrid::topRow() {
    // The layout is published first, so rowAt sees it. An empty view reports the first data row.
    flush();
    const int vr = view_->rowAt(0);
    return vr < 0 ? fixedRows_ : vr + fixedRows_;
}

void FlexGrid::setTopRow(int r) {
    if (r < fixedRows_ || r >= rows_) return;
    // The row is kept and applied by flush() after any pending reset.
    pendingTopRow_ = r;
    flush();
}

// ---- sizes ----

int FlexGrid::fontRowHeightPx() const { return QFontMetrics(font()).height() + 4; }

// The larger of the font's height plus 4 px and rowHeightMin_ converted to pixels.
int FlexGrid::defaultRowHeightPx() const { return std::max(fontRowHeightPx(), twipsToPixels(rowHeightMin_)); }

int FlexGrid::colWidth(int c) const {
    if (c < 0 || c >= cols_) return -1;
    const int w = colWidths_[c];
    // Unset widths (-1) report the header's default width in twips. -1 is returned for a column
    // outside the grid.
    return w >= 0 ? w : pixelsToTwips(header_->defaultSectionSize());
}

void FlexGrid::setColWidth(int c, int twips) {
    if (c < 0 || c >= cols_) return;
    // Values below -1 become -1, the default. 0 hides the column at the next flush.
    colWidths_[c] = std::max(twips, -1);
    needProps_ = true;
    schedule();
}

// Showing a column again restores the default width, not the one it had before.
void FlexGrid::setColHidden(int c, bool hidden) { setColWidth(c, hidden ? 0 : -1); }

int FlexGrid::rowHeight(int r) const {
    if (r < 0 || r >= rows_) return -1;
    if (!rowHeights_.isEmpty() && rowHeights_[r] >= 0) return rowHeights_[r];
    return pixelsToTwips(std::max(fontRowHeightPx(), twipsToPixels(rowHeightMin_)));
}

void FlexGrid::setRowHeight(int r, int twips) {
    if (r < 0 || r >= rows_) return;
    // rowHeights_ is allocated only when a real height is set; a reset to -1 with nothing stored
    // does nothing.
    if (rowHeights_.isEmpty()) {
        if (twips < 0) return;
        rowHeights_.fill(-1, rows_);
    }
    rowHeights_[r] = std::max(twips, -1);
    // Fixed rows change the header's height. Data rows are queued, so a flush without a reset
    // touches only them.
    if (r < fixedRows_) {
        needProps_ = true;
    } else {
        pendingRowProps_.append(r);
        needProps_ = true;
    }
    schedule();
}

bool FlexGrid::rowHidden(int r) const { return !rowHeights_.isEmpty() && r >= 0 && r < rows_ && rowHeights_[r] == 0; }

void FlexGrid::setRowHidden(int r, bool hidden) {
    // A row is shown again only if it was hidden, and then gets the default height.
    if (hidden) setRowHeight(r, 0);
    else if (rowHidden(r)) setRowHeight(r, -1);
}

void FlexGrid::setRowHeightMin(int twips) {
    rowHeightMin_ = std::max(twips, 0);
    needProps_ = true;
    schedule();
}

Qt::Alignment FlexGrid::colAlignment(int c) const {
    return Qt::Alignment(colAlign_.value(c, int(Qt::AlignLeft | Qt::AlignVCenter)));
}

void FlexGrid::setColAlignment(int c, Qt::Alignment a) {
    if (c < 0 || c >= cols_) return;
    // With no vertical part, the alignment is centred vertically.
    if (!(a & Qt::AlignVertical_Mask)) a |= Qt::AlignVCenter;
    colAlign_[c] = int(a);
    cellsChanged();
}

// Returns a rectangle in the grid widget's coordinates, covering the whole merged range.
QRect FlexGrid::cellRect(int r, int c) {
    flush();
    if (!valid(r, c)) return {};
    const QRect range = mergedRange(r, c);
    const bool single = range.width() == 1 && range.height() == 1;
    // Hidden lone cells have no rectangle; merged ranges are still measured.
    if (single && view_->isColumnHidden(c)) return {};
    if (r < fixedRows_) {
        if (header_->isHidden() || (single && fixedRowHeightPx(r) <= 0)) return {};
        const QRect rect = rangeHeaderRect(range);
        return QRect(header_->viewport()->mapTo(this, rect.topLeft()), rect.size());
    }
    if (single && view_->isRowHidden(r - fixedRows_)) return {};
    const QRect rect = rangeViewRect(range);
    return QRect(view_->viewport()->mapTo(this, rect.topLeft()), rect.size());
}

// ---- geometry ----

int FlexGrid::frozenWidth() const {
    // The logical sections 0 to fixedCols_ - 1 make up the frozen band.
    const int n = std::min(fixedCols_, header_->count());
    int w = 0;
    for (int c = 0; c < n; ++c) w += header_->sectionSize(c);
    return w;
}

int FlexGrid::colViewX(int c) const {
    // Fixed columns keep their unscrolled position; the others take their scrolled one.
    return c < fixedCols_ ? header_->sectionPosition(c) : header_->sectionViewportPosition(c);
}

// The frozen band is searched first, because it covers whatever scrolled beneath it.
int FlexGrid::colAtViewX(int x) const {
    if (x < 0) return -1;
    const int n = std::min(fixedCols_, header_->count());
    int left = 0;
    for (int c = 0; c < n; ++c) {
        left += header_->sectionSize(c);
        if (x < left) return c;
    }
    const int c = header_->logicalIndexAt(x);
    // A fixed column found past the band would be covered by it, so -1 is returned.
    return c >= fixedCols_ ? c : -1;
}

int FlexGrid::fixedRowHeightPx(int r) const {
    if (r < 0 || r >= fixedRows_ || r >= rows_) return 0;
    const int h = rowHeights_.isEmpty() ? -1 : rowHeights_[r];
    // The height is in pixels: a stored twips height when set, otherwise the default row height.
    return h >= 0 ? twipsToPixels(h) : defaultRowHeightPx();
}

int FlexGrid::fixedRowTop(int r) const {
    int y = 0;
    // Sums the heights above row r. Example: heights 20 and 25 px put row 2 at 45.
    for (int i = 0; i < r; ++i) y += fixedRowHeightPx(i);
    return y;
}

int FlexGrid::fixedRowsHeight() const { return fixedRowTop(fixedRows_); }

int FlexGrid::fixedRowAt(int y) const {
    if (y < 0) return -1;
    int top = 0;
    for (int r = 0; r < fixedRows_ && r < rows_; ++r) {
        top += fixedRowHeightPx(r);
        if (y < top) return r;
    }
    return -1;
}

QRect FlexGrid::rangeViewRect(const QRect& range) const {
    const int x0 = colViewX(range.left());
    const int x1 = colViewX(range.right()) + header_->sectionSize(range.right());
    // Grid rows become view rows; fixed rows are never passed here.
    const int top = range.top() - fixedRows_, bottom = range.bottom() - fixedRows_;
    const int y0 = view_->rowViewportPosition(top);
    const int y1 = view_->rowViewportPosition(bottom) + view_->rowHeight(bottom);
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

QRect FlexGrid::rangeHeaderRect(const QRect& range) const {
    const int x0 = colViewX(range.left());
    const int x1 = colViewX(range.right()) + header_->sectionSize(range.right());
    const int y0 = fixedRowTop(range.top());
    const int y1 = fixedRowTop(range.bottom()) + fixedRowHeightPx(range.bottom());
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

// ---- formatting ----

const FlexGrid::CellStyle& FlexGrid::styleAt(int r, int c) const {
    // With no styles allocated, every cell shares the default style.
    if (styleIdx_.isEmpty()) return styles_[0];
    return styles_[styleIdx_[idx(r, c)]];
}

template <typename F>
void FlexGrid::editStyle(int r, int c, F f) {
    if (!valid(r, c)) return;
    // The style indexes are allocated on the first edit, covering every cell with 0.
    if (styleIdx_.isEmpty()) styleIdx_.resize(qsizetype(rows_) * cols_, 0);
    quint16& si = styleIdx_[idx(r, c)];
    // The cell's style is copied, edited and then matched against the existing styles.
    CellStyle s = styles_[si];
    f(s);
    // Formatting comes in runs (a row striped, a column coloured): the last style made
    // is mostly the one wanted, and comparing is cheaper than hashing.
    if (lastStyle_ < styles_.size() && s == styles_[lastStyle_]) {
        si = quint16(lastStyle_);
        if (r < fixedRows_ || r - fixedRows_ < model_->publishedRows_) cellsChanged();
        return;
    }
    auto it = styleLookup_.constFind(s);
    if (it != styleLookup_.constEnd()) {
        si = quint16(it.value());
    } else if (s == styles_[0]) {
        si = 0;
    } else if (styles_.size() < 0xFFFF) {
        si = quint16(styles_.size());
        styleLookup_.insert(s, styles_.size());
        styles_.append(s);
    }
    lastStyle_ = si;
    if (r < fixedRows_ || r - fixedRows_ < model_->publishedRows_) cellsChanged();
}

void FlexGrid::setCellBackColor(int r, int c, const QColor& color) {
    editStyle(r, c, [&](CellStyle& s) { s.back = color; });
}
void FlexGrid::setRowBackColor(int r, const QColor& color) {
    // A row's cells mostly share a style: the style one cell was given serves every later
    // cell that had the same, without building and comparing it again.
    int from = -1;
    int to = -1;
    for (int c = 0; c < cols_; ++c) {
        // An invalid row stops at the first cell. After that cell, styleIdx_ has been allocated by
        // editStyle.
        if (!valid(r, c)) return;
        if (from >= 0 && styleIdx_[idx(r, c)] == from) {
            styleIdx_[idx(r, c)] = quint16(to);
            continue;
        }
        from = styleIdx_.isEmpty() ? 0 : styleIdx_[idx(r, c)];
        setCellBackColor(r, c, color);
        to = styleIdx_[idx(r, c)];
    }
}
void FlexGrid::setCellForeColor(int r, int c, const QColor& color) {
    editStyle(r, c, [&](CellStyle& s) { s.fore = color; });
}
void FlexGrid::setCellFontName(int r, int c, const QString& family) {
    editStyle(r, c, [&](CellStyle& s) { s.fontName = family; });
}
void FlexGrid::setCellFontSize(int r, int c, double points) {
    editStyle(r, c, [&](CellStyle& s) { s.fontSize = points; });
}
void FlexGrid::setCellFontBold(int r, int c, bool bold) {
    editStyle(r, c, [&](CellStyle& s) { s.bold = bold ? 1 : 0; });
}
void FlexGrid::setCellAlignment(int r, int c, Qt::Alignment a) {
    if (a && !(a & Qt::AlignVertical_Mask)) a |= Qt::AlignVCenter;
    editStyle(r, c, [&](CellStyle& s) { s.align = int(a); });
}

QColor FlexGrid::cellBackColor(int r, int c) const {
    if (!valid(r, c)) return {};
    // Returns the colour in effect, including the grid-wide default when the cell sets none.
    return qvariant_cast<QBrush>(model_->cellData(r, c, Qt::BackgroundRole)).color();
}

QColor FlexGrid::cellForeColor(int r, int c) const {
    if (!valid(r, c)) return {};
    return qvariant_cast<QBrush>(model_->cellData(r, c, Qt::ForegroundRole)).color();
}

QFont FlexGrid::resolvedFont(const CellStyle& s) const {
    QFont f = font();
    // The family is applied unless it is the tick font and that font is missing, in which case the
    // grid's family stays.
    if (!s.fontName.isEmpty() && (s.fontName.compare(kTickFont, Qt::CaseInsensitive) != 0 || tickFontInstalled()))
        f.setFamilies({s.fontName});
    if (s.fontSize > 0) f.setPointSizeF(s.fontSize);
    if (s.bold >= 0) f.setBold(s.bold == 1);
    return f;
}

QFont FlexGrid::cellFont(int r, int c) const {
    if (!valid(r, c)) return font();
    return resolvedFont(styleAt(r, c));
}

QString FlexGrid::cellFontName(int r, int c) const {
    if (!valid(r, c)) return {};
    const auto& s = styleAt(r, c);
    // Unset fields report the grid font's values.
    return s.fontName.isEmpty() ? font().family() : s.fontName;
}

double FlexGrid::cellFontSize(int r, int c) const {
    if (!valid(r, c)) return 0;
    const auto& s = styleAt(r, c);
    return s.fontSize > 0 ? s.fontSize : font().pointSizeF();
}

bool FlexGrid::cellFontBold(int r, int c) const {
    if (!valid(r, c)) return false;
    const auto& s = styleAt(r, c);
    return s.bold >= 0 ? s.bold == 1 : font().bold();
}

// ---- grid-wide look ----

void FlexGrid::applyPalette() {
    QPalette p = view_->palette();
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Cell backgrounds come from BackgroundRole, so Base and Window show only beyond the
        // cells.
        p.setColor(g, QPalette::Base, backColorBkg_);
        p.setColor(g, QPalette::Window, backColorBkg_);
        p.setColor(g, QPalette::Text, foreColor_);
        // The selection shows the same whether or not the grid has the focus.
        p.setColor(g, QPalette::Highlight, backColorSel_);
        p.setColor(g, QPalette::HighlightedText, foreColorSel_);
    }
    view_->setPalette(p);
    // The grid lines are drawn by the delegate.
    view_->setShowGrid(false);  // drawn by the delegate
    view_->setFrameShape(flat_ ? QFrame::Box : QFrame::StyledPanel);
    view_->setFrameShadow(flat_ ? QFrame::Plain : QFrame::Sunken);
    view_->setLineWidth(1);
    // Every cell is repainted with the new colours.
    cellsChanged();
}

// Each colour setter stores the colour and reapplies the palette, which repaints all cells.
#define FLEX_COLOR_SETTER(setter, member)    \
    void FlexGrid::setter(const QColor& c) { \
        (member) = c;                        \
        applyPalette();                      \
    }
FLEX_COLOR_SETTER(setBackColor, backColor_)
FLEX_COLOR_SETTER(setForeColor, foreColor_)
FLEX_COLOR_SETTER(setBackColorFixed, backColorFixed_)
FLEX_COLOR_SETTER(setForeColorFixed, foreColorFixed_)
FLEX_COLOR_SETTER(setBackColorSel, backColorSel_)
FLEX_COLOR_SETTER(setForeColorSel, foreColorSel_)
FLEX_COLOR_SETTER(setBackColorBkg, backColorBkg_)
FLEX_COLOR_SETTER(setGridColor, gridColor_)
FLEX_COLOR_SETTER(setGridColorFixed, gridColorFixed_)
#undef FLEX_COLOR_SETTER

void FlexGrid::setGridLines(bool on) {
    gridLines_ = on;
    applyPalette();
}

void FlexGrid::setFlat(bool on) {
    flat_ = on;
    applyPalette();
}

void FlexGrid::setRedraw(bool on) {
    redraw_ = on;
    // Turning redraw off only stops painting; queued flushes still publish the changes.
    if (on) flush();
    view_->setUpdatesEnabled(on);
}

// ---- handing changes to the view ----

void FlexGrid::structureChanged(bool appendOnly) {
    // An append-only change lets flush insert rows. flush still resets whenever the columns differ
    // or the rows shrank.
    dropMergeRuns();
    if (appendOnly) needAppend_ = true;
    else needReset_ = true;
    schedule();
}

void FlexGrid::cellsChanged() {
    dropMergeRuns();
    needCells_ = true;
    schedule();
}

void FlexGrid::viewPropsChanged() {
    needProps_ = true;
    schedule();
}

void FlexGrid::schedule() {
    // Many changes in one pass of the event loop lead to a single queued flush.
    if (scheduled_) return;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        this, [this] { flush(); }, Qt::QueuedConnection);
}

void FlexGrid::flush() {
    // The flag is cleared first, so a change made during this flush schedules another one.
    scheduled_ = false;
    // Guards against flush calls from inside a flush, such as view signals or paints.
    if (syncing_) return;
    if (!needReset_ && !needAppend_ && !needCells_ && !needCurrent_ && !needProps_ && pendingTopRow_ < 0) return;
    syncing_ = true;
    const int dataRows = rows_ - fixedRows_;
    bool reset = false;
    // A reset happens on a forced reset, a column change or fewer rows. Example: 10 rows published
    // and 12 now, with no reset, inserts rows 10 and 11.
    if (needReset_ || model_->publishedCols_ != cols_ || dataRows < model_->publishedRows_) {
        model_->beginResetModel();
        model_->publishedRows_ = dataRows;
        model_->publishedCols_ = cols_;
        model_->endResetModel();
        reset = true;
    } else if (dataRows > model_->publishedRows_) {
        model_->beginInsertRows({}, model_->publishedRows_, dataRows - 1);
        model_->publishedRows_ = dataRows;
        model_->endInsertRows();
    }
    // After a reset the view rereads everything, so no dataChanged is needed.
    if (needCells_ && !reset) {
        if (model_->publishedRows_ > 0 && cols_ > 0)
            emit model_->dataChanged(model_->index(0, 0), model_->index(model_->publishedRows_ - 1, cols_ - 1));
        if (cols_ > 0) emit model_->headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
        header_->viewport()->update();
    }
    if (reset || needProps_) applyViewProps(reset);
    // A reset loses the selection model's current index, so the grid's current cell is applied
    // again.
    if (reset || needCurrent_) syncView();
    if (pendingTopRow_ >= 0) {
        const int vr = pendingTopRow_ - fixedRows_;
        pendingTopRow_ = -1;
        if (vr >= 0 && vr < model_->publishedRows_) {
            // The items are laid out first, so the positions scrollTo reads are current right
            // after a reset.
            view_->doItemsLayout();
            view_->scrollTo(model_->index(vr, std::clamp(col_, 0, cols_ - 1)), QAbstractItemView::PositionAtTop);
        }
    }
    needReset_ = needAppend_ = needCells_ = needCurrent_ = needProps_ = false;
    syncing_ = false;
}

void FlexGrid::applyViewProps(bool all) {
    const int defRow = defaultRowHeightPx();
    QHeaderView* vh = view_->verticalHeader();
    if (vh->defaultSectionSize() != defRow) vh->setDefaultSectionSize(defRow);
    // The fixed rows, one above the other in the header.
    const int fixedHeight = fixedRowsHeight();
    // The header disappears when there are no fixed rows or they all have zero height.
    header_->setVisible(fixedHeight > 0);
    if (fixedHeight > 0) {
        header_->setFixedHeight(fixedHeight);
        header_->viewport()->update();
    }
    // The view moves its cells below the header's new height.
    static_cast<FlexGridView*>(view_)->relayout();
    for (int c = 0; c < cols_; ++c) {
        const int w = colWidths_[c];
        // A stored width of 0 hides the column; any other width shows it at that width or the
        // default.
        if (w == 0) {
            view_->setColumnHidden(c, true);
        } else {
            if (view_->isColumnHidden(c)) view_->setColumnHidden(c, false);
            const int px = w < 0 ? header_->defaultSectionSize() : twipsToPixels(w);
            if (header_->sectionSize(c) != px) header_->resizeSection(c, px);
        }
    }
    auto applyRow = [&](int r) {
        const int vr = r - fixedRows_;
        if (vr < 0 || vr >= model_->publishedRows_ || r >= rows_) return;
        const int h = rowHeights_.isEmpty() ? -1 : rowHeights_[r];
        // Records that the view's header holds explicit row sizes, so the next rebuild resets
        // every row.
        if (h >= 0) viewRowsTouched_ = true;
        if (h == 0) {
            if (!view_->isRowHidden(vr)) view_->setRowHidden(vr, true);
        } else {
            if (view_->isRowHidden(vr)) view_->setRowHidden(vr, false);
            const int px = h < 0 ? defRow : twipsToPixels(h);
            if (vh->sectionSize(vr) != px) vh->resizeSection(vr, px);
        }
    };
    if (all) {
        // The view's header may keep hidden and resized rows through a rebuild:
        // once any row was set, every row is set again.
        if (viewRowsTouched_ || !rowHeights_.isEmpty()) {
            viewRowsTouched_ = false;
            for (int r = fixedRows_; r < rows_; ++r) applyRow(r);
        }
    } else {
        // Without a rebuild, only the rows queued by setRowHeight are applied.
        for (int r : std::as_const(pendingRowProps_)) applyRow(r);
    }
    pendingRowProps_.clear();
}

void FlexGrid::syncView() {
    QItemSelectionModel* sm = view_->selectionModel();
    const bool autoScroll = view_->hasAutoScroll();
    // A cell chosen by code is not scrolled into view.
    view_->setAutoScroll(false);
    // Only a current cell in the data rows is shown. A fixed or out-of-range current cell clears
    // the view's selection.
    if (row_ >= fixedRows_ && row_ < rows_ && col_ < cols_) {
        const int f = fixedRows_;
        // a and b are view rows, with the upper end clamped to the first data row.
        const int a = std::max(std::min(row_, rowSel_), f) - f;
        const int b = std::max(row_, rowSel_) - f;
        // NoUpdate moves the current index without selecting anything.
        sm->setCurrentIndex(model_->index(row_ - f, col_), QItemSelectionModel::NoUpdate);
        if (view_->selectionBehavior() == QAbstractItemView::SelectItems) {
            // Free selection: the cells from (Row, Col) to (RowSel, ColSel). A lone current
            // cell is not painted over, so its own colours (a chip map's) stay readable.
            const int c1 = std::min(col_, colSel_), c2 = std::max(col_, colSel_);
            if (a == b && c1 == c2) sm->clearSelection();
            else
                sm->select(QItemSelection(model_->index(a, c1), model_->index(b, c2)),
                           QItemSelectionModel::ClearAndSelect);
        } else {
            // In row mode, whole rows from a to b are selected.
            sm->select(QItemSelection(model_->index(a, 0), model_->index(b, cols_ - 1)),
                       QItemSelectionModel::ClearAndSelect);
        }
    } else {
        sm->clear();
    }
    view_->setAutoScroll(autoScroll);
}

// ---- events ----

bool FlexGrid::eventFilter(QObject* o, QEvent* e) {
    const bool onCells = o == view_->viewport();
    const bool onHeader = o == header_->viewport();
    switch (e->type()) {
    case QEvent::Paint:
        // Pending changes are published before either viewport paints, so the counts and sizes
        // match the grid.
        if (onCells || onHeader) flush();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        if (onCells || onHeader) {
            flush();
            const QPoint pos = static_cast<QMouseEvent*>(e)->position().toPoint();
            const int vr = onCells ? view_->rowAt(pos.y()) : -1;
            // mouseRow_ and mouseCol_ are in grid coordinates. The header's y finds a fixed row,
            // and -1 means outside.
            const int r = onCells ? (vr < 0 ? -1 : vr + fixedRows_) : fixedRowAt(pos.y());
            const int c = colAtViewX(pos.x());
            mouseRow_ = r;
            mouseCol_ = c;
            if (r >= 0 && c >= 0) {
                // A merged cell answers as its first cell.
                const QRect range = mergedRange(mouseRow_, mouseCol_);
                mouseRow_ = range.top();
                mouseCol_ = range.left();
            }
            // suppressClick_ makes the release after a double click skip clicked().
            if (e->type() == QEvent::MouseButtonDblClick) {
                suppressClick_ = true;
                emit doubleClicked();
            } else if (e->type() == QEvent::MouseButtonRelease &&
                       static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
                // The second release of a double click is not a click of its own.
                if (suppressClick_) {
                    suppressClick_ = false;
                } else {
                    // Scrolled now, the view drops the scroll it would make later.
                    const QModelIndex current = view_->currentIndex();
                    // The scroll is done only when the press landed on the current cell and
                    // scrollAtClick_ is set.
                    if (scrollAtClick_ && onCells && current.isValid() && view_->indexAt(pos) == current)
                        view_->scrollTo(current);
                    emit clicked();
                }
            }
        }
        break;
    case QEvent::KeyPress:
        if (o == view_) {
            flush();
            auto* ke = static_cast<QKeyEvent*>(e);
            // The event goes out unaccepted. A slot that accepts it consumes the key; otherwise it
            // is accepted again and the view handles it.
            ke->setAccepted(false);
            emit keyPressed(ke);
            if (ke->isAccepted()) return true;
            ke->setAccepted(true);
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(o, e);
}

void FlexGrid::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) {
        // Cached style fonts and the default row height come from the grid's font, so both are
        // rebuilt.
        styleFonts_.clear();
        needProps_ = true;
        cellsChanged();
    }
    QWidget::changeEvent(e);
}

}  // namespace shell
