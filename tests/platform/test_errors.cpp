// The numbered errors of the database, the spreadsheets and the card reader: one base,
// one catch, one function that shows them in the form a window uses.
#include <QtTest>

#include "platform/CardReader.h"
#include "platform/Db.h"
#include "platform/Prompt.h"
#include "platform/Spreadsheet.h"
#include "support/RecordingPrompt.h"

namespace {

// Throws one exception for each kind the tests name. The database and card-reader errors carry
// their own number and text. The spreadsheet error comes from noProgramError, and the table below
// expects 429 from it.
void throwOf(const QString& kind) {
    if (kind == "database") throw db::DbError(3709, "The connection is not open.");
    if (kind == "spreadsheet") throw spreadsheet::noProgramError();
    if (kind == "card reader")
        throw cardreader::ReaderError(cardreader::kErrLibraryNotLoaded, "termb.so: no such file");
    // Any other kind ends here, in a standard library exception with no number of its own, so its
    // number comes from the otherNumber argument of the catching call.
    throw std::length_error("vector too long");
}

}  // namespace

class TestErrors : public QObject {
    Q_OBJECT

private slots:
    // otherNumber is the number given to an error that has none. A standard exception reads 1004
    // under kErrOther and -1 under kErrUnnumbered. Numbered errors keep their own number under
    // either value, as the two database rows show.
    void oneCatchTakesEveryKind_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("otherNumber");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        const int other = platform::kErrOther, unnumbered = platform::kErrUnnumbered;
        QTest::newRow("database") << "database" << other << 3709 << "The connection is not open.";
        QTest::newRow("database, enquiry") << "database" << unnumbered << 3709 << "The connection is not open.";
        QTest::newRow("spreadsheet") << "spreadsheet" << other << 429 << "Cannot open the spreadsheet program";
        QTest::newRow("card reader") << "card reader" << other << 48 << "termb.so: no such file";
        QTest::newRow("a library's own") << "other" << other << 1004 << "vector too long";
        QTest::newRow("a library's own, enquiry") << "other" << unnumbered << -1 << "vector too long";
    }
    // CaptureError only catches and returns the failure, so no message appears. Trapped shows the
    // same failure as an error box, "number, description ..." (for example "3709, The connection
    // is not open. ..."), and returns false. A body that throws nothing makes Trapped return true
    // and adds no message, so the count stays at one.
    void oneCatchTakesEveryKind() {
        QFETCH(QString, kind);
        QFETCH(int, otherNumber);
        QFETCH(int, number);
        QFETCH(QString, description);
        RecordingPrompt p;
        const auto failure = ui::CaptureError([&] { throwOf(kind); }, otherNumber);
        QVERIFY(failure);
        QCOMPARE(failure->number(), number);
        QCOMPARE(failure->description(), description);
        QVERIFY(p.messages.isEmpty());  // captured, not shown
        QVERIFY(!ui::Trapped([&] { throwOf(kind); }, ui::ErrorForm::ErrorBox, otherNumber));
        QCOMPARE(p.texts(), QStringList{QString::number(number) + ", " + description + " ..."});
        QVERIFY(ui::Trapped([] {}));
        QCOMPARE(p.messages.size(), 1);
    }

    // Each form applied to DbError(3021, "No row"). The error box and the report share the title
    // "Information" but differ in icon, and only the error box appends " ...". The plain form has
    // no icon or title. The spaced form joins number and text with two spaces instead of ", ".
    void forms_data() {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::newRow("error box") << int(ui::ErrorForm::ErrorBox) << "3021, No row ..." << int(ui::Icon::Exclamation)
                                   << "Information";
        QTest::newRow("report") << int(ui::ErrorForm::Report) << "3021, No row" << int(ui::Icon::Critical)
                                << "Information";
        QTest::newRow("plain") << int(ui::ErrorForm::Plain) << "3021, No row" << int(ui::Icon::None) << "";
        QTest::newRow("spaced") << int(ui::ErrorForm::Spaced) << "3021  No row" << int(ui::Icon::None) << "";
    }
    // Every form must give exactly one message, and only the Ok button.
    void forms() {
        QFETCH(int, form);
        QFETCH(QString, text);
        QFETCH(int, icon);
        QFETCH(QString, title);
        RecordingPrompt p;
        // The data columns hold ints, so the form is cast back to the enum here.
        ui::ShowError(db::DbError(3021, "No row"), ui::ErrorForm(form));
        QCOMPARE(p.messages.size(), 1);
        QCOMPARE(p.messages[0].text, text);
        QCOMPARE(int(p.messages[0].icon), icon);
        QCOMPARE(p.messages[0].title, title);
        QCOMPARE(p.messages[0].buttons, ui::Buttons::Ok);
    }
};

// Nothing opens a window: the RecordingPrompt made in each test receives what would be shown, and
// the test reads it back from its messages.
QTEST_GUILESS_MAIN(TestErrors)
#include "test_errors.moc"
