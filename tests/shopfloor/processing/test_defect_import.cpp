// The defect import driven as a user drives it: a lot looked up and a process chosen,
// a workbook (.xls or .xlsx) loaded and its rows classified, a code corrected, the
// rows of this lot written at the chosen process and the step quantities following
// from the incoming step on; an empty code clears the chip's defect, an unknown one
// leaves the chip alone, a hostile serial number is just an unknown one, a failing
// write leaves the lot as it was, a workbook longer than 32,767 rows is read to its
// end; an empty workbook and the export.

#include <QComboBox>

#include "ProcessKit.h"
#include "platform/SpreadsheetReader.h"
#include "shell/frame/Shell.h"
#include "shell/frame/frmMain.h"
#include "shopfloor/common/Defects.h"
#include "shopfloor/processing/OPT_DefectImport.h"
#include "shopfloor/processing/Register.h"
#include "support/Drive.h"
#include "support/MenuCommand.h"
#include "support/RecordingSpreadsheet.h"
#include "support/Workstations.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shell::frmMain;
using shopfloor::processing::OPT_DefectImport;
using shopfloor::processing::registerProcessingScreens;

using namespace pkit;

namespace {

QString data(const QString& name) { return QStringLiteral(DEFECT_DATA "/") + name; }

bool isErrorBox(const RecordedMessage& m) {
    return m.icon == ui::Icon::Exclamation && m.title == "Information" && m.text.endsWith(" ...");
}

QString chipsOf(Fixture& f, const QString& lot) {
    return f
        .column("SELECT p.sn_no || ':' || COALESCE(p.defect_id, '-') || '/' || COALESCE(p.proc_id, '-') || '/' || "
                "p.defect_qty FROM panel_info p JOIN lot_master m ON m.panel_no = p.panel_no "
                "WHERE m.lot_no = ? AND (p.defect_id IS NOT NULL OR p.proc_id IS NOT NULL) ORDER BY p.sn_no",
                {lot})
        .join(' ');
}

QString steps(Fixture& f, const QString& lot) {
    return f
        .column("SELECT proc_id || ' ' || COALESCE(in_qty, -1) || '/' || COALESCE(out_qty, -1) FROM wip_info "
                "WHERE lot_no = ? ORDER BY proc_seq",
                {lot})
        .join(", ");
}

// An import grid row as the user sees it: lot | process | serial [colour] | code | refusal.
QString importRow(FlexGrid* g, int r) {
    const QColor back = g->cellBackColor(r, OPT_DefectImport::kSerial);
    QString colour = "?";
    if (back == shopfloor::common::kCurrentProcessBack) colour = "yellow";
    else if (back == shopfloor::common::kMarkedChipBack) colour = "cyan";
    else if (back == shopfloor::common::kOtherProcessBack) colour = "red";
    QString code = g->textMatrix(r, OPT_DefectImport::kCode);
    if (g->cellBackColor(r, OPT_DefectImport::kCode) == shopfloor::common::kOtherProcessBack) code += " [red]";
    return QStringList{g->textMatrix(r, 0), g->textMatrix(r, 1), g->textMatrix(r, 2) + " [" + colour + "]", code,
                       g->textMatrix(r, 4)}
        .join(" | ");
}

QStringList importRows(FlexGrid* g) {
    QStringList out;
    for (int r = 1; r < g->rows(); ++r) out << importRow(g, r);
    return out;
}

// L1: two panels of the chip-map part (serials L1101.., L1201..), through P30 (the
// serial-number step) and inside P40; L1102 rejected at P10, L1103 at P30. L2 beside it.
void lotThroughSerialStep(Fixture& f) {
    f.rows("defect_code", "defect_id", {{"D1"}, {"D2"}, {"D3"}});
    f.lot("L1", "CHIP", 2);
    f.step("L1", 1, "00000", 12, 12);
    f.step("L1", 2, "P10", 12, 11);
    f.step("L1", 3, "P20", 11, 11);
    f.step("L1", 4, "P30", 11, 10);
    f.step("L1", 5, "P40", 10, kNull);
    f.defect("L1-1", 2, "P10", "D1");
    f.defect("L1-1", 3, "P30", "D3");
    f.db.exec("UPDATE panel_info SET update_user = 'ADMIN'");
    f.lot("L2", "CHIP");
    f.step("L2", 1, "00000", 6, 6);
}

OPT_DefectImport* openImport(const QString& lot, const QString& proc) {
    auto* w = qobject_cast<OPT_DefectImport*>(shell::showScreen("OPT_DefectImport"));
    if (!QTest::qWaitForWindowActive(w)) qWarning("the import window did not become active");
    typeEnter(w->txtLot, lot);
    if (!proc.isEmpty() && !support::pick(w->cboProc, proc)) qWarning("the process is not offered");
    return w;
}

// A workbook of many rows, made in memory.
class LongSheet : public spreadsheet::SheetReader, public spreadsheet::ReaderFactory {
public:
    QVector<QPair<QString, QString>> rows;  // from row 2
    int rowCount() const override { return int(rows.size()) + 1; }
    int columnCount() const override { return 2; }
    QString text(int row, int col) const override {
        if (row < 2 || row - 2 >= rows.size() || col < 1 || col > 2) return QString();
        return col == 1 ? rows[row - 2].first : rows[row - 2].second;
    }
    std::unique_ptr<spreadsheet::SheetReader> openFirstSheet(const QString&) override {
        auto copy = std::make_unique<LongSheet>();
        copy->rows = rows;
        return copy;
    }
};

}  // namespace

