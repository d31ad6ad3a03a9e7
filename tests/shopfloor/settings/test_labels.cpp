// Material labels on a file printer: the quantity asked for, two ids to a label with a
// half label for an odd last copy, the printer's command lines, one job per label, and
// a printer that does not take a job reported as such.

#include <QFile>
#include <QTemporaryDir>

#include "MaterialKit.h"
#include "platform/LabelPrinter.h"
#include "platform/Settings.h"
#include "shopfloor/settings/Set_Comp_Link.h"

using shopfloor::settings::Set_Comp_Link;

using namespace matkit;

namespace {

// A label of both halves and one of the left half alone, as the printer receives them.
const QString kDouble = "{D0080,0528,0048|}\r\n{C|}\r\n{AX;+000,+000,+00|}\r\n{AY;+00,0|}\r\n"
                        "{XB00;0006,0006,C,1,04,0,0024,+0000000000,000,0,00|}\r\n{RB00;401010001|}\r\n"
                        "{PC000;0006,0046,05,05,M,00,B|}\r\n{RC00;401010001|}\r\n"
                        "{XB00;0286,0006,C,1,04,0,0024,+0000000000,000,0,00|}\r\n{RB00;401010001|}\r\n"
                        "{PC000;0286,0046,05,05,M,00,B|}\r\n{RC00;401010001|}\r\n"
                        "{XS;I,0001,0002C2200|}\r\n{C|}\r\n";
// Shares its opening and closing lines with kDouble and drops only the right half's four lines.
// Both constants carry the id 401010001, which the tests replace to get the expected output for
// another id.
const QString kSingle = "{D0080,0528,0048|}\r\n{C|}\r\n{AX;+000,+000,+00|}\r\n{AY;+00,0|}\r\n"
                        "{XB00;0006,0006,C,1,04,0,0024,+0000000000,000,0,00|}\r\n{RB00;401010001|}\r\n"
                        "{PC000;0006,0046,05,05,M,00,B|}\r\n{RC00;401010001|}\r\n"
                        "{XS;I,0001,0002C2200|}\r\n{C|}\r\n";

// Gives the window's list exactly one material, 401010001 of vendor V1, to select. It points the
// label printer at a file in a temporary folder, so each test can read back what was sent, and the
// folder and file go away with the fixture.
struct LabelFixture : MaterialFixture {
    QTemporaryDir dir;
    QString file;
    LabelFixture() {
        vendor("V1", "Vendor 1", "PN1");
        material("401010001", "V1");
        file = dir.path() + "/labels.prn";
        // An absolute path is taken as a file destination (see destinations), so jobs are written
        // to this file rather than sent to a queue.
        settings::setValue("LabelPrinter/Printer", file);
    }
    // A file that was never created reads as an empty string, so "nothing printed" compares equal
    // to jobs("").
    QString printed() const {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

// Builds the expected printer output: 'D' gives kDouble and any other character gives kSingle, in
// order. For example, "DS" (three copies) gives kDouble followed by kSingle.
QString jobs(const QString& kinds) {
    QString out;
    for (QChar k : kinds) out += k == 'D' ? kDouble : kSingle;
    return out;
}

}  // namespace

class TestLabels : public QObject {
    Q_OBJECT
private slots:
    void quantities_data();
    void quantities();
    void largeCounts_data();
    void largeCounts();
    void eachLabelIsAJobOfItsOwn();
    void nothingShownNothingAsked();
    void newPrintsItsFreshId();
    void idTakenMeanwhilePrintsTheStoredId();
    void printerThatTakesNoJobIsReported_data();
    void printerThatTakesNoJobIsReported();
    void destinations_data();
    void destinations();
};

// The answer is what the quantity prompt returns, and an empty optional stands for Cancel. The
// expected labels are copies / 2 doubles plus one single when the count is odd. The rows expect a
// half to round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. They also expect surrounding
// spaces to be ignored and zero, negative, non-numeric or empty input to print nothing.
void TestLabels::quantities_data() {
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("labels");  // D: both halves, S: left half alone
    QTest::newRow("1") << std::optional<QString>("1") << "S";
    QTest::newRow("2") << std::optional<QString>("2") << "D";
    QTest::newRow("3") << std::optional<QString>("3") << "DS";
    QTest::newRow("5") << std::optional<QString>(" 5 ") << "DDS";
    QTest::newRow("2.5 rounds to 2") << std::optional<QString>("2.5") << "D";
    QTest::newRow("3.5 rounds to 4") << std::optional<QString>("3.5") << "DD";
    QTest::newRow("0") << std::optional<QString>("0") << "";
    QTest::newRow("negative") << std::optional<QString>("-3") << "";
    QTest::newRow("no number") << std::optional<QString>("two") << "";
    QTest::newRow("empty") << std::optional<QString>("") << "";
    QTest::newRow("Cancel") << std::optional<QString>() << "";
}

// Selecting the first row makes 401010001 the current material. The answer is queued before Print
// because the prompt takes its input from the queue. The success message and the id in txtLeft are
// expected only when at least one label was printed.
void TestLabels::quantities() {
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, labels);
    LabelFixture f;
    auto w = open<Set_Comp_Link>();
    clickItem(list(w.get()), 0);
    f.prompt.inputs.enqueue(answer);
    press(w.get(), "cmdPrint");
    QCOMPARE(f.prompt.inputPrompts, QStringList{"Please input print QTY."});
    QCOMPARE(f.printed(), jobs(labels));
    QCOMPARE(shown(f.prompt), labels.isEmpty() ? QStringList() : QStringList{"Print successful!"});
    QCOMPARE(box(w.get(), "txtLeft")->text(), labels.isEmpty() ? QString() : QString("401010001"));
}

// Up to 200 copies print without a question. From 201 the window asks first, naming the label
// count: 201 copies need ceil(201/2) = 101 labels. Above 10000 it refuses outright. 10000.5 rounds
// to 10000, so it is still asked (5000 labels) rather than refused.
void TestLabels::largeCounts_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("jobs");
    QTest::addColumn<QStringList>("messages");
    const QString refused = "The print QTY is more than one printing can take: please enter at most 10000 and print "
                            "more in another round. [exclamation]";
    QTest::newRow("200 asks nothing") << "200" << true << 100 << QStringList{"Print successful!"};
    QTest::newRow("201 confirmed") << "201" << true << 101
                                   << QStringList{"Print 201 copies of 401010001 on 101 labels? [yes/no]",
                                                  "Print successful!"};
    QTest::newRow("201 declined") << "201" << false << 0
                                  << QStringList{"Print 201 copies of 401010001 on 101 labels? [yes/no]"};
    // Scientific notation counts as a number, so these rows get the refusal instead of being
    // ignored as text. Even 1e18, far beyond an int, is expected to be refused rather than
    // printed.
    QTest::newRow("1e5") << "1e5" << true << 0 << QStringList{refused};
    QTest::newRow("1e18") << "1e18" << true << 0 << QStringList{refused};
    QTest::newRow("10000.5 rounds to 10000, still asked") << "10000.5" << false << 0
                                                          << QStringList{"Print 10000 copies of 401010001 on 5000 "
                                                                         "labels? [yes/no]"};
}

