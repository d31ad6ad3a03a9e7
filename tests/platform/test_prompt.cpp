#include <QtTest>

#include <QScopeGuard>
#include <QTemporaryDir>

#include "platform/Prompt.h"
#include "platform/SpreadsheetError.h"
#include "platform/SpreadsheetXlsx.h"
#include "support/RecordingPrompt.h"
#include "support/XlsxReadBack.h"

namespace {
// A program that shows the document: it writes its arguments into opened-by-<its name>.
const QByteArray kRecords = "printf '%s\\n' \"$*\" > \"$(dirname \"$0\")/opened-by-$(basename \"$0\")\"";

// Records the messages, but opens documents with the programs as the Qt prompt does.
class OpeningPrompt : public RecordingPrompt {
public:
    bool openDocument(const QString& path, bool asNewDocument) override {
        RecordingPrompt::openDocument(path, asNewDocument);
        return ui::openWithDesktop(path, asNewDocument);
    }
};
}  // namespace

// The Qt prompt's document opening: the spreadsheet program and the desktop's opener
// count by what they did, not by having started, so a workbook nothing shows is kept
// and named.
class TestPrompt : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    int lateRows_ = 0;

    // A stand-in for the desktop's opener or the spreadsheet program: a shell script.
    QString opener(const QByteArray& body, const QString& name = QStringLiteral("opener")) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write("#!/bin/sh\n" + body + "\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }

private slots:
    void init() {
        ui::setPrompt(nullptr);  // the Qt prompt itself
        ui::documentOpeners() = {};
        ui::documentOpeners().office = {QStringLiteral("no-such-office-suite")};
    }
    void cleanupTestCase() { ui::documentOpeners() = {}; }

    void desktopOpenerIsJudgedByItsOutcome_data() {
        QTest::addColumn<QByteArray>("script");  // empty: no such program
        QTest::addColumn<bool>("shown");
        QTest::newRow("shows the file") << QByteArray("echo \"$1\" > \"$(dirname \"$0\")/opened\"") << true;
        QTest::newRow("no program for the file type")
            << QByteArray("echo 'xdg-open: no method available for opening' >&2\nexit 3") << false;
        QTest::newRow("killed") << QByteArray("kill -9 $$") << false;
        QTest::newRow("not installed") << QByteArray() << false;
        QTest::newRow("runs the program in the foreground") << QByteArray("sleep 3") << true;
    }
    void desktopOpenerIsJudgedByItsOutcome() {
        QFETCH(QByteArray, script);
        QFETCH(bool, shown);
        QFile::remove(dir_.filePath("opened"));
        ui::documentOpeners().desktop = script.isEmpty() ? dir_.filePath("no-such-opener") : opener(script);
        ui::documentOpeners().waitMs = 1000;
        const QString document = dir_.filePath("book.xlsx");
        QCOMPARE(ui::prompt().openDocument(document, true), shown);
        if (QTest::currentDataTag() == QByteArray("shows the file")) {
            QFile opened(dir_.filePath("opened"));
            QVERIFY(opened.open(QIODevice::ReadOnly));
            QCOMPARE(opened.readAll().trimmed(), QFile::encodeName(document));
        }
    }

    // The spreadsheet program found is judged as the opener is: one that starts and
    // then fails shows nothing, and the desktop's opener is tried next.
    void spreadsheetProgramIsJudgedByItsOutcome_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("desktopShows");
        QTest::addColumn<QString>("shownBy");  // empty: shown by nothing
        QTest::newRow("shows the workbook") << kRecords << false << "office";
        QTest::newRow("stays in the foreground") << QByteArray("sleep 3") << false << "office";
        QTest::newRow("cannot open the display") << QByteArray("exit 1") << false << "";
        QTest::newRow("killed") << QByteArray("kill -9 $$") << false << "";
        QTest::newRow("fails, the opener shows it") << QByteArray("exit 1") << true << "opener";
    }
    void spreadsheetProgramIsJudgedByItsOutcome() {
        QFETCH(QByteArray, script);
        QFETCH(bool, desktopShows);
        QFETCH(QString, shownBy);
        for (const char* by : {"opened-by-office", "opened-by-opener"}) QFile::remove(dir_.filePath(by));
        ui::documentOpeners().office = {opener(script, "office")};
        ui::documentOpeners().desktop = opener(desktopShows ? kRecords : QByteArray("exit 3"));
        ui::documentOpeners().waitMs = 1000;
        const QString document = dir_.filePath("book.xlsx");
        QCOMPARE(ui::prompt().openDocument(document, true), !shownBy.isEmpty());
        if (QTest::currentDataTag() == QByteArray("shows the workbook")) {
            QFile opened(dir_.filePath("opened-by-office"));
            QVERIFY(opened.open(QIODevice::ReadOnly));
            QCOMPARE(opened.readAll().trimmed(), "-n " + QFile::encodeName(document));
        }
        if (shownBy == "opener") {
            QFile opened(dir_.filePath("opened-by-opener"));
            QVERIFY(opened.open(QIODevice::ReadOnly));
            QCOMPARE(opened.readAll().trimmed(), QFile::encodeName(document));
        }
    }

    // The export where the opener is installed but no spreadsheet program is, or one
    // that fails: the workbook stays in the exports folder and the error names it.
    void exportNothingShowsIsKept_data() {
        QTest::addColumn<QByteArray>("office");  // empty: none installed
        QTest::newRow("no spreadsheet program") << QByteArray();
        QTest::newRow("spreadsheet program fails") << QByteArray("exit 1");
    }
    void exportNothingShowsIsKept() {
        QFETCH(QByteArray, office);
        const QByteArray before = qgetenv("HRMS_DATA");
        qputenv("HRMS_DATA", QFile::encodeName(dir_.filePath("data")));
        if (!office.isEmpty()) ui::documentOpeners().office = {opener(office, "office")};
        ui::documentOpeners().desktop = opener("exit 3");
        spreadsheet::XlsxSpreadsheetWriter w;
        w.setText(1, 1, QStringLiteral("kept"));
        QString description;
        try {
            w.show();
        } catch (const spreadsheet::Error& e) {
            QCOMPARE(e.number(), spreadsheet::kErrNoProgram);
            description = e.description();
        }
        qputenv("HRMS_DATA", before);
        const QString lead = QStringLiteral("Cannot open the spreadsheet program. The workbook is kept as ");
        QVERIFY2(description.startsWith(lead), qPrintable(description));
        const QFileInfo kept(QDir::fromNativeSeparators(description.mid(lead.size())));
        QCOMPARE(kept.absolutePath(), QDir(dir_.filePath("data/exports")).absolutePath());
        QVERIFY(kept.isFile() && kept.size() > 0);
    }

    // xdg-open that runs on past the wait and fails only then (slow to find no program
    // for the file, or killed) loses no export either: when it ends so, the workbook is
    // kept under the time of the export and the message names it. Until then nothing
    // is said, nothing is kept, and the workbook is not cleared away with old exports.
    void exportWhoseOpenerFailsLaterIsKept_data() {
        QTest::addColumn<QByteArray>("ending");  // empty: still running as the program quits
        QTest::addColumn<bool>("kept");
        QTest::newRow("no program for the file") << QByteArray("exit 3") << true;
        QTest::newRow("killed") << QByteArray("kill -9 $$") << true;
        QTest::newRow("the program it ran is closed") << QByteArray("exit 0") << false;
        QTest::newRow("runs on as the program quits") << QByteArray() << false;
    }
    void exportWhoseOpenerFailsLaterIsKept() {
        QFETCH(QByteArray, ending);
        QFETCH(bool, kept);
        // The opener waits for its gate (or the end of the test's folder) to end as told.
        const QString row = QStringLiteral("late-%1").arg(++lateRows_);
        QVERIFY(QDir(dir_.path()).mkpath(row));
        const QByteArray rowDir = QFile::encodeName(dir_.filePath(row));
        const QString gate = dir_.filePath(row + QStringLiteral("/go"));
        QVERIFY(!opener("while [ -d '" + rowDir + "' ] && [ ! -e '" + QFile::encodeName(gate) +
                            "' ]; do sleep 0.05; done\n" + ending,
                        row + QStringLiteral("/xdg-open"))
                     .isEmpty());
        const QByteArray pathBefore = qgetenv("PATH"), dataBefore = qgetenv("HRMS_DATA");
        const QByteArray tmpBefore = qgetenv("TMPDIR");
        const auto restore = qScopeGuard([&] {
            qputenv("PATH", pathBefore);
            qputenv("HRMS_DATA", dataBefore);
            if (tmpBefore.isNull()) qunsetenv("TMPDIR");
            else qputenv("TMPDIR", tmpBefore);
        });
        qputenv("PATH", rowDir + ':' + pathBefore);
        // A temporary folder of the row's own: another test's export clears aged workbooks
        // from the shared one, whatever this program's openers.
        QVERIFY(QDir(dir_.path()).mkpath(row + QStringLiteral("/tmp")));
        qputenv("TMPDIR", rowDir + "/tmp");
        const QString data = dir_.filePath(row + QStringLiteral("/data"));
        qputenv("HRMS_DATA", QFile::encodeName(data));
        ui::documentOpeners().waitMs = 100;

        OpeningPrompt prompt;
        const QDateTime before = QDateTime::currentDateTime();
        spreadsheet::XlsxSpreadsheetWriter w;
        w.setText(1, 1, QStringLiteral("late"));
        try {
            w.show();
        } catch (const spreadsheet::Error& e) {
            QFAIL(qPrintable(e.description()));
        }
        const QDateTime after = QDateTime::currentDateTime();
        QCOMPARE(prompt.openedDocuments.size(), 1);
        const QString workbook = prompt.openedDocuments.first();
        QVERIFY(ui::shownDocuments().contains(workbook));

        QVERIFY(prompt.messages.isEmpty());
        QVERIFY(!QFileInfo::exists(data + QStringLiteral("/exports")));
        {
            QFile aged(workbook);
            QVERIFY(aged.open(QIODevice::ReadWrite));
            QVERIFY(aged.setFileTime(before.addDays(-2), QFileDevice::FileModificationTime));
        }
        {
            spreadsheet::XlsxSpreadsheetWriter next;  // a new export clears the old ones
            next.streamRows();
        }
        QVERIFY(QFileInfo::exists(workbook));

        if (!ending.isEmpty()) {
            // The end comes a second after the export: the kept name has the export's time.
            QTRY_VERIFY(QDateTime::currentSecsSinceEpoch() > after.toSecsSinceEpoch());
            QFile go(gate);
            QVERIFY(go.open(QIODevice::WriteOnly));
        }
        if (kept) {
            QTRY_COMPARE_WITH_TIMEOUT(prompt.messages.size(), 1, 10000);
            const RecordedMessage& m = prompt.messages.first();
            const QString lead = QStringLiteral("%1, Cannot open the spreadsheet program. The workbook is kept as ")
                                     .arg(spreadsheet::kErrNoProgram);
            QVERIFY2(m.text.startsWith(lead) && m.text.endsWith(QStringLiteral(" ...")), qPrintable(m.text));
            QCOMPARE(m.icon, ui::Icon::Exclamation);
            const QFileInfo keptAs(
                QDir::fromNativeSeparators(m.text.mid(lead.size(), m.text.size() - lead.size() - 4)));
            QCOMPARE(keptAs.absolutePath(), QDir(data + QStringLiteral("/exports")).absolutePath());
            const QString stamp = keptAs.fileName().mid(7, 15);  // export-yyyyMMdd-hhmmss
            const QString format = QStringLiteral("yyyyMMdd-hhmmss");
            QVERIFY2(stamp >= before.toString(format) && stamp <= after.toString(format), qPrintable(stamp));
            XlsxReadBack x(keptAs.filePath());
            QVERIFY(x.ok());
            QCOMPARE(x.cell(1, 1), QStringLiteral("late"));
            QVERIFY(!QFileInfo::exists(workbook));
        } else if (!ending.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(!ui::shownDocuments().contains(workbook), 10000);
        }
        if (!kept) {
            QVERIFY(prompt.messages.isEmpty());
            QVERIFY(!QFileInfo::exists(data + QStringLiteral("/exports")));
            QVERIFY(QFile::remove(workbook));
        }
        QCOMPARE(ui::shownDocuments().contains(workbook), ending.isEmpty());
    }
};

QTEST_MAIN(TestPrompt)
#include "test_prompt.moc"