class TestDefectImport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerProcessingScreens(); }
    void cleanup() {
        shell::unloadScreen("OPT_DefectImport");
        Module::resetState();
    }

    void lookupAndProcesses();
    void failingGrantCheckChoosesNoProcess();
    void loadCorrectAndSave_data();
    void loadCorrectAndSave();
    void failingSaveLeavesLotUnchanged();
    void workbookBeyondSixteenBitRows();
    void rowsOfNoLotComeFirst_data();
    void rowsOfNoLotComeFirst();
    void emptyWorkbookAndExport();
    void twoWorkstationsSave_data();
    void twoWorkstationsSave();
    void commandsOpenTheWindows_data();
    void commandsOpenTheWindows();
};

void TestDefectImport::lookupAndProcesses() {
    Fixture f;
    lotThroughSerialStep(f);
    OPT_DefectImport* w = openImport("L1", "");
    QVERIFY(f.prompt.messages.isEmpty());
    // The steps from the route's serial-number step on.
    QStringList offered;
    for (int i = 0; i < w->cboProc->count(); ++i) offered << w->cboProc->itemText(i);
    QCOMPARE(offered, (QStringList{"<ALL>", "P30", "P40"}));
    QCOMPARE(w->msfgData->rows() - 1, 12);  // every serialised chip under "<ALL>"
    press(w->cmdNew);
    QCOMPARE(shown(f.prompt), QStringList{"Please choose a Process ID"});
    QVERIFY(support::pick(w->cboProc, "P30"));
    QCOMPARE(gridColumn(w->msfgData, 3), QStringList{"L1103"});
    QVERIFY(w->cmdExport->isEnabled());
}

void TestDefectImport::failingGrantCheckChoosesNoProcess() {
    Fixture f;
    lotThroughSerialStep(f);
    OPT_DefectImport* w = openImport("L1", "");
    f.db.exec("DROP TABLE proc_grant");
    support::pick(w->cboProc, "P30");
    QCOMPARE(f.prompt.messages.size(), 1);
    QVERIFY2(isErrorBox(f.prompt.messages[0]), qPrintable(describe(f.prompt.messages[0])));
    // The unchecked process is not left chosen: no workbook can be saved at it.
    QCOMPARE(w->cboProc->currentText(), QString("<ALL>"));
    QCOMPARE(w->msfgData->rows() - 1, 12);
    press(w->cmdNew);
    QCOMPARE(shown(f.prompt).last(), QString("Please choose a Process ID"));
}

void TestDefectImport::loadCorrectAndSave_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("xls") << "defects.xls";
    QTest::newRow("xlsx") << "defects.xlsx";
}

