/*
 * Builds the simple-search enquiry window: a grey panel whose grid layout receives labelled search
 * inputs from the subclass, a column of Search, Export and Exit buttons beside it, and a result
 * grid below. A subclass adds its inputs and columns, then calls Form_Load, which places the
 * window and runs the setUp hook (by default InitGrid). Search empties the grid and runs the
 * optional check statement, then the result statement, on the session hook's session. It passes
 * the rows to fillResult and shows any error or "no data" message only after the busy cursor is
 * gone. Export writes the grid through ExportEnquiryGrid under a title row of key cells.
 */
#include "shell/shapes/Enquiry.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <exception>
#include <optional>

#include "platform/BusyCursor.h"
#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "shell/controls/KeyFilter.h"
#include "shell/frame/Module.h"
#include "shell/frame/ScreenFrame.h"
#include "shell/frame/Shell.h"
#include "shell/frame/SysConfig.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridExport.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ScreenKit.h"

namespace shell {

namespace {

// The grid always gets this many columns, however many Column entries setColumns received. Columns
// past the list get width 0.
constexpr int kGridColumns = 12;
// The panel's height is fixed, so the result grid takes whatever remains of the fixed window
// height.
constexpr int kPanelHeightTwips = 1515;
const QColor kPanelColour(224, 224, 224);
const QColor kButtonColour(192, 192, 255);

// Making the label the input's buddy lets a mnemonic in the label move focus to the input. The
// caption also becomes the input's accessible name unless one is already set.
QLabel* makeBoldLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setFont(makeFont(QStringLiteral("Arial"), 8.4, true));
    l->setBuddy(buddy);
    if (buddy->accessibleName().isEmpty()) buddy->setAccessibleName(text);
    return l;
}

// autoDefault is off, so none of these buttons acts as a default button. Enter reaches Search only
// through handleSearchBoxKeys.
QPushButton* makePanelButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFixedSize(SysConfig::tw(1215), SysConfig::tw(450));
    b->setAutoDefault(false);
    QPalette p = b->palette();
    p.setColor(QPalette::Button, kButtonColour);
    b->setPalette(p);
    b->setAutoFillBackground(true);
    return b;
}

}  // namespace

// ---- the window ----

Enquiry::Enquiry(const QString& windowName, const QString& caption, int widthTwips, int heightTwips, QWidget* parent)
    : QWidget(parent) {
    setObjectName(windowName);
    setWindowTitle(caption);
    setFont(makeFont(QStringLiteral("Arial"), 9, true));
    // The size is fixed from the given twips, so the user cannot resize the window.
    setFixedSize(SysConfig::tw(widthTwips), SysConfig::tw(heightTwips));

    // Zero margins and one-pixel spacing let the panel and the grid fill the window edge to edge.
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(1);

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedHeight(SysConfig::tw(kPanelHeightTwips));
    QPalette p = Picture1->palette();
    p.setColor(QPalette::Window, kPanelColour);
    Picture1->setPalette(p);
    Picture1->setAutoFillBackground(true);

    auto* row = new QHBoxLayout(Picture1);
    row->setContentsMargins(SysConfig::tw(120), SysConfig::tw(60), SysConfig::tw(60), SysConfig::tw(60));
    // panel_ has no parent yet; adding it to the row below puts it inside Picture1. The add*
    // helpers place each input in it by column, and with stretch 1 it takes all the row's spare
    // width.
    panel_ = new QGridLayout;
    panel_->setVerticalSpacing(2);
    panel_->setHorizontalSpacing(SysConfig::tw(240));
    row->addLayout(panel_, 1);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(0);
    cmdSearch = makePanelButton(QStringLiteral("cmdSearch"), QStringLiteral("&Search"), Picture1);
    cmdExport = makePanelButton(QStringLiteral("cmdExport"), QStringLiteral("E&xport"), Picture1);
    cmdExit = makePanelButton(QStringLiteral("cmdExit"), QStringLiteral("&Exit"), Picture1);
    buttons->addWidget(cmdSearch);
    buttons->addWidget(cmdExport);
    buttons->addWidget(cmdExit);
    // The stretch after the three buttons keeps them at the top of the panel.
    buttons->addStretch(1);
    row->addLayout(buttons);
    main->addWidget(Picture1);

    msfginfo = new FlexGrid(QStringLiteral("msfginfo"), this);
    // The grid's accessible name is derived from the window caption.
    msfginfo->setAccessibleName(CaptionSubject(windowTitle()));
    main->addWidget(msfginfo, 1);

    connect(cmdSearch, &QPushButton::clicked, this, &Enquiry::cmdSearch_Click);
    connect(cmdExport, &QPushButton::clicked, this, &Enquiry::cmdexport_Click);
    connect(cmdExit, &QPushButton::clicked, this, &Enquiry::cmdExit_Click);
}

