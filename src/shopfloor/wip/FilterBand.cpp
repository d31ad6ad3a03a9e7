/*
 * Builds the pieces of the enquiry filter band: a non-bold Arial 9 font, bold blue captions tied
 * to their lists, fixed-size non-editable drop-down lists, and the two query parameters each list
 * gives. A screen puts each caption over its list, and at search time filterParams turns each
 * list's choice into a switch and a value.
 */
#include "shopfloor/wip/FilterBand.h"

#include <QComboBox>
#include <QLabel>

#include "shell/controls/Look.h"
#include "shell/frame/SysConfig.h"
#include "shell/shapes/ListEdit.h"
#include "shell/shapes/ScreenKit.h"

namespace SysConfig = shell::SysConfig;

namespace shopfloor::wip {

QFont plainFont() {
    QFont f = shell::makeFont(QStringLiteral("Arial"), 9);
    f.setBold(false);
    return f;
}

QLabel* blueCaption(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setFont(shell::makeFont(QStringLiteral("Arial"), 9, true));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, shell::captionBlue());
    l->setPalette(p);
    l->setBuddy(buddy);
    buddy->setAccessibleName(text);
    return l;
}

QComboBox* filterList(const QString& name, int widthTwips, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    c->setFont(plainFont());
    c->setFixedSize(SysConfig::tw(widthTwips), SysConfig::tw(345));
    return c;
}

QVariantList filterParams(const QComboBox* cbo, const QVariant& value) {
    // Example: a list on "<ALL>" gives {0, ""}, so a "CAST(? AS INTEGER) = 0 OR col = ?" clause
    // passes every row; a list on "P01" with value "P01" gives {1, "P01"}.
    const bool on = cbo->currentText() != QLatin1String("<ALL>");
    return {on ? 1 : 0, on ? value : QVariant(QString())};
}

}  // namespace shopfloor::wip
