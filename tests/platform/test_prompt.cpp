#include <QtTest>

#include <QTemporaryDir>

#include "platform/Prompt.h"
#include "platform/SpreadsheetError.h"
#include "platform/SpreadsheetXlsx.h"

namespace {
// A program that shows the document: it writes its arguments into opened-by-<its name>.
const QByteArray kRecords = "printf '%s\\n' \"$*\" > \"$(dirname \"$0\")/opened-by-$(basename \"$0\")\"";
}  // namespace

// The Qt prompt's document opening: the spreadsheet program and the desktop's opener
// count by what they did, not by having started, so a workbook nothing shows is kept
// and named.
class TestPrompt : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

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
};

QTEST_MAIN(TestPrompt)
#include "test_prompt.moc"
