/*
 * Checks the update module's path helpers, folder creation, renaming and zip extraction, each case
 * working in its own subfolder of one temporary folder. Folder creation and other file changes go
 * through a shared, replaceable table of file operations; the cleanup slot resets it after every
 * case, so a recording hook from one case cannot reach the next. Extraction cases build archives
 * with the test zip writer. They then either compare the extracted bytes, folders and executable
 * bits, or expect a failed result whose message holds a given fragment, with nothing written
 * outside the destination.
 */
#include <QtTest>

#include "TestZip.h"
#include "UpdateFixture.h"
#include "update/ProgramFile.h"
#include "update/UpdateEnv.h"
#include "update/modZip.h"

using namespace update::modZip;

// QtTest runs the private slots in declaration order, and each *_data slot feeds one row at a time
// into the slot of the same name without the suffix.
class TestUpdateExtract : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    // Only ever incremented by fresh(), so the folders case1, case2, … never repeat within a run,
    // not even across the data rows of one test.
    int n = 0;
    // A fresh folder below the temporary one for each case.
    QString fresh() { return tmp.filePath(QStringLiteral("case%1").arg(++n)); }
    static QByteArray readFile(const QString& p) {
        QFile f(p);
        // A file that cannot be opened yields a marker text instead of an empty array, so it never
        // compares equal to an expected empty content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    // Runs after every test function and every data row, undoing the makeFolder hook that
    // createFolderPath installs.
    void cleanup() { update::resetFileOps(); }

    // A dot that appears only in a folder name gives no extension. FolderOfPath keeps the trailing
    // separator, and FileNameOfPath of a path that ends in a separator is empty.
    void pathHelpers_data() {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ext of VRN.exe") << "GetFileExt"
                                        << "VRN.exe"
                                        << "exe";
        QTest::newRow("ext without dot") << "GetFileExt"
                                         << "hrms"
                                         << "";
        QTest::newRow("ext: last dot counts") << "GetFileExt"
                                              << "Fenwarel.zip.sha256"
                                              << "sha256";
        QTest::newRow("ext: dot in folder only") << "GetFileExt"
                                                 << "/opt/app.d/hrms"
                                                 << "";
        QTest::newRow("folder without separator") << "FolderOfPath"
                                                  << "readme.txt"
                                                  << "";
        QTest::newRow("folder of nested file") << "FolderOfPath"
                                               << "/opt/app/lib/x.so"
                                               << "/opt/app/lib/";
        QTest::newRow("folder of folder path") << "FolderOfPath"
                                               << "a/b/"
                                               << "a/b/";
        QTest::newRow("name without separator") << "FileNameOfPath"
                                                << "readme.txt"
                                                << "readme.txt";
        QTest::newRow("name of nested file") << "FileNameOfPath"
                                             << "a/b/c.txt"
                                             << "c.txt";
        QTest::newRow("name of folder path") << "FileNameOfPath"
                                             << "a/b/"
                                             << "";
        QTest::newRow("separator kept") << "AddBackSlash"
                                        << "/opt/app/"
                                        << "/opt/app/";
        QTest::newRow("root kept") << "AddBackSlash"
                                   << "/"
                                   << "/";
        QTest::newRow("separator added") << "AddBackSlash"
                                         << "/opt/app"
                                         << "/opt/app/";
        QTest::newRow("entry with backslashes") << "safeEntryPath"
                                                << "lib\\x.so"
                                                << "lib/x.so";
        // Backslashes become slashes, a leading "./" and doubled separators collapse, and the
        // trailing slash that marks a folder entry survives: "./lib//x/" becomes "lib/x/".
        QTest::newRow("entry with dot and doubled") << "safeEntryPath"
                                                    << "./lib//x/"
                                                    << "lib/x/";
    }
    void pathHelpers() {
        QFETCH(QString, helper);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QString got;
        // Any helper name not listed falls through to safeEntryPath, so a misspelled name in a
        // data row would quietly test that helper instead.
        if (helper == "GetFileExt") got = update::GetFileExt(input);
        else if (helper == "FolderOfPath") got = FolderOfPath(input);
        else if (helper == "FileNameOfPath") got = FileNameOfPath(input);
        else if (helper == "AddBackSlash") got = AddBackSlash(input);
        else got = safeEntryPath(input);
        QCOMPARE(got, expected);
    }

    void createFolderPath() {
        const QString base = fresh();
        QVERIFY(QDir().mkpath(base));
        QStringList made;
        // Records each folder requested and still creates it, so the test sees both the order of
        // creation and its real effect.
        update::fileOps().makeFolder = [&made](const QString& p) {
            made << QDir::cleanPath(p);
            return QDir().mkdir(p);
        };
        bool ok = false;
        // The doubled separator is normalised and a trailing one added: base/outer//inner returns
        // base/outer/inner/ after two creations.
        QCOMPARE(CreateFolderPath(base + "/outer//inner", &ok), base + "/outer/inner/");
        QVERIFY(ok);
        QCOMPARE(made, QStringList({base + "/outer", base + "/outer/inner"}));  // outer first
        made.clear();
        // The path now exists, so no makeFolder call is made, yet ok is still true.
        QCOMPARE(CreateFolderPath(base + "/outer/inner/", &ok), base + "/outer/inner/");
        QVERIFY(ok);
        QVERIFY(made.isEmpty());

        // A file where a folder should be: the walk ends without the folder.
        QFile(base + "/blocked").open(QIODevice::WriteOnly);
        // The regular file base/blocked makes creating that folder fail, so ok comes back false;
        // the returned path is not checked.
        CreateFolderPath(base + "/blocked/x", &ok);
        QVERIFY(!ok);
    }

    // The new ending replaces only the last dot-suffix of the file name. A name without one gets
    // it appended, and the dot in the folder "app.d" is ignored.
    void changeFileExt_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("renamed");
        QTest::newRow("with ending") << "VRN.exe"
                                     << "VRN.exec";
        QTest::newRow("without ending") << "hrms"
                                        << "hrms.exec";
        QTest::newRow("dot in folder") << "app.d/hrms"
                                       << "app.d/hrms.exec";
    }
    void changeFileExt() {
        QFETCH(QString, name);
        QFETCH(QString, renamed);
        const QString base = fresh();
        QDir().mkpath(base + "/app.d");
        QFile f(base + '/' + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("new");
        f.close();
        QFile old(base + '/' + renamed);  // the previous one is replaced
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("previous, longer");
        old.close();
        // The rename goes over an existing target: afterwards the longer previous file is gone,
        // and the target holds exactly the three new bytes.
        QVERIFY(update::ChangeFileExt(base + '/' + name, "exec"));
        QVERIFY(!QFileInfo::exists(base + '/' + name));
        QCOMPARE(readFile(base + '/' + renamed), QByteArray("new"));
    }

    void renameOldExecutableAndDeleteArchive() {
        ProgramFolder pf;
        update::DeleteUpdateArchive();  // none there: nothing happens
        // The snapshot still has its single entry, so deleting an archive that is not there
        // neither added nor removed anything.
        QCOMPARE(pf.snapshot().size(), 1);
        pf.write("Fenwarel.zip", "zip");
        update::DeleteUpdateArchive();
        QVERIFY(!QFileInfo::exists(pf.archive()));

        // The program file now carries the .exec ending, and that renamed file still runs and
        // reports OLD.
        QVERIFY(update::RenameOldExecutable());
        QVERIFY(!QFileInfo::exists(pf.program()));
        QCOMPARE(pf.run(pf.path("hrms.exec")), QString("OLD"));
        QVERIFY(!update::RenameOldExecutable());  // the program file is missing now

        // A program file that already has the ending stays as it is.
        update::setProgramFile(pf.path("hrms.exec"));
        // With the program path already ending in .exec, the call succeeds and leaves the file
        // where it is.
        QVERIFY(update::RenameOldExecutable());
        QVERIFY(QFileInfo::exists(pf.path("hrms.exec")));
    }

    // The sizes cover whole blocks, 17 bytes past three blocks for a partial last block, and an
    // empty file. Folders come both from explicit entries and implied by nested file names, and
    // mode 0100755 marks a regular file that must end up executable.
    void unpacksEntries() {
        const QString zip = tmp.filePath("entries.zip");
        const QByteArray twoBlocks = patternBytes(2 * kBlockSize, 1);
        const QByteArray odd = patternBytes(3 * kBlockSize + 17, 2);
        QVERIFY(writeZip(zip, {fileEntry("top.txt", "top"), folderEntry("docs/"), folderEntry("docs/empty/"),
                               fileEntry("lib/plugins/two.bin", twoBlocks), fileEntry("lib/odd.bin", odd),
                               fileEntry("empty.txt", ""), fileEntry("bin/tool", "#!/bin/sh\n", 0100755)}));
        const QString dest = fresh();  // created by the extraction
        const UnzipResult r = UnzipToFolder(dest, zip);
        QVERIFY2(r.ok, qPrintable(r.error));
        // Folder entries count too: five files plus the two folders give 7.
        QCOMPARE(r.entries, 7);
        QCOMPARE(readFile(dest + "/top.txt"), QByteArray("top"));
        QVERIFY(QFileInfo(dest + "/docs/empty").isDir());
        QCOMPARE(QDir(dest + "/docs/empty").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 0);
        QCOMPARE(readFile(dest + "/lib/plugins/two.bin"), twoBlocks);
        QCOMPARE(readFile(dest + "/lib/odd.bin"), odd);
        QVERIFY(QFileInfo(dest + "/empty.txt").isFile());
        QCOMPARE(QFileInfo(dest + "/empty.txt").size(), 0);
        QVERIFY(QFileInfo(dest + "/bin/tool").isExecutable());
        // An entry without a mode must not get the executable bit.
        QVERIFY(!QFileInfo(dest + "/top.txt").isExecutable());
    }

    // The existing file is five blocks long and the entry is five bytes; comparing the whole file
    // shows that the old file is truncated, not overwritten in place.
    void replacesLongerFile() {
        const QString dest = fresh();
        QDir().mkpath(dest + "/lib");
        QFile old(dest + "/lib/data.bin");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(patternBytes(5 * kBlockSize, 3));
        old.close();
        const QString zip = tmp.filePath("shorter.zip");
        QVERIFY(writeZip(zip, {fileEntry("lib/data.bin", "short")}));
        QVERIFY(UnzipToFolder(dest, zip).ok);
        QCOMPARE(readFile(dest + "/lib/data.bin"), QByteArray("short"));
    }

    // Every row's name misuses the destination: parent steps in each spelling, absolute paths,
    // drive prefixes, a control character, and a link entry (mode 0120777) whose target climbs
    // upward.
    void refusesNamesLeadingOutside_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<unsigned>("unixMode");
        // An absolute name inside the temporary folder, so an entry that was wrongly accepted
        // lands where the scan below will find it.
        const QByteArray abs = QFile::encodeName(tmp.filePath("evil-absolute.txt"));
        QTest::newRow("parent") << QByteArray("../evil.txt") << 0u;
        QTest::newRow("parent inside") << QByteArray("lib/../../evil.txt") << 0u;
        QTest::newRow("parent after dot") << QByteArray("./../evil.txt") << 0u;
        QTest::newRow("parent only") << QByteArray("..") << 0u;
        QTest::newRow("parent, backslashes") << QByteArray("lib\\..\\..\\evil.txt") << 0u;
        QTest::newRow("absolute") << abs << 0u;
        QTest::newRow("leading backslash") << QByteArray("\\evil.txt") << 0u;
        QTest::newRow("drive") << QByteArray("C:/evil.txt") << 0u;
        QTest::newRow("drive-relative") << QByteArray("C:evil.txt") << 0u;
        QTest::newRow("control character") << QByteArray("evil\x01.txt") << 0u;
        QTest::newRow("link") << QByteArray("evil-link") << 0120777u;
    }
    void refusesNamesLeadingOutside() {
        QFETCH(QByteArray, name);
        QFETCH(unsigned, unixMode);
        const QString zip = tmp.filePath("hostile.zip");
        // All rows share one archive path, so the previous row's file is removed before writing.
        QFile::remove(zip);
        // The harmless entry comes first and is already extracted when the hostile one is met; the
        // final check expects it to remain.
        QVERIFY(writeZip(zip, {fileEntry("ok.txt", "ok"), fileEntry(name, "../../../evil", unixMode)}));
        const QString root = fresh();
        // Three levels deep, so that names climbing a few levels, if followed, still land inside
        // the temporary folder where the scan can see them.
        const QString dest = root + "/a/b/c";
        const UnzipResult r = UnzipToFolder(dest, zip);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(QStringLiteral("已拒绝")), qPrintable(r.error));
        // Nothing but the harmless entry, and nothing outside the destination.
        QDirIterator it(tmp.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        // Covers hidden and system entries in every subfolder; any name starting with "evil" means
        // an entry or a link target got out.
        while (it.hasNext()) {
            const QString p = it.next();
            QVERIFY2(!QFileInfo(p).fileName().startsWith("evil"), qPrintable(p));
        }
        QCOMPARE(QDir(dest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                 QStringList{"ok.txt"});
    }

    void reportsFailures_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("not an archive") << "garbage" << QStringLiteral("无法打开更新文件");
        QTest::newRow("empty archive") << "empty" << QStringLiteral("无法打开更新文件");
        QTest::newRow("archive without entries") << "no entries" << QStringLiteral("没有任何文件");
        QTest::newRow("damaged stored entry") << "crc" << QStringLiteral("已损坏");
        QTest::newRow("damaged compressed entry") << "inflate" << QStringLiteral("已损坏");
        QTest::newRow("folder cannot be created") << "folder" << QStringLiteral("无法创建文件夹");
        QTest::newRow("file cannot be written") << "file" << QStringLiteral("无法写入文件");
        QTest::newRow("name over 260 bytes") << "long" << QStringLiteral("过长");
    }
    void reportsFailures() {
        QFETCH(QString, kind);
        QFETCH(QString, said);
        const QString zip = tmp.filePath(kind + ".zip");
        const QString dest = fresh();
        QDir().mkpath(dest);
        // 3000 patterned bytes, the stored entry's content in the "crc" row.
        const QByteArray body = patternBytes(3000, 4);
        if (kind == "garbage") {
            QFile f(zip);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("this is not an archive");
        } else if (kind == "empty") {
            QVERIFY(writeZip(zip, {}));
        } else if (kind == "no entries") {
            // Behind a stub, as in a self-extracting archive, minizip opens it.
            QVERIFY(writeZip(zip, {}));
            // The 64 bytes shifted to the front mean the error to expect is the lack of entries,
            // not an archive that cannot be opened.
            QFile f(zip);
            QVERIFY(f.open(QIODevice::ReadWrite));
            const QByteArray bytes = QByteArray(64, 's') + f.readAll();
            f.seek(0);
            f.write(bytes);
        } else if (kind == "crc" || kind == "inflate") {
            QByteArray text;
            // Repetitive text deflates well, which gives the "inflate" row a compressed entry
            // whose data a flipped byte can hit.
            for (int i = 0; i < 2000; ++i) text += "line " + QByteArray::number(i * 7919 % 1000) + '\n';
            ZipEntry e = fileEntry("data.bin", kind == "crc" ? body : text);
            e.stored = kind == "crc";
            QVERIFY(writeZip(zip, {e}));
            QFile f(zip);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            // 30 is the fixed size of a zip local file header and 8 the length of "data.bin", so
            // with no extra field, 40 bytes past the name lie in the entry's data. The XOR with
            // 0x5a changes that byte.
            bytes[30 + 8 + 40] = static_cast<char>(bytes[30 + 8 + 40] ^ 0x5a);  // inside the entry's data
            f.seek(0);
            f.write(bytes);
        } else if (kind == "folder") {
            QVERIFY(writeZip(zip, {fileEntry("sub/x.txt", "x")}));
            // A file named "sub" stands where the entry needs a folder.
            QFile(dest + "/sub").open(QIODevice::WriteOnly);
        } else if (kind == "file") {
            QVERIFY(writeZip(zip, {fileEntry("x.txt", "x")}));
            // A folder named "x.txt" stands where the file must be written.
            QDir().mkpath(dest + "/x.txt");
        } else if (kind == "long") {
            // A 300-byte name, past the 260-byte limit that the row name gives.
            QVERIFY(writeZip(zip, {fileEntry(QByteArray(300, 'n'), "x")}));
        }
        const UnzipResult r = UnzipToFolder(dest, zip);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(said), qPrintable(r.error));
    }
};

QTEST_GUILESS_MAIN(TestUpdateExtract)
#include "test_update_extract.moc"
