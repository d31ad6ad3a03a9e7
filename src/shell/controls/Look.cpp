/*
 * Sets both WindowText and ButtonText, so labels and check or option buttons alike show the
 * caption blue.
 */
#include "shell/controls/Look.h"

#include <QPalette>
#include <QWidget>

namespace shell {

void paintCaptionBlue(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, captionBlue());
    p.setColor(QPalette::ButtonText, captionBlue());
    w->setPalette(p);
}

}  // namespace shell
