/*
 * Reads and writes the settings through a QSettings opened on the file for each call, so every
 * value comes from the file as it then stands. A table of defaults fills in what the file lacks:
 * ensureFile() writes the missing keys into the file, and value() falls back on them for a key the
 * file does not hold. The file and data paths come from the HRMS_CONFIG and HRMS_DATA variables
 * when these are set and not empty, else from Qt's standard locations.
 */
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace settings {

namespace {

struct Default {
    const char* key;
    QString value;
};

// Built anew on each call, so the database and log paths follow dataFolder() as it stands at that
// moment.
QList<Default> defaults() {
    const QString data = dataFolder();
    return {
        {"Database/Production", "sqlite:" + data + "/hrms.db"},
        {"Database/ProductionUser", ""},
        {"Database/ProductionPassword", ""},
        {"Database/Test", "sqlite:" + data + "/hrms_test.db"},
        {"Database/TestUser", ""},
        {"Database/TestPassword", ""},
        {"Database/ShopFloor", "sqlite:" + data + "/hrms.db"},
        {"Database/ShopFloorUser", ""},
        {"Database/ShopFloorPassword", ""},
        {"Update/BaseAddress", ""},
        {"Update/PublicKey", ""},
        {"Update/MaxArchiveMB", "512"},
        {"Update/DeadlineSeconds", "1800"},
        {"Security/DigestPad", QString::number(kDefaultDigestPad)},
        {"Security/SysadminShortcutPassword", "kuv"},
        {"Log/Folder", data + "/log"},
        {"Packing/CustomerName", "TRBQ"},
        {"LabelPrinter/Printer", ""},
    };
}

QString defaultOf(const QString& key) {
    for (const auto& d : defaults())
        if (key == QLatin1String(d.key)) return d.value;
    // An unknown key gives a null QString.
    return {};
}

}  // namespace

QString filePath() {
    QString env = qEnvironmentVariable("HRMS_CONFIG");
    if (!env.isEmpty()) return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/hrms/hrms.ini";
}

QString dataFolder() {
    QString env = qEnvironmentVariable("HRMS_DATA");
    if (!env.isEmpty()) return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/hrms";
}

bool ensureFile() {
    const QString path = filePath();
    // Taken before anything is written, because the writes below create the file.
    const bool firstStart = !QFileInfo::exists(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QSettings s(path, QSettings::IniFormat);
        // Only missing keys are added: values already in the file, the user's edits included, stay
        // as they are.
        for (const auto& d : defaults())
            if (!s.contains(QLatin1String(d.key))) s.setValue(QLatin1String(d.key), d.value);
        s.sync();
    }
    // Runs after the block above has ended, so QSettings has already written and closed the file.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return firstStart;
}

QString value(const QString& key, const QString& fallback) {
    QSettings s(filePath(), QSettings::IniFormat);
    // Only a null fallback, the default argument, means the table's default; an empty fallback is
    // used as given. value("Update/MaxArchiveMB") on a file without that key gives "512".
    const QString def = fallback.isNull() ? defaultOf(key) : fallback;
    return s.value(key, def).toString();
}

void setValue(const QString& key, const QString& v) {
    QSettings s(filePath(), QSettings::IniFormat);
    s.setValue(key, v);
    s.sync();
    QFile::setPermissions(filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString productionConnection() { return value("Database/Production"); }
QString testConnection() { return value("Database/Test"); }
QString shopFloorConnection() { return value("Database/ShopFloor"); }
QString productionUser() { return value("Database/ProductionUser"); }
QString productionPassword() { return value("Database/ProductionPassword"); }
QString testUser() { return value("Database/TestUser"); }
QString testPassword() { return value("Database/TestPassword"); }
QString shopFloorUser() { return value("Database/ShopFloorUser"); }
QString shopFloorPassword() { return value("Database/ShopFloorPassword"); }
QString packingCustomerName() { return value("Packing/CustomerName"); }

QString updateBaseAddress() {
    // An empty address stays empty; "updates" becomes "updates/".
    QString b = value("Update/BaseAddress").trimmed();
    if (!b.isEmpty() && !b.endsWith('/')) b += '/';
    return b;
}

int digestPad() {
    bool ok = false;
    const int v = value("Security/DigestPad").trimmed().toInt(&ok);
    // Any text that is not a number from 0 to 9999, such as "abc" or "12000", gives the default.
    return ok && v >= 0 && v <= 9999 ? v : kDefaultDigestPad;
}

QString sysadminShortcutPassword() { return value("Security/SysadminShortcutPassword"); }
QString logFolder() { return value("Log/Folder"); }

}  // namespace settings
