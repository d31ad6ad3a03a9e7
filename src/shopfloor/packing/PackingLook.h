#pragma once
// Pieces the packing and serial-number windows share: labels, buttons and text boxes
// in their fonts, the window frame without control box, the focus changes that count
// as leaving a box, and the workstation's text of a date and time.

#include <QString>

class QDateTime;
class QFocusEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace shopfloor::packing {

// A button in bold Arial 9.
QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent);
// A label in bold Arial 9, blue when asked, as the buddy of a control (its caption is
// then the control's accessible name too).
QLabel* makeLabel(const QString& text, QWidget* buddy, QWidget* parent, bool blue = false);
// A text box with its name, length limit and accessible name.
QLineEdit* makeBox(const QString& name, int maxLength, const QString& caption, QWidget* parent);
// A display-only box: disabled, grey.
void makeDisplayOnly(QLineEdit* box);

// Takes the control box off the window's frame in the main window (only Exit closes it).
void dropControlBox(QWidget* window);

// True when the focus left the box for another control of the program; false when a
// message box or another window took it for a while.
bool leftByUser(const QFocusEvent* e);

// A date and time as the workstation writes it (short date, long time); "" when invalid.
QString localeDateTimeText(const QDateTime& t);

}  // namespace shopfloor::packing
