// The look kit: one rounding of twips to pixels, one caption blue for every caption maker.
#include <QLabel>
#include <QRegularExpression>
#include <QtTest>

#include "shell/controls/Look.h"
#include "shell/frame/RegionalTime.h"
#include "shell/frame/SysConfig.h"
#include "shell/shapes/EmployeePicker.h"
#include "shell/shapes/ScreenKit.h"

namespace SysConfig = shell::SysConfig;
using shell::twipsToPixels;

class TestLook : public QObject {
    Q_OBJECT

private slots:
    // The rows fit 15 twips to a pixel, rounded to the nearest whole. For example, 22/15 is 1.47
    // and gives 1, while 23/15 is 1.53 and gives 2.
    void twipsRoundToTheNearestPixel_data() {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("whole") << 1215 << 81;
        QTest::newRow("just under half") << 22 << 1;
        QTest::newRow("half up") << 23 << 2;
        QTest::newRow("nearly whole") << 29 << 2;
    }
    void twipsRoundToTheNearestPixel() {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(twipsToPixels(twips), pixels);
        QCOMPARE(SysConfig::tw(twips), pixels);  // the older spelling, the same conversion
    }

    // The regional date-time follows the locale in force, also after another one was used.
    void regionalTextFollowsTheLocale() {
        // The default locale in force is saved and restored afterwards, so later tests do not
        // inherit the locales set here.
        const QLocale before;
        const QDateTime t(QDate(2024, 3, 14), QTime(21, 5, 7));
        QStringList texts;
        // en_US comes round twice to show that the text switches back after de_DE was used.
        for (const char* name : {"en_US", "de_DE", "en_US", "C"}) {
            QLocale::setDefault(QLocale(QString::fromLatin1(name)));
            texts << shell::RegionalDateTimeText(t);
        }
        QLocale::setDefault(before);
        QCOMPARE(texts, (QStringList{"3/14/24 9:05:07 PM", "14.03.24 21:05:07", "3/14/24 9:05:07 PM",
                                     "14 Mar 2024 21:05:07"}));
        // An invalid date-time yields an empty text.
        QVERIFY(shell::RegionalDateTimeText(QDateTime()).isEmpty());
    }

    // The texts are written without asking the locale each time; they read as the
    // locale writes them, for 12- and 24-hour clocks, other digits and other letters.
    void regionalTextReadsAsTheLocaleWritesIt() {
        const QLocale before;
        // The times cover midnight, both sides of noon and the last second of the day, where 12-
        // and 24-hour clocks differ most.
        const QList<QTime> times{QTime(0, 0, 0),  QTime(0, 5, 9),    QTime(9, 5, 7),  QTime(11, 59, 59),
                                 QTime(12, 0, 0), QTime(12, 30, 45), QTime(21, 5, 7), QTime(23, 59, 59)};
        for (const char* name :
             {"en_US", "en_GB", "de_DE", "fr_CA", "zh_TW", "ja_JP", "ko_KR", "ar_EG", "hi_IN", "C"}) {
            const QLocale loc{QString::fromLatin1(name)};
            QLocale::setDefault(loc);
            QString timeFormat = loc.timeFormat(QLocale::LongFormat);
            // Whole-word runs of "t", together with the space before them, are stripped from the
            // long time format. The expected text therefore omits that field.
            timeFormat.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
            for (int day = 0; day < 3; ++day) {
                // The three dates fall 200 days apart, starting at 2024-03-14; the second is
                // 2024-09-30.
                const QDate date = QDate(2024, 3, 14).addDays(day * 200);
                for (const QTime& time : times) {
                    // The expected text is the locale's short date, a space, and the time in the
                    // trimmed long format.
                    const QString expected = loc.toString(date, QLocale::ShortFormat) + QLatin1Char(' ') +
                                             loc.toString(time, timeFormat.trimmed());
                    QCOMPARE(shell::RegionalDateTimeText(QDateTime(date, time)), expected);
                }
            }
        }
        QLocale::setDefault(before);
    }

    // Both the caption maker and the painter for an existing label must set the label's text
    // colour to the same shared blue.
    void captionsShareOneBlue() {
        QWidget parent;
        QLabel* caption = shell::makeCaption("Caption", nullptr, &parent);
        QCOMPARE(caption->palette().color(QPalette::WindowText), shell::captionBlue());
        QLabel plain;
        shell::paintCaptionBlue(&plain);
        QCOMPARE(plain.palette().color(QPalette::WindowText), shell::captionBlue());
    }
};

QTEST_MAIN(TestLook)
#include "shell/controls/Twips.h"
#include "test_look.moc"
