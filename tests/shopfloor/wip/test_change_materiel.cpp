// Material changing information: the default period and its rules, the filter lists, the
// searches, the changes whose user or material was deleted since, failures and the export.
#include <QtTest>

#include <QComboBox>
#include <QDateTimeEdit>

#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shopfloor/wip/QY_CHANGEMATERIEL.h"
#include "support/Drive.h"
#include "support/RecordingPrompt.h"
#include "support/RecordingSpreadsheet.h"
#include "support/TestDb.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shopfloor::wip::QY_CHANGEMATERIEL;

namespace {

// Each result row as "material/process/machine/part".
QStringList keys(FlexGrid* g) {
    // Row 0 is the header, which is the only row when nothing was found, so the loop starts at 1.
    QStringList t;
    // The joined order is column 5 (material), 2 (process), 3 (machine) and 4 (part); rowCells
    // shows column 1 holds the change time and column 0 stays empty.
    for (int r = 1; r < g->rows(); ++r)
        t << QStringList{g->textMatrix(r, 5), g->textMatrix(r, 2), g->textMatrix(r, 3), g->textMatrix(r, 4)}.join('/');
    return t;
}

// Every seeded chg_time falls in January 2024; s defaults to 0 because most bounds are whole
// minutes.
QDateTime at(int day, int h, int m, int s = 0) { return QDateTime(QDate(2024, 1, day), QTime(h, m, s)); }

QDateTime nowToTheSecond() {
    const QDateTime t = QDateTime::currentDateTime();
    // Milliseconds are dropped, so the bounds checks in opens and pickerRules pass only if the
    // picker also holds whole seconds.
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

}  // namespace

class TestChangeMateriel : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> db_;

    // From is set before To. This works because the default To is the current time, later than
    // every date used here, so no picker rule pulls From back. The QCOMPAREs fail early if a rule
    // changes either value anyway.
    static void period(QY_CHANGEMATERIEL& w, const QDateTime& from, const QDateTime& to) {
        w.dtpFm->setDateTime(from);
        w.dtpTo->setDateTime(to);
        QCOMPARE(w.dtpFm->dateTime(), from);
        QCOMPARE(w.dtpTo->dateTime(), to);
    }

private slots:
    // C2 was recorded by a user deleted since; material C9 was deleted since.
    void init() {
        // Each test gets a fresh database, and cleanup drops it. The C1 change at 08:00 on day 1
        // sits exactly on the lower bound most searches use, and the C1 change at 08:00 on day 2
        // sits on the upper one.
        db_ = std::make_unique<TestDb>();
        TestDb& db = *db_;
        db.exec("INSERT INTO user_list (user_id, user_name, user_group) VALUES ('OP1', 'Operator One', 'PROD')");
        db.exec("INSERT INTO proj_info (proj_id) VALUES ('PJ')");
        db.exec("INSERT INTO part_info (ltcc_pn, proj_id) VALUES ('PN-A', 'PJ'), ('PN-B', 'PJ')");
        db.exec("INSERT INTO component_list (comp_id, comp_code, vendor_id, vendor_lot_no) VALUES "
                "('C1', 'CODE1', 'V1', 'VL1'), ('C2', 'CODE2', 'V2', 'VL2')");
        db.exec("INSERT INTO component_chg_hist (comp_id, proc_id, ltcc_pn, mc_id, chg_time, update_user) VALUES "
                "('C1', '10100', 'PN-A', 'MC1', '2024-01-01 08:00:00', 'OP1'), "
                "('C2', '10100', 'PN-A', 'MC2', '2024-01-01 09:00:00', 'GONE'), "
                "('C9', '20100', 'PN-A', 'MC1', '2024-01-01 10:00:00', 'OP1'), "
                "('C1', '20100', 'PN-A', 'MC2', '2024-01-02 08:00:00', 'OP1')");
        // This runs before any window is built, because the window fills its lists as soon as it
        // is constructed.
        db.installAsHRConn();
    }
    void cleanup() {
        // Screens are unloaded and the module state is reset before the database goes, so no
        // window is left holding a dropped connection.
        shell::unloadAllScreens();
        Module::resetState();
        db_.reset();
    }

