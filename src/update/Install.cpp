/*
 * Replaces the installed release in a fixed order: prepare() checks the digest and unpacks into a
 * temporary folder inside the program folder, then swap() renames the program file to its kept
 * name and moves each staged entry into place. Any file it displaces goes under old/ at the same
 * relative path. Each rename and each new folder is appended to journal_, and fail() or a
 * destructor without commit() replays the journal backwards. commit() is what makes the changes
 * stay.
 */
#include "update/Install.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

#include "platform/Prompt.h"
#include "update/Digest.h"
#include "update/ProgramFile.h"
#include "update/UpdateEnv.h"
#include "update/modZip.h"

namespace update {

namespace {

// A dangling symbolic link counts as present here, although QFileInfo::exists follows the link and
// would say false.
bool present(const QString& path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

}  // namespace

Installer::Installer(const QString& archive, const QByteArray& expectedDigest)
    : archive_(archive), expectedDigest_(expectedDigest.toLower()), folder_(programFolder()) {}

Installer::~Installer() {
    if (!committed_) rollback();
}

// touched is taken before rollback empties the journal, so the message can tell "restored" from
// "nothing changed". Entries still left afterwards mean some moves failed; the staging folder is
// then kept so the displaced files survive.
bool Installer::fail(const QString& what) {
    const bool touched = !journal_.isEmpty();
    rollback();
    error_ = what + u'\n';
    if (!journal_.isEmpty()) {
        // Keep what could not be put back where the user can find it.
        if (staging_) staging_->setAutoRemove(false);
        error_ += QStringLiteral("恢复原来的程序时出错，原来的文件保存在：") + (staging_ ? staging_->path() : folder_);
    } else if (touched) {
        error_ += QStringLiteral("原来的程序已恢复，可以照常启动。");
    } else {
        error_ += QStringLiteral("程序文件夹没有任何改动。");
    }
    return false;
}

void Installer::rollback() {
    // Undo in reverse order with the plain file calls; what cannot be undone stays in
    // the journal.
    QList<Change> left;
    while (!journal_.isEmpty()) {
        const Change c = journal_.takeLast();
        bool undone = false;
        // A rename is undone only when its original path is free again, so nothing that appeared
        // there since is overwritten. A folder counts as undone once it is gone, and rmdir removes
        // only an empty one.
        if (c.kind == Change::Renamed) undone = !present(c.from) && QFile::rename(c.to, c.from);
        else undone = QDir().rmdir(c.from) || !QFileInfo::exists(c.from);
        // Entries are taken from the end, so prepending keeps the leftovers in their original
        // order for a later rollback.
        if (!undone) left.prepend(c);
    }
    journal_ = left;
}

bool Installer::prepare() {
    const QString program = programFile();
    if (!QFileInfo(program).isFile())
        return fail(QStringLiteral("程序文件不存在：") + program + QStringLiteral("，已取消此次更新。"));
    // Saved so swap() can give the new program file the same execute bits.
    programPermissions_ = QFile::permissions(program);

    if (expectedDigest_.isEmpty()) return fail(QStringLiteral("没有更新文件的 SHA-256 校验值，已拒绝此次更新。"));
    // expectedDigest_ was lower-cased in the constructor; this is an exact text comparison with
    // the computed digest.
    if (sha256HexOfFile(archive_) != expectedDigest_)
        return fail(QStringLiteral("更新文件与服务器发布的 SHA-256 校验值不符，已拒绝此次更新：") + archive_);

    // Inside the program folder, so moving files into place is a rename on the same file system.
    staging_ = std::make_unique<QTemporaryDir>(folder_ + QStringLiteral("/.Fenwarel-update-XXXXXX"));
    if (!staging_->isValid())
        return fail(QStringLiteral("无法在程序文件夹中创建临时文件夹：") + staging_->errorString());
    // new/ holds the unpacked release; old/ receives whatever the release displaces.
    newDir_ = staging_->path() + QStringLiteral("/new");
    oldDir_ = staging_->path() + QStringLiteral("/old");

    const modZip::UnzipResult unzipped = modZip::UnzipToFolder(newDir_, archive_);
    if (!unzipped.ok) return fail(unzipped.error);

    const QString programName = modZip::FileNameOfPath(program);
    if (!QFileInfo(newDir_ + u'/' + programName).isFile())
        return fail(QStringLiteral("更新文件中没有程序文件 ") + programName + QStringLiteral("，已取消此次更新。"));
    const QString keptName = modZip::FileNameOfPath(oldProgramFile());
    // That name is reserved for the set-aside program, and a staged file with it would collide
    // with it during swap().
    if (keptName != programName && present(newDir_ + u'/' + keptName))
        return fail(QStringLiteral("更新文件中含有文件 ") + keptName +
                    QStringLiteral("，它与保留原程序所用的名称相同，已取消此次更新。"));
    return true;
}

bool Installer::setAside(const QString& path, const QString& rel) {
    bool made = false;
    // No folder, no move, and no journal entry, so a failure here leaves nothing to undo.
    modZip::CreateFolderPath(modZip::FolderOfPath(oldDir_ + u'/' + rel), &made);
    if (!made) return false;
    const QString to = oldDir_ + u'/' + rel;
    if (!fileOps().rename(path, to)) return false;
    journal_.append({Change::Renamed, path, to});
    return true;
}

bool Installer::swap() {
    if (!staging_) return fail(QStringLiteral("更新文件尚未解压。"));
    const QString program = programFile();
    const QString kept = oldProgramFile();

    // The previous release's program file goes only once the new one is running.
    if (kept != program && present(kept) && !setAside(kept, modZip::FileNameOfPath(kept)))
        return fail(QStringLiteral("无法移动旧的程序文件：") + kept);
    // When the program file already carries the old ending, kept equals program and nothing is
    // renamed, so nothing is journaled below.
    if (!RenameOldExecutable()) return fail(QStringLiteral("无法把程序文件改名为 ") + kept + QStringLiteral("。"));
    if (kept != program) journal_.append({Change::Renamed, program, kept});

    QStringList rels;
    QDirIterator it(newDir_, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) rels << QDir(newDir_).relativeFilePath(it.next());
    // A folder's path is a prefix of its contents' paths, so "lib" sorts before "lib/a.so" and is
    // created first.
    std::sort(rels.begin(), rels.end());  // folders before what they hold

    for (const QString& rel : rels) {
        const QString from = newDir_ + u'/' + rel;
        const QString to = folder_ + u'/' + rel;
        const QFileInfo target(to);
        if (QFileInfo(from).isDir()) {
            // An existing real folder is reused and not journaled, so rollback never removes it; a
            // symbolic link in its place makes the swap fail.
            if (target.isDir() && !target.isSymLink()) continue;
            if (present(to) || !fileOps().makeFolder(to)) return fail(QStringLiteral("无法创建文件夹：") + to);
            journal_.append({Change::MadeFolder, to, QString()});
            continue;
        }
        // The old file is moved aside before the new one takes its name, and rollback brings it
        // back.
        if (present(to)) {
            if (target.isDir() && !target.isSymLink())
                return fail(QStringLiteral("无法放置新文件，同名的文件夹已存在：") + to);
            if (!setAside(to, rel)) return fail(QStringLiteral("无法替换文件：") + to);
        }
        if (!fileOps().rename(from, to)) return fail(QStringLiteral("无法放置新文件：") + to);
        journal_.append({Change::Renamed, from, to});
    }

    // The new program file starts like the one it replaces.
    const QFileDevice::Permissions exec =
        QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // Bits are only added: an old program with 0755 and a new file unpacked as 0644 give 0755.
    if (!QFile::setPermissions(program, QFile::permissions(program) | (programPermissions_ & exec) |
                                            QFileDevice::ExeOwner | QFileDevice::ExeUser))
        return fail(QStringLiteral("无法设置新程序文件的权限：") + program);
    return true;
}

bool Installer::start() {
    // A failed start rolls back too, so the old program is put back under its name.
    if (!ui::prompt().startProgram(programFile(), {}))
        return fail(QStringLiteral("无法启动新的程序文件：") + programFile());
    return true;
}

// With the journal empty and committed_ set, the destructor undoes nothing; removing the staging
// folder deletes old/ and the files it held.
void Installer::commit() {
    committed_ = true;
    journal_.clear();
    DeleteUpdateArchive();
    if (staging_) staging_->remove();
}

}  // namespace update
