#include "dormitory/DormLook.h"

#include <QLabel>
#include <QPushButton>

namespace dorm {

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    QFont f(QStringLiteral("Arial"), 9);
    f.setBold(true);
    b->setFont(f);
    b->setStyleSheet(QStringLiteral("background-color: #C0E0FF;"));
    b->setMinimumSize(81, 30);
    return b;
}

QLabel* makeLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f(QStringLiteral("Arial"), 9);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: blue;"));
    return l;
}

}  // namespace dorm
