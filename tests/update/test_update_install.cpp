/*
 * Drives the third update step, frmOpenZIP, against a program-folder fixture. The archive is
 * written into that folder, its SHA-256 is set as the expected digest, and pressing OK unpacks it,
 * keeps the old program under the .exec name, starts the new one and ends this one through the end
 * hook. Prompt fixtures record messages and started programs. countChanges wraps the shared
 * file-operation table so that a chosen change fails. Every case then requires either a finished
 * update or a folder snapshot equal to the one before, with the old program still in place.
 */
#include <QtTest>

#include "TestZip.h"
#include "UpdateFixture.h"
#include "shell/frame/Shell.h"
#include "support/Drive.h"
#include "update/Digest.h"
#include "update/UpdateEnv.h"
#include "update/frmOpenZIP.h"

#include <QLabel>
#include <QPushButton>

using Snapshot = QMap<QString, QByteArray>;

class TestUpdateInstall : public QObject {
    Q_OBJECT

    QTemporaryDir config;
    // Counts calls to the end-program hook set in initTestCase; init sets it back to zero before
    // each case.
    int ended = 0;

    // The new program file, a file that replaces an older one, and a nested new one.
    static QList<ZipEntry> release() {
        // The program file comes first, which lets the "no program" row drop it with removeFirst.
        // No entry names the plugins folder, so only the file's path implies it.
        return {fileEntry("hrms", standinRelease("NEW")), fileEntry("readme.txt", "new readme"), folderEntry("lib/"),
                fileEntry("lib/plugins/data.bin", patternBytes(5000))};
    }
    // An installation that has been updated before.
    static void updatedBefore(const ProgramFolder& pf) {
        // Longer than the new readme, so a replacement that did not truncate would leave old bytes
        // at the end.
        pf.write("readme.txt", "old readme, longer than the new one");
        // The program kept by an earlier update; after a successful update this name must hold the
        // program that ran before it (OLD).
        pf.write("hrms.exec", standinRelease("OLDER"), true);
    }
    // Puts the downloaded archive into the program folder; returns its digest.
    static QByteArray download(const ProgramFolder& pf, const QByteArray& zip) {
        pf.write("Fenwarel.zip", zip);
        // The digest comes from the very bytes written, so the form's check passes unless a case
        // changes the digest afterwards.
        return update::sha256Hex(zip);
    }
    static void unpack(update::frmOpenZIP& w, const QByteArray& digest) {
        w.setExpectedDigest(digest);
        // Enabled directly, so the press reaches the unpack handler without going through step 2.
        w.cmdOK->setEnabled(true);
        support::press(w.cmdOK);
    }
    // Counts every change an update makes; the nth of them fails (0: none).
    static std::shared_ptr<int> countChanges(int failAt) {
        // Shared with the returned pointer, so the caller can read the count once the form is
        // gone.
        auto seen = std::make_shared<int>(0);
        // Every call counts, and only the call numbered failAt returns false. The count starts at
        // 1, so failAt 0 never fails.
        auto next = [seen, failAt] { return ++*seen != failAt; };
        update::FileOps& ops = update::fileOps();
        // Reset first so that real holds the default operations, not an earlier wrapper that would
        // count each change twice.
        update::resetFileOps();
        const update::FileOps real = ops;
        // next() runs before the real operation, so the failing change is never carried out, while
        // later calls still count.
        ops.makeFolder = [real, next](const QString& p) { return next() && real.makeFolder(p); };
        ops.rename = [real, next](const QString& a, const QString& b) { return next() && real.rename(a, b); };
        ops.remove = [real, next](const QString& p) { return next() && real.remove(p); };
        ops.open = [real, next](QFile& f, QIODevice::OpenMode m) { return next() && real.open(f, m); };
        return seen;
    }

private slots:
    void initTestCase() {
        qputenv("HRMS_CONFIG", QFile::encodeName(config.filePath("hrms.ini")));
        // Ending the program only increments the counter, so the test process survives a
        // successful update.
        shell::endProgramHook() = [this] { ++ended; };
    }
    void cleanupTestCase() { shell::endProgramHook() = nullptr; }
    void init() {
        ended = 0;
        update::resetFileOps();
    }