void TestLabels::largeCounts() {
    QFETCH(QString, answer);
    QFETCH(bool, yes);
    QFETCH(int, jobs);
    QFETCH(QStringList, messages);
    LabelFixture f;
    auto w = open<Set_Comp_Link>();
    clickItem(list(w.get()), 0);
    f.prompt.inputs.enqueue(answer);
    // The yes/no answer is queued even for rows that ask nothing; it is only consumed when the
    // question is shown.
    f.prompt.answers.enqueue(yes ? ui::Answer::Yes : ui::Answer::No);
    press(w.get(), "cmdPrint");
    QCOMPARE(shown(f.prompt), messages);
    // Jobs are counted by their opening size line, because each label is a separate job.
    QCOMPARE(f.printed().count("{D0080,0528,0048|}"), jobs);
}

void TestLabels::eachLabelIsAJobOfItsOwn() {
    // An empty right id yields the left half alone, which is how the odd last copy is built.
    QCOMPARE(labelprinter::jobData(Set_Comp_Link::labelLines("401010001", "401010001")), kDouble.toLatin1());
    QCOMPARE(labelprinter::jobData(Set_Comp_Link::labelLines("401010001", "")), kSingle.toLatin1());
    // Every job opens with the label size line: a file printer shows where each begins.
    LabelFixture f;
    auto w = open<Set_Comp_Link>();
    clickItem(list(w.get()), 0);
    f.prompt.inputs.enqueue(QString("7"));
    press(w.get(), "cmdPrint");
    // Seven copies give three double labels plus one single, so the size line appears 4 times.
    QCOMPARE(f.printed().count("{D0080,0528,0048|}"), 4);
}

void TestLabels::nothingShownNothingAsked() {
    LabelFixture f;
    auto w = open<Set_Comp_Link>();
    // With no row selected, Print neither asks for a quantity nor writes to the printer.
    press(w.get(), "cmdPrint");
    QCOMPARE(f.prompt.inputPrompts, QStringList());
    QCOMPARE(f.printed(), QString());
}

