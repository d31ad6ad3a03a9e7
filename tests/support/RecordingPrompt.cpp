/*
 * Stands in for the prompt seam. The constructor installs this object and keeps the prompt it
 * replaced, which the destructor puts back, so nested instances restore correctly only when
 * destroyed in reverse order. Each call appends to its record lists and answers from its script
 * queue, falling back to a fixed default when that queue is empty.
 */
#include "support/RecordingPrompt.h"

RecordingPrompt::RecordingPrompt() { previous_ = ui::setPrompt(this); }
RecordingPrompt::~RecordingPrompt() { ui::setPrompt(previous_); }

QStringList RecordingPrompt::texts() const {
    QStringList out;
    for (const auto& m : messages) out << m.text;
    return out;
}

// Only the records are cleared; the scripted queues, onMessage, busyDepth and busyCount keep their
// values.
void RecordingPrompt::clear() {
    messages.clear();
    busyAtMessage.clear();
    inputPrompts.clear();
    openedDocuments.clear();
    startedPrograms.clear();
}

ui::Answer RecordingPrompt::message(const QString& text, ui::Buttons buttons, ui::Icon icon, const QString& title) {
    messages.append({text, title, icon, buttons});
    // Paired by index with messages, so entry i is the busy depth when message i showed.
    busyAtMessage << busyDepth;
    // The hook runs before an answer is taken from the queue, so it can still push the answer for
    // this very message.
    if (onMessage) onMessage(messages.last());
    if (!answers.isEmpty()) return answers.dequeue();
    switch (buttons) {
    case ui::Buttons::YesNo:
    case ui::Buttons::YesNoCancel: return ui::Answer::Yes;
    default: return ui::Answer::Ok;
    }
}

std::optional<QString> RecordingPrompt::input(const QString& text, const QString&, const QString& def, bool) {
    inputPrompts.append(text);
    if (!inputs.isEmpty()) return inputs.dequeue();
    // With nothing scripted, the box answers with its default text, as if OK were pressed.
    return def;
}

QString RecordingPrompt::openFileName(const QString&, const QString&, const QString&) {
    // Open and save dialogs share the fileNames queue in call order; an empty queue answers with
    // an empty text, meaning Cancel.
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}
QString RecordingPrompt::saveFileName(const QString&, const QString&, const QString&) {
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}
bool RecordingPrompt::openDocument(const QString& path, bool) {
    openedDocuments.append(path);
    return openDocumentResult;
}
bool RecordingPrompt::startProgram(const QString& program, const QStringList& args) {
    startedPrograms.append(QStringList{program} + args);
    return startProgramResult;
}
void RecordingPrompt::setBusy(bool busy) {
    // busyCount only counts setBusy(true) calls and is never lowered, while busyDepth follows the
    // nesting.
    busyDepth += busy ? 1 : -1;
    if (busy) ++busyCount;
}
