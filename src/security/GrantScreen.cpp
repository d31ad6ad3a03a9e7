/*
 * Edits which functions or shop-floor processes a user group is granted, for the screens built on
 * GrantScreen. The grid lists every id from the Setup's list statement in columns 1 and 2, column
 * 0 carries the tick, and row 0 is the header. Choosing a group in cboGroup runs markGrants, which
 * reads that group's grants and ticks the lines whose ids match by grantKey. Save gathers the
 * listed and ticked ids and passes them to SaveGrants, which rewrites the group's rows in one
 * transaction; markGrants then reloads the ticks from the database. Member screens call Form_Load
 * once built, because it creates the grid columns and loads both lists.
 */
#include "security/GrantScreen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "platform/Transaction.h"
#include "shell/frame/Module.h"
#include "shell/frame/RegionalTime.h"
#include "shell/frame/ScreenFrame.h"
#include "shell/frame/Shell.h"
#include "shell/frame/SysConfig.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ScreenKit.h"

namespace Module = shell::Module;
namespace SysConfig = shell::SysConfig;
using shell::FlexGrid;
using shell::FormatFlexGrid;
using shell::StripeGridRow;
using shell::ToggleGridCheck;

namespace security {

namespace {

// Grant ids compare as the personnel database compares them: without regard to case
// or to trailing blanks. The permission checks match them the same way.
QString grantKey(const QString& id) {
    // Example: "f01  " becomes "F01", so it matches a stored "F01". Only trailing spaces are
    // dropped; leading ones stay part of the key.
    QString k = id.toUpper();
    while (k.endsWith(QLatin1Char(' '))) k.chop(1);
    return k;
}

// Information box with only an OK button and no icon, used for the screen's prompts and results.
void ok(const QString& text) { ui::msgBox(text, ui::Buttons::Ok, ui::Icon::None); }

}  // namespace

// ---- the grant tables ----

db::Recordset groupGrants(const db::Session& s, GrantKind kind, const QString& group) {
    // Both statements order by id, and markGrants reads only their first column.
    return kind == GrantKind::Function
               ? s.query(QStringLiteral("SELECT func_id FROM function_grant WHERE user_group = ? ORDER BY func_id"),
                         {group})
               : s.query(QStringLiteral("SELECT proc_id FROM proc_grant WHERE user_group = ? ORDER BY proc_id"),
                         {group});
}

std::optional<platform::NumberedError> SaveGrants(const db::Session& s, GrantKind kind, const QString& group,
                                                  const QStringList& listed, const QStringList& ticked,
                                                  const QString& user, const QString& time) {
    const bool functions = kind == GrantKind::Function;
    // A platform::NumberedError raised inside the lambda comes back as the returned value; on
    // success the result is empty.
    return ui::CaptureError([&] {
        db::Transaction t(s);
        QSet<QString> lines;
        // Keys of every id shown on the screen. A stored grant whose key is here was either ticked
        // again or unticked by the user, so it is not carried over from kept.
        for (const QString& id : listed) lines.insert(grantKey(id));
        // Read before the DELETE so that grants the screen cannot show keep their stored
        // update_user and update_time.
        const db::Recordset kept =
            functions ? s.query(QStringLiteral("SELECT func_id, update_user, update_time FROM function_grant "
                                               "WHERE user_group = ?"),
                                {group})
                      : s.query(QStringLiteral("SELECT proc_id, update_user, update_time FROM proc_grant "
                                               "WHERE user_group = ?"),
                                {group});
        if (functions) s.execute(QStringLiteral("DELETE FROM function_grant WHERE user_group = ?"), {group});
        else s.execute(QStringLiteral("DELETE FROM proc_grant WHERE user_group = ?"), {group});
        const QString insert =
            functions
                ? QStringLiteral("INSERT INTO function_grant      (func_id, user_group, update_user, update_time) "
                                 "VALUES (?, ?, ?, ?)")
                : QStringLiteral("INSERT INTO proc_grant      (proc_id, user_group, update_user, update_time) "
                                 "VALUES (?, ?, ?, ?)");
        QSet<QString> written;
        // Duplicates by key are written once, in the first spelling seen. Example: ticked {"F01",
        // "f01 "} inserts only "F01".
        for (const QString& id : ticked) {
            if (written.contains(grantKey(id))) continue;
            written.insert(grantKey(id));
            s.execute(insert, {id, group, user, time});
        }
        // Example: listed {F01, F02}, ticked {F01}, stored {F01, F02, F09}. F01 is written anew by
        // user at time, F02 is dropped as unticked, and F09, which has no line, is written again
        // with its stored writer and time.
        for (int i = 0; i < kept.RecordCount(); ++i) {
            const QString id = kept.textAt(i, 0);
            if (lines.contains(grantKey(id)) || written.contains(grantKey(id))) continue;
            written.insert(grantKey(id));
            s.execute(insert, {id, group, kept.at(i, 1), kept.at(i, 2)});
        }
        // Nothing written above is kept without this commit.
        t.commit();
    });
}

// ---- the screen ----

GrantScreen::GrantScreen(const Setup& setup, QWidget* parent) : QWidget(parent), setup_(setup) {
    setObjectName(setup.windowName);
    setWindowTitle(setup.caption);
    // The Setup gives sizes in twips, which SysConfig::tw converts before resizing.
    resize(SysConfig::tw(setup.widthTwips), SysConfig::tw(setup.heightTwips));

    cboGroup = new QComboBox(this);
    cboGroup->setObjectName(QStringLiteral("cboGroup"));
    cboGroup->setEditable(false);
    Label2 = new QLabel(QStringLiteral("User Group"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setBuddy(cboGroup);
    cboGroup->setAccessibleName(QStringLiteral("User Group"));
    auto* top = new QHBoxLayout;
    top->addWidget(Label2);
    top->addWidget(cboGroup, 1);

    grid = new FlexGrid(setup.gridName, this);
    grid->setAccessibleName(shell::CaptionSubject(windowTitle()));

    cmdSave = shell::makeShapeButton(QStringLiteral("cmdSave"), setup.saveCaption, this);
    cmdCancel = shell::makeShapeButton(QStringLiteral("cmdCancel"), setup.cancelCaption, this);
    cmdExit = shell::makeShapeButton(QStringLiteral("cmdExit"), setup.exitCaption, this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdExit);
    buttons->addStretch(1);

    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(grid, 1);
    main->addLayout(buttons);

    // Any change of the current group re-marks the ticks, unless signals are blocked at the time.
    connect(cboGroup, &QComboBox::currentIndexChanged, this, [this] { markGrants(cboGroup->currentText()); });
    connect(grid, &FlexGrid::doubleClicked, this, &GrantScreen::toggleSelectedLine);
    connect(cmdSave, &QPushButton::clicked, this, &GrantScreen::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &GrantScreen::cmdCancel_Click);
    connect(cmdExit, &QPushButton::clicked, this, &GrantScreen::cmdExit_Click);
}

// initGrid has to run first, because loading writes to columns 1 and 2, which exist only after
// setCols(3). A database failure while loading is shown, not passed on, and the grid keeps
// whatever was filled so far.
void GrantScreen::Form_Load() {
    shell::PlaceChildForm(this);
    initGrid();
    try {
        loadGroupsAndList();
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

void GrantScreen::initGrid() {
    FormatFlexGrid(grid, true);
    grid->clear();
    grid->setRows(1);
    grid->setCols(3);
    // toggleSelectedLine recognises the header row by this "A" in column 0.
    grid->setTextMatrix(0, 0, QStringLiteral("A"));
    grid->setTextMatrix(0, 1, setup_.idTitle);
    grid->setTextMatrix(0, 2, setup_.descTitle);
    grid->setColWidth(0, 500);
    grid->setColWidth(1, setup_.idWidth);
    grid->setColWidth(2, setup_.descWidth);
    grid->setColAlignment(0, Qt::AlignCenter);
    grid->setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    grid->setColAlignment(2, Qt::AlignLeft | Qt::AlignVCenter);
}

void GrantScreen::loadGroupsAndList() {
    {
        // Blocked so that clearing and refilling the list does not run markGrants once for every
        // item added.
        const QSignalBlocker quiet(cboGroup);
        cboGroup->clear();
        cboGroup->addItem(QString());
        const db::Recordset groups = Module::personnel().query(
            "SELECT user_group " + QStringLiteral(" FROM user_group ") + "ORDER BY user_group");
        for (int i = 0; i < groups.RecordCount(); ++i) cboGroup->addItem(groups.textAt(i, 0));
    }
    // Choosing the empty entry marks for no group.
    cboGroup->setCurrentIndex(0);
    // Called directly because setCurrentIndex(0) emits nothing when the index is already 0, as it
    // is after the blocked refill. With the empty group this only clears column 0.
    markGrants(cboGroup->currentText());

    // listOnShopFloor chooses the connection that runs listSql, while groups and grants are always
    // read from personnel.
    const db::Recordset rs =
        setup_.listOnShopFloor ? Module::shopFloor().query(setup_.listSql) : Module::personnel().query(setup_.listSql);
    // Redraw stays off while lines are added one by one. setRows(1) drops the previous lines and
    // keeps the header.
    grid->setRedraw(false);
    grid->setRows(1);
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const int r = grid->rows();
        grid->setRows(r + 1);
        StripeGridRow(grid, r);
        grid->setTextMatrix(r, 1, rs.textAt(i, 0));
        grid->setTextMatrix(r, 2, rs.textAt(i, 1));
    }
    grid->setRedraw(true);
}

// Any non-empty text counts, including the header's "A", so callers start from row 1.
bool GrantScreen::isTicked(int row) const { return !grid->textMatrix(row, 0).isEmpty(); }

// Writes the mark through the current cell, because the font settings apply only to that cell.
// isTicked sees any non-empty text as ticked.
void GrantScreen::tick(int row) {
    grid->setRow(row);
    grid->setCol(0);
    grid->setCellFontBold(false);
    grid->setCellFontSize(12);
    grid->setCellFontName(QStringLiteral("Wingdings 2"));
    grid->setText(QStringLiteral("P"));
}

void GrantScreen::markGrants(const QString& group) {
    try {
        // Data lines are rows 1 to rows()-1. With only the header present, lines is 0 and both
        // loops do nothing.
        const int lines = grid->rows() - 1;
        if (group.isEmpty()) {
            for (int r = 1; r <= lines; ++r) grid->setTextMatrix(r, 0, QString());
            return;
        }
        const db::Recordset rs = groupGrants(Module::personnel(), setup_.kind, group);
        // Every grant of the group shows, whether or not the grants before it have a line.
        QSet<QString> granted;
        for (int i = 0; i < rs.RecordCount(); ++i) granted.insert(grantKey(rs.textAt(i, 0)));
        // Each line is cleared before it is checked, so ticks from the previous group or unsaved
        // edits do not survive.
        for (int r = 1; r <= lines; ++r) {
            grid->setTextMatrix(r, 0, QString());
            if (granted.contains(grantKey(grid->textMatrix(r, 1)))) tick(r);
        }
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
}

void GrantScreen::toggleSelectedLine() {
    // With no group chosen there is nothing to edit, so double-clicks are ignored.
    if (cboGroup->currentText().isEmpty()) return;
    const int r = grid->rowSel();
    if (grid->textMatrix(r, 0) == QLatin1String("A")) return;  // the header
    // A ticked line is unticked by clearing its cell; an empty one is handed to ToggleGridCheck.
    if (isTicked(r)) grid->setTextMatrix(r, 0, QString());
    else ToggleGridCheck(grid, r);
}

void GrantScreen::cmdSave_Click() {
    const QString group = cboGroup->currentText();
    if (group.isEmpty()) {
        ok(QStringLiteral("Please choose a user group first"));
        return;
    }
    if (!ui::confirm(QStringLiteral("Confirm to Save?"))) return;
    QStringList listed, ticked;
    // Every data line goes into listed, so SaveGrants knows which stored grants the user could
    // see; ticked holds only the marked subset.
    for (int r = 1; r < grid->rows(); ++r) {
        listed << grid->textMatrix(r, 1);
        if (isTicked(r)) ticked << grid->textMatrix(r, 1);
    }
    if (const auto failure = SaveGrants(Module::personnel(), setup_.kind, group, listed, ticked, Module::CurrentUserID,
                                        shell::ClientNowText())) {
        // Nothing was changed; the ticks stay as the user left them.
        ui::ShowError(*failure);
        return;
    }
    ok(QStringLiteral("Save Successful"));
    // Reloads from the database so the grid shows what was stored.
    markGrants(group);
}

// Unsaved ticks are dropped by re-reading the current group's grants. With no group, column 0 is
// only cleared.
void GrantScreen::cmdCancel_Click() { markGrants(cboGroup->currentText()); }

void GrantScreen::cmdExit_Click() { shell::ExitClosingSharedRs(this); }

}  // namespace security
