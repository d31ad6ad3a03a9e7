#pragma once
// Small pieces every dormitory window shares: its buttons and its labels.

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace dormitory {

// A light blue button in bold Arial 9.
QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent);
// A bold Arial 9 label in the caption blue.
QLabel* makeLabel(const QString& text, QWidget* parent);

}  // namespace dormitory
