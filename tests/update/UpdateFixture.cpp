#include "UpdateFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "update/UpdateEnv.h"

QByteArray standinRelease(const QString& release) {
    QFile f(QStringLiteral(STANDIN_PATH));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll() + '\n' + release.toUtf8();
}

ProgramFolder::ProgramFolder() {
    // The file is written before it is registered as the program file.
    write("hrms", standinRelease("OLD"), true);
    update::setProgramFile(program());
}

// Clears the registration so it does not outlive the temporary folder.
ProgramFolder::~ProgramFolder() { update::setProgramFile(QString()); }

QString ProgramFolder::path(const QString& rel) const { return rel.isEmpty() ? dir_.path() : dir_.filePath(rel); }

void ProgramFolder::write(const QString& rel, const QByteArray& bytes, bool executable) const {
    // Creates parent folders so nested relative paths work.
    QDir().mkpath(QFileInfo(path(rel)).absolutePath());
    QFile f(path(rel));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    f.write(bytes);
    f.close();
    if (executable) f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

QByteArray ProgramFolder::read(const QString& rel) const {
    QFile f(path(rel));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QMap<QString, QByteArray> ProgramFolder::snapshot() const {
    QMap<QString, QByteArray> m;
    QDirIterator it(path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QString rel = QDir(path()).relativeFilePath(p);
        // started.txt is left out so that running a program does not change the snapshot.
        if (rel == QLatin1String("started.txt")) continue;
        const QFileInfo fi(p);
        if (fi.isDir()) {
            // Folders appear as keys with a trailing slash, so empty folders still show. Hidden
            // and system entries are included.
            m[rel + '/'] = QByteArray();
        } else {
            QFile f(p);
            f.open(QIODevice::ReadOnly);
            // The "x:" prefix lets a single map comparison also catch permission changes.
            m[rel] = (fi.isExecutable() ? QByteArray("x:") : QByteArray()) + f.readAll();
        }
    }
    return m;
}

QString ProgramFolder::run(const QString& file) const {
    const QString marker = QFileInfo(file).absolutePath() + "/started.txt";
    // Removes any marker from an earlier run so it cannot be mistaken for this one.
    QFile::remove(marker);
    QProcess p;
    p.start(file, {});
    // Gives an empty string when the program fails to start, runs past 20 seconds or exits
    // nonzero. It is also empty when the program exits 0 without writing the marker.
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return {};
    QFile f(marker);
    const QString release = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    f.remove();
    return release;
}

bool StartingPrompt::startProgram(const QString& program, const QStringList& args) {
    RecordingPrompt::startProgram(program, args);
    // The call is recorded first. When startProgramResult is false, no process starts and the
    // result is false.
    return startProgramResult && QProcess::startDetached(program, args);
}