    void installsAndStartsNewProgram() {
        ProgramFolder pf;
        updatedBefore(pf);
        StartingPrompt prompt;
        const QByteArray digest = download(pf, zipBytes(release()));
        update::frmOpenZIP w;
        unpack(w, digest);

        QVERIFY2(prompt.messages.isEmpty(), qPrintable(prompt.texts().join('\n')));
        QCOMPARE(prompt.startedPrograms, QList<QStringList>{{pf.program()}});
        QTRY_COMPARE(pf.read("started.txt"), QByteArray("NEW"));
        QCOMPARE(ended, 1);
        QVERIFY(w.isHidden());
        QCOMPARE(w.Label4->text(), QStringLiteral("文件升级成功！请重新打开【Fenwarel】！"));
        QCOMPARE(w.Label2->text(), QStringLiteral("解压后输出地址：") + pf.path() + QStringLiteral(" \\ "));

        QCOMPARE(pf.run(pf.program()), QString("NEW"));
        QCOMPARE(pf.run(pf.path("hrms.exec")), QString("OLD"));  // the one before is gone
        QCOMPARE(pf.read("readme.txt"), QByteArray("new readme"));
        QCOMPARE(pf.read("lib/plugins/data.bin"), patternBytes(5000));
        // No archive, no staging folder, nothing else.
        QCOMPARE(pf.snapshot().keys(),
                 QStringList({"hrms", "hrms.exec", "lib/", "lib/plugins/", "lib/plugins/data.bin", "readme.txt"}));
    }

    // A first run with no failure counts the changes one update makes; then, for each k, a fresh
    // folder sees its kth change fail.
    void failureAtAnyChangeLeavesInstallation() {
        int changes = 0;
        {
            ProgramFolder pf;
            updatedBefore(pf);
            RecordingPrompt prompt;
            const QByteArray digest = download(pf, zipBytes(release()));
            const auto counted = countChanges(0);
            update::frmOpenZIP w;
            unpack(w, digest);
            QCOMPARE(ended, 1);
            changes = *counted;
        }
        // At least 8 changes are expected for this release and prior state.
        QVERIFY(changes >= 8);

        for (int k = 1; k <= changes; ++k) {
            const QByteArray at = "change " + QByteArray::number(k) + " of " + QByteArray::number(changes);
            ended = 0;
            ProgramFolder pf;
            updatedBefore(pf);
            RecordingPrompt prompt;
            const QByteArray digest = download(pf, zipBytes(release()));
            const Snapshot before = pf.snapshot();
            countChanges(k);
            update::frmOpenZIP w;
            unpack(w, digest);
            // Reset at once so the checks below and the next iteration work with the real
            // operations.
            update::resetFileOps();

            // Only a start that already happened ends this program; a failure after it leaves the
            // new release in place.
            if (ended == 1) {
                // Only deleting the archive comes after the start; the new release stays.
                QVERIFY2(prompt.messages.isEmpty(), at.constData());
                QCOMPARE(pf.run(pf.program()), QString("NEW"));
                continue;
            }
            QVERIFY2(prompt.messages.size() == 1, at.constData());
            const QString said = prompt.messages.first().text;
            QVERIFY2(said.contains(QStringLiteral("原来的程序已恢复")) ||
                         said.contains(QStringLiteral("程序文件夹没有任何改动")),
                     qPrintable(at + ": " + said));
            QCOMPARE(prompt.messages.first().icon, ui::Icon::Exclamation);
            // The snapshot taken before includes the archive, so a rolled-back update keeps it for
            // another attempt.
            QVERIFY2(pf.snapshot() == before, at.constData());
            QCOMPARE(pf.run(pf.program()), QString("OLD"));
            QVERIFY(prompt.startedPrograms.isEmpty());
            QCOMPARE(w.Label4->text(), QStringLiteral("文件升级失败！"));
        }
    }