// Places the label in row 0 and the box in row 1 of the given panel column. A maxLength of 0 or
// less keeps QLineEdit's default limit.
QLineEdit* Enquiry::addSearchTextBox(const QString& name, const QString& label, int column, int maxLength,
                                     int widthTwips) {
    auto* e = new QLineEdit(Picture1);
    e->setObjectName(name);
    if (maxLength > 0) e->setMaxLength(maxLength);
    e->setFont(makeFont(QStringLiteral("Arial"), 9, false));
    e->setFixedSize(SysConfig::tw(widthTwips), SysConfig::tw(330));
    panel_->addWidget(makeBoldLabel(label, e, Picture1), 0, column);
    panel_->addWidget(e, 1, column);
    return e;
}

// The list is not editable, so the user can only choose entries the window puts in it.
QComboBox* Enquiry::addSearchList(const QString& name, const QString& label, int column, int widthTwips) {
    auto* c = new QComboBox(Picture1);
    c->setObjectName(name);
    c->setEditable(false);
    c->setFont(makeFont(QStringLiteral("Arial"), 8.4, false));
    c->setFixedSize(SysConfig::tw(widthTwips), SysConfig::tw(330));
    panel_->addWidget(makeBoldLabel(label, c, Picture1), 0, column);
    panel_->addWidget(c, 1, column);
    return c;
}

// Uses four rows of its panel column: From's label and picker in rows 0 and 1, To's in rows 2 and
// 3. It sets dtpFrom, dtpTo and period, which stay null in a window that never calls it.
void Enquiry::addPeriodPickers(int column, const QDateTime& preset, const QString& table, const QString& column_) {
    auto make = [&](const QString& name) {
        auto* d = new QDateTimeEdit(preset, Picture1);
        d->setObjectName(name);
        // Month/day/year with a 24-hour time including seconds.
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
        d->setCalendarPopup(true);
        d->setFont(makeFont(QStringLiteral("Arial"), 8.4, false));
        d->setFixedSize(SysConfig::tw(2145), SysConfig::tw(330));
        return d;
    };
    dtpFrom = make(QStringLiteral("dtpFrom"));
    dtpTo = make(QStringLiteral("dtpTo"));
    panel_->addWidget(makeBoldLabel(QStringLiteral("Period From"), dtpFrom, Picture1), 0, column);
    panel_->addWidget(dtpFrom, 1, column);
    panel_->addWidget(makeBoldLabel(QStringLiteral("To"), dtpTo, Picture1), 2, column);
    panel_->addWidget(dtpTo, 3, column);
    // A value set by code runs no clamp; every change the user makes does.
    period = new PeriodPickers(
        dtpFrom, dtpTo, [this] { return session(); }, table, column_, PeriodPickers::ToBound::Latest, this);
}

// The filter reports Enter as key 13, so Enter in the box runs Search. Any edit of the text
// empties the grid, so results never stand beside a changed search.
void Enquiry::handleSearchBoxKeys(QLineEdit* box) {
    KeyAsciiFilter* f = KeyAsciiFilter::install(box, false, true);
    connect(f, &KeyAsciiFilter::keyPress, this, [this](int key) {
        if (key == 13) cmdSearch_Click();
    });
    connect(box, &QLineEdit::textChanged, this, &Enquiry::ClearResultGrid);
}

// Only stores the lists; they take effect at the next InitGrid and fill, so call this before
// Form_Load.
void Enquiry::setColumns(const QVector<Column>& columns, const QList<int>& mergedColumns) {
    columns_ = columns;
    merged_ = mergedColumns;
}

void Enquiry::Form_Load() {
    // Placement runs before setUp, so a list loader in setUp works on an already placed window.
    PlaceChildForm(this);
    ui::Trapped([this] { setUp(); });
}

// Resets the grid to its header row and applies the stored columns, so it can be rerun after
// setColumns.
void Enquiry::InitGrid() {
    FlexGrid* g = msfginfo;
    FormatFlexGrid(g, true);
    // Single cells, not whole rows, are selected.
    g->view()->setSelectionBehavior(QAbstractItemView::SelectItems);
    // No fixed column, so the Seq column scrolls with the rest.
    g->setFixedCols(0);
    // Equal neighbours down the window's merged columns show as one cell, each only
    // within the runs of the merged column before it.
    g->setMergeCells(FlexGrid::MergeMode::RestrictColumns);
    g->setRows(1);
    g->setCols(kGridColumns);
    // A column may merge only if it is in merged_; for example, with merged {1, 2} only columns 1
    // and 2 ever merge.
    for (int c = 0; c < kGridColumns; ++c) g->setMergeCol(c, merged_.contains(c));
    for (int c = 0; c < kGridColumns; ++c) {
        const Column col = c < columns_.size() ? columns_[c] : Column{};
        // Column 0 is always headed Seq, whatever columns_[0] says, because fill writes the row
        // number there.
        g->setTextMatrix(0, c, c == 0 ? QStringLiteral("Seq") : col.header);
        g->setColWidth(c, c < columns_.size() ? col.width : 0);
        // The last column keeps the grid's default alignment.
        if (c < kGridColumns - 1) g->setColAlignment(c, Qt::AlignCenter);
    }
}

