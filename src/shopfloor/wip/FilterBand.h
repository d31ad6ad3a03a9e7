#pragma once
// The filter band of the machine and material enquiries: blue captions over plain
// drop-down lists, each list "<ALL>" or one value.

#include <QFont>
#include <QString>
#include <QVariant>

class QComboBox;
class QLabel;
class QWidget;

namespace shopfloor::wip {

// Arial 9, not bold whatever the window's font: the font is set whole, weight included.
QFont plainFont();
// A caption in bold Arial 9 and the caption blue; the buddy takes it as its accessible name.
QLabel* blueCaption(const QString& text, QWidget* buddy, QWidget* parent);
// A filter list in the plain font, widthTwips wide.
QComboBox* filterList(const QString& name, int widthTwips, QWidget* parent);
// A filter's two bound values: 1 and the value when the list is not on "<ALL>", else 0
// and an empty text.
QVariantList filterParams(const QComboBox* cbo, const QVariant& value);

}  // namespace shopfloor::wip