    void refusedArchivesChangeNothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("digest does not match") << "wrong digest" << QStringLiteral("校验值不符");
        QTest::newRow("no digest") << "no digest" << QStringLiteral("没有更新文件的 SHA-256 校验值");
        QTest::newRow("no program file") << "no program" << QStringLiteral("没有程序文件 hrms");
        QTest::newRow("entry leading outside") << "outside" << QStringLiteral("已拒绝");
        // The name that the old program is kept under must not come from the archive.
        QTest::newRow("entry named like the kept program") << "kept name" << QStringLiteral("hrms.exec");
        QTest::newRow("damaged archive") << "damaged" << QStringLiteral("无法打开更新文件");
        QTest::newRow("program file missing") << "missing" << QStringLiteral("程序文件不存在");
    }
    void refusedArchivesChangeNothing() {
        QFETCH(QString, kind);
        QFETCH(QString, said);
        ProgramFolder pf;
        updatedBefore(pf);
        RecordingPrompt prompt;
        QList<ZipEntry> entries = release();
        if (kind == "no program") entries.removeFirst();
        if (kind == "outside") entries << fileEntry("lib/../../evil.txt", "x");
        if (kind == "kept name") entries << fileEntry("hrms.exec", "x");
        QByteArray zip = zipBytes(entries);
        // Half the bytes lose the zip's central directory at its end, so the archive cannot be
        // opened.
        if (kind == "damaged") zip.truncate(zip.size() / 2);
        QByteArray digest = download(pf, zip);
        // The archive on disk is intact; only the expected digest differs.
        if (kind == "wrong digest") digest = update::sha256Hex("another archive");
        if (kind == "no digest") digest.clear();
        if (kind == "missing") QFile::remove(pf.program());
        const Snapshot before = pf.snapshot();

        update::frmOpenZIP w;
        unpack(w, digest);
        QCOMPARE(prompt.messages.size(), 1);
        QVERIFY2(prompt.texts().first().contains(said), qPrintable(prompt.texts().first()));
        QVERIFY(prompt.texts().first().contains(QStringLiteral("程序文件夹没有任何改动")));
        QVERIFY(pf.snapshot() == before);
        if (kind != "missing") QCOMPARE(pf.run(pf.program()), QString("OLD"));
        QVERIFY(prompt.startedPrograms.isEmpty());
        QCOMPARE(ended, 0);
        QVERIFY(!QFileInfo::exists(pf.path("evil.txt")) && !QFileInfo::exists(pf.path("../evil.txt")));
        QCOMPARE(w.Label4->text(), QStringLiteral("文件升级失败！"));
    }

    void failedStartRestores() {
        ProgramFolder pf;
        updatedBefore(pf);
        RecordingPrompt prompt;
        // The recorded start fails after the files were replaced; everything must be rolled back,
        // and OK stays enabled for a retry.
        prompt.startProgramResult = false;
        const QByteArray digest = download(pf, zipBytes(release()));
        const Snapshot before = pf.snapshot();
        update::frmOpenZIP w;
        unpack(w, digest);
        QCOMPARE(prompt.startedPrograms.size(), 1);
        QCOMPARE(prompt.messages.size(), 1);
        QVERIFY(prompt.lastText().contains(QStringLiteral("无法启动新的程序文件")));
        QVERIFY(prompt.lastText().contains(QStringLiteral("原来的程序已恢复")));
        QVERIFY(pf.snapshot() == before);  // the archive too, to try again
        QCOMPARE(pf.run(pf.program()), QString("OLD"));
        QCOMPARE(pf.run(pf.path("hrms.exec")), QString("OLDER"));
        QCOMPARE(ended, 0);
        QVERIFY(w.cmdOK->isEnabled());
    }

    void folderInTheWayRestores() {
        // A real failure after the program file was set aside: a folder where a file goes.
        ProgramFolder pf;
        pf.write("readme.txt/keep.txt", "keep");
        RecordingPrompt prompt;
        const QByteArray digest = download(pf, zipBytes(release()));
        const Snapshot before = pf.snapshot();
        update::frmOpenZIP w;
        unpack(w, digest);
        QCOMPARE(prompt.messages.size(), 1);
        // The message names the readme.txt that is in the way.
        QVERIFY(prompt.lastText().contains(pf.path("readme.txt")));
        QVERIFY(prompt.lastText().contains(QStringLiteral("原来的程序已恢复")));
        QVERIFY(pf.snapshot() == before);
        QCOMPARE(pf.run(pf.program()), QString("OLD"));
    }

    // With no archive in the folder, the press leaves both labels at their initial text, says
    // nothing and changes nothing.
    void noArchiveChangesNothing() {
        ProgramFolder pf;
        RecordingPrompt prompt;
        const Snapshot before = pf.snapshot();
        update::frmOpenZIP w;
        // Any digest will do, since there is no archive to compare it with.
        unpack(w, update::sha256Hex("x"));
        QCOMPARE(w.Label4->text(), QStringLiteral("当前文件名："));
        QCOMPARE(w.Label2->text(), QStringLiteral("解压后输出地址："));
        QVERIFY(prompt.messages.isEmpty());
        QVERIFY(prompt.startedPrograms.isEmpty());
        QVERIFY(pf.snapshot() == before);
        QCOMPARE(ended, 0);
    }
};

QTEST_MAIN(TestUpdateInstall)
#include "test_update_install.moc"
