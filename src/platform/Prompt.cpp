#include "platform/Prompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <vector>

namespace ui {

namespace {

class QtPrompt : public Prompt {
public:
    Answer message(const QString& text, Buttons buttons, Icon icon, const QString& title) override {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(title.isEmpty() ? QString::fromLatin1(kAppTitle) : title);
        box.setText(text);
        switch (icon) {
        case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        }
        switch (buttons) {
        case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case Buttons::RetryCancel: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
        }
        // The hourglass must not hide the box.
        const bool overridden = QApplication::overrideCursor() != nullptr;
        if (overridden) QApplication::setOverrideCursor(Qt::ArrowCursor);
        const int r = box.exec();
        if (overridden) QApplication::restoreOverrideCursor();
        switch (r) {
        case QMessageBox::Ok: return Answer::Ok;
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Retry: return Answer::Retry;
        default: return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
        }
    }
    std::optional<QString> input(const QString& text, const QString& title, const QString& def,
                                 bool password) override {
        bool ok = false;
        const QString r = QInputDialog::getText(QApplication::activeWindow(),
                                                title.isEmpty() ? QString::fromLatin1(kAppTitle) : title, text,
                                                password ? QLineEdit::Password : QLineEdit::Normal, def, &ok);
        if (!ok) return std::nullopt;
        return r;
    }
    QString openFileName(const QString& title, const QString& filter, const QString& dir) override {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, dir, filter);
    }
    QString saveFileName(const QString& title, const QString& filter, const QString& dir) override {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, dir, filter);
    }
    bool openDocument(const QString& path, bool asNewDocument) override { return openWithDesktop(path, asNewDocument); }
    bool startProgram(const QString& program, const QStringList& args) override {
        return QProcess::startDetached(program, args);
    }
    void setBusy(bool busy) override {
        if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
        else QApplication::restoreOverrideCursor();
    }
};

QtPrompt g_qt;
Prompt* g_current = nullptr;

// Openers still running when their wait ended, with their document and what to do
// should they fail after all: they go when they end (and are kept past the program's
// end, as they run on).
struct RunningOpener {
    QProcess* process;
    QString document;
    std::function<void()> failed;
};
std::vector<RunningOpener>& runningOpeners() {
    static auto* running = new std::vector<RunningOpener>;
    return *running;
}

}  // namespace

DocumentOpeners& documentOpeners() {
    static DocumentOpeners openers;
    return openers;
}

namespace {

// Runs a program that shows a document and judges it by its outcome: it shows the
// document when it ends well within the wait, or runs on past it (a program that
// stays in the foreground with the document). Failing to start, ending with an error
// or killed, it shows nothing; one that runs on is watched until it ends.
bool showsDocument(const QString& exe, const QStringList& args, const QString& document, int waitMs) {
    auto* shower = new QProcess;
    shower->setProgram(exe);
    shower->setArguments(args);
    shower->setStandardOutputFile(QProcess::nullDevice());
    shower->setStandardErrorFile(QProcess::nullDevice());
    shower->start();
    if (!shower->waitForStarted()) {
        delete shower;
        return false;
    }
    if (shower->waitForFinished(waitMs)) {
        const bool shown = shower->exitStatus() == QProcess::NormalExit && shower->exitCode() == 0;
        delete shower;
        return shown;
    }
    runningOpeners().push_back({shower, document, {}});
    // A crash ends in finished too (CrashExit), so one handler hears every end, once.
    QObject::connect(shower, &QProcess::finished, shower, [shower](int exitCode, QProcess::ExitStatus status) {
        auto& running = runningOpeners();
        const auto it = std::find_if(running.begin(), running.end(),
                                     [shower](const RunningOpener& r) { return r.process == shower; });
        std::function<void()> failed;
        if (it != running.end()) {
            failed = std::move(it->failed);
            running.erase(it);
        }
        shower->deleteLater();
        if (failed && (status != QProcess::NormalExit || exitCode != 0)) failed();
    });
    return true;
}

}  // namespace

bool openWithDesktop(const QString& path, bool asNewDocument) {
    const DocumentOpeners& openers = documentOpeners();
    // A program found may still fail (it starts, then cannot show the file): only its
    // outcome tells, and the next one is tried.
    if (asNewDocument) {
        for (const QString& prog : openers.office) {
            const QString exe = QStandardPaths::findExecutable(prog);
            if (!exe.isEmpty() && showsDocument(exe, {QStringLiteral("-n"), path}, path, openers.waitMs)) return true;
        }
    }
    // The opener starts even where no program handles the file type (it then fails,
    // saying so on its error output).
    const QString exe = QStandardPaths::findExecutable(openers.desktop);
    return !exe.isEmpty() && showsDocument(exe, {path}, path, openers.waitMs);
}

QStringList shownDocuments() {
    QStringList documents;
    for (const RunningOpener& r : runningOpeners()) documents.append(r.document);
    return documents;
}

bool whenShowingFails(const QString& path, std::function<void()> failed) {
    auto& running = runningOpeners();
    const auto it =
        std::find_if(running.rbegin(), running.rend(), [&path](const RunningOpener& r) { return r.document == path; });
    if (it == running.rend()) return false;
    it->failed = std::move(failed);
    return true;
}

Prompt& prompt() { return g_current ? *g_current : static_cast<Prompt&>(g_qt); }

Prompt* setPrompt(Prompt* p) {
    Prompt* old = g_current;
    g_current = p;
    return old;
}

Answer msgBox(const QString& text, Buttons buttons, Icon icon, const QString& title) {
    return prompt().message(text, buttons, icon, title);
}

bool confirm(const QString& text) { return msgBox(text, Buttons::YesNo) == Answer::Yes; }

void ShowErrorBox(int number, const QString& description) {
    msgBox(QString::number(number) + ", " + description + " ...", Buttons::Ok, Icon::Exclamation, "Information");
}

void ShowError(const platform::NumberedError& e, ErrorForm form) {
    const QString n = QString::number(e.number());
    switch (form) {
    case ErrorForm::ErrorBox: ShowErrorBox(e.number(), e.description()); break;
    case ErrorForm::Report:
        msgBox(n + QStringLiteral(", ") + e.description(), Buttons::Ok, Icon::Critical, QStringLiteral("Information"));
        break;
    case ErrorForm::Plain: msgBox(n + QStringLiteral(", ") + e.description()); break;
    case ErrorForm::Spaced: msgBox(n + QStringLiteral("  ") + e.description()); break;
    }
}

std::optional<platform::NumberedError> CaptureError(const std::function<void()>& step, int otherNumber) {
    try {
        step();
    } catch (const platform::NumberedError& e) {
        return e;
    } catch (const std::exception& e) {
        return platform::NumberedError(otherNumber, QString::fromLocal8Bit(e.what()));
    }
    return std::nullopt;
}

bool Trapped(const std::function<void()>& step, ErrorForm form, int otherNumber) {
    const auto failure = CaptureError(step, otherNumber);
    if (failure) ShowError(*failure, form);
    return !failure;
}

}  // namespace ui