void TestDefectImport::loadCorrectAndSave() {
    QFETCH(QString, file);
    Fixture f;
    lotThroughSerialStep(f);
    const QString lot2 = chipsOf(f, "L2");
    const long long chipRows = f.count("SELECT count(*) FROM panel_info");
    OPT_DefectImport* w = openImport("L1", "P40");
    f.prompt.fileNames << data(file);
    press(w->cmdNew);
    QVERIFY(f.prompt.messages.isEmpty());
    QCOMPARE(
        importRows(w->msfgImport),
        (QStringList{" |  | ZZ999 [red] | D1 | ", " |  | L1'; DELETE FROM panel_info; -- [red] | D1 | ",
                     "L1 |  | L1101 [yellow] | D1 | ", "L1 | P10 | L1102 [yellow] |  | ",
                     "L1 | P30 | L1103 [yellow] | d2 [red] | Unknown defect code", "L1 |  | L1105 [yellow] | D2 | ",
                     "L1 |  | L1105 [yellow] | D3 | ", "L2 |  | L2101 [cyan] | D1 | "}));
    QVERIFY(w->cmdSave->isEnabled());
    QVERIFY(!w->cmdNew->isEnabled() && !w->frmHeader->isEnabled());

    // Another lot's row takes no code; a refused row takes one typed in lower case.
    support::clickCell(w->msfgImport, 8, OPT_DefectImport::kCode);
    QVERIFY(!w->txtValue->isVisible());
    support::clickCell(w->msfgImport, 5, OPT_DefectImport::kCode);
    QVERIFY(w->txtValue->isVisible());
    w->txtValue->selectAll();
    typeEnter(w->txtValue, "d2");
    QCOMPARE(importRow(w->msfgImport, 5), QString("L1 | P30 | L1103 [yellow] | D2 | "));

    press(w->cmdSave);
    QCOMPARE(shown(f.prompt), (QStringList{"Confirm to Save? [yes/no]", "Save completed"}));
    // L1102 had no code in the workbook: its defect is cleared, its process kept.
    // L1105's lower row stands.
    QCOMPARE(chipsOf(f, "L1"), QString("L1101:D1/P40/1 L1102:-/P10/0 L1103:D2/P40/1 L1105:D3/P40/1"));
    QCOMPARE(chipsOf(f, "L2"), lot2);
    QCOMPARE(f.count("SELECT count(*) FROM panel_info"), chipRows);
    // From the incoming step on: P10 and P30 lost their defects, P40 has three.
    QCOMPARE(steps(f, "L1"), QString("00000 12/12, P10 12/12, P20 12/12, P30 12/12, P40 12/-1"));
    // Reset: the same lot and process again, the import grid empty.
    QCOMPARE(w->cboProc->currentText(), QString("P40"));
    QCOMPARE(w->msfgImport->rows(), 1);
    QCOMPARE(gridColumn(w->msfgData, 3), (QStringList{"L1101", "L1103", "L1105"}));
}

void TestDefectImport::failingSaveLeavesLotUnchanged() {
    Fixture f;
    lotThroughSerialStep(f);
    OPT_DefectImport* w = openImport("L1", "P40");
    f.prompt.fileNames << data("defects.xls");
    press(w->cmdNew);
    // The chips are written, then the re-balance fails at the open step.
    f.failOn("wip_info", "UPDATE", "proc_id", "P40");
    const QString before = chipsOf(f, "L1") + " | " + steps(f, "L1");
    press(w->cmdSave);
    QCOMPARE(f.prompt.messages.size(), 2);
    QVERIFY2(isErrorBox(f.prompt.messages[1]), qPrintable(describe(f.prompt.messages[1])));
    QCOMPARE(chipsOf(f, "L1") + " | " + steps(f, "L1"), before);
    QVERIFY(w->cmdSave->isEnabled());  // the rows stay for another try
}

