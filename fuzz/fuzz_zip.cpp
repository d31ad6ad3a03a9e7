// The release archive of the self update: listing and unpacking into a folder of its
// own. Nothing may land outside that folder, whatever the entry names say.
#include <QDirIterator>
#include <QFileInfo>
#include <cstdlib>

#include "FuzzSupport.h"
#include "update/modZip.h"

namespace modZip = update::modZip;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString archive = fuzz::writeFile(QStringLiteral("release.zip"), data, size);
    const QString dest = fuzz::scratch().filePath(QStringLiteral("unpacked"));
    QDir(dest).removeRecursively();
    QDir().mkpath(dest);
    (void)modZip::UnzipToFolder(dest, archive);

    // Every file written is below the destination, and none is a link.
    const QString root = QDir(dest).canonicalPath() + QLatin1Char('/');
    QDirIterator it(dest, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        if (fi.isSymLink() || !(fi.canonicalFilePath() + QLatin1Char('/')).startsWith(root)) std::abort();
    }
    // Nothing appeared beside the destination either.
    const QStringList beside = QDir(fuzz::scratch().path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString& n : beside)
        if (n != QLatin1String("release.zip") && n != QLatin1String("unpacked")) std::abort();
    return 0;
}
