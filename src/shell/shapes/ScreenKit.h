#pragma once
// What every screen builds with: its captions, buttons and fonts, and Exit.

#include <QFont>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace shell {

// The Exit of nearly every screen: the window is unloaded at once; typed values are
// dropped without a question. (Results are values here, so there is nothing to close.)
void ExitClosingSharedRs(QWidget* window);

// A blue bold caption above an input, named as its buddy's caption for screen readers.
QLabel* makeCaption(const QString& text, QWidget* buddy, QWidget* parent);
// A button of the shape's button row: 1215 x 450 twips, bold 9 pt.
QPushButton* makeShapeButton(const QString& name, const QString& caption, QWidget* parent);
// A font of the family at a point size that may have a fraction (9.6), bold or not.
QFont makeFont(const QString& family, double pointSize, bool bold = false);

}  // namespace shell
