#include "shopfloor/wip/HistoryPopup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/grid/FlexGrid.h"
#include "shell/shapes/ScreenKit.h"

namespace wip {

HistoryPopup::HistoryPopup(const QString& name, const QString& titleText, const QString& gridName,
                           const QString& okName, int widthTwips, int heightTwips, QPointF* dragStart,
                           QWidget* window)
    : QFrame(window), dragStart_(dragStart) {
    setObjectName(name);
    setAccessibleName(titleText);
    setFrameShape(QFrame::NoFrame);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0, 192, 0));
    setPalette(p);
    setAutoFillBackground(true);
    setFixedSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 2, 4, 4);
    outer->setSpacing(2);
    // The strip around the title is what the pointer drags.
    auto* strip = new QHBoxLayout;
    title = new QLabel(titleText, this);
    title->setFont(shell::makeFont(QStringLiteral("Arial"), 9, true));
    title->setAttribute(Qt::WA_NoMousePropagation);
    strip->addWidget(title);
    strip->addStretch(1);
    outer->addLayout(strip);

    auto* panel = new QWidget(this);
    panel->setAttribute(Qt::WA_NoMousePropagation);
    panel->setAutoFillBackground(true);
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(2, 2, 2, 2);
    grid = new FlexGrid(gridName, panel);
    grid->setAccessibleName(titleText);
    inner->addWidget(grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok = new QPushButton(QStringLiteral("Ok"), panel);
    ok->setObjectName(okName);
    ok->setAutoDefault(false);
    ok->setFixedSize(twipsToPixels(1000), twipsToPixels(375));
    buttons->addWidget(ok);
    inner->addLayout(buttons);
    outer->addWidget(panel, 1);
    hide();
}

void HistoryPopup::showMatching(int lotCol, const QString& lot, int procCol, const QString& proc) {
    for (int r = 1; r < grid->rows(); ++r) {
        grid->setRowHeight(r, 0);
        if (grid->textMatrix(r, lotCol) == lot && grid->textMatrix(r, procCol) == proc) grid->setRowHeight(r, 380);
    }
}

void HistoryPopup::open(int leftTwips, int topTwips) {
    move(twipsToPixels(leftTwips), twipsToPixels(topTwips));
    show();
    raise();
    grid->setFocus();
}

void HistoryPopup::pressAt(const QPointF& p) { *dragStart_ = p; }

void HistoryPopup::moveTo(const QPointF& p, Qt::MouseButtons buttons) {
    if (buttons != Qt::LeftButton) return;
    move(x() + qRound(p.x() - dragStart_->x()), y() + qRound(p.y() - dragStart_->y()));
}

void HistoryPopup::release() {
    int left = x(), top = y();
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    const int gridWidth = bounding_ ? bounding_->width() : (parentWidget() ? parentWidget()->width() : 0);
    if (left > gridWidth - width()) left = gridWidth - width();
    const int windowHeight = parentWidget() ? parentWidget()->height() : 0;
    if (top > windowHeight - height() - ok->height()) top = windowHeight - height() - ok->height();
    move(left, top);
}

void HistoryPopup::mousePressEvent(QMouseEvent* e) {
    pressAt(e->position());
    e->accept();
}

void HistoryPopup::mouseMoveEvent(QMouseEvent* e) {
    moveTo(e->position(), e->buttons());
    e->accept();
}

void HistoryPopup::mouseReleaseEvent(QMouseEvent* e) {
    release();
    e->accept();
}

}  // namespace wip