    // Seven days up to the clock, to the second; no search yet.
    void opens_data() {
        QTest::addColumn<bool>("withChanges");
        QTest::newRow("changes recorded: the database's clock") << true;
        QTest::newRow("no change recorded: the workstation's clock") << false;
    }
    void opens() {
        QFETCH(bool, withChanges);
        // With the history empty, the process and machine lists hold only "<ALL>". The part list
        // still shows PN-A and PN-B, so it does not come from the change history.
        if (!withChanges) db_->exec("DELETE FROM component_chg_hist");
        RecordingPrompt p;
        // The window's To value must fall between these two readings taken around construction.
        const QDateTime before = nowToTheSecond();
        QY_CHANGEMATERIEL w;
        const QDateTime after = nowToTheSecond();
        QCOMPARE(w.windowTitle(), QString("Enquiry - Material Changing Information"));
        QVERIFY(w.dtpTo->dateTime() >= before && w.dtpTo->dateTime() <= after);
        QCOMPARE(w.dtpFm->dateTime(), w.dtpTo->dateTime().addDays(-7));
        QCOMPARE(w.dtpFm->displayFormat(), QString("MM/dd/yyyy HH:mm:ss"));
        const QStringList procs = withChanges ? QStringList{"<ALL>", "10100", "20100"} : QStringList{"<ALL>"};
        const QStringList machines = withChanges ? QStringList{"<ALL>", "MC1", "MC2"} : QStringList{"<ALL>"};
        QCOMPARE(support::items(w.cboProc), procs);
        QCOMPARE(support::items(w.cboMC), machines);
        QCOMPARE(support::items(w.cboPartNo), (QStringList{"<ALL>", "PN-A", "PN-B"}));
        // Only the leading "<ALL>" entry of the material list is checked.
        QCOMPARE(support::items(w.cboComp).first(), QString("<ALL>"));
        // One row means the header only; the 10 columns are column 0 (empty), the change time and
        // the eight fields read in rowCells.
        QCOMPARE(w.msfginfo->rows(), 1);
        QCOMPARE(w.msfginfo->cols(), 10);
        QCOMPARE(p.texts(), QStringList());
    }

    // A picker is pulled back to the limit it crossed: the other picker, then now.
    void pickerRules() {
        RecordingPrompt p;
        QY_CHANGEMATERIEL w;
        period(w, at(1, 8, 0), at(2, 8, 0));
        // From at day 3 crosses To (day 2 08:00), so it is pulled back to exactly To.
        w.dtpFm->setDateTime(at(3, 0, 0));
        QCOMPARE(w.dtpFm->dateTime(), at(2, 8, 0));
        w.dtpFm->setDateTime(at(1, 8, 0));
        // To set one minute before From is raised to From, 08:00 on day 1.
        w.dtpTo->setDateTime(at(1, 7, 59));
        QCOMPARE(w.dtpTo->dateTime(), at(1, 8, 0));
        const QDateTime before = nowToTheSecond();
        // A To two days ahead is cut to the current time, and From stays where it was.
        w.dtpTo->setDateTime(before.addDays(2));
        QVERIFY(w.dtpTo->dateTime() >= before && w.dtpTo->dateTime() <= nowToTheSecond());
        QCOMPARE(w.dtpFm->dateTime(), at(1, 8, 0));
        // A From in the future is pulled back to To, which now sits at the current time.
        w.dtpFm->setDateTime(before.addDays(3));
        QCOMPARE(w.dtpFm->dateTime(), w.dtpTo->dateTime());
        QCOMPARE(p.texts(), QStringList());
    }

