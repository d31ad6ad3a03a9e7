/*
 * Builds the background pane: a white column, Picture1, holding five quick buttons stacked from
 * the top, and an image label whose tooltip is the product title. Each button's caption, top and
 * icon come from three parallel arrays read at the same index, so the arrays must stay the same
 * length and in the same order.
 */
#include "shell/frame/frmBackground.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QStyle>
#include <QToolButton>

#include "shell/frame/SysConfig.h"

namespace shell {

using SysConfig::tw;

frmBackground::frmBackground(QWidget* parent) : QWidget(parent) {
    setObjectName("frmBackground");
    resize(tw(15360), tw(10152));
    setAutoFillBackground(true);
    Picture1 = new QWidget(this);
    Picture1->setObjectName("Picture1");
    Picture1->setGeometry(tw(30), tw(30), tw(975), tw(10080));
    Picture1->setAutoFillBackground(true);
    QPalette pal = Picture1->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(pal);
    Picture1->setAccessibleName(QStringLiteral("Quick buttons"));
    const char* captions[] = {"人事", "薪資", "考勤", "后勤", "培训"};
    // Tops step by 960 while each button is 950 high, which leaves a gap of 10 between buttons.
    const int tops[] = {30, 990, 1950, 2910, 3870};
    const QStyle::StandardPixmap icons[] = {QStyle::SP_DirHomeIcon, QStyle::SP_FileDialogDetailedView,
                                            QStyle::SP_BrowserReload, QStyle::SP_DriveHDIcon,
                                            QStyle::SP_DialogHelpButton};
    // The count 5 must match the length of the three arrays above.
    for (int i = 0; i < 5; ++i) {
        auto* b = new QToolButton(Picture1);
        // Object names count from 1, giving cmdQuick(1) to cmdQuick(5).
        b->setObjectName(QStringLiteral("cmdQuick(%1)").arg(i + 1));
        b->setText(QString::fromUtf8(captions[i]));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIcon(style()->standardIcon(icons[i]));
        b->setIconSize(QSize(32, 32));
        QFont f("Arial");
        f.setPointSizeF(8.4);
        b->setFont(f);
        b->setGeometry(0, tw(tops[i]), tw(980), tw(950));
        // The quick buttons do nothing.
    }
    auto* img = new QLabel(this);
    img->setObjectName("Image1");
    img->setGeometry(tw(3096), tw(7620), tw(1152), tw(456));
    img->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(tw(456), tw(456)));
    img->setToolTip(QString::fromLatin1(SysConfig::kProductTitle));
}

}  // namespace shell