void TestLabels::newPrintsItsFreshId() {
    LabelFixture f;
    auto w = open<Set_Comp_Link>();
    press(w.get(), "cmdNew");
    const QString id = box(w.get(), "txtLink")->text();
    f.prompt.inputs.enqueue(QString("1"));
    press(w.get(), "cmdPrint");
    // The unsaved id shown after New is what gets printed.
    QCOMPARE(f.printed(), QString(kSingle).replace("401010001", id));
    // Printing does not store the material, and the window stays in New mode.
    QCOMPARE(f.count("SELECT count(*) FROM component_list WHERE comp_id = ?", {id}), 0);
    QCOMPARE(w->EditMode, shell::Mode::New);
}

// Labels printed at New carry the id shown; when another workstation stores a material
// under it before the save, the window shows the id stored, and Print then carries it.
void TestLabels::idTakenMeanwhilePrintsTheStoredId() {
    LabelFixture f;
    auto w = open<Set_Comp_Link>();
    press(w.get(), "cmdNew");
    const QString atNew = box(w.get(), "txtLink")->text();
    f.prompt.inputs.enqueue(QString("1"));
    press(w.get(), "cmdPrint");
    type(box(w.get(), "txtComp"), "MINE");
    type(combo(w.get(), "cboVDname"), "NEWV");
    type(box(w.get(), "txtVDPN"), "NPN");
    // Inserted directly through the fixture, between the first Print and Save, so the id shown at
    // New is already taken when the save runs.
    f.material(atNew, "V1", "OTHER");
    press(w.get(), "cmdSave");
    const QString stored = f.column("SELECT comp_id FROM component_list WHERE comp_code = 'MINE'").value(0);
    QVERIFY(stored != atNew);
    QCOMPARE(box(w.get(), "txtLink")->text(), stored);
    QVERIFY(f.prompt.lastText().startsWith("The material was stored as " + stored + ", not as " + atNew));
    f.prompt.inputs.enqueue(QString("1"));
    press(w.get(), "cmdPrint");
    // The file accumulates both jobs: the first carries the id from New, the second the id
    // actually stored.
    QCOMPARE(f.printed(), QString(kSingle).replace("401010001", atNew) + QString(kSingle).replace("401010001", stored));
}

void TestLabels::printerThatTakesNoJobIsReported_data() {
    QTest::addColumn<QString>("printer");
    // A path is a file destination, and this one cannot be created. The second row has no slash
    // and is taken as a queue name.
    QTest::newRow("file in a missing folder") << "/nonexistent-folder/labels.prn";
    QTest::newRow("CUPS queue that does not exist") << "hrms-no-such-label-printer";
}

void TestLabels::printerThatTakesNoJobIsReported() {
    QFETCH(QString, printer);
    LabelFixture f;
    // Overrides the fixture's file setting before the window is opened.
    settings::setValue("LabelPrinter/Printer", printer);
    auto w = open<Set_Comp_Link>();
    clickItem(list(w.get()), 0);
    f.prompt.inputs.enqueue(QString("4"));
    press(w.get(), "cmdPrint");
    // Exactly one message is expected, so no "Print successful!" follows the failure report. Its
    // text must start with "482, " and end with " ...", with an exclamation icon and the title
    // "Information".
    QCOMPARE(f.prompt.messages.size(), 1);
    const RecordedMessage& m = f.prompt.messages[0];
    QVERIFY2(m.text.startsWith("482, ") && m.text.endsWith(" ..."), qPrintable(m.text));
    QCOMPARE(m.icon, ui::Icon::Exclamation);
    QCOMPARE(m.title, QString("Information"));
}

void TestLabels::destinations_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("isFile");
    QTest::addColumn<QString>("name");
    // An empty setting means the default printer with an empty name. A queue name has its
    // surrounding spaces trimmed, and the "file:" form is a file destination with the prefix
    // removed.
    QTest::newRow("default printer") << "" << false << "";
    QTest::newRow("queue") << " Zebra_Labels " << false << "Zebra_Labels";
    QTest::newRow("path") << "/var/spool/labels.prn" << true << "/var/spool/labels.prn";
    QTest::newRow("file: form") << "file:labels.prn" << true << "labels.prn";
}

void TestLabels::destinations() {
    QFETCH(QString, setting);
    QFETCH(bool, isFile);
    QFETCH(QString, name);
    const labelprinter::Destination d = labelprinter::parseDestination(setting);
    QCOMPARE(d.kind == labelprinter::Destination::Kind::File, isFile);
    QCOMPARE(d.name, name);
}

QTEST_MAIN(TestLabels)
#include "test_labels.moc"
