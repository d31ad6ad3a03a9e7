/*
 * Edits the queue-time settings of one part's route steps. Choosing a project, then a part, loads
 * the steps into the grid with an alert tick, the standard queue hours and the remind minutes, and
 * keeps a snapshot in loaded_. A double-click on the tick column toggles a step. A click on a
 * ticked step's time cell opens txtValue over the cell; when the editor loses focus, the text is
 * checked, written back and the reminder capped. Save collects every row and hands them, with the
 * snapshot, to saveQueueTimes, which stores all rows or none. The grid is reloaded after either
 * outcome. closingEditor_ keeps the editor's commit from running twice.
 */
#include "shopfloor/settings/Set_Proc_Remind.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>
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
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ScreenKit.h"
#include "shopfloor/common/Routes.h"
#include "shopfloor/settings/PartCascade.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shell::FormatFlexGrid;
using shell::KeyAsciiFilter;
using shell::ShowCellEditor;
using shell::ToggleGridCheck;
using shell::twipsToPixels;

namespace shopfloor::settings {

namespace {

// Column 3 is the description and column 6 a blank zero-width column.
constexpr int kTick = 0, kSeq = 1, kProc = 2, kStd = 4, kRemind = 5;

// A time as the editor takes it: digits with at most one decimal point.
bool isTime(const QString& t) {
    // Accepts "12", "1.", "1.5" and ".5". Refuses ".", "1.2.3", "-1" and "", so callers treat an
    // empty text before calling this.
    static const QRegularExpression re(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    return re.match(t).hasMatch();
}

// A number as a plain decimal: "120", "30", "1.5".
QString plainNumber(double v) {
    // Six fixed decimals, then trailing zeros and a bare point are cut. 1.5 gives "1.500000" and
    // then "1.5"; 120 gives "120.000000", "120." and then "120". A tiny negative such as -1e-7
    // rounds to "-0.000000", which ends as "-0" and becomes "0".
    QString t = QString::number(v, 'f', 6);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

QString numberText(const QVariant& v) {
    // A NULL shows as an empty cell. A value that does not convert to a number is shown as its own
    // text.
    if (v.isNull()) return QString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? plainNumber(d) : v.toString();
}

// The key rules of the editor: "-" is refused, "." typed as it is, every other key
// through the shared filter with digits only (installed before this one).
class TimeKeys : public QObject {
public:
    using QObject::QObject;

protected:
    // Qt runs the filters installed last first, so this one runs before the digits-only filter.
    // The "." is inserted here and the key consumed, so that filter never refuses it.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const QString t = static_cast<QKeyEvent*>(e)->text();
        if (t == QLatin1String("-")) return true;
        if (t == QLatin1String(".")) {
            if (auto* edit = qobject_cast<QLineEdit*>(o)) edit->insert(t);
            return true;
        }
        return false;
    }
};

}  // namespace

Set_Proc_Remind::Set_Proc_Remind(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Set_Proc_Remind"));
    setWindowTitle(QStringLiteral("Setting - Process Queue time"));
    shell::setFrame(this, shell::Frame::FixedCloseBox);

    QHBoxLayout* top = shopfloor::settings::projectPartRow(this, cboProject, cboItemName);

    msfgData = new FlexGrid(QStringLiteral("msfgData"), this);
    msfgData->setAccessibleName(QStringLiteral("Route steps of the part"));
    msfgData->setMinimumSize(twipsToPixels(10000), twipsToPixels(4500));

    txtValue = new QLineEdit(this);
    txtValue->setObjectName(QStringLiteral("txtValue"));
    txtValue->setAccessibleName(QStringLiteral("Time"));
    // Three characters in all, the point included: "999", "1.5" or ".25" fit.
    txtValue->setMaxLength(3);
    txtValue->setFont(shell::makeFont(QStringLiteral("Arial"), 9));
    txtValue->setVisible(false);
    KeyAsciiFilter::install(txtValue, true, true);
    txtValue->installEventFilter(new TimeKeys(txtValue));  // sees the keys first
    // Installed last, so it runs first. It reacts only to FocusOut and passes every event on.
    txtValue->installEventFilter(this);

    QHBoxLayout* buttons = shopfloor::settings::saveCancelExit(this, cmdSave, cmdCancel, cmdExit);

    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(msfgData, 1);
    main->addLayout(buttons);

    connect(cboProject, &QComboBox::activated, this, [this] { cboProject_Click(); });
    connect(cboItemName, &QComboBox::activated, this, [this] { cboItemName_Click(); });
    connect(msfgData, &FlexGrid::clicked, this, &Set_Proc_Remind::msfgData_Click);
    connect(msfgData, &FlexGrid::doubleClicked, this, &Set_Proc_Remind::msfgData_DblClick);
    connect(cmdSave, &QPushButton::clicked, this, &Set_Proc_Remind::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &Set_Proc_Remind::cmdCancel_Click);
    connect(cmdExit, &QPushButton::clicked, this, &Set_Proc_Remind::cmdExit_Click);

    // Fixed at the size the finished layout asks for.
    setFixedSize(sizeHint());
    Form_Load();
}

void Set_Proc_Remind::Form_Load() {
    shell::PlaceChildForm(this);
    InitQueueTimeGrid();
    LoadProjectList();
}

void Set_Proc_Remind::InitQueueTimeGrid() {
    FlexGrid* g = msfgData;
    FormatFlexGrid(g, true);
    g->view()->setSelectionBehavior(QAbstractItemView::SelectItems);  // single cells
    g->setRows(1);
    g->setCols(7);
    g->setFixedRows(1);
    const QStringList titles = {"QueueTime Alert",  "Seq", "Process ID", "Description", "Std Queue time(Hr)",
                                "Remind time(Min)", ""};
    const QVector<int> widths = {1300, 800, 1600, 2500, 1650, 1650, 0};
    for (int c = 0; c < 7; ++c) {
        g->setTextMatrix(0, c, titles[c]);
        g->setColWidth(c, widths[c]);
        g->setColAlignment(c, c == 3 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        g->setCellAlignment(0, c, Qt::AlignCenter);
    }
}

void Set_Proc_Remind::LoadProjectList() { shopfloor::settings::LoadProjectListShowingFailure(cboProject); }

// The tick column uses a symbol font, so the "P" set at load shows as a mark. Even rows get a
// white background; odd rows keep the grid's own look.
void Set_Proc_Remind::FormatQueueRow(FlexGrid* grid, int row) {
    grid->setCellFontName(row, kTick, QStringLiteral("Wingdings 2"));
    grid->setCellFontSize(row, kTick, 12);
    if (row % 2 == 0)
        for (int c = 0; c < grid->cols(); ++c) grid->setCellBackColor(row, c, Qt::white);
}

// ---- the cascade ----

void Set_Proc_Remind::cboProject_Click() {
    // Refreshes the grid only when the part list was reloaded, for the part now current.
    if (shopfloor::settings::LoadChosenProjectParts(cboProject, cboItemName)) cboItemName_Click();
}

void Set_Proc_Remind::cboItemName_Click() {
    // An open editor is dropped without being written, because the rows under it are about to be
    // replaced.
    dropEditor();
    FlexGrid* g = msfgData;
    const QString part = cboItemName->currentText();
    g->setRows(1);
    if (part.isEmpty()) return;

    std::optional<ui::BusyCursor> busy;
    busy.emplace();
    g->setRedraw(false);
    try {
        const db::Recordset rs = shopfloor::common::queueTimeSteps(Module::shopFloor(), part);
        // The snapshot of the steps as read. saveQueueTimes compares against it to detect changes
        // made elsewhere.
        loaded_ = shopfloor::common::queueTimeSnapshot(rs);
        for (int i = 0; i < rs.RecordCount(); ++i) {
            const int r = g->rows();
            g->setRows(r + 1);
            FormatQueueRow(g, r);
            const QVariant sendMsg = rs.at(i, 4);
            // Field 4 is the alert flag; only a non-NULL 1 ticks the step. Fields 5 and 6 are the
            // hours and minutes.
            g->setTextMatrix(r, kTick, !sendMsg.isNull() && sendMsg.toInt() == 1 ? QStringLiteral("P") : QString());
            g->setTextMatrix(r, kSeq, rs.textAt(i, 1));
            g->setTextMatrix(r, kProc, rs.textAt(i, 2));
            g->setTextMatrix(r, 3, rs.textAt(i, 3));
            g->setTextMatrix(r, kStd, numberText(rs.at(i, 5)));
            g->setTextMatrix(r, kRemind, numberText(rs.at(i, 6)));
        }
    } catch (const platform::NumberedError& e) {
        g->setRedraw(true);
        // The busy cursor is held in an optional so it can be released before the error dialog.
        // Redraw is turned on again in both paths.
        busy.reset();
        ui::ShowError(e);
        return;
    }
    g->setRedraw(true);
}

// ---- ticks and the cell editor ----

void Set_Proc_Remind::msfgData_DblClick() {
    FlexGrid* g = msfgData;
    const int r = g->row();
    // Acts only on a data row in the tick column.
    if (r < 1 || r >= g->rows() || g->col() != kTick) return;
    ToggleGridCheck(g, r);
    // A step just ticked starts at 0 hours and 0 minutes. An unticked step's times are blanked,
    // and save sends NULLs for it anyway.
    const QString times = g->textMatrix(r, kTick).isEmpty() ? QString() : QStringLiteral("0");
    g->setTextMatrix(r, kStd, times);
    g->setTextMatrix(r, kRemind, times);
}

void Set_Proc_Remind::msfgData_Click() {
    FlexGrid* g = msfgData;
    const int r = g->row();
    const int c = g->col();
    if (g->rows() <= 1 || r < 1 || r >= g->rows()) return;
    // Times can be edited only on ticked steps.
    if (g->textMatrix(r, kTick).isEmpty()) return;
    if (c != kStd && c != kRemind) return;
    // The target cell is remembered because the grid's current cell may move before the editor
    // loses focus.
    EditRow = r;
    EditCol = c;
    ShowCellEditor(g, txtValue);
}

bool Set_Proc_Remind::eventFilter(QObject* o, QEvent* e) {
    if (o == txtValue && e->type() == QEvent::FocusOut) txtValue_LostFocus();
    return QWidget::eventFilter(o, e);
}

void Set_Proc_Remind::dropEditor() {
    if (!txtValue->isVisible()) return;
    // closingEditor_ stays set while hiding, so the FocusOut that hide() may cause does not commit
    // the text.
    QScopedValueRollback<bool> guard(closingEditor_, true);
    txtValue->hide();
}

void Set_Proc_Remind::txtValue_LostFocus() {
    // Also called directly by Save. The flag stops re-entry from the FocusOut that hide() below
    // may send, and the visibility check makes a call with no open editor do nothing.
    if (closingEditor_ || !txtValue->isVisible()) return;
    QScopedValueRollback<bool> guard(closingEditor_, true);
    FlexGrid* g = msfgData;
    const QString typed = txtValue->text();
    txtValue->hide();
    if (EditRow < 1 || EditRow >= g->rows()) return;

    // A time that is no number, or a reminder in parts of a minute (the column holds
    // whole minutes), is refused; the cell keeps what it had.
    if (!typed.isEmpty() && !isTime(typed)) {
        ui::msgBox(QStringLiteral("Please enter the time as a number"));
        return;
    }
    // "12.0" passes, since it equals its floor, and save rounds it to 12; "12.5" is refused.
    if (EditCol == kRemind && !typed.isEmpty() && typed.toDouble() != std::floor(typed.toDouble())) {
        ui::msgBox(QStringLiteral("Please enter the Remind time in whole minutes"));
        return;
    }

    const int r = int(EditRow);
    g->setTextMatrix(r, int(EditCol), typed);
    // An empty entry clears the cell, which then reads "0", as does the other time if it was
    // blank.
    if (g->textMatrix(r, kStd).isEmpty()) g->setTextMatrix(r, kStd, QStringLiteral("0"));
    if (g->textMatrix(r, kRemind).isEmpty()) g->setTextMatrix(r, kRemind, QStringLiteral("0"));
    const double limit = g->textMatrix(r, kStd).toDouble() * 60;
    // The reminder stays within the standard time, in whole minutes.
    if (g->textMatrix(r, kRemind).toDouble() > limit)
        g->setTextMatrix(r, kRemind, plainNumber(std::floor(limit + 1e-9)));
}

// ---- save, cancel, exit ----

void Set_Proc_Remind::cmdSave_Click() {
    FlexGrid* g = msfgData;
    if (g->rows() <= 1) return;
    // Commits an open edit before the cells are read. Does nothing when no editor is shown.
    txtValue_LostFocus();  // an edit still open belongs to the save
    if (!ui::confirm(QStringLiteral("Confirm to Save?"))) return;

    std::optional<ui::BusyCursor> busy;
    busy.emplace();
    const QString part = cboItemName->currentText();
    // Typed NULLs, so a step that is unticked or has a blank time is stored as a NULL of the
    // column's type rather than 0.
    const QVariant noHours{QMetaType(QMetaType::Double)};
    const QVariant noMinutes{QMetaType(QMetaType::Int)};
    QVector<shopfloor::common::QueueTimeRow> rows;
    for (int r = 1; r < g->rows(); ++r) {
        const bool ticked = !g->textMatrix(r, kTick).isEmpty();
        const QString hours = g->textMatrix(r, kStd);
        const QString minutes = g->textMatrix(r, kRemind);
        rows.append({g->textMatrix(r, kSeq).toInt(), g->textMatrix(r, kProc), ticked,
                     ticked && !hours.isEmpty() ? QVariant(hours.toDouble()) : noHours,
                     ticked && !minutes.isEmpty() ? QVariant(qRound(minutes.toDouble())) : noMinutes});
    }
    bool saved = false;
    try {
        // Every row is written, or none: none when the steps are no longer as shown.
        saved = shopfloor::common::saveQueueTimes(Module::shopFloor(), part, loaded_, rows, Module::CurrentUserID);
    } catch (const platform::NumberedError& e) {
        busy.reset();
        ui::ShowError(e);
        return;
    }
    if (!saved) {
        busy.reset();
        ui::msgBox(QStringLiteral("Nothing was saved: the route steps of this Part No. or their queue times were "
                                  "changed on another workstation meanwhile. They have been read again; make the "
                                  "changes on them and save again."),
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        // The reload replaces the user's unsaved changes with the stored steps and takes a new
        // snapshot, so the next save is compared against what is stored now.
        cboItemName_Click();
        return;
    }
    ui::msgBox(QStringLiteral("Save successfully"), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("Information"));
    // Reloaded after success too, so loaded_ matches what was just stored.
    cboItemName_Click();
}

void Set_Proc_Remind::cmdCancel_Click() {
    if (cboItemName->count() == 0) return;
    {
        // Signals are blocked while the index is set. The grid is then reloaded once by the call
        // below, which discards unsaved changes.
        const QSignalBlocker quiet(cboItemName);
        cboItemName->setCurrentIndex(0);
    }
    cboItemName_Click();
}

void Set_Proc_Remind::cmdExit_Click() { shell::ExitClosingSharedRs(this); }

}  // namespace shopfloor::settings