    // search always ends the period at 08:00 on day 2. The last change falls exactly there, so the
    // first row shows both bounds are inclusive. Moving From one second later drops only the C1
    // change at 08:00 on day 1. Rows come out in change-time order.
    void search_data() {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QString>("proc");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("material");
        QTest::addColumn<QStringList>("rows");
        const QString all = "<ALL>";
        QTest::newRow("both ends of the period included")
            << at(1, 8, 0) << all << all << all << all
            << QStringList{"C1/10100/MC1/PN-A", "C2/10100/MC2/PN-A", "C9/20100/MC1/PN-A", "C1/20100/MC2/PN-A"};
        QTest::newRow("a second later") << at(1, 8, 0, 1) << all << all << all << all
                                        << QStringList{"C2/10100/MC2/PN-A", "C9/20100/MC1/PN-A", "C1/20100/MC2/PN-A"};
        QTest::newRow("a process") << at(1, 8, 0) << "20100" << all << all << all
                                   << QStringList{"C9/20100/MC1/PN-A", "C1/20100/MC2/PN-A"};
        QTest::newRow("a machine") << at(1, 8, 0) << all << "MC2" << all << all
                                   << QStringList{"C2/10100/MC2/PN-A", "C1/20100/MC2/PN-A"};
        QTest::newRow("a part") << at(1, 8, 0) << all << all << "PN-A" << all
                                << QStringList{"C1/10100/MC1/PN-A", "C2/10100/MC2/PN-A", "C9/20100/MC1/PN-A",
                                               "C1/20100/MC2/PN-A"};
        QTest::newRow("a material") << at(1, 8, 0) << all << all << all << "C1"
                                    << QStringList{"C1/10100/MC1/PN-A", "C1/20100/MC2/PN-A"};
        QTest::newRow("process and machine") << at(1, 8, 0) << "10100"
                                             << "MC1" << all << all << QStringList{"C1/10100/MC1/PN-A"};
        // PN-B is in the part list but has no changes, so the grid stays empty and the no-data
        // message appears.
        QTest::newRow("a part without changes") << at(1, 8, 0) << all << all << "PN-B" << all << QStringList();
    }
    void search() {
        QFETCH(QDateTime, from);
        QFETCH(QString, proc);
        QFETCH(QString, machine);
        QFETCH(QString, part);
        QFETCH(QString, material);
        QFETCH(QStringList, rows);
        RecordingPrompt p;
        QY_CHANGEMATERIEL w;
        period(w, from, at(2, 8, 0));
        // pick fails when the text is not among the entries, so a missing list item fails the row
        // rather than searching with the old selection.
        QVERIFY(support::pick(w.cboProc, proc));
        QVERIFY(support::pick(w.cboMC, machine));
        QVERIFY(support::pick(w.cboPartNo, part));
        QVERIFY(support::pick(w.cboComp, material));
        support::press(w.cmdSearch);
        QCOMPARE(keys(w.msfginfo), rows);
        QCOMPARE(p.texts(), rows.isEmpty() ? QStringList{"No data can be found"} : QStringList());
        if (rows.isEmpty()) {
            // The no-data message carries no icon and an empty title, unlike the failure box in
            // failedSearch.
            QCOMPARE(p.messages.last().icon, ui::Icon::None);
            QCOMPARE(p.messages.last().title, QString());
        }
    }

    // A change whose user or material was deleted since is still listed, the name empty.
    void rowCells() {
        RecordingPrompt p;
        QY_CHANGEMATERIEL w;
        period(w, at(1, 8, 0), at(2, 8, 0));
        support::press(w.cmdSearch);
        FlexGrid* g = w.msfginfo;
        const auto row = [g](int r) {
            QStringList t;
            for (int c = 2; c < 10; ++c) t << g->textMatrix(r, c);
            return t;
        };
        // Column 1 holds the change time, whose text format is not pinned here; column 0 stays
        // empty.
        QVERIFY(!g->textMatrix(1, 1).isEmpty());
        QVERIFY(g->textMatrix(1, 0).isEmpty());
        QCOMPARE(row(1), (QStringList{"10100", "MC1", "PN-A", "C1", "Operator One", "CODE1", "V1", "VL1"}));
        // The user 'GONE' has no user_list row, so the name is empty. In the next row C9 has no
        // component_list row, so its code, vendor and vendor lot are empty, yet the change is
        // still listed.
        QCOMPARE(row(2), (QStringList{"10100", "MC2", "PN-A", "C2", "", "CODE2", "V2", "VL2"}));
        QCOMPARE(row(3), (QStringList{"20100", "MC1", "PN-A", "C9", "Operator One", "", "", ""}));
    }

