// The four fingerprint windows, driven as a user would: typing, Enter, buttons, and
// fingers pressed on libfprint's virtual image device.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <map>
#include <memory>

#include "personnel/OPT_Finger_Register.h"
#include "personnel/OPT_Finger_RegisterN.h"
#include "personnel/OPT_Finger_Verify.h"
#include "personnel/OPT_Finger_VerifyN.h"
#include "personnel/Photo.h"
#include "platform/fingerprint/Minutiae.h"
#include "shell/frame/Module.h"
#include "support/Drive.h"
#include "support/FingerSynth.h"
#include "support/RecordingPrompt.h"
#include "support/TestDb.h"
#include "support/VirtualFinger.h"

namespace Module = shell::Module;
using personnel::FingerWindow;
using personnel::kSensorTakenText;
using personnel::OPT_Finger_Register;
using personnel::OPT_Finger_RegisterN;
using personnel::OPT_Finger_Verify;
using personnel::OPT_Finger_VerifyN;

namespace {
// Expected message-box texts, compared exactly against what RecordingPrompt records, so any change
// of wording in the windows must be made here too.
const QString kInitOk = QStringLiteral("初始化成功!");
const QString kEnrolled = QStringLiteral("指纹登记成功!");
const QString kMatch = QStringLiteral("指纹比对成功,人事系统有你的个人信息资料!");
const QString kNoMatch = QStringLiteral("指纹比对失败,人事系统没你的个人信息资料!");
const QString kTypeJobNo = QStringLiteral("请输入员工工号!");
const QString kNoEmployee = QStringLiteral("这个员工姓名不存在!");
}  // namespace

// Drives the four fingerprint windows through their buttons, line edits and a virtual sensor, then
// checks the status bar, the recorded prompts and the rows written to FINGER_VERIFY,
// FINGER_VERIFY_N and the two details tables.
class TestFingerWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;
    // Recreated in init for each test, so messages recorded in one test never appear in the next.
    std::unique_ptr<RecordingPrompt> prompt_;
    // The sensor the windows' engines capture from; noSensorFailsSilently resets it to run a
    // window with no reader.
    std::unique_ptr<VirtualFinger> sensor_;
    // One synthesizer per finger number, created on first use and kept for the whole test, so
    // every capture of a finger comes from the same source.
    std::map<int, std::unique_ptr<fp::FingerSynth>> fingers_;

    // Creates the finger's synthesizer, seeded with the finger number, on first use, then returns
    // capture number capture. For example, pressOf(1, 11) and pressOf(1, 12) are two presses of
    // finger 1, while pressOf(2, 11) is a press of another finger.
    QImage pressOf(int finger, int capture) {
        auto& f = fingers_[finger];
        if (!f) f = std::make_unique<fp::FingerSynth>(quint32(finger));
        return f->capture(quint32(capture));
    }
    // A template as an enrolment would have stored it.
    QString templateOf(int finger, int capture = 50) {
        // Capture 50 by default is never pressed by any test here. A stored template therefore
        // always comes from a different image of the same finger than the presses compared against
        // it.
        return fp::encodeTemplate(fp::extractFeatures(pressOf(finger, capture)));
    }
    // The spy is created before the press so the quality signal cannot be missed. Waiting up to 10
    // seconds for it lets the window finish handling the capture before the test reads the
    // results.
    void press(FingerWindow* w, int finger, int capture) {
        QSignalSpy judged(w->ZKFPEngX1, &fp::FingerprintEngine::quality);
        QVERIFY(sensor_->press(pressOf(finger, capture)));
        QVERIFY(judged.wait(10000));
    }
    // After the connected status and the disabled init button are checked, the prompt is cleared
    // so later checks can compare the exact list of messages.
    void initialise(FingerWindow* w) {
        w->show();
        support::press(w->cmdInit);
        QCOMPARE(prompt_->lastText(), kInitOk);
        QCOMPARE(w->StatusBar->text(), QString("指纹仪连接"));
        QVERIFY(!w->cmdInit->isEnabled());
        prompt_->clear();
    }
    // With enter set, the text is retyped and Enter is sent, which starts the employee lookup.
    // Without it only the box's text changes.
    void typeJobNo(QLineEdit* box, const QString& text, bool enter = true) {
        if (enter) support::retypeEnter(box, text);
        else support::retype(box, text);
    }
    // Three presses of the same finger after cmdEnroll make one enrolment. Its success message is
    // checked, then cleared.
    void enrol(FingerWindow* w, QPushButton* cmdEnroll, int finger) {
        support::press(cmdEnroll);
        QCOMPARE(w->StatusBar->text(), QString("开始登记"));
        for (int c = 1; c <= 3; ++c) press(w, finger, c);
        QCOMPARE(prompt_->lastText(), kEnrolled);
        prompt_->clear();
    }
    // Counts the rows in a table, to show whether a save or a log write took place.
    int count(const QString& table) { return db_->scalar("SELECT COUNT(*) FROM " + table).toInt(); }

