// The update server's version document.
#include <QByteArray>

#include "shell/frame/frmSplash.h"

using shell::frmSplash;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The parse flag and the version text are thrown away; only the parse of arbitrary bytes is
    // exercised.
    bool ok = false;
    const QString v =
        frmSplash::versionFromDocument(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &ok);
    (void)v;
    return 0;
}
