/*
 * Shows each room's water and electricity readings from rom_rent_dbf in a grid and updates them
 * from an Excel sheet. loadList rebuilds the grid from the table and enables export only when rows
 * exist. ImportPowerLimit reads the first sheet from its second row and matches each row to a
 * table row by period, hostel and room. It updates the readings inside one transaction, and
 * unmatched rows are written to the day log. After a successful import the grid is reloaded so the
 * changes show.
 */
#include "dormitory/OPT_Import_Power.h"

#include <QDate>
#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <new>

#include "dormitory/DormLook.h"
#include "platform/BusyCursor.h"
#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/SheetReader.h"
#include "platform/SpreadsheetError.h"
#include "platform/Transaction.h"
#include "shell/frame/DayLog.h"
#include "shell/frame/Module.h"
#include "shell/frame/ScreenFrame.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridExport.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ScreenKit.h"

namespace Module = shell::Module;
using shell::DayLogPath;
using shell::FlexGrid;
using shell::FormatFlexGrid;
using shell::StripeGridRow;
using shell::twipsToPixels;
using shell::WriteLog;

namespace dormitory {

namespace {

// Twelve headings: column 0 is left blank and given zero width, and the other eleven follow
// loadList's select list in order.
const char* const kHeadings[] = {"",         "期间",     "宿舍号",     "房间号",     "参与人数", "上月冷水",
                                 "本月冷水", "冷水额度", "上月电度数", "本月电度数", "用电额度", "备注"};
constexpr int kCols = 12;

}  // namespace

OPT_Import_Power::OPT_Import_Power(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OPT_Import_Power"));
    setWindowTitle(QString::fromUtf8("Operation - 2009-11月宿舍水电抄表记录"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    resize(twipsToPixels(12876), twipsToPixels(6672));
    shell::setFrame(this, shell::Frame::SizableNoBox);

    cmdImport = makeButton(QStringLiteral("cmdImport"), QStringLiteral("&Import"), this);
    cmdExport = makeButton(QStringLiteral("cmdExport"), QStringLiteral("E&xport"), this);
    cmdExit = makeButton(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), this);
    msfgPowerLimit = new FlexGrid(QStringLiteral("msfgPowerLimit"), this);
    msfgPowerLimit->setAccessibleName(shell::CaptionSubject(windowTitle()));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdImport);
    buttons->addStretch();
    buttons->addWidget(cmdExport);
    buttons->addWidget(cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(msfgPowerLimit, 1);

    connect(cmdImport, &QPushButton::clicked, this, &OPT_Import_Power::cmdImport_Click);
    connect(cmdExport, &QPushButton::clicked, this, &OPT_Import_Power::cmdExport_Click);
    connect(cmdExit, &QPushButton::clicked, this, &OPT_Import_Power::cmdExit_Click);

    shell::PlaceChildForm(this);
    loadList();
}

// The rooms' rows, so that the user sees what an import changed.
void OPT_Import_Power::loadList() {
    FlexGrid* g = msfgPowerLimit;
    g->clear();
    g->setRows(1);
    g->setCols(kCols);
    FormatFlexGrid(g, true);
    for (int c = 0; c < kCols; ++c) {
        g->setTextMatrix(0, c, QString::fromUtf8(kHeadings[c]));
        g->setColWidth(c, c == 0 ? 0 : 1100);
        // Column 2 holds the hostel code and is left-aligned; all other columns are centred.
        g->setColAlignment(c, c == 2 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    }
    try {
        const db::Recordset rs = Module::personnel().query(
            QStringLiteral("SELECT periodname, hostel_code, room_dbf, num,c1,c2,c16,c7,c8,c18,memo ") +
            " FROM rom_rent_dbf " + "ORDER BY periodname asc");
        // Redraw is off while rows are added one by one and is restored both after the loop and in
        // the error path, so a failed query never leaves the grid frozen.
        g->setRedraw(false);
        for (int r = 0; r < rs.RecordCount(); ++r) {
            g->setRows(g->rows() + 1);
            const int n = g->rows() - 1;
            StripeGridRow(g, n);
            // Query column c lands in grid column c+1, which keeps the hidden column 0 empty.
            for (int c = 0; c < 11; ++c) g->setTextMatrix(n, c + 1, rs.textAt(r, c));
        }
        g->setRedraw(true);
    } catch (const platform::NumberedError& e) {
        g->setRedraw(true);
        ui::ShowError(e);
    }
    // Export needs at least one data row beyond the heading row.
    cmdExport->setEnabled(g->rows() > 1);
}

void OPT_Import_Power::cmdImport_Click() { ImportPowerLimit(); }
void OPT_Import_Power::cmdExit_Click() { shell::ExitClosingSharedRs(this); }

void OPT_Import_Power::cmdExport_Click() {
    shell::ExportGridToExcel(msfgPowerLimit,
                             shell::ExportChoices::list(shell::ExportChoices::EmptyGrid::Silent,
                                                        QStringLiteral("Confirm to export?"), 0, false));
}

void OPT_Import_Power::ImportPowerLimit() {
    const QString path = ui::prompt().openFileName(QString(), QStringLiteral("Excel Files (*.xls)"), QDir::homePath());
    // A cancelled dialog returns an empty path, and nothing is read or written.
    if (path.isEmpty()) return;

    int updated = 0;
    int notFound = 0;
    QString failure;
    {
        // The busy cursor lives only in this block, so it is gone before any message box appears.
        ui::BusyCursor busy;
        try {
            const auto sheet = spreadsheet::openFirstSheet(path);
            // The rows land together: a failure leaves the table as it was.
            db::Transaction tx(Module::personnel());
            // Data starts at sheet row 2, and the first row whose column 1 is blank after trimming
            // ends the import.
            for (int row = 2; !sheet->text(row, 1).trimmed().isEmpty(); ++row) {
                QStringList v;
                // Cells 1 to 9 become v[0] to v[8]: period, hostel and room form the key, and the
                // next six are written to num, c1, c16, c7, c18 and memo.
                for (int c = 1; c <= 9; ++c) v << sheet->text(row, c).trimmed();
                const QVariantList key{v[0], v[1], v[2]};
                const int count = Module::personnel()
                                      .scalar(QStringLiteral("select count(*) from rom_rent_dbf where periodname=?") +
                                                  " and hostel_code=? and room_dbf=?",
                                              key)
                                      .toInt();
                // Only existing rows are updated; the import never inserts a room.
                if (count > 0) {
                    Module::personnel().execute(
                        QStringLiteral("update rom_rent_dbf set num=?,c1=?,c16=?,c7=?,c18=?,memo=? ") +
                            "where periodname=? and hostel_code=? and room_dbf=?",
                        {v[3], v[4], v[5], v[6], v[7], v[8], v[0], v[1], v[2]});
                    ++updated;
                } else {
                    // The log line carries the row's ninth cell, the memo value; the row is
                    // counted but nothing is written for it.
                    WriteLog(QStringLiteral("Cannot found the Line ID ") + v[8]);
                    ++notFound;
                }
                // Reaching kLastSheetRow after that row is processed throws, which leaves the try
                // block before the commit, so no row of the run is kept.
                if (row == OPT_Import_Power::kLastSheetRow) throw db::DbError(6, QStringLiteral("Overflow"));
            }
            tx.commit();
        } catch (const spreadsheet::Error& e) {
            failure = e.description();
        } catch (const platform::NumberedError& e) {
            failure = e.description();
        } catch (const std::bad_alloc&) {
            // A workbook too big for this workstation: the rows roll back like any failure.
            failure = QStringLiteral("Out of memory");
        }
    }
    // On any failure the counts are not shown and the grid is not reloaded.
    if (!failure.isEmpty()) {
        ui::msgBox(failure, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Information"));
        return;
    }
    // Both messages can appear for one file: the updated count first, then the day log path when
    // some rows had no match.
    if (updated > 0) ui::msgBox(QStringLiteral("The success import ") + QString::number(updated) + " records.");
    if (notFound > 0)
        ui::msgBox(QStringLiteral("Please check the error log file ") +
                   QDir::toNativeSeparators(DayLogPath(QDate::currentDate())));
    loadList();
}

}  // namespace dormitory
