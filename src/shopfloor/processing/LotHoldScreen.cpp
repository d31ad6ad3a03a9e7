/*
 * Builds the window that the hold and release screens share from a Look description, then fills,
 * ticks and checks it for the subclass. A subclass supplies loadList, which hands its query result
 * to showLots. showLots keeps a copy of the result so that grid row r maps to result row r - 1,
 * and resets the write button and the password. Double-clicking a data row toggles its tick in
 * column 0, and each double-click turns the write button on exactly when some row is ticked.
 * Before writing, the subclass calls passwordConfirmed to check the logged-in user's password
 * again.
 */
#include "shopfloor/processing/LotHoldScreen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "shell/frame/Module.h"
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
using shell::twipsToPixels;

namespace shopfloor::processing {

LotHoldScreen::LotHoldScreen(const Look& look, QWidget* parent) : QWidget(parent) {
    setObjectName(look.name);
    setWindowTitle(look.caption);
    resize(SysConfig::tw(look.widthTwips), SysConfig::tw(look.heightTwips));
    setFont(shell::makeFont(QStringLiteral("Tahoma"), 9.6));

    msfgInfo = new FlexGrid(QStringLiteral("msfgInfo"), this);
    msfgInfo->setAccessibleName(look.gridName);
    msfgInfo->setMinimumSize(twipsToPixels(look.gridWidthTwips), twipsToPixels(6210) / 2);

    auto* caption = new QLabel(QStringLiteral("User Password"), this);
    caption->setFont(shell::makeFont(QStringLiteral("Arial"), 9, true));
    QPalette p = caption->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 0xC0));
    caption->setPalette(p);
    txtPWD = new QLineEdit(this);
    txtPWD->setObjectName(QStringLiteral("txtPWD"));
    txtPWD->setEchoMode(QLineEdit::Password);
    txtPWD->setFont(shell::makeFont(QStringLiteral("Arial"), 9));
    caption->setBuddy(txtPWD);
    txtPWD->setAccessibleName(QStringLiteral("User Password"));

    // Unlike Cancel and Exit, the write button gets no click connection in this constructor; its
    // name and caption come from the Look.
    write_ = shell::makeShapeButton(look.writeName, look.writeCaption, this);
    cmdCancel = shell::makeShapeButton(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), this);
    cmdExit = shell::makeShapeButton(QStringLiteral("cmdExit"), QStringLiteral("&Exit"), this);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(caption);
    bottom->addWidget(txtPWD);
    bottom->addStretch(1);
    bottom->addWidget(write_);
    bottom->addWidget(cmdCancel);
    bottom->addWidget(cmdExit);
    auto* main = new QVBoxLayout(this);
    main->addWidget(msfgInfo, 1);
    main->addLayout(bottom);

    connect(msfgInfo, &FlexGrid::doubleClicked, this, &LotHoldScreen::msfgInfo_DblClick);
    connect(cmdCancel, &QPushButton::clicked, this, &LotHoldScreen::cmdCancel_Click);
    connect(cmdExit, &QPushButton::clicked, this, &LotHoldScreen::cmdExit_Click);

    // The grid: one header row, seven centred columns, column 0 the tick.
    FormatFlexGrid(msfgInfo, true);
    msfgInfo->setFixedCols(0);
    // Only the header row at first; showLots appends one row per lot.
    msfgInfo->setRows(1);
    msfgInfo->setCols(7);
    msfgInfo->setFixedRows(1);
    // Headers and widths past the end of the Look's lists come out as empty text and width 0,
    // because value() returns a default for an out-of-range index.
    for (int c = 0; c < 7; ++c) {
        msfgInfo->setTextMatrix(0, c, look.headers.value(c));
        msfgInfo->setColWidth(c, look.widthsTwips.value(c));
        msfgInfo->setColAlignment(c, Qt::AlignCenter);
    }
    shell::PlaceChildForm(this);
}

void LotHoldScreen::showLots(const db::Recordset& rs) {
    // listedLots hands this copy to the writes, so it must stay in step with the grid rows.
    listed_ = rs;
    msfgInfo->setRows(1);
    // The grid is hidden while rows are appended and shown again once it is full.
    msfgInfo->hide();
    for (int r = 0; r < rs.RecordCount(); ++r) {
        // Each row is appended after the last, so result row r lands in grid row r + 1; for
        // example, the first result row goes to grid row 1.
        const int row = msfgInfo->rows();
        msfgInfo->setRows(row + 1);
        StripeGridRow(msfgInfo, row);
        // Column 0 is left empty, so every lot starts unticked; fields 0 to 5 fill columns 1 to 6.
        for (int f = 0; f < 6; ++f) msfgInfo->setTextMatrix(row, f + 1, rs.textAt(r, f));
    }
    msfgInfo->show();
    write_->setEnabled(false);
    unsetCursor();
    txtPWD->clear();
}

QVector<int> LotHoldScreen::tickedRows() const {
    QVector<int> out;
    // Row 0 is the header and is skipped; any non-empty tick cell counts, whatever its text.
    for (int r = 1; r < msfgInfo->rows(); ++r)
        if (!msfgInfo->textMatrix(r, 0).isEmpty()) out << r;
    return out;
}

void LotHoldScreen::msfgInfo_DblClick() {
    const int r = msfgInfo->rowSel();
    if (msfgInfo->textMatrix(r, 0) == QLatin1String("A")) return;  // the header
    // A ticked row is cleared here directly, and an empty one is ticked by ToggleGridCheck.
    if (!msfgInfo->textMatrix(r, 0).isEmpty()) msfgInfo->setTextMatrix(r, 0, QString());
    else ToggleGridCheck(msfgInfo, r);
    // Every row is counted again, so the button follows the ticks.
    write_->setEnabled(!tickedRows().isEmpty());
}

bool LotHoldScreen::passwordConfirmed() {
    // An empty box stops the write before any database call.
    if (txtPWD->text().isEmpty()) {
        ui::msgBox(QStringLiteral("Please enter password for verification"));
        txtPWD->setFocus();
        return false;
    }
    bool ok = false;
    try {
        // A numbered error from the check is shown and counts as a refusal, so no write follows.
        ok = Module::CheckLogin(Module::CurrentUserID, txtPWD->text());
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return false;
    }
    if (!ok) {
        ui::msgBox(Module::kLoginRefusedText, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Information"));
        // The wrong text is selected so that the next typing replaces it.
        txtPWD->selectAll();
        txtPWD->setFocus();
    }
    return ok;
}

// Cancel drops the ticks by reading the list again; showLots rebuilds the grid unticked.
void LotHoldScreen::cmdCancel_Click() { loadList(); }

void LotHoldScreen::cmdExit_Click() { shell::ExitClosingSharedRs(this); }

}  // namespace shopfloor::processing
