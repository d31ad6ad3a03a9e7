#pragma once
// The program's settings: one INI file in the user's configuration folder, written
// with its defaults on first start and readable by the user alone.

#include <QString>

namespace settings {

// The INI file in use: $HRMS_CONFIG when set, else <config folder>/hrms/hrms.ini.
QString filePath();
// The folder of the embedded databases: $HRMS_DATA when set, else <data folder>/hrms.
QString dataFolder();

// Creates the file with its defaults when missing and tightens its mode to 0600.
// True when the file did not exist before: the program's first start.
bool ensureFile();

QString value(const QString& key, const QString& fallback = QString());
void setValue(const QString& key, const QString& v);

// Connection texts: "sqlite:<file>" or an ODBC connection string without credentials.
QString productionConnection();
QString testConnection();
QString shopFloorConnection();
QString productionUser();
QString productionPassword();
QString testUser();
QString testPassword();
QString shopFloorUser();
QString shopFloorPassword();
// The customer name written into every packing hand-over row.
QString packingCustomerName();

// Update server base address, ending in "/"; empty means there is no update server.
QString updateBaseAddress();
// The pad value of the password digest (four digits).
int digestPad();
// The built-in administrator's shortcut password of the login window.
QString sysadminShortcutPassword();
// Folder of the day log.
QString logFolder();

inline constexpr int kDefaultDigestPad = 4127;

}  // namespace settings
