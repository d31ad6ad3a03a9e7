#pragma once
// The screens' one look: the blue their captions are drawn in. Twip sizes become pixels
// through twipsToPixels (shell/FlexGrid.h), the one conversion.

#include <QColor>

class QWidget;

namespace shell {

// The blue every caption is drawn in.
inline QColor captionBlue() { return QColor(0, 0, 192); }
// Shows a caption's (or an option's) text in the caption blue.
void paintCaptionBlue(QWidget* w);

}  // namespace shell
