#pragma once
// Test double of the prompt seam: records every message and answers from a script.

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/Prompt.h"

struct RecordedMessage {
    QString text;
    QString title;
    ui::Icon icon = ui::Icon::None;
    ui::Buttons buttons = ui::Buttons::Ok;
};

class RecordingPrompt : public ui::Prompt {
public:
    // Installs itself as the prompt for its lifetime.
    RecordingPrompt();
    ~RecordingPrompt() override;

    // Scripted answers, used in order; when none is left: Yes for Yes/No, else Ok.
    QQueue<ui::Answer> answers;
    QQueue<std::optional<QString>> inputs;  // input box answers (nullopt = Cancel)
    QQueue<QString> fileNames;              // file dialog answers ("" = Cancel)
    // Runs at every message after it is recorded and before it is answered (e.g. another
    // workstation acting between a confirmation and the write).
    std::function<void(const RecordedMessage&)> onMessage;
    bool openDocumentResult = true;
    bool startProgramResult = true;

    QList<RecordedMessage> messages;
    QStringList inputPrompts;
    QStringList openedDocuments;
    QList<QStringList> startedPrograms;  // program, then its arguments
    int busyDepth = 0;
    int busyCount = 0;
    QList<int> busyAtMessage;  // busyDepth as each message showed: no hourglass over a box

    QStringList texts() const;
    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
    void clear();

    ui::Answer message(const QString& text, ui::Buttons buttons, ui::Icon icon, const QString& title) override;
    std::optional<QString> input(const QString& text, const QString& title, const QString& def, bool password) override;
    QString openFileName(const QString& title, const QString& filter, const QString& dir) override;
    QString saveFileName(const QString& title, const QString& filter, const QString& dir) override;
    bool openDocument(const QString& path, bool asNewDocument) override;
    bool startProgram(const QString& program, const QStringList& args) override;
    void setBusy(bool busy) override;

private:
    ui::Prompt* previous_ = nullptr;
};
