#pragma once
// The frame a screen has inside the main window, as the screen declares it. Most
// screens have a fixed border and no control box: only their own Exit closes them
// (and relogin or the program's end).

#include <QString>

class QWidget;

namespace shell {

enum class Frame {
    FixedNoBox,     // fixed border; no close, minimise or maximise button
    FixedCloseBox,  // fixed border; a close button, no minimise or maximise button
    SizableNoBox,   // resizable border; no close, minimise or maximise button
};
// Declared by the screen (in its constructor); FixedNoBox when not declared.
void setFrame(QWidget* screen, Frame frame);
Frame frameOf(const QWidget* screen);
// The button that closing a frame without control box presses: "cmdExit" unless the
// screen names another one.
void setExitButton(QWidget* screen, const QString& objectName);
QString exitButtonOf(const QWidget* screen);

// What a window's caption names after its area ("Security - User Information" gives
// "User Information"), blanks tidied; the whole caption when it names no area. The
// grid of a window that lists one thing is named by it for assistive technology.
QString CaptionSubject(const QString& caption);

}  // namespace shell
