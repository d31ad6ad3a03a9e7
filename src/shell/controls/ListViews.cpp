/*
 * Shapes a QTreeWidget into a flat report list. Grid lines come from swapping the item delegate,
 * so the delegate's type is what ListViewHasGridLines reads. The check-box choice is kept in a
 * dynamic property that AddListItem reads when it makes items. Columns keep their alignment on the
 * header item, and AddListItem copies it into each new row.
 */
#include "shell/controls/ListViews.h"

#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include "shell/controls/Twips.h"

namespace shell {

namespace {

// A dynamic property holding the check-box choice made by InitListView or FormatListView.
const char* kCheckBoxesProperty = "hrmsListCheckBoxes";

// Lines between the cells of a list view.
class ListGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(p, option, index);
        p->save();
        p->setPen(option.palette.color(QPalette::Midlight));
        // Draws each cell's right and bottom edges after the normal painting, so adjoining cells
        // form a grid.
        p->drawLine(option.rect.topRight(), option.rect.bottomRight());
        p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        p->restore();
    }
};

void setListGridLines(QTreeWidget* lv, bool on) {
    // Returns early when the state already matches, so the delegate in place is not replaced.
    if (on == ListViewHasGridLines(lv)) return;
    QAbstractItemDelegate* old = lv->itemDelegate();
    lv->setItemDelegate(on ? static_cast<QAbstractItemDelegate*>(new ListGridDelegate(lv))
                           : new QStyledItemDelegate(lv));
    // Only a delegate owned by the list is deleted; one parented elsewhere is left alone.
    if (old && old->parent() == lv) old->deleteLater();
}

void reportView(QTreeWidget* lv) {
    lv->setRootIsDecorated(false);
    lv->setItemsExpandable(false);
    lv->setUniformRowHeights(true);
    lv->setHeaderHidden(false);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv->setAllColumnsShowFocus(true);
    // The selection stays visible when the list loses the focus.
    QPalette p = lv->palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    lv->setPalette(p);
}

}  // namespace

void SetListGridLines(QTreeWidget* lv, bool on) {
    if (lv) setListGridLines(lv, on);
}

bool ListViewHasGridLines(const QTreeWidget* lv) {
    return lv && dynamic_cast<const ListGridDelegate*>(lv->itemDelegate()) != nullptr;
}

void FormatListView(QTreeWidget* lv) {
    if (!lv) return;
    // Existing items lose their check-box flag and state; their texts stay.
    lv->setProperty(kCheckBoxesProperty, false);
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = lv->topLevelItem(i);
        it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);
        it->setData(0, Qt::CheckStateRole, QVariant());
    }
    reportView(lv);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    setListGridLines(lv, true);
}

void InitListView(QTreeWidget* lv, bool showCheckBoxes) {
    if (!lv) return;
    lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    reportView(lv);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8);
    lv->setFont(f);
    lv->setFrameShape(QFrame::StyledPanel);
    lv->setFrameShadow(QFrame::Sunken);
    lv->setProperty(kCheckBoxesProperty, showCheckBoxes);
    setListGridLines(lv, false);
    lv->setWordWrap(false);
    // Clearing the items and then the columns leaves AddListColumn to start again from column 0.
    lv->clear();
    lv->setColumnCount(0);
}

bool ListViewHasCheckBoxes(const QTreeWidget* lv) { return lv && lv->property(kCheckBoxesProperty).toBool(); }

void AddListColumn(QTreeWidget* lv, const QString& caption, int widthTwips, Qt::Alignment align) {
    if (!lv) return;
    const int n = lv->columnCount();
    lv->setColumnCount(n + 1);
    QTreeWidgetItem* h = lv->headerItem();
    h->setText(n, caption);
    h->setTextAlignment(n, align | Qt::AlignVCenter);
    // The width is rounded to pixels: 1440 twips gives (1440 + 7) / 15 = 96.
    lv->setColumnWidth(n, twipsToPixels(widthTwips));
}

QTreeWidgetItem* AddListItem(QTreeWidget* lv, const QStringList& texts) {
    if (!lv) return nullptr;
    auto* it = new QTreeWidgetItem(texts);
    it->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (ListViewHasCheckBoxes(lv)) {
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // The check box sits in column 0.
        it->setCheckState(0, Qt::Unchecked);
    }
    const QTreeWidgetItem* h = lv->headerItem();
    for (int c = 0; c < lv->columnCount(); ++c) {
        const QVariant a = h->data(c, Qt::TextAlignmentRole);
        // Each cell takes the alignment that AddListColumn set on its column's header.
        if (a.isValid()) it->setTextAlignment(c, Qt::Alignment(a.toInt()));
    }
    lv->addTopLevelItem(it);
    return it;
}

}  // namespace shell
