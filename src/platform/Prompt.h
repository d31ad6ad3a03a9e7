#pragma once
// Every message box, confirmation, input box, file dialog, document opening and
// program start goes through this seam, so that every screen can be driven headless.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/NumberedError.h"

class QWidget;

namespace ui {

enum class Icon { None, Information, Exclamation, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Answer { Ok, Cancel, Yes, No, Retry };

// The application title shown by message boxes without a title of their own.
inline constexpr const char* kAppTitle = "HR Management System";

class Prompt {
public:
    virtual ~Prompt() = default;
    // A message box; an empty title shows the application title.
    virtual Answer message(const QString& text, Buttons buttons, Icon icon, const QString& title) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString& text, const QString& title, const QString& defaultText,
                                         bool password) = 0;
    // File dialogs; an empty text when cancelled. filter in Qt's form ("Excel Files (*.xls)").
    virtual QString openFileName(const QString& title, const QString& filter, const QString& dir) = 0;
    virtual QString saveFileName(const QString& title, const QString& filter, const QString& dir) = 0;
    // Opens a document in the desktop's program for it (asNewDocument: as an unsaved copy).
    virtual bool openDocument(const QString& path, bool asNewDocument) = 0;
    // Starts another program, detached.
    virtual bool startProgram(const QString& program, const QStringList& args) = 0;
    // The hourglass.
    virtual void setBusy(bool busy) = 0;
};

// The prompt in use (Qt dialogs unless a test installed its double).
Prompt& prompt();
// Installs another prompt; returns the previous one. Null restores the Qt dialogs.
Prompt* setPrompt(Prompt* p);

// The programs that show a document, in the order they are tried until one shows it:
// the office suite (which opens a file given with -n as a new, unsaved document), then
// the desktop's opener, each judged by its exit status. A program still running after
// waitMs shows the document in the foreground (the office suite's first window; xdg-open
// runs the program it found so outside a desktop environment), unless it ends with an
// error later (whenShowingFails()). Tests put their own here.
struct DocumentOpeners {
    QStringList office{QStringLiteral("libreoffice"), QStringLiteral("soffice")};
    QString desktop = QStringLiteral("xdg-open");
    int waitMs = 3000;
};
DocumentOpeners& documentOpeners();
// The Qt prompt's document opening: false when no program shows the document.
bool openWithDesktop(const QString& path, bool asNewDocument);
// The documents whose program still runs past its wait (not to be cleared away yet).
QStringList shownDocuments();
// Should the program still running with a document end with an error or be killed
// later, failed is called then (from the event loop). False when no program runs on
// with it (it ended within the wait, or a double of the prompt opened it).
bool whenShowingFails(const QString& path, std::function<void()> failed);

// Short forms.
Answer msgBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
              const QString& title = QString());
bool confirm(const QString& text);  // Yes/No without icon or title of its own: true on Yes

// The error box: number, ", ", description and " ...", exclamation icon, title "Information".
void ShowErrorBox(int number, const QString& description);

// The forms a numbered error is shown in, as each window tells it:
enum class ErrorForm {
    ErrorBox,  // the error box above (most windows)
    Report,    // number, ", ", description; critical icon, title "Information"
    Plain,     // number, ", ", description; no icon, the application title
    Spaced     // number, two blanks, description; no icon, the application title
};
// Shows a database, spreadsheet or card-reader failure (any numbered error).
void ShowError(const platform::NumberedError& e, ErrorForm form = ErrorForm::ErrorBox);
// The failure of a step as a numbered error: a library's own exception gets the
// number given (what the window has always shown for it) and its text. Null when the
// step succeeded.
std::optional<platform::NumberedError> CaptureError(const std::function<void()>& step,
                                                    int otherNumber = platform::kErrOther);
// Runs a step; its failure is shown at once in the form given. False when it failed.
bool Trapped(const std::function<void()>& step, ErrorForm form = ErrorForm::ErrorBox,
             int otherNumber = platform::kErrOther);

}  // namespace ui
