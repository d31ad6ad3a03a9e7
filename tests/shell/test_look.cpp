// The look kit: one rounding of twips to pixels, one caption blue for every caption maker.
#include <QLabel>
#include <QtTest>

#include "shell/controls/Look.h"
#include "shell/frame/SysConfig.h"
#include "shell/shapes/EmployeePicker.h"
#include "shell/shapes/ScreenKit.h"

namespace SysConfig = shell::SysConfig;
using shell::twipsToPixels;

class TestLook : public QObject {
    Q_OBJECT

private slots:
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
