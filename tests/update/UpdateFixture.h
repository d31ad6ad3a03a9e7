#pragma once
// A program folder holding a stand-in program file, set as the program file the
// update works on; and a prompt that really starts the programs it is asked to.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include "support/RecordingPrompt.h"

// The stand-in executable with the release written after its last line break.
QByteArray standinRelease(const QString& release);

class ProgramFolder {
public:
    ProgramFolder();  // holds "hrms", release "OLD", executable
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    QString path(const QString& rel = QString()) const;
    QString program() const { return path("hrms"); }
    QString archive() const { return path("Fenwarel.zip"); }
    void write(const QString& rel, const QByteArray& bytes, bool executable = false) const;
    QByteArray read(const QString& rel) const;
    // Every file (content, "x:" in front when executable) and folder (ending in "/").
    QMap<QString, QByteArray> snapshot() const;
    // Runs a program file; the release it reports, empty when it did not run.
    QString run(const QString& file) const;

private:
    QTemporaryDir dir_;
};

// Records like RecordingPrompt and also starts the programs.
class StartingPrompt : public RecordingPrompt {
public:
    bool startProgram(const QString& program, const QStringList& args) override;
};