    // A failing search shows the error box and clears the earlier result.
    void failedSearch() {
        RecordingPrompt p;
        QY_CHANGEMATERIEL w;
        period(w, at(1, 8, 0), at(2, 8, 0));
        support::press(w.cmdSearch);
        // Five rows are the header plus the four changes.
        QCOMPARE(w.msfginfo->rows(), 5);
        // Dropping a table the search reads makes the next search fail.
        db_->exec("DROP TABLE component_list");
        support::press(w.cmdSearch);
        QCOMPARE(w.msfginfo->rows(), 1);
        QCOMPARE(p.messages.size(), 1);
        QVERIFY(p.lastText().endsWith(" ..."));
        QCOMPARE(p.messages.last().icon, ui::Icon::Exclamation);
    }

    void exportCells() {
        RecordingPrompt p;
        RecordingSpreadsheet xl;
        QY_CHANGEMATERIEL w;
        // Exporting before any search gives an information message and opens no workbook.
        support::press(w.cmdExport);
        QCOMPARE(p.texts(), QStringList{"No data can be found to export"});
        QCOMPARE(p.messages.last().icon, ui::Icon::Information);
        QCOMPARE(xl.workbookCount(), 0);
        p.clear();
        period(w, at(1, 8, 0), at(2, 8, 0));
        support::press(w.cmdSearch);
        support::press(w.cmdExport);
        QCOMPARE(p.texts(), QStringList{"Confirm to export?"});
        QVERIFY(xl.shown());
        // The sheet puts the title in row 1, the export stamp in column 3, a blank row 2, the
        // headers in row 3 and data from row 4. Sheet row r holds grid row r - 3 in the same
        // column, so cell (7, 9) is grid row 4, column 9: the second C1 change's vendor lot, VL1.
        QCOMPARE(xl.cell(1, 1), QString("Change Materiel info"));
        QVERIFY(xl.cell(1, 3).startsWith("Export on:"));
        QVERIFY(xl.cell(1, 3).size() > QString("Export on:").size());
        QVERIFY(xl.rowTexts(2).isEmpty());
        QCOMPARE(xl.rowTexts(3), (QStringList{"Change time", "Process ID", "Machine ID", "LTCC Part No", "Material ID",
                                              "Change user", "Material Code", "Vendor", "Vendor Lot No"}));
        QCOMPARE(xl.cell(4, 1), w.msfginfo->textMatrix(1, 1));
        QCOMPARE(xl.rowTexts(5).mid(1), (QStringList{"10100", "MC2", "PN-A", "C2", "", "CODE2", "V2", "VL2"}));
        QCOMPARE(xl.cell(7, 9), QString("VL1"));
        QVERIFY(!xl.hasCell(8, 1));
        // Process ids such as 10100 are written as text, not numbers.
        QVERIFY(!xl.isNumber(4, 2));
        QCOMPARE(xl.frozenRow(), 3);
        QCOMPARE(xl.alignment(7, 1), spreadsheet::HAlign::Left);
        QCOMPARE(xl.fontSize(3, 1), spreadsheet::kDefaultFontSize);
        // The one autofit range spans the title through the last data row: rows 1 to 7, columns 1
        // to 9.
        QCOMPARE(xl.autofits(), QList<spreadsheet::Range>{spreadsheet::Range(1, 1, 7, 9)});
        QVERIFY(!xl.wrapText(4, 4));
    }
};

QTEST_MAIN(TestChangeMateriel)
#include "test_change_materiel.moc"
