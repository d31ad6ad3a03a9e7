/*
 * Provides a base widget for fixed-size child windows, plus free helpers used to build them: bold
 * coloured buttons, bold labels tied to a buddy, FlexGrid headings, the remark grid layout, a
 * combo hook-up that runs its click handler once per pick, and a process text formatter. All sizes
 * are given in twips and converted with twipsToPixels.
 */
#include "shopfloor/wip/ChildWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "platform/Prompt.h"
#include "shell/controls/ComboText.h"
#include "shell/controls/Dragging.h"
#include "shell/controls/KeyFilter.h"
#include "shell/controls/ListViews.h"
#include "shell/controls/TabOrder.h"
#include "shell/controls/TextBoxGuard.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ListEdit.h"
#include "shell/shapes/ScreenKit.h"

using shell::FlexGrid;
using shell::FormatFlexGrid;
using shell::twipsToPixels;

namespace shopfloor::wip {

ChildWindow::ChildWindow(const QString& name, const QString& caption, int widthTwips, int heightTwips, QWidget* parent)
    : QWidget(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    setFont(shell::makeFont(QStringLiteral("Arial"), 9));
    setFixedSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
}

// framed_ makes the flag change happen only on the first show. Inside a QMdiSubWindow, the title
// is kept but the system buttons are removed.
void ChildWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (framed_) return;
    framed_ = true;
    // No control box: the window closes through Exit.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent, const QColor& colour,
                        int widthTwips, int heightTwips) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // With autoDefault off, pressing Enter in the window does not click this button.
    b->setAutoDefault(false);
    b->setFont(shell::makeFont(QStringLiteral("Arial"), 9, true));
    b->setFixedSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    QPalette p = b->palette();
    p.setColor(QPalette::Button, colour);
    b->setPalette(p);
    // Without autoFillBackground, the button colour set in the palette would not be painted.
    b->setAutoFillBackground(true);
    return b;
}

bool trapped(const std::function<void()>& step) {
    return ui::Trapped(step, ui::ErrorForm::ErrorBox, platform::kErrUnnumbered);
}

QLabel* boldLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setFont(shell::makeFont(QStringLiteral("Arial"), 9, true));
    if (buddy) {
        l->setBuddy(buddy);
        // The buddy takes the label text as its accessible name.
        buddy->setAccessibleName(text);
    }
    return l;
}

void setHeadings(FlexGrid* g, const QStringList& headings, const QList<int>& widths) {
    // Both loops stop at the grid's column count, so extra headings or widths are ignored.
    for (int c = 0; c < headings.size() && c < g->cols(); ++c) g->setTextMatrix(0, c, headings[c]);
    for (int c = 0; c < widths.size() && c < g->cols(); ++c) g->setColWidth(c, widths[c]);
}

void formatRemarkGrid(FlexGrid* r) {
    FormatFlexGrid(r, true);
    r->setRows(1);
    r->setCols(12);
    // There are 12 columns. Columns 0 and 9 get a width of 0.
    shopfloor::wip::setHeadings(
        r,
        {QString(), QStringLiteral("Lot no"), QStringLiteral("Process"), QStringLiteral("Process Type"),
         QStringLiteral("Remark"), QStringLiteral("Sample Size"), QStringLiteral("Defect Code"),
         QStringLiteral("Defect Qty"), QStringLiteral("Location"), QStringLiteral("User ID"),
         QStringLiteral("Remark By"), QStringLiteral("Remark Time")},
        {0, 1000, 900, 1100, 3200, 1000, 1000, 900, 1000, 0, 1600, 1600});
    for (int c = 1; c <= 11; ++c) r->setColAlignment(c, Qt::AlignCenter);
    // Remark and User ID are left-aligned; every other column is centred.
    r->setColAlignment(4, Qt::AlignLeft | Qt::AlignVCenter);
    r->setColAlignment(9, Qt::AlignLeft | Qt::AlignVCenter);
}

void onListClick(QComboBox* cbo, QObject* context, std::function<void()> click) {
    // A user's pick of another entry signals the change and then the pick: run once.
    auto justChanged = std::make_shared<bool>(false);
    QObject::connect(cbo, &QComboBox::currentIndexChanged, context, [cbo, justChanged, click](int index) {
        if (index < 0) return;
        *justChanged = true;
        // The flag is cleared on the next pass of the event loop, so re-picking the same entry
        // later, which signals only activated, still runs the handler.
        QTimer::singleShot(0, cbo, [justChanged] { *justChanged = false; });
        click();
    });
    QObject::connect(cbo, &QComboBox::activated, context, [justChanged, click = std::move(click)] {
        if (*justChanged) {
            *justChanged = false;
            return;
        }
        click();
    });
}

QString processItem(const QString& procId, const QString& desc) {
    // The id is padded to 5 characters but never cut, so "A12" with "Drill" gives "A12   - Drill".
    return procId.leftJustified(5, QLatin1Char(' ')) + QStringLiteral(" - ") + desc;
}

}  // namespace shopfloor::wip
