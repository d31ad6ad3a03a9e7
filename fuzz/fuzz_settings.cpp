// The settings file: whatever a user or another program left in it.
#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/Settings.h"

// The environment is set once per process, before the first settings call, so the config file and
// data folder both live in the scratch folder.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool once = [] {
        qputenv("HRMS_CONFIG", fuzz::scratch().filePath(QStringLiteral("hrms.ini")).toLocal8Bit());
        qputenv("HRMS_DATA", fuzz::scratch().filePath(QStringLiteral("data")).toLocal8Bit());
        return true;
    }();
    (void)once;
    // Each input replaces hrms.ini, and then ensureFile and every getter read that file.
    fuzz::writeFile(QStringLiteral("hrms.ini"), data, size);
    settings::ensureFile();
    (void)settings::productionConnection();
    (void)settings::testConnection();
    (void)settings::shopFloorConnection();
    (void)settings::productionUser();
    (void)settings::productionPassword();
    (void)settings::updateBaseAddress();
    (void)settings::digestPad();
    (void)settings::sysadminShortcutPassword();
    (void)settings::logFolder();
    return 0;
}
