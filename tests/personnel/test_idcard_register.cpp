// Identity-card registration: the reader behind the screen (a card file, or a vendor
// library loaded by its exported names), the reading, the photo and the save.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QtTest>
#include <memory>

#include <sys/stat.h>

#include "personnel/OPR_HR_Input.h"
#include "personnel/OPR_IDCard_Register.h"
#include "platform/CardReader.h"
#include "platform/Settings.h"
#include "shell/frame/Module.h"
#include "support/Drive.h"
#include "support/RecordingPrompt.h"
#include "support/TestDb.h"

namespace Module = shell::Module;
using personnel::OPR_HR_Input;
using personnel::OPR_IDCard_Register;

namespace {

// The order matters: the save test selects these columns first and then Photo, update_user and
// update_time, so those three are read back at indexes 9, 10 and 11, and its expected values
// follow the same order.
const QStringList kColumns = {"Name",   "Sex",       "Nation",  "Birthday",  "Address",
                              "IDCode", "StartDate", "EndDate", "Department"};

}  // namespace

// Qt Test runs init before and cleanup after each private slot, so every test starts with a new
// database, a new prompt recorder and the reader settings reset to the card file.
class TestIDCardRegister : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;
    // Tests compare the messages it records (texts, titles and icons) instead of looking for
    // dialogs on screen.
    std::unique_ptr<RecordingPrompt> prompt_;
    // The INI file behind the file-backed reader; init places it at cards/card.ini in the data
    // folder and stores that path under CardReader/File.
    QString cardFile_;

    // A card in the file-backed reader, with a photo.
    void writeCard(const QMap<QString, QString>& fields) {
        // The card folder is created first so that both the INI file and the photo saved next to
        // it can be written.
        QDir().mkpath(QFileInfo(cardFile_).absolutePath());
        QSettings card(cardFile_, QSettings::IniFormat);
        // Each field becomes one INI key; QSettings writes them out when the object is destroyed
        // at the end of this function.
        for (auto it = fields.begin(); it != fields.end(); ++it) card.setValue(it.key(), it.value());
        // This 102×126 size is the one the save test later checks on Image1 and on the stored
        // image.
        QImage photo(102, 126, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        QVERIFY(photo.save(QFileInfo(cardFile_).dir().filePath("face.png")));
        // The photo is named relative to the card file, because it was saved in the same folder.
        card.setValue("Photo", "face.png");
    }
    // Name and Address carry leading and trailing blanks so that the trimming checks have
    // something to trim; IDCode is the value the duplicate message quotes back.
    QMap<QString, QString> aCard() {
        return {{"Name", "  陈大文 "},
                {"Sex", "男"},
                {"Nation", "汉"},
                {"Birthday", "19850312"},
                {"Address", " 深圳市宝安区 "},
                {"IDCode", "440301198503120011"},
                {"StartDate", "20150601"},
                {"EndDate", "20350601"},
                {"Department", "深圳市公安局"}};
    }
    // Counts the stored cards; every save check uses this count.
    int rows() { return db_->scalar("SELECT COUNT(*) FROM IDCard_Code").toInt(); }

private slots:
    // The user id CHAN given here is what the save test expects in update_user. An empty Library
    // selects the file reader, and FAKE_TERMB_MODE is cleared so that the fake library uses its
    // normal mode unless a test sets it.
    void init() {
        db_ = std::make_unique<TestDb>();
        db_->installAsHRConn("CHAN", "HR", "Chan Tai Man");
        prompt_ = std::make_unique<RecordingPrompt>();
        cardFile_ = QDir(settings::dataFolder()).filePath("cards/card.ini");
        settings::setValue("CardReader/File", cardFile_);
        settings::setValue("CardReader/Library", "");
        qunsetenv("FAKE_TERMB_MODE");
    }
    // Drops the recorder, the module state and the database so that nothing carries over into the
    // next test.
    void cleanup() {
        prompt_.reset();
        Module::resetState();
        db_.reset();
    }

    // Checks the window's starting state: the port box and its label are hidden, the port text is
    // 1001, and the mode is Browse.
    void opensWithTheCardFaceAndAHiddenPort() {
        OPR_IDCard_Register w;
        QCOMPARE(w.windowTitle(), QString("Operation - Identification Card Register & Verify"));
        QVERIFY(w.txtPort->isHidden());
        QVERIFY(w.labPort->isHidden());
        QCOMPARE(w.txtPort->text(), QString("1001"));
        // labIDCardNumber carries the address caption and labIDCardAddess the ID-number caption;
        // the later tests read the address and the ID code from these labels in the same pairing.
        QCOMPARE(w.labIDCardNumber->accessibleName(), QString("住址"));
        QCOMPARE(w.labIDCardAddess->accessibleName(), QString("公民身份证号码"));
        QCOMPARE(w.EditMode, shell::Mode::Browse);
        support::press(w.cmdSave);  // before the first New: nothing at all
        QVERIFY(prompt_->messages.isEmpty());
        QCOMPARE(rows(), 0);
    }

    // A successful scan switches to New mode, and only Save stays enabled among Scan, Save, Edit
    // and Delete.
    void readsACardAndSavesItInItsColumns() {
        writeCard(aCard());
        OPR_IDCard_Register w;
        support::press(w.cmdIDCardScan);
        QVERIFY(prompt_->messages.isEmpty());
        QCOMPARE(w.EditMode, shell::Mode::New);
        QVERIFY(!w.cmdIDCardScan->isEnabled());
        QVERIFY(!w.cmdEdit->isEnabled());
        QVERIFY(!w.cmdDelete->isEnabled());
        QVERIFY(w.cmdSave->isEnabled());
        QCOMPARE(w.labName->text(), QString("陈大文"));  // blanks trimmed
        QCOMPARE(w.labIDCardNumber->text(), QString("深圳市宝安区"));
        QCOMPARE(w.labIDCardAddess->text(), QString("440301198503120011"));
        QCOMPARE(w.labEffectTerm1->text(), QString("20150601"));
        QCOMPARE(w.labEffectTerm2->text(), QString("20350601"));
        // The window shows the card photo at its own 102×126 size.
        QCOMPARE(w.Image1->pixmap().size(), QSize(102, 126));
        // The reader's photo lies in the data folder, never beside the program.
        QVERIFY(QFile::exists(QDir(settings::dataFolder()).filePath("ZP.bmp")));
        QVERIFY(!QFile::exists(QDir(QCoreApplication::applicationDirPath()).filePath("ZP.bmp")));

        support::press(w.cmdSave);
        QCOMPARE(prompt_->texts(), QStringList{"New ID Card has been added success!"});
        QCOMPARE(prompt_->messages[0].icon, ui::Icon::Information);
        // The saved row is read back with the card columns, followed by the photo and the audit
        // columns.
        const auto r = db_->personnel().query("SELECT " + kColumns.join(',') +
                                              ", Photo, update_user, update_time "
                                              "FROM IDCard_Code");
        QCOMPARE(r.RecordCount(), 1);
        const QStringList expected = {"陈大文",   "男",           "汉",
                                      "19850312", "深圳市宝安区", "440301198503120011",
                                      "20150601", "20350601",     "深圳市公安局"};
        for (int i = 0; i < expected.size(); ++i) QCOMPARE(r.text(i), expected[i]);
        QImage stored;
        // The photo is stored as base64 text of a PNG, and decoding it yields the 102×126 image
        // again.
        QVERIFY(stored.loadFromData(QByteArray::fromBase64(r.text(9).toLatin1()), "PNG"));
        QCOMPARE(stored.size(), QSize(102, 126));
        // update_user comes from the HR connection installed in init; for update_time the test
        // only requires a value.
        QCOMPARE(r.text(10), QString("CHAN"));
        QVERIFY(!r.text(11).isEmpty());

        // Back to reading: a further Save stores nothing, and the same card read again is
        // not stored a second time.
        QCOMPARE(w.EditMode, shell::Mode::Browse);
        // After a successful save the window is back in Browse with Scan enabled, and Save then
        // does nothing.
        QVERIFY(w.cmdIDCardScan->isEnabled());
        prompt_->clear();
        support::press(w.cmdSave);
        QVERIFY(prompt_->messages.isEmpty());
        QCOMPARE(rows(), 1);
        // Scanning the same card again is allowed, but saving it gives the "already registered"
        // message that names the ID code, and the row count stays at one.
        support::press(w.cmdIDCardScan);
        QCOMPARE(w.EditMode, shell::Mode::New);
        support::press(w.cmdSave);
        QCOMPARE(prompt_->texts(), QStringList{"The ID card 440301198503120011 is already registered."});
        QCOMPARE(rows(), 1);
        QVERIFY(w.cmdIDCardScan->isEnabled());

        // Another card is stored.
        auto other = aCard();
        other["IDCode"] = "440301199001010022";
        writeCard(other);
        support::press(w.cmdIDCardScan);
        support::press(w.cmdSave);
        QCOMPARE(rows(), 2);
    }

    // Port 70000 exceeds 65535, so like "USB" it is rejected as a port. "missing" points the
    // library setting at nope.so in the data folder, which does not exist.
    void failedReadings_data() {
        QTest::addColumn<QString>("library");  // "" file reader; "missing" a library that is not there
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("card");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("no card in the reader") << ""
                                               << "1001" << false << QStringList{"Read ID Card fail!"};
        QTest::newRow("library missing") << "missing"
                                         << "1001" << true << QStringList{"Port Error!"};
        QTest::newRow("port not a number") << ""
                                           << "USB" << true << QStringList{"Port Error!"};
        QTest::newRow("port beyond 16 bits") << ""
                                             << "70000" << true << QStringList{"Port Error!"};
    }
    // For every fault the fields and photo stay empty and the window returns to Browse; the same
    // window must then read and save once the fault is removed.
    void failedReadings() {
        QFETCH(QString, library);
        QFETCH(QString, port);
        QFETCH(bool, card);
        QFETCH(QStringList, messages);
        if (card) writeCard(aCard());
        // Without this folder InitComm would fail and the scan would end silently (see
        // readerNotReadyEndsQuietly), instead of showing "Read ID Card fail!" for the no-card row.
        QDir().mkpath(QFileInfo(cardFile_).absolutePath());  // the reader is there, the card may not be
        if (library == "missing") settings::setValue("CardReader/Library", settings::dataFolder() + "/nope.so");
        OPR_IDCard_Register w;
        w.txtPort->setText(port);  // the port box is hidden from the user: set, not typed
        support::press(w.cmdIDCardScan);
        QCOMPARE(prompt_->texts(), messages);
        QVERIFY(w.labName->text().isEmpty());
        QVERIFY(w.Image1->pixmap().isNull());
        // Back to reading: New can try again, Save has nothing to store.
        QVERIFY(w.cmdIDCardScan->isEnabled());
        QCOMPARE(w.EditMode, shell::Mode::Browse);
        prompt_->clear();
        support::press(w.cmdSave);
        QVERIFY(prompt_->messages.isEmpty());
        QCOMPARE(rows(), 0);

        // The next reading in the same window works once the fault is gone.
        writeCard(aCard());
        // The window was created while the library setting was still "missing", so this scan
        // succeeding shows that the reader is chosen again for each reading.
        settings::setValue("CardReader/Library", "");
        w.txtPort->setText("1001");  // hidden from the user, as above
        support::press(w.cmdIDCardScan);
        QCOMPARE(w.labName->text(), QString("陈大文"));
        support::press(w.cmdSave);
        QCOMPARE(rows(), 1);
    }

    // When InitComm fails, the scan shows no message, fills nothing and leaves the window in
    // Browse.
    void readerNotReadyEndsQuietly() {
        // The card file's folder is not there: InitComm does not answer 1.
        settings::setValue("CardReader/File", settings::dataFolder() + "/no/such/folder/card.ini");
        OPR_IDCard_Register w;
        support::press(w.cmdIDCardScan);
        QVERIFY(prompt_->messages.isEmpty());
        QVERIFY(w.labName->text().isEmpty());
        QVERIFY(w.cmdIDCardScan->isEnabled());
        QCOMPARE(w.EditMode, shell::Mode::Browse);
    }

    // Dropping the table after the scan makes the insert fail. The test expects one message titled
    // Information with an exclamation icon, and the scanned fields stay filled so the card is not
    // lost.
    void insertFailureShowsTheErrorBoxAndKeepsTheCard() {
        writeCard(aCard());
        OPR_IDCard_Register w;
        support::press(w.cmdIDCardScan);
        db_->exec("DROP TABLE IDCard_Code");
        support::press(w.cmdSave);
        QCOMPARE(prompt_->messages.size(), 1);
        QCOMPARE(prompt_->messages[0].title, QString("Information"));
        QCOMPARE(prompt_->messages[0].icon, ui::Icon::Exclamation);
        QCOMPARE(w.labName->text(), QString("陈大文"));
    }

    // ---- the vendor library ----

    void vendorLibraryReadsThroughItsExportedNames() {
        // Selects the fake vendor library named by FAKE_TERMB_PATH in place of the card file.
        settings::setValue("CardReader/Library", FAKE_TERMB_PATH);
        // The current folder is recorded so that the check further down can confirm the reading
        // restores it.
        const QString cwd = QDir::currentPath();
        OPR_IDCard_Register w;
        support::press(w.cmdIDCardScan);
        QVERIFY(prompt_->messages.isEmpty());
        QCOMPARE(w.labName->text(), QString("张三"));  // GB18030 text, blanks trimmed
        QCOMPARE(w.labSex->text(), QString("男"));
        QCOMPARE(w.labNation->text(), QString("汉"));
        QCOMPARE(w.labIDCardNumber->text(), QString("Room 1, Road 2"));
        QCOMPARE(w.labIDCardAddess->text(), QString("440301199001010011"));
        QCOMPARE(w.labQianFaAddress->text(), QString("Police"));
        // The fake library's photo is 2×2 pixels; it is still written to ZP.bmp in the data
        // folder.
        QCOMPARE(w.Image1->pixmap().size(), QSize(2, 2));
        QVERIFY(QFile::exists(QDir(settings::dataFolder()).filePath("ZP.bmp")));
        QCOMPARE(QDir::currentPath(), cwd);  // the working folder is given back
        support::press(w.cmdSave);
        QCOMPARE(db_->scalar("SELECT IDCode FROM IDCard_Code").toString(), QString("440301199001010011"));
    }

    // The card photo is a person's face: written for its owner alone, also into a data
    // folder an earlier version made readable by others and over a photo it left so.
    void photoIsForItsOwnerAlone_data() {
        QTest::addColumn<bool>("library");
        QTest::newRow("card file") << false;
        QTest::newRow("vendor library") << true;
    }
    // With umask 022, a newly created file would get 0644. The folder is set to 0755 and an
    // existing ZP.bmp to 0644, and the photo must still end up exactly 0600 after the scan, so an
    // existing file's permissions must be tightened too.
    void photoIsForItsOwnerAlone() {
        QFETCH(bool, library);
        // Returns the permission bits, including setuid, setgid and sticky, or -1 when stat fails,
        // so a missing photo also fails the 0600 comparison.
        const auto modeOf = [](const QString& path) {
            struct stat st {};
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        const mode_t umaskBefore = ::umask(022);
        const QString photo = QDir(settings::dataFolder()).filePath("ZP.bmp");
        QVERIFY(QDir().mkpath(settings::dataFolder()));
        QVERIFY(::chmod(QFile::encodeName(settings::dataFolder()).constData(), 0755) == 0);
        QFile earlier(photo);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.close();
        QVERIFY(::chmod(QFile::encodeName(photo).constData(), 0644) == 0);
        if (library) settings::setValue("CardReader/Library", FAKE_TERMB_PATH);
        else writeCard(aCard());
        OPR_IDCard_Register w;
        support::press(w.cmdIDCardScan);
        ::umask(umaskBefore);
        QVERIFY(prompt_->messages.isEmpty());
        QVERIFY(!w.Image1->pixmap().isNull());
        QCOMPARE(modeOf(photo), 0600);
    }

    // FAKE_TERMB_MODE selects the fake library's behaviour: "noreader" must end without any
    // message, and "nocard" must show the read failure.
    void vendorLibraryResults_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("reader not ready") << "noreader" << QStringList{};
        QTest::newRow("no card") << "nocard" << QStringList{"Read ID Card fail!"};
    }
    void vendorLibraryResults() {
        QFETCH(QString, mode);
        QFETCH(QStringList, messages);
        settings::setValue("CardReader/Library", FAKE_TERMB_PATH);
        // Set before the window is created and before the scan; init clears it again for the next
        // test.
        qputenv("FAKE_TERMB_MODE", mode.toUtf8());
        OPR_IDCard_Register w;
        support::press(w.cmdIDCardScan);
        QCOMPARE(prompt_->texts(), messages);
        QVERIFY(w.labName->text().isEmpty());
    }

    // openLibraryReader must throw ReaderError when the library lacks any of the reader's names.
    // Its arguments here are the library, the encoding name the vendor text uses, and the photo
    // folder.
    void libraryLackingAFunctionIsRefused() {
        // Any shared library without the reader's names, e.g. the C library.
        QVERIFY_THROWS_EXCEPTION(cardreader::ReaderError,
                                 cardreader::openLibraryReader("libm.so.6", "GB18030", settings::dataFolder()));
    }

    // The file reader returns values exactly as stored, with no trimming and with commas, tabs and
    // a leading @ intact, so any trimming is left to the window. Read_Content returns 1 when a
    // card was read.
    void cardFileFieldsAreText() {
        // Written as a settings file would: quotes, escapes, a leading @, a comma.
        writeCard({{"Name", "  陈大文 "},
                   {"Address", "深圳市, 宝安区\t1号"},
                   {"Nation", "@汉"},
                   {"IDCode", "440301198503120011"}});
        // The second argument is the folder where the reader puts its photo copy.
        auto reader = cardreader::openFileReader(cardFile_, settings::dataFolder() + "/photos");
        QCOMPARE(reader->Read_Content(1), 1);
        QCOMPARE(reader->field(cardreader::Field::PeopleName), QString("  陈大文 "));
        QCOMPARE(reader->field(cardreader::Field::PeopleAddress), QString("深圳市, 宝安区\t1号"));
        QCOMPARE(reader->field(cardreader::Field::PeopleNation), QString("@汉"));
        QVERIFY(QFileInfo::exists(reader->photoFile()));

        // A stored object in the settings notation is not decoded: it stays text.
        QFile f(cardFile_);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The same reader object reads the file again on each Read_Content call, so rewriting the
        // file by hand changes what the next reading returns.
        f.write("[General]\nName=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x6QImage)\nIDCode=1\n");
        f.close();
        QCOMPARE(reader->Read_Content(1), 1);
        QVERIFY(reader->field(cardreader::Field::PeopleName).startsWith("@Variant("));
        QCOMPARE(reader->field(cardreader::Field::PeopleIDCode), QString("1"));
    }

    // A 126-pixel card photo is kept, while a 5000-pixel square one is dropped.
    void cardPhotoOfImplausibleSizeIsLeftOut_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("kept");
        QTest::newRow("card photo") << 126 << true;
        QTest::newRow("5000 px square") << 5000 << false;
    }
    void cardPhotoOfImplausibleSizeIsLeftOut() {
        // A one-bit image is small on disk but would be decoded in full.
        QFETCH(int, side);
        QFETCH(bool, kept);
        writeCard(aCard());
        // At one bit per pixel, 5000×5000 is 25,000,000 bits, about 3.1 MB on disk, far more
        // pixels than any card photo holds.
        QImage huge(side, side, QImage::Format_Mono);
        huge.fill(1);
        QVERIFY(huge.save(QFileInfo(cardFile_).dir().filePath("face.bmp")));
        // This replaces the Photo entry that writeCard set to face.png, so the reader opens the
        // one-bit bitmap instead.
        QSettings(cardFile_, QSettings::IniFormat).setValue("Photo", "face.bmp");
        auto reader = cardreader::openFileReader(cardFile_, settings::dataFolder() + "/photos");
        QCOMPARE(reader->Read_Content(1), 1);
        QCOMPARE(reader->field(cardreader::Field::PeopleIDCode), QString("440301198503120011"));
        // The ID code is read in both rows, so an oversized photo is left out without failing the
        // reading.
        QCOMPARE(QFileInfo::exists(reader->photoFile()), kept);
    }

    // With CardReader/File empty, openConfigured gives a reader whose InitComm on port 1001
    // returns 1 and whose demo card has an ID code and a loadable photo.
    void defaultReaderHasADemoCard() {
        settings::setValue("CardReader/File", "");
        auto reader = cardreader::openConfigured();
        QCOMPARE(reader->InitComm(1001), 1);
        QCOMPARE(reader->Read_Content(1), 1);
        QCOMPARE(reader->field(cardreader::Field::PeopleIDCode), QString("440301198503120011"));
        QVERIFY(!QImage(reader->photoFile()).isNull());
    }

    // The HR input window only lays out its widgets: the text boxes hold their default values, and
    // Exit and Save produce no messages.
    void personnelInputIsALayoutOnly() {
        OPR_HR_Input w;
        QCOMPARE(w.windowTitle(), QString("Operation - HR Input Information"));
        auto* box = w.findChild<QLineEdit*>("txtName");
        QVERIFY(box);
        QCOMPARE(box->text(), QString("Text1"));
        auto* port = w.findChild<QLineEdit*>("txtPort");
        QCOMPARE(port->text(), QString("1001"));
        support::press(&w, "cmdExit");
        support::press(&w, "cmdSave");
        QVERIFY(prompt_->messages.isEmpty());
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because this Q_OBJECT class is declared
// in the .cpp file.
QTEST_MAIN(TestIDCardRegister)
#include "test_idcard_register.moc"