void TestDefectImport::workbookBeyondSixteenBitRows() {
    Fixture f;
    lotThroughSerialStep(f);
    LongSheet sheet;
    for (int i = 0; i < 40000; ++i) sheet.rows.append(qMakePair("X" + QString::number(i), QStringLiteral("D1")));
    sheet.rows.append(qMakePair(QStringLiteral("L1206"), QStringLiteral("D2")));
    spreadsheet::ReaderFactory* previous = spreadsheet::setReaderFactory(&sheet);
    OPT_DefectImport* w = openImport("L1", "P40");
    f.prompt.fileNames << "long.xls";
    press(w->cmdNew);
    spreadsheet::setReaderFactory(previous);
    QCOMPARE(w->msfgImport->rows(), 40002);
    QCOMPARE(importRow(w->msfgImport, 40001), QString("L1 |  | L1206 [yellow] | D2 | "));
    press(w->cmdSave);
    QCOMPARE(chipsOf(f, "L1"), QString("L1102:D1/P10/1 L1103:D3/P30/1 L1206:D2/P40/1"));
}

// The rows are ordered by lot, numbers as numbers: serial numbers found on no lot come
// first, whatever the lot numbers are.
void TestDefectImport::rowsOfNoLotComeFirst_data() {
    QTest::addColumn<QString>("lot");    // looked up, through its serial-number step
    QTest::addColumn<QString>("other");  // a lot beside it
    QTest::addColumn<QStringList>("order");
    QTest::newRow("lots of digits") << "24010"
                                    << "9000" << QStringList{" ZZ999", " ZZ998", "9000 9000101", "24010 24010101"};
    QTest::newRow("lots of letters") << "L1"
                                     << "K1" << QStringList{" ZZ999", " ZZ998", "K1 K1101", "L1 L1101"};
    QTest::newRow("digits and letters") << "L1"
                                        << "9000" << QStringList{" ZZ999", " ZZ998", "9000 9000101", "L1 L1101"};
}

void TestDefectImport::rowsOfNoLotComeFirst() {
    QFETCH(QString, lot);
    QFETCH(QString, other);
    QFETCH(QStringList, order);
    Fixture f;
    f.rows("defect_code", "defect_id", {{"D1"}, {"D2"}});
    f.lot(lot, "CHIP");
    int seq = 0;
    for (const char* proc : {"00000", "P10", "P20", "P30"}) f.step(lot, ++seq, proc, 6, 6);
    f.step(lot, ++seq, "P40", 6, kNull);
    f.lot(other, "CHIP");
    f.step(other, 1, "00000", 6, 6);
    const auto serial = [](const QString& l) { return l.right(5) + "101"; };
    LongSheet sheet;
    sheet.rows = {{serial(other), "D1"}, {"ZZ999", "D1"}, {serial(lot), "D1"}, {"ZZ998", "D2"}};
    spreadsheet::ReaderFactory* previous = spreadsheet::setReaderFactory(&sheet);
    OPT_DefectImport* w = openImport(lot, "P40");
    f.prompt.fileNames << "lots.xls";
    press(w->cmdNew);
    spreadsheet::setReaderFactory(previous);
    QVERIFY(f.prompt.messages.isEmpty());
    QStringList shown;
    for (int r = 1; r < w->msfgImport->rows(); ++r)
        shown << w->msfgImport->textMatrix(r, 0) + " " + w->msfgImport->textMatrix(r, OPT_DefectImport::kSerial);
    QCOMPARE(shown, order);
}

void TestDefectImport::emptyWorkbookAndExport() {
    Fixture f;
    lotThroughSerialStep(f);
    RecordingSpreadsheet sheets;
    OPT_DefectImport* w = openImport("L1", "P30");
    LongSheet empty;
    spreadsheet::ReaderFactory* previous = spreadsheet::setReaderFactory(&empty);
    f.prompt.fileNames << "empty.xls";
    press(w->cmdNew);
    spreadsheet::setReaderFactory(previous);
    QVERIFY(f.prompt.messages.isEmpty());
    // Only the lot and process columns are left; the header and Export stay open.
    QCOMPARE(gridRow(w->msfgImport, 0), (QStringList{"LTCC Lot No", "Process"}));
    QVERIFY(!w->cmdSave->isEnabled());
    QVERIFY(w->cmdNew->isEnabled() && w->cmdExport->isEnabled() && w->frmHeader->isEnabled());

    // The recorded chips go out in the common export shape, every column from the lot on.
    press(w->cmdExport);
    QCOMPARE(shown(f.prompt), QStringList{"Confirm to export? [yes/no]"});
    QCOMPARE(sheets.workbookCount(), 1);
    QCOMPARE(sheets.rowTexts(1), (QStringList{"LTCC Lot no", "Process", "Panel", "Serial No", "Defect Code",
                                              "Update By", "Update Time", "User ID"}));
    QCOMPARE(sheets.rowTexts(2).mid(0, 6), (QStringList{"L1", "P30", "L1-1", "L1103", "D3", "Administrator"}));
    const RecordedWorkbook& book = sheets.last();
    QCOMPARE(book.frozenRow(), 1);
    QCOMPARE(book.alignment(2, 1), spreadsheet::HAlign::Left);
    for (int c = 1; c <= 8; ++c) QVERIFY2(book.isAutofit(c), qPrintable(QString::number(c)));
    QCOMPARE(book.fontSize(1, 1), spreadsheet::kDefaultFontSize);
    QVERIFY(book.shown);

    // Nothing recorded at the process: Export does nothing and says nothing.
    f.prompt.clear();
    f.db.exec("UPDATE panel_info SET defect_id = NULL");
    press(w->cmdCancel);
    press(w->cmdExport);
    QVERIFY(f.prompt.messages.isEmpty());
    QCOMPARE(sheets.workbookCount(), 1);
}

