/*
 * Base class for report chart windows. The constructor builds the Exit button and the horizontal
 * scroll bar, with sizes given in twips. A subclass constructor then calls InitChartForm, which
 * places the window, parks and hides the scroll bar, and fills ChartLabels through the subclass's
 * labelsOf, reading the msfgResult grid of the report window. ScrollOffset follows the scroll
 * bar's value through StoreScrollOffset.
 */
#include "shell/shapes/ChartWindow.h"

#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <exception>

#include "platform/Prompt.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/shapes/ScreenKit.h"

namespace shell {

ChartWindow::ChartWindow(const QString& name, const QString& caption, QSize size, QPoint exitAt,
                         const QString& reportWindow, QWidget* parent)
    : QWidget(parent), reportWindow_(reportWindow) {
    setObjectName(name);
    setWindowTitle(caption);
    setFont(makeFont(QStringLiteral("Arial"), 11.4));
    setFixedSize(twipsToPixels(size.width()), twipsToPixels(size.height()));

    cmdExit = makeShapeButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), this);
    cmdExit->move(twipsToPixels(exitAt.x()), twipsToPixels(exitAt.y()));
    connect(cmdExit, &QPushButton::clicked, this, &ChartWindow::cmdExit_Click);

    HSbar = new QScrollBar(Qt::Horizontal, this);
    HSbar->setObjectName(QStringLiteral("HSbar"));
    HSbar->setAccessibleName(QStringLiteral("Chart scroll"));
    connect(HSbar, &QScrollBar::valueChanged, this, &ChartWindow::StoreScrollOffset);
    // Starts with one empty label, so ChartLabels is never empty before the labels are collected.
    ChartLabels << QString();
}

void ChartWindow::InitChartForm() {
    PlaceChildForm(this);
    ScrollOffset = 0;
    // The bar sits 7300 twips down, 255 twips high and as wide as the window, hidden until a chart
    // shows it.
    HSbar->setGeometry(0, twipsToPixels(7300), width(), twipsToPixels(255));
    HSbar->hide();
    HSbar->setValue(0);
    CollectChartLabels();
}

void ChartWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Only the first show changes the sub-window's flags; later shows return here.
    if (framed_) return;
    framed_ = true;
    // No control box and no minimise or maximise button: the window closes through Exit.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void ChartWindow::StoreScrollOffset() { ScrollOffset = float(HSbar->value()); }

void ChartWindow::CollectChartLabels() {
    // Reset to the single empty entry first, so a failed load or a missing grid still leaves the
    // one entry promised.
    ChartLabels = QStringList{QString()};
    QStringList found;
    // The error is captured rather than thrown, so the labels and the scroll reset below happen
    // before any error box appears.
    const auto failure = ui::CaptureError([&] {
        QWidget* report = loadScreen(reportWindow_);
        FlexGrid* grid = report ? report->findChild<FlexGrid*>(QStringLiteral("msfgResult")) : nullptr;
        if (grid) found = labelsOf(grid);
    });
    // An empty result (no report, no msfgResult grid, or a failure) keeps the single empty label.
    if (!found.isEmpty()) ChartLabels = found;
    ScrollOffset = 0;
    HSbar->setValue(0);
    if (failure) ui::ShowError(*failure);
}

void ChartWindow::cmdExit_Click() { ExitClosingSharedRs(this); }

}  // namespace shell
