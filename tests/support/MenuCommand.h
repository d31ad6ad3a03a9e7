#pragma once
// A main-window command that opens a screen, as two users meet it.

#include <QString>

class QWidget;
class RecordingPrompt;
class TestDb;

namespace support {

// Triggers the command as LEE of the group PROD, which holds no grant: refused, nothing
// opens. Then as ADMIN: no message, and the screen opens under its own name. opened is
// that window; it stays null when a check failed (the test is then failed already).
void openThroughCommand(TestDb& db, RecordingPrompt& prompt, const QString& action, const QString& screen,
                        QWidget*& opened);

// Closes the main window, with every screen in it, and forgets the login.
void closeMainWindow();

}  // namespace support
