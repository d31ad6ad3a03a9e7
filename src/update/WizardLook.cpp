/*
 * Builds the frame the three update windows share into a given window and hands back the layouts
 * and labels each step then fills, plus helpers for the caption, the fixed size and label styling.
 * buildWizardLook installs the window's top-level layout, so each step calls it once from its
 * constructor before adding its own controls to the returned body layout.
 */
#include "update/WizardLook.h"

#include <QBoxLayout>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include "shell/frame/SysConfig.h"
#include "update/InfoPage.h"
#include "update/UpdateEnv.h"

namespace SysConfig = shell::SysConfig;

namespace update {

WizardLook buildWizardLook(QWidget* window, const QString& frameCaption, bool dialogBorder) {
    // Only the title bar and close button are kept; the fixed-size hint keeps the border from
    // being dragged on Windows.
    window->setWindowFlags((dialogBorder ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Without automatic background filling the palette's grey would not be painted behind the
    // controls.
    window->setAutoFillBackground(true);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    window->setPalette(pal);

    WizardLook look;
    auto* outer = new QVBoxLayout(window);

    auto* frame = new QGroupBox(frameCaption, window);
    frame->setObjectName("Frame1");
    frame->setStyleSheet("QGroupBox { color: red; font-weight: bold; }");
    QFont frameFont(QStringLiteral("SimSun"));
    frameFont.setPointSizeF(9);
    frameFont.setBold(true);
    frame->setFont(frameFont);
    outer->addWidget(frame);

    auto* inside = new QVBoxLayout(frame);
    look.titleRow = new QHBoxLayout;
    // The title is the frame's child; steps take its parentWidget() as the parent for their own
    // controls.
    look.title = new QLabel(QStringLiteral("软件自动更新"), frame);
    styleLabel(look.title, "blue", QStringLiteral("STLiti"), 14.4, true);
    look.titleRow->addWidget(look.title);
    look.titleRow->addStretch();
    inside->addLayout(look.titleRow);

    look.contact = new QLabel(QStringLiteral("如有问题，请与系统管理员联系。"), frame);
    look.contact->setObjectName("lblContact");
    look.contact->setStyleSheet("QLabel { background: #FFFF80; color: black; font-weight: normal; }");
    inside->addWidget(look.contact);

    look.body = new QVBoxLayout;
    inside->addLayout(look.body);

    auto* bottom = new QGroupBox(QStringLiteral("如果下载出现问题，请点击这里下载"), window);
    bottom->setObjectName("Frame2");
    bottom->setStyleSheet("QGroupBox { color: red; font-weight: bold; }");
    bottom->setFont(frameFont);
    auto* bottomLayout = new QVBoxLayout(bottom);
    look.browser = new InfoPage(bottom);
    look.browser->setObjectName("WebBrowser2");
    // The page carries the bottom frame's caption as its accessible name.
    look.browser->setAccessibleName(bottom->title());
    look.browser->setStyleSheet("QTextBrowser { color: black; font-weight: normal; }");
    bottomLayout->addWidget(look.browser);
    // Stretch factor 1: the information page's frame takes any spare height, the top frame keeps
    // its natural size.
    outer->addWidget(bottom, 1);
    return look;
}

QString wizardCaption(const QString& step) {
    // With maker "abc" and step "X" the caption is "Brevantis abc 【Fenwarel】 - X"; an empty maker
    // drops the space too, giving "Brevantis 【Fenwarel】 - X".
    const QString maker = makerAddress();
    return QStringLiteral("Brevantis") + (maker.isEmpty() ? QString() : u' ' + maker) +
           QStringLiteral(" 【Fenwarel】 - ") + step;
}

void fixWindowSize(QWidget* window, int widthTwips, int heightTwips) {
    const QSize wanted(SysConfig::tw(widthTwips), SysConfig::tw(heightTwips));
    // expandedTo takes the larger width and the larger height separately: wanted 400×300 against a
    // hint of 350×320 gives a fixed 400×320, so controls are never cut off.
    window->setFixedSize(wanted.expandedTo(window->sizeHint()));
}

void styleLabel(QLabel* label, const char* color, const QString& family, double points, bool bold, bool italic) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    label->setFont(f);
    // The font is set directly and only the colour goes through the style sheet, which is built
    // from the colour name as given.
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(QLatin1String(color)));
}

}  // namespace update