// Another workstation records defects on the lot between this window's confirmation
// and its save: this window writes nothing, says why and shows the lot afresh.
void TestDefectImport::twoWorkstationsSave_data() {
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("chips");
    QTest::newRow("a chip of the workbook")
        << "chip"
        << "Defects have been recorded on chips of this lot at another workstation since the workbook was loaded, "
           "so nothing was saved. The lot is shown again as it stands now; load the workbook again."
        << "L1101:D2/P40/1 L1102:D1/P10/1 L1103:D3/P30/1";
    QTest::newRow("lot held") << "hold"
                              << "This Lot No is on hold now"
                              << "L1102:D1/P10/1 L1103:D3/P30/1";
}

void TestDefectImport::twoWorkstationsSave() {
    QFETCH(QString, other);
    QFETCH(QString, message);
    QFETCH(QString, chips);
    Fixture f;
    lotThroughSerialStep(f);
    OPT_DefectImport* w = openImport("L1", "P40");
    f.prompt.fileNames << data("defects.xls");
    press(w->cmdNew);
    const QString before = steps(f, "L1");
    OtherWorkstation elsewhere(f.db);
    f.prompt.onMessage = onceOn("Confirm", [&] {
        const db::Session s = elsewhere.shopFloor();
        if (other == "chip") shopfloor::common::writeSerialDefect(s, "L1101", "P40", "D2", "LEE");
        if (other == "hold") s.execute("UPDATE lot_master SET status = 'LH' WHERE lot_no = 'L1'");
    });
    press(w->cmdSave);
    QCOMPARE(shown(f.prompt).mid(0, 2), (QStringList{"Confirm to Save? [yes/no]", message}));
    QCOMPARE(chipsOf(f, "L1"), chips);
    QCOMPARE(steps(f, "L1"), before);
    QCOMPARE(w->msfgImport->rows(), 1);  // the lot looked up again, the workbook to load again
}

void TestDefectImport::commandsOpenTheWindows_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("title");
    QTest::newRow("modification") << "CMD_OPT_CDEFECT"
                                  << "OPT_Defect"
                                  << "Operation - Defect Modification";
    QTest::newRow("import") << "CMD_OPT_CIMPORT"
                            << "OPT_DefectImport"
                            << "Operation - Defect Import";
}

void TestDefectImport::commandsOpenTheWindows() {
    QFETCH(QString, command);
    QFETCH(QString, screen);
    QFETCH(QString, title);
    TestDb db(TestDb::Data::Demo);
    RecordingPrompt p;
    db.installAsHRConn("WONG", "QA", "Wong Siu Ling");
    QAction* a = frmMain::instance()->action(command);
    QVERIFY(a);
    a->trigger();
    QVERIFY(p.messages.isEmpty());
    QWidget* w = shell::findScreen(screen);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), title);
    press(w, "cmdExit");
    QTRY_VERIFY(!shell::findScreen(screen));
    support::closeMainWindow();
}

QTEST_MAIN(TestDefectImport)
#include "test_defect_import.moc"