private slots:
    // The five employees cover the lookup cases: two complete rows, job number A7 with an empty
    // photo path, one whose photo file does not exist, and one with a NULL photo. The HR
    // connection user HRCLERK is what the UPDATE_USER columns are checked against.
    void init() {
        db_ = std::make_unique<TestDb>();
        db_->exec("INSERT INTO hrt_employee (rno, empno, rname, identitycode, photo) VALUES "
                  "('R0001', '10001', '陈大文', '440301198503120011', 'photos/R0001.png'), "
                  "('R0002', '10002', '李小红', '440301199007230022', 'photos/R0002.png'), "
                  "('R0005', 'A7', '赵六', NULL, ''), "
                  "('R0006', '10006', '钱七', '440301199101010066', 'photos/none.png'), "
                  "('R0007', '10007', '孙八', '440301199101010077', NULL)");
        db_->installAsHRConn("HRCLERK", "HR", "HR Clerk");
        prompt_ = std::make_unique<RecordingPrompt>();
        sensor_ = std::make_unique<VirtualFinger>();
    }
    // Members are reset in the reverse order of their creation in init, with the shell's module
    // state reset before the database goes.
    void cleanup() {
        sensor_.reset();
        prompt_.reset();
        Module::resetState();
        db_.reset();
    }

    // ---- OPT_Finger_Register ----

    void registerLooksUpEnrolsAndSavesBothTables() {
        // Covers the whole path: the lookup fills name, record number and identity card, the
        // enrolment fills the template, and the save writes one row to each of the two tables.
        OPT_Finger_Register w;
        QCOMPARE(w.objectName(), QString("OPT_Finger_Register"));
        QVERIFY(!w.cmdSave->isEnabled());
        QCOMPARE(w.txtOperatorID->accessibleName(), QString("员工工号："));
        initialise(&w);

        // Blanks around the number still find employee 10001, yet the saved USER_ID keeps them.
        typeJobNo(w.txtOperatorID, " 10001 ");
        QCOMPARE(w.txtUserName->text(), QString("陈大文"));
        QCOMPARE(w.txtRNo->text(), QString("R0001"));
        QCOMPARE(w.txtIDENTITY_CARD->text(), QString("440301198503120011"));
        QVERIFY(!w.Image1->pixmap().isNull());  // the photo, from the demo photos
        QVERIFY(prompt_->messages.isEmpty());

        support::press(w.cmdEnroll);
        // Pressing Enroll shows the next ID for each table, 1 while both are empty.
        QCOMPARE(w.txtuserID->text(), QString("1"));
        QCOMPARE(w.txtSUMIDFINGER_VERIFY_N->text(), QString("1"));
        press(&w, 1, 1);
        // After the first of three presses, the status counts the presses still needed, 2, and the
        // quality verdict.
        QCOMPARE(w.StatusBar->text(), QString("登记状态: 还需要按压 2 次手指! 指纹质量合格"));
        press(&w, 1, 2);
        press(&w, 1, 3);
        QCOMPARE(prompt_->texts(), QStringList{kEnrolled});
        QVERIFY(w.cmdSave->isEnabled());
        QVERIFY(!w.FingerTemplateText.isEmpty());

        support::press(w.cmdSave);
        QCOMPARE(prompt_->lastText(), QString("Save completed"));
        QVERIFY(!w.cmdSave->isEnabled());
        const auto row = db_->personnel().query("SELECT ID, RNo, USER_ID, User_Name, FINGER_TMPLATE, IDENTITY_CARD, "
                                                "UPDATE_USER, UPDATE_TIME FROM FINGER_VERIFY");
        QCOMPARE(row.RecordCount(), 1);
        QCOMPARE(row.value(0).toInt(), 1);
        QCOMPARE(row.text(1), QString("R0001"));
        QCOMPARE(row.text(2), QString(" 10001 "));  // as typed
        QCOMPARE(row.text(3), QString("陈大文"));
        QCOMPARE(row.text(4), w.FingerTemplateText);
        QCOMPARE(row.text(5), QString("440301198503120011"));
        QCOMPARE(row.text(6), QString("HRCLERK"));
        QVERIFY(!row.text(7).isEmpty());
        const auto n = db_->personnel().query("SELECT ID, FINGER_TMPLATE, UPDATE_USER FROM FINGER_VERIFY_N");
        QCOMPARE(n.RecordCount(), 1);
        QCOMPARE(n.value(0).toInt(), 1);
        QCOMPARE(n.text(1), w.FingerTemplateText);
        QCOMPARE(n.text(2), QString("HRCLERK"));

        // The stored template is this finger's, not another's.
        QVERIFY(w.ZKFPEngX1->compare(row.text(4), templateOf(1)));
        // A template from finger 2 must not compare equal, so a save that stored some other
        // template would fail here.
        QVERIFY(!w.ZKFPEngX1->compare(row.text(4), templateOf(2)));
    }

    // Each row gives the text typed before Enter, the single expected message (empty for none),
    // its icon and the box's text afterwards. Blanks stay in the box, an unknown number empties
    // it, and "a'7" loses its quote, becomes A7 and finds that employee without any message.
    void lookupMessages_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("boxAfter");
        QTest::newRow("nothing typed") << "   " << kTypeJobNo << int(ui::Icon::None) << "   ";
        QTest::newRow("unknown") << "99999" << kNoEmployee << int(ui::Icon::Critical) << "";
        QTest::newRow("quote refused, upper-cased") << "a'7" << QString() << int(ui::Icon::None) << "A7";
        // 10006 points at a photo file that does not exist and 10007 has a NULL photo, so each
        // shows its error but keeps the typed number.
        QTest::newRow("photo file missing") << "10006"
                                            << "53, File not found ..." << int(ui::Icon::Exclamation) << "10006";
        QTest::newRow("photo null") << "10007"
                                    << "94, Invalid use of Null ..." << int(ui::Icon::Exclamation) << "10007";
    }
    void lookupMessages() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(QString, boxAfter);
        OPT_Finger_Register w;
        w.show();
        typeJobNo(w.txtOperatorID, typed);
        QCOMPARE(w.txtOperatorID->text(), boxAfter);
        if (message.isEmpty()) {
            QVERIFY(prompt_->messages.isEmpty());
            QCOMPARE(w.txtUserName->text(), QString("赵六"));  // A7 found
            QVERIFY(w.Image1->pixmap().isNull());              // empty photo path: no picture
        } else {
            QCOMPARE(prompt_->texts(), QStringList{message});
            QCOMPARE(int(prompt_->messages.first().icon), icon);
        }
        // Only the 10006 and 10007 rows start with 1000, and their photos fail, so a non-empty
        // name shows the lookup was not undone by the photo error.
        if (typed.startsWith("1000")) QVERIFY(!w.txtUserName->text().isEmpty());  // filled before the photo
    }

    // The job number is saved into a column of 20 characters: the box takes no more.
    void jobNumberBoxTakesWhatItsColumnHolds_data() {
        QTest::addColumn<bool>("verify");
        QTest::newRow("register") << false;
        QTest::newRow("verify") << true;
    }
    // Twenty-five sevens typed without Enter come back as twenty, in both the register and the
    // verify window. The box is found by object name so one body serves both classes.
    void jobNumberBoxTakesWhatItsColumnHolds() {
        QFETCH(bool, verify);
        std::unique_ptr<FingerWindow> w;
        if (verify) w = std::make_unique<OPT_Finger_Verify>();
        else w = std::make_unique<OPT_Finger_Register>();
        auto* box = w->findChild<QLineEdit*>("txtOperatorID");
        QVERIFY(box);
        w->show();
        typeJobNo(box, QString(25, '7'), false);
        QCOMPARE(box->text(), QString(20, '7'));
    }

    // A save after the box changed without Enter is refused, writes nothing and leaves Save
    // enabled. Enter then looks up 10002, and the same enrolled template saves under that
    // employee.
    void registerRefusesJobNumberChangedAfterLookup() {
        OPT_Finger_Register w;
        initialise(&w);
        typeJobNo(w.txtOperatorID, "10001");
        enrol(&w, w.cmdEnroll, 1);
        typeJobNo(w.txtOperatorID, "10002", false);  // no Enter
        support::press(w.cmdSave);
        QCOMPARE(prompt_->texts(), QStringList{"员工工号已改变,请按回车键重新查询员工资料!"});
        QCOMPARE(count("FINGER_VERIFY"), 0);
        QCOMPARE(count("FINGER_VERIFY_N"), 0);
        QVERIFY(w.cmdSave->isEnabled());

        QTest::keyClick(w.txtOperatorID, Qt::Key_Return);  // looked up: now they belong together
        prompt_->clear();
        support::press(w.cmdSave);
        QCOMPARE(prompt_->texts(), QStringList{"Save completed"});
        QCOMPARE(db_->scalar("SELECT User_Name FROM FINGER_VERIFY WHERE USER_ID = '10002'").toString(),
                 QString("李小红"));
    }

    // Save without a lookup: with no job number the employee columns are written as
    // empty texts; a job number typed but never looked up is refused.
    void registerSaveWithoutLookup_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("row");
        // With nothing typed, the four employee columns are stored as empty texts, not NULL, so
        // the CASE column is empty too and the five joined texts give four bars.
        QTest::newRow("nothing typed") << "" << QStringList{"Save completed"} << "||||";
        // Here "none" means no row in FINGER_VERIFY, and so none in FINGER_VERIFY_N either.
        QTest::newRow("typed, no Enter") << "10001" << QStringList{"员工工号已改变,请按回车键重新查询员工资料!"}
                                         << "none";
    }
    void registerSaveWithoutLookup() {
        QFETCH(QString, typed);
        QFETCH(QStringList, messages);
        QFETCH(QString, row);
        OPT_Finger_Register w;
        initialise(&w);
        enrol(&w, w.cmdEnroll, 1);
        typeJobNo(w.txtOperatorID, typed, false);
        support::press(w.cmdSave);
        QCOMPARE(prompt_->texts(), messages);
        const auto rs = db_->personnel().query("SELECT RNo, USER_ID, User_Name, IDENTITY_CARD, "
                                               "CASE WHEN RNo IS NULL OR USER_ID IS NULL OR User_Name IS NULL OR "
                                               "IDENTITY_CARD IS NULL THEN 'NULL' END FROM FINGER_VERIFY");
        QStringList got;
        // Reads the first row only when there is one; otherwise got stays empty and the comparison
        // below uses "none".
        for (int c = 0; c < 5 && !rs.isEmpty(); ++c) got << rs.textAt(0, c);
        QCOMPARE(rs.isEmpty() ? QString("none") : got.join('|'), row);
        QCOMPARE(count("FINGER_VERIFY_N"), rs.isEmpty() ? 0 : 1);
    }

    // The ID shown at enrolment is only a preview; the save takes each table's maximum again. With
    // 40000 in FINGER_VERIFY and 7 in FINGER_VERIFY_N, it writes 40001 and 8, each table counted
    // on its own. 40000 is also above the 16-bit signed limit of 32767.
    void registerTakesIdsWhenSaving() {
        OPT_Finger_Register w;
        initialise(&w);
        typeJobNo(w.txtOperatorID, "10001");
        enrol(&w, w.cmdEnroll, 1);
        QCOMPARE(w.txtuserID->text(), QString("1"));
        // Another workstation saved meanwhile, past 16 bits.
        db_->exec("INSERT INTO FINGER_VERIFY (ID, USER_ID) VALUES (40000, 'X')");
        db_->exec("INSERT INTO FINGER_VERIFY_N (ID) VALUES (7)");
        support::press(w.cmdSave);
        QCOMPARE(prompt_->texts(), QStringList{"Save completed"});
        QCOMPARE(db_->scalar("SELECT ID FROM FINGER_VERIFY WHERE USER_ID = '10001'").toInt(), 40001);
        QCOMPARE(db_->scalar("SELECT MAX(ID) FROM FINGER_VERIFY_N").toInt(), 8);
        QCOMPARE(w.txtuserID->text(), QString("40001"));
    }

    // Dropping FINGER_VERIFY_N makes the second of the two writes fail. The empty FINGER_VERIFY
    // shows the pair is undone together, and Save stays enabled for another try.
    void registerSaveIsWholeOrNothing() {
        OPT_Finger_Register w;
        initialise(&w);
        typeJobNo(w.txtOperatorID, "10001");
        enrol(&w, w.cmdEnroll, 1);
        db_->exec("DROP TABLE FINGER_VERIFY_N");
        support::press(w.cmdSave);
        QCOMPARE(prompt_->messages.size(), 1);
        QCOMPARE(prompt_->messages.first().title, QString("Information"));
        QCOMPARE(count("FINGER_VERIFY"), 0);  // the first write went back
        QVERIFY(w.cmdSave->isEnabled());
    }

    // Two presses of finger 2 and then one of finger 3 fail the second enrolment. The first
    // enrolment's template and the enabled Save both survive it.
    void failedEnrolmentKeepsEarlierTemplate() {
        OPT_Finger_RegisterN w;
        initialise(&w);
        enrol(&w, w.cmdEnroll, 1);
        const QString first = w.FingerTemplateText;
        support::press(w.cmdEnroll);
        press(&w, 2, 1);
        press(&w, 2, 2);
        press(&w, 3, 1);  // another finger
        QCOMPARE(prompt_->lastText(), QString("指纹登记失败!"));
        QCOMPARE(w.FingerTemplateText, first);
        QVERIFY(w.cmdSave->isEnabled());
    }

    // ---- OPT_Finger_Verify ----

    void verifyComparesAndLogs() {
        // The stored template gets ID 3, so the log row's ID can be traced back to this row.
        db_->exec("INSERT INTO FINGER_VERIFY (ID, RNo, USER_ID, User_Name, FINGER_TMPLATE, IDENTITY_CARD) "
                  "VALUES (3, 'R0001', '10001', '陈大文', ?, '440301198503120011')",
                  {templateOf(1)});
        OPT_Finger_Verify w;
        initialise(&w);
        press(&w, 1, 10);  // before Verify a capture only says so
        QCOMPARE(w.StatusBar->text(), QString("取得指纹特征"));
        QVERIFY(prompt_->messages.isEmpty());

        // The job number is typed without Enter, so Verify works from the box text alone.
        typeJobNo(w.txtOperatorID, "10001", false);
        support::press(w.cmdVerify);
        QCOMPARE(w.StatusBar->text(), QString("开始比对"));
        // MatchMode is 1 during one-to-one verifying, 2 while identifying and 0 after
        // initialisation, as the tests below show.
        QCOMPARE(w.MatchMode, 1);
        press(&w, 1, 11);
        QCOMPARE(prompt_->texts(), QStringList{kMatch});
        // Finger 2 against finger 1's stored template gives the failure text. The next press of
        // finger 1 matches again, and the count of two shows a failed comparison writes no log
        // row.
        press(&w, 2, 11);
        QCOMPARE(prompt_->lastText(), kNoMatch);
        press(&w, 1, 12);
        QCOMPARE(count("FINGER_VERIFY_DETAILS"), 2);  // one row per match
        const auto row = db_->personnel().query("SELECT ID, RNo, USER_ID, User_Name, FINGER_TMPLATE, IDENTITY_CARD, "
                                                "UPDATE_USER FROM FINGER_VERIFY_DETAILS");
        QCOMPARE(row.value(0).toInt(), 3);
        QCOMPARE(row.text(1), QString("R0001"));
        QCOMPARE(row.text(2), QString("10001"));
        QCOMPARE(row.text(3), QString("陈大文"));
        QCOMPARE(row.text(4), templateOf(1));  // the stored template
        QCOMPARE(row.text(5), QString("440301198503120011"));
        QCOMPARE(row.text(6), QString("HRCLERK"));
    }

    // Outside an enrolment the quality text is the quality alone, after its blank.
    void qualityTextOutsideAnEnrolment() {
        // The real press shows the passing verdict. Emitting quality(7) directly shows the failing
        // verdict with the value 7 appended.
        OPT_Finger_Verify w;
        initialise(&w);
        QStringList shown;  // the status bar as each quality event leaves it
        connect(w.ZKFPEngX1, &fp::FingerprintEngine::quality, &w, [&] { shown << w.StatusBar->text(); });
        press(&w, 1, 10);
        emit w.ZKFPEngX1->quality(7);
        QCOMPARE(shown, (QStringList{" 指纹质量合格", " 指纹质量不合格: 7"}));
    }

    // Verify is started for 10001. Pressing Enter on 10002 afterwards only reloads the photo, so
    // the match and its log row still name 10001.
    void verifyLogNamesTheComparedEmployee() {
        db_->exec("INSERT INTO FINGER_VERIFY (ID, RNo, USER_ID, User_Name, FINGER_TMPLATE) VALUES "
                  "(1, 'R0001', '10001', '陈大文', ?), (2, 'R0002', '10002', '李小红', ?)",
                  {templateOf(1), templateOf(2)});
        OPT_Finger_Verify w;
        initialise(&w);
        typeJobNo(w.txtOperatorID, "10001", false);
        support::press(w.cmdVerify);
        typeJobNo(w.txtOperatorID, "10002");  // Enter: only the photo changes
        QVERIFY(!w.Image1->pixmap().isNull());
        press(&w, 1, 20);
        QCOMPARE(prompt_->texts(), QStringList{kMatch});
        QCOMPARE(db_->scalar("SELECT USER_ID FROM FINGER_VERIFY_DETAILS").toString(), QString("10001"));
        QCOMPARE(db_->scalar("SELECT User_Name FROM FINGER_VERIFY_DETAILS").toString(), QString("陈大文"));
    }

    // Verify with an empty box asks for a job number. An unknown number later reports a critical
    // error and empties the box, but MatchMode stays 1 and the earlier comparison against 10001
    // still matches.
    void verifyUnknownJobNumberKeepsComparison() {
        db_->exec("INSERT INTO FINGER_VERIFY (ID, USER_ID, FINGER_TMPLATE) VALUES (1, '10001', ?)", {templateOf(1)});
        OPT_Finger_Verify w;
        initialise(&w);
        support::press(w.cmdVerify);
        QCOMPARE(prompt_->texts(), QStringList{kTypeJobNo});
        typeJobNo(w.txtOperatorID, "10001", false);
        support::press(w.cmdVerify);
        typeJobNo(w.txtOperatorID, "55555", false);
        prompt_->clear();
        support::press(w.cmdVerify);
        QCOMPARE(prompt_->texts(), QStringList{"This Emp No cannot be found"});
        QCOMPARE(prompt_->messages.first().icon, ui::Icon::Critical);
        QCOMPARE(w.txtOperatorID->text(), QString());
        QCOMPARE(w.MatchMode, 1);
        prompt_->clear();
        press(&w, 1, 21);
        QCOMPARE(prompt_->texts(), QStringList{kMatch});
    }

    // The match is told as it is found; a log row that cannot be written follows it.
    void verifyTellsTheMatchThenTheFailedLog() {
        // The log table is dropped only after Verify starts, so the match message comes first and
        // the failed write's message second.
        db_->exec("INSERT INTO FINGER_VERIFY (ID, USER_ID, FINGER_TMPLATE) VALUES (1, '10001', ?)", {templateOf(1)});
        OPT_Finger_Verify w;
        initialise(&w);
        typeJobNo(w.txtOperatorID, "10001", false);
        support::press(w.cmdVerify);
        db_->exec("DROP TABLE FINGER_VERIFY_DETAILS");
        press(&w, 1, 22);
        QCOMPARE(prompt_->messages.size(), 2);
        QCOMPARE(prompt_->messages[0].text, kMatch);
        QCOMPARE(prompt_->messages[1].title, QString("Information"));
        QCOMPARE(prompt_->messages[1].icon, ui::Icon::Exclamation);
    }

    // ---- OPT_Finger_RegisterN and OPT_Finger_VerifyN ----

    void registerNSavesNumberedTemplates() {
        // Each save takes the next ID, 1 and then 2. The first row still matches finger 3, and the
        // second row holds the current template.
        OPT_Finger_RegisterN w;
        QVERIFY(!w.cmdSave->isEnabled());
        initialise(&w);
        enrol(&w, w.cmdEnroll, 3);
        QCOMPARE(w.txtuserID->text(), QString("1"));
        support::press(w.cmdSave);
        QCOMPARE(prompt_->texts(), QStringList{"成功保存!"});
        QVERIFY(!w.cmdSave->isEnabled());
        enrol(&w, w.cmdEnroll, 4);
        support::press(w.cmdSave);
        const auto rs =
            db_->personnel().query("SELECT ID, FINGER_TMPLATE, UPDATE_USER FROM FINGER_VERIFY_N ORDER BY ID");
        QCOMPARE(rs.RecordCount(), 2);
        QCOMPARE(rs.at(0, 0).toInt(), 1);
        QCOMPARE(rs.at(1, 0).toInt(), 2);
        QCOMPARE(rs.textAt(1, 1), w.FingerTemplateText);
        QCOMPARE(rs.textAt(1, 2), QString("HRCLERK"));
        QVERIFY(w.ZKFPEngX1->compare(rs.textAt(0, 1), templateOf(3)));
    }

    // Identifying before Load compares against an empty cache and logs nothing. Pressing Load
    // twice adds the three templates twice, six entries, and matching still works.
    void identifyAgainstLoadedTemplates() {
        db_->exec("INSERT INTO FINGER_VERIFY_N (ID, FINGER_TMPLATE) VALUES (1, ?), (2, ?), (3, ?)",
                  {templateOf(1), templateOf(2), templateOf(3)});
        OPT_Finger_VerifyN w;
        initialise(&w);
        support::press(w.cmdIdentify);
        QCOMPARE(w.StatusBar->text(), QString("开始比对(1:N)"));
        press(&w, 2, 30);  // nothing loaded yet
        QCOMPARE(prompt_->texts(), QStringList{kNoMatch});
        QCOMPARE(count("FINGER_VERIFY_DETAILS_N"), 0);

        support::press(w.cmdLoad);
        support::press(w.cmdLoad);  // twice: every template twice
        QCOMPARE(w.ZKFPEngX1->cacheSize(w.FingerCacheHandle), 6);
        prompt_->clear();
        press(&w, 2, 31);
        press(&w, 4, 31);  // never enrolled
        press(&w, 3, 31);
        QCOMPARE(prompt_->texts(), (QStringList{kMatch, kNoMatch, kMatch}));
        QCOMPARE(count("FINGER_VERIFY_DETAILS_N"), 2);
        const auto rs = db_->personnel().query("SELECT FINGER_TMPLATE, UPDATE_USER FROM FINGER_VERIFY_DETAILS_N");
        QVERIFY(w.ZKFPEngX1->compare(rs.textAt(0, 0), templateOf(2)));  // the captured template
        QCOMPARE(rs.textAt(0, 1), QString("HRCLERK"));

        // Initialisation ends identifying until Identify is clicked again.
        w.cmdInit->setEnabled(true);
        support::press(w.cmdInit);
        QCOMPARE(w.MatchMode, 0);
    }

    // A template saved by the register window also lands in FINGER_VERIFY_N, which Load reads, so
    // identifying finds it.
    void identifyFindsOneToOneEnrolment() {
        {
            // The inner block destroys the register window before the identify window is created.
            OPT_Finger_Register reg;
            initialise(&reg);
            typeJobNo(reg.txtOperatorID, "10002");
            enrol(&reg, reg.cmdEnroll, 5);
            support::press(reg.cmdSave);
        }
        OPT_Finger_VerifyN w;
        initialise(&w);
        support::press(w.cmdLoad);
        support::press(w.cmdIdentify);
        prompt_->clear();
        press(&w, 5, 40);
        QCOMPARE(prompt_->texts(), QStringList{kMatch});
    }

    // Same order as in the one-to-one case: the match message first, then the failed log write's
    // message.
    void identifyTellsTheMatchThenTheFailedLog() {
        db_->exec("INSERT INTO FINGER_VERIFY_N (ID, FINGER_TMPLATE) VALUES (1, ?)", {templateOf(1)});
        OPT_Finger_VerifyN w;
        initialise(&w);
        support::press(w.cmdLoad);
        support::press(w.cmdIdentify);
        db_->exec("DROP TABLE FINGER_VERIFY_DETAILS_N");
        press(&w, 1, 41);
        QCOMPARE(prompt_->messages.size(), 2);
        QCOMPARE(prompt_->messages[0].text, kMatch);
        QCOMPARE(prompt_->messages[1].title, QString("Information"));
    }

    // One sensor, two windows: the window whose sensor the other took says so, stops
    // matching, and can take it back.
    void secondWindowTakesTheSensor() {
        // The first window identifies, with MatchMode 2. Initialising the second takes the sensor,
        // so the first shows the taken text, enables its init button and drops to MatchMode 0.
        // Initialising the first again hands the same state to the second.
        OPT_Finger_VerifyN first;
        initialise(&first);
        support::press(first.cmdIdentify);
        QCOMPARE(first.MatchMode, 2);
        OPT_Finger_Verify second;
        initialise(&second);
        QCOMPARE(first.StatusBar->text(), QString::fromUtf8(kSensorTakenText));
        QVERIFY(first.cmdInit->isEnabled());
        QCOMPARE(first.MatchMode, 0);
        initialise(&first);
        QCOMPARE(second.StatusBar->text(), QString::fromUtf8(kSensorTakenText));
        QVERIFY(second.cmdInit->isEnabled());
    }

    // ---- common ----

    void demoEmployeesShowTheirPhotos() {
        // All four demo employees' photo paths must load into a non-null image.
        TestDb demo(TestDb::Data::Demo);
        const auto rs =
            demo.personnel().query("SELECT photo FROM hrt_employee WHERE rno IN ('R0001', 'R0002', 'R0003', 'R0004')");
        QCOMPARE(rs.RecordCount(), 4);
        for (int r = 0; r < rs.RecordCount(); ++r) QVERIFY(!personnel::loadPhoto(rs.at(r, 0)).isNull());
    }

    // With no sensor, initialising shows no message and leaves the init button enabled for another
    // try.
    void noSensorFailsSilently() {
        sensor_.reset();  // FP_VIRTUAL_IMAGE unset, no reader attached
        OPT_Finger_Verify w;
        w.show();
        support::press(w.cmdInit);
        QVERIFY(prompt_->messages.isEmpty());
        QVERIFY(w.cmdInit->isEnabled());
    }

    // Each window has its own engine. The cache exists and is empty from construction, and an
    // enrolment in one window never reaches the other's cache.
    void windowsKeepTheirOwnCacheAndTemplate() {
        OPT_Finger_RegisterN a;
        OPT_Finger_VerifyN b;
        QVERIFY(a.ZKFPEngX1 != b.ZKFPEngX1);
        initialise(&a);
        enrol(&a, a.cmdEnroll, 1);
        QVERIFY(!a.FingerTemplateText.isEmpty());
        QVERIFY(b.FingerTemplateText.isEmpty());
        QVERIFY(b.ZKFPEngX1->hasCache(b.FingerCacheHandle));
        QCOMPARE(b.ZKFPEngX1->cacheSize(b.FingerCacheHandle), 0);

        // The other window, initialised too, identifies the same finger against its own
        // cache, which the enrolment never reached.
        const QString enrolled = a.FingerTemplateText;
        VirtualFinger second;  // the other workstation's sensor
        initialise(&b);
        support::press(b.cmdIdentify);
        QSignalSpy judged(b.ZKFPEngX1, &fp::FingerprintEngine::quality);
        QVERIFY(second.press(pressOf(1, 60)));
        QVERIFY(judged.wait(10000));
        QCOMPARE(prompt_->texts(), QStringList{kNoMatch});
        // The captured template does compare equal to the enrolled one, so the failed identify
        // comes from the empty cache, not from the finger.
        QVERIFY(b.ZKFPEngX1->compare(b.ZKFPEngX1->templateText(), enrolled));  // the same finger
        QCOMPARE(b.ZKFPEngX1->cacheSize(b.FingerCacheHandle), 0);
        QCOMPARE(a.FingerTemplateText, enrolled);
    }

    // Kinds 0 to 3 select the four window classes; rows are named by number.
    void exitUnloadsTheWindow_data() {
        QTest::addColumn<int>("kind");
        for (int k = 0; k < 4; ++k) QTest::newRow(QByteArray::number(k).constData()) << k;
    }
    void exitUnloadsTheWindow() {
        QFETCH(int, kind);
        FingerWindow* w = kind == 0   ? static_cast<FingerWindow*>(new OPT_Finger_Register)
                          : kind == 1 ? static_cast<FingerWindow*>(new OPT_Finger_Verify)
                          : kind == 2 ? static_cast<FingerWindow*>(new OPT_Finger_RegisterN)
                                      : static_cast<FingerWindow*>(new OPT_Finger_VerifyN);
        // With delete-on-close, pressing Exit must close the window, which deletes it and nulls
        // the guard. QTRY_VERIFY retries because that deletion is deferred to the event loop.
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<FingerWindow> guard(w);
        w->show();
        QCOMPARE(w->cmdExit->text(), QString("退出系统"));
        support::press(w->cmdExit);
        QTRY_VERIFY(guard.isNull());
    }
};

QTEST_MAIN(TestFingerWindows)
#include "test_finger_windows.moc"
