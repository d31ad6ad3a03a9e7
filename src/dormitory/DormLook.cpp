/*
 * Builds the dormitory's shared widgets: a shell shape button in bold Arial 9 on a light blue
 * background, and a bold Arial 9 QLabel in the shell's caption blue.
 */
#include "dormitory/DormLook.h"

#include <QLabel>
#include <QPushButton>

#include "shell/controls/Look.h"
#include "shell/shapes/ScreenKit.h"

namespace dormitory {

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent) {
    QPushButton* b = shell::makeShapeButton(name, caption, parent);
    b->setFont(shell::makeFont(QStringLiteral("Arial"), 9, true));
    b->setStyleSheet(QStringLiteral("background-color: #C0E0FF;"));
    return b;
}

QLabel* makeLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f(QStringLiteral("Arial"), 9);
    f.setBold(true);
    l->setFont(f);
    shell::paintCaptionBlue(l);
    return l;
}

}  // namespace dormitory
