#pragma once
// A file written under a name of its own beside its destination, which takes the
// destination's name only once it is on the disk. commit() syncs and renames it on a
// thread of its own, so a slow disk holds no window, and reports back on the owner's
// thread. Discarded, or destroyed, before that, it leaves nothing under either name.

#include <QObject>
#include <QString>
#include <memory>

class QByteArray;

namespace update {

struct StagedCommit;

class StagedFile : public QObject {
    Q_OBJECT
public:
    explicit StagedFile(const QString& destination, QObject* parent = nullptr);
    ~StagedFile() override;  // discards what has not taken its name

    // Creates the staged file beside the destination; false with errorString() when not.
    bool open();
    // Appends the bytes; false with errorString() when they were not all written.
    bool write(const QByteArray& bytes);
    QString fileName() const { return destination_; }
    // The name the bytes go under until they take the destination's.
    QString stagedName() const { return staged_; }
    QString errorString() const { return error_; }

    // Syncs the file and gives it the destination's name off this thread; committed()
    // tells how it went. Once.
    void commit();
    // Removes the staged file's name at once; a commit still syncing then renames nothing
    // and reports nothing.
    void discard();

    // The commit threads that have not ended yet.
    static int threadsAtWork();

signals:
    // ok: the file bears the destination's name (the old one is gone); otherwise the
    // staged file is gone, the destination as it was, and error says why.
    void committed(bool ok, const QString& error);

private:
    void reported(int error);

    QString destination_;
    QString staged_;
    QString error_;
    int fd_ = -1;  // written to until commit() hands it to its thread
    std::shared_ptr<StagedCommit> job_;
};

}  // namespace update
