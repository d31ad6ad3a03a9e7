// Hardware information: the filter lists, the searches over the usage assignments, the
// failure path and the export.
#include <QtTest>

#include <QComboBox>

#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shopfloor/wip/QY_Hardware.h"
#include "support/Drive.h"
#include "support/RecordingPrompt.h"
#include "support/RecordingSpreadsheet.h"
#include "support/TestDb.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shopfloor::wip::QY_Hardware;

namespace {

// Each result row as "process/machine/operator id".
QStringList keys(FlexGrid* g) {
    // The columns read are 1 (process), 2 (machine) and 8 (the operator id), which holds the id
    // even when the name column is empty.
    QStringList t;
    for (int r = 1; r < g->rows(); ++r)
        t << g->textMatrix(r, 1) + "/" + g->textMatrix(r, 2) + "/" + g->textMatrix(r, 8);
    return t;
}

}  // namespace

class TestHardware : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> db_;

private slots:
    // Machines MC1 (line L1) and MC2 (L2); MC3's line is gone and MC9 was never a machine.
    // GONE is no user; OPERATR8 has an id of the full 8 characters.
    void init() {
        db_ = std::make_unique<TestDb>();
        TestDb& db = *db_;
        db.exec("INSERT INTO user_list (user_id, user_name, user_group) VALUES ('OP1', 'Operator One', 'PROD'), "
                "('OPERATR8', 'Eight Chars', 'PROD')");
        db.exec("INSERT INTO proc_list (proc_id, proc_desc) VALUES ('10100', 'PRINTING'), ('20100', 'SINTERING'), "
                "('30100', 'MARKING')");
        db.exec("INSERT INTO line_master (line_id, line_desc) VALUES ('L1', 'Line One'), ('L2', 'Line Two')");
        db.exec("INSERT INTO mc_master (mc_id, line_id) VALUES ('MC1', 'L1'), ('MC2', 'L2'), ('MC3', 'LX')");
        // Of these six rows, MC9's drops out because it has no mc_master row. MC3's drops out
        // because its line LX has no line_master row. A search over everything therefore yields
        // four rows.
        db.exec("INSERT INTO equip_list (proc_id, mc_id, operator, gw21_ip, dt200_id) VALUES "
                "('10100', 'MC1', 'OPERATR8', '10.0.0.1', NULL), ('10100', 'MC1', 'OP1', '10.0.0.1', 'N1'), "
                "('20100', 'MC2', 'GONE', NULL, NULL), ('20100', 'MC9', 'OP1', '10.0.0.2', NULL), "
                "('30100', 'MC3', 'OP1', '10.0.0.2', NULL), ('30100', 'MC2', 'OP1', '10.0.0.2', NULL)");
        db.installAsHRConn();
    }
    void cleanup() {
        shell::unloadAllScreens();
        Module::resetState();
        db_.reset();
    }

    void opensWithItsListsAndNoSearch() {
        RecordingPrompt p;
        QY_Hardware w;
        QCOMPARE(w.windowTitle(), QString("Enquiry - Hardware Information"));
        // The machine list holds mc_master's three machines: MC3 is offered though searches on it
        // find nothing, and MC9 is not offered.
        QCOMPARE(support::items(w.cboProc), (QStringList{"<ALL>", "10100", "20100", "30100"}));
        QCOMPARE(support::items(w.cboMC), (QStringList{"<ALL>", "MC1", "MC2", "MC3"}));
        // Each entry pads the user id to 8 characters before " - " and the name, so "OP1" gets
        // five spaces and "OPERATR8" none. 'GONE' is no user and is not offered.
        QCOMPARE(support::items(w.cboOperator),
                 (QStringList{"<ALL>", "OP1      - Operator One", "OPERATR8 - Eight Chars"}));
        // The trailing empty entry stands for rows that have no terminal.
        QCOMPARE(support::items(w.cboGW21), (QStringList{"<ALL>", "10.0.0.1", "10.0.0.2", ""}));
        QCOMPARE(w.msfginfo->rows(), 1);
        // The ninth column, headed "OperatorID", keeps the id beside the name column.
        QCOMPARE(w.msfginfo->cols(), 9);
        QCOMPARE(w.msfginfo->textMatrix(0, 8), QString("OperatorID"));
        // Before any search, export shows "No data can be found", worded differently from the
        // material window's message.
        support::press(w.cmdExport);
        QCOMPARE(p.texts(), QStringList{"No data can be found"});
        QCOMPARE(p.messages.last().icon, ui::Icon::Information);
    }

    void search_data() {
        QTest::addColumn<QString>("proc");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("rows");
        const QString all = "<ALL>";
        // The four rows come out ordered by process, then machine, then operator id.
        QTest::newRow("everything whose machine and line exist")
            << all << all << all << all
            << QStringList{"10100/MC1/OP1", "10100/MC1/OPERATR8", "20100/MC2/GONE", "30100/MC2/OP1"};
        QTest::newRow("a process") << "10100" << all << all << all
                                   << QStringList{"10100/MC1/OP1", "10100/MC1/OPERATR8"};
        QTest::newRow("a machine") << all << "MC2" << all << all << QStringList{"20100/MC2/GONE", "30100/MC2/OP1"};
        QTest::newRow("a machine without its line") << all << "MC3" << all << all << QStringList();
        // The entry is picked by its full text; with an 8-character id there is no padding between
        // the id and " - ".
        QTest::newRow("an operator of 8 characters")
            << all << all << all << "OPERATR8 - Eight Chars" << QStringList{"10100/MC1/OPERATR8"};
        QTest::newRow("a terminal") << all << all << "10.0.0.2" << all << QStringList{"30100/MC2/OP1"};
        QTest::newRow("the empty terminal entry: no terminal")
            << all << all << "" << all << QStringList{"20100/MC2/GONE"};
        QTest::newRow("process and operator")
            << "30100" << all << all << "OP1      - Operator One" << QStringList{"30100/MC2/OP1"};
        // 10100 is set up only on MC1, so no row matches.
        QTest::newRow("nothing matches") << "10100"
                                         << "MC2" << all << all << QStringList();
    }
    void search() {
        QFETCH(QString, proc);
        QFETCH(QString, machine);
        QFETCH(QString, terminal);
        QFETCH(QString, user);
        QFETCH(QStringList, rows);
        RecordingPrompt p;
        QY_Hardware w;
        QVERIFY(support::pick(w.cboProc, proc));
        QVERIFY(support::pick(w.cboMC, machine));
        QVERIFY(support::pick(w.cboGW21, terminal));
        QVERIFY(support::pick(w.cboOperator, user));
        support::press(w.cmdSearch);
        QCOMPARE(keys(w.msfginfo), rows);
        // An empty result shows no message here, as the "nothing matches" row checks, unlike the
        // material window.
        QCOMPARE(p.texts(), QStringList());
    }

    // An operator who is no user keeps the row, with the name empty and the id hidden beside it.
    void rowCells() {
        RecordingPrompt p;
        QY_Hardware w;
        // All filters stay at their default "<ALL>", giving the four rows of the first search row.
        support::press(w.cmdSearch);
        FlexGrid* g = w.msfginfo;
        QStringList first, gone;
        for (int c = 0; c < 9; ++c) {
            first << g->textMatrix(1, c);
            gone << g->textMatrix(3, c);
        }
        // Column 0 is empty, column 3 is the operator name, column 6 the terminal and column 7 the
        // node id from dt200_id.
        QCOMPARE(first, (QStringList{"", "10100", "MC1", "Operator One", "L1", "Line One", "10.0.0.1", "N1", "OP1"}));
        QCOMPARE(gone, (QStringList{"", "20100", "MC2", "", "L2", "Line Two", "", "", "GONE"}));
    }

    // A failing search says so with the error box; the grid keeps only its header row.
    void failedSearch() {
        RecordingPrompt p;
        QY_Hardware w;
        support::press(w.cmdSearch);
        // Five rows are the header plus the four assignments.
        QCOMPARE(w.msfginfo->rows(), 5);
        db_->exec("DROP TABLE line_master");
        support::press(w.cmdSearch);
        QCOMPARE(w.msfginfo->rows(), 1);
        QCOMPARE(p.messages.size(), 1);
        QVERIFY(p.lastText().endsWith(" ..."));
        QCOMPARE(p.messages.last().icon, ui::Icon::Exclamation);
        // The failure box uses the title "Information" even though its icon is the exclamation.
        QCOMPARE(p.messages.last().title, QString("Information"));
    }

    void exportCells() {
        RecordingPrompt p;
        RecordingSpreadsheet xl;
        QY_Hardware w;
        support::press(w.cmdSearch);
        support::press(w.cmdExport);
        QCOMPARE(p.texts(), QStringList{"Confirm to export?"});
        QVERIFY(xl.shown());
        // The sheet has no title rows: the headers go in row 1, and grid cell (r, c) goes to sheet
        // cell (r + 1, c - 1). So cell (5, 8) is grid row 4's operator id, OP1 of 30100/MC2.
        QCOMPARE(xl.rowTexts(1), (QStringList{"Process ID", "Machine ID", "Operator", "Line ID", "Description",
                                              "Data Terminal", "Node ID", "OperatorID"}));
        QCOMPARE(xl.rowTexts(2),
                 (QStringList{"10100", "MC1", "Operator One", "L1", "Line One", "10.0.0.1", "N1", "OP1"}));
        QCOMPARE(xl.cell(5, 8), QString("OP1"));
        QVERIFY(!xl.hasCell(6, 1));
        QVERIFY(!xl.isNumber(2, 1));
        // Only the header row uses size 14; the data rows keep the default size.
        QCOMPARE(xl.fontSize(1, 3), 14.0);
        QCOMPARE(xl.fontSize(2, 3), spreadsheet::kDefaultFontSize);
        QCOMPARE(xl.frozenRow(), 1);
        QCOMPARE(xl.alignment(5, 1), spreadsheet::HAlign::Left);
        // Column 1 is left-aligned, while column 2 keeps the general alignment.
        QCOMPARE(xl.alignment(5, 2), spreadsheet::HAlign::General);
        QCOMPARE(xl.autofits(), QList<spreadsheet::Range>{spreadsheet::Range(1, 1, 5, 8)});
        QVERIFY(!xl.wrapText(2, 2));
    }

    // No to the question writes nothing.
    void exportDeclined() {
        RecordingPrompt p;
        RecordingSpreadsheet xl;
        QY_Hardware w;
        support::press(w.cmdSearch);
        // The queued No answers the "Confirm to export?" question.
        p.answers.enqueue(ui::Answer::No);
        support::press(w.cmdExport);
        QCOMPARE(xl.workbookCount(), 0);
    }
};

QTEST_MAIN(TestHardware)
#include "test_hardware.moc"