// Dropping to one row leaves only the header. The clearDisplayBoxes hook then empties any boxes
// the last search filled.
void Enquiry::ClearResultGrid() {
    msfginfo->setRows(1);
    clearDisplayBoxes();
}

// All field indices are resolved before any row is added, so a missing field throws a numbered
// DbError with the grid untouched. Column 0 is skipped because it holds the row number, and
// columns with an empty field stay blank.
void Enquiry::fill(const db::Recordset& rs) {
    // Column -> field of the result, looked up once.
    QVector<int> fieldOf(columns_.size(), -1);
    for (int c = 1; c < columns_.size(); ++c) {
        if (columns_[c].field.isEmpty()) continue;
        fieldOf[c] = rs.fieldIndex(columns_[c].field);
        if (fieldOf[c] < 0)
            throw db::DbError(3265, QStringLiteral("Item cannot be found in the collection corresponding to "
                                                   "the requested name or ordinal."));
    }
    FlexGrid* g = msfginfo;
    for (int i = 0; i < rs.RecordCount(); ++i) {
        // The current row count is the index of the new row. With only the header, r is 1, the
        // grid grows to 2 rows and Seq shows "1".
        const int r = g->rows();
        g->setRows(r + 1);
        StripeGridRow(g, r);
        g->setTextMatrix(r, 0, QString::number(r));
        // fieldOf has one entry per window column, so grid columns past the window's list stay
        // empty.
        for (int c = 1; c < fieldOf.size(); ++c)
            if (fieldOf[c] >= 0) g->setTextMatrix(r, c, rs.textAt(i, fieldOf[c]));
    }
}

void Enquiry::cmdSearch_Click() {
    FlexGrid* g = msfginfo;
    // Clearing first means a failed or empty search never leaves the previous rows on screen.
    ClearResultGrid();
    // The busy cursor is held in an optional so it can be dropped explicitly before any message
    // box appears.
    std::optional<ui::BusyCursor> busy;
    busy.emplace();
    // found becomes false only when the check statement returns no rows; errors are reported
    // through failure instead.
    bool found = true;
    // A failed search shows the error box once the hourglass has gone (a library's own
    // exception as -1).
    const auto failure = ui::CaptureError(
        [&] {
            if (const std::optional<Statement> check = checkStatement()) {
                const db::Recordset checked = session().query(check->sql, check->params);
                // An empty check ends the lambda before the result query runs, so the grid stays
                // at its header row.
                if (checked.isEmpty()) {
                    found = false;
                    return;
                }
                checkRead(checked);
            }
            const Statement result = resultStatement();
            const db::Recordset rs = session().query(result.sql, result.params);
            resultRead(rs);
            // Not repainted row by row.
            g->setRedraw(false);
            fillResult(rs);
        },
        platform::kErrUnnumbered);
    // Runs after CaptureError whether or not the lambda threw, so the grid is never left frozen.
    g->setRedraw(true);
    busy.reset();
    // An error takes precedence; the "no data" message appears only for a clean, empty check.
    if (failure) {
        ui::ShowError(*failure);
    } else if (!found) {
        ui::msgBox(QStringLiteral("No data can be found"));
        if (QWidget* box = checkFocus()) box->setFocus();
    }
}

void Enquiry::cmdexport_Click() {
    EnquiryExport layout;
    // A1 always holds "WIP info", followed by the window's key cells. The other EnquiryExport
    // defaults put grid column 0 in sheet column A and fit widths from C3.
    layout.titleCells = QList<KeyCell>{{1, QStringLiteral("WIP info")}} + exportKeyCells();
    ExportEnquiryGrid(msfginfo, layout);
}

void Enquiry::cmdExit_Click() { ExitClosingSharedRs(this); }

// In a window without pickers period is null, so these slots do nothing. Each one tells clamp
// which end changed.
void Enquiry::dtpFrom_Change() {
    if (period) period->clamp(PickerEnd::From);
}

void Enquiry::dtpTo_Change() {
    if (period) period->clamp(PickerEnd::To);
}

void Enquiry::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The flags are changed on the first show only, once the window sits in its MDI subwindow;
    // later shows skip it.
    if (shown_) return;
    shown_ = true;
    // No control box: the window closes through Exit.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

// The default session for every statement of the window; windows override it.
db::Session Enquiry::session() const { return Module::personnel(); }

}  // namespace shell
