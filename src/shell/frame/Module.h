#pragma once
// Process-wide state and shared services: the login state, the connections,
// record checks, the password digest and the permission checks.

#include <QString>
#include <memory>
#include <optional>

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Session.h"

namespace shell {

namespace Module {

// Login state, written only by CheckLogin (IsProductionServer by OpenHRConnection).
extern QString CurrentUserID;
extern QString CurrentUserGroup;
extern QString CurrentUserName;
extern bool IsProductionServer;

// The connection opened at login; every statement runs on it (both sides' tables).
db::Connection& HRConn();
bool hasHRConn();
// The packing screen's second connection.
db::Connection& ShopFloorConn();
bool hasShopFloorConn();

// Sessions on HRConn, each bound to its side's meaning: personnel() for the
// personnel and security statements, shopFloor() for the shop-floor statements.
db::Session personnel();
db::Session shopFloor();
// The shop-floor meaning on ShopFloorConn (the packing hand-over).
db::Session shopFloorLink();

// Installs a connection as HRConn (tests; OpenHRConnection uses it too).
void setHRConn(std::unique_ptr<db::Connection> c);
void releaseHRConn();
void releaseShopFloorConn();

// The outcome of opening a connection: opened, or the driver's error (number and
// description), which the screen shows.
struct Opened {
    bool ok = false;
    std::optional<db::DbError> error;
};
// Opens HRConn on the production (true) or test database. Shows nothing.
[[nodiscard]] Opened OpenHRConnection(bool isProduction);
[[nodiscard]] Opened OpenShopFloorConnection(bool flag);

// True when at least one row of the table holds the value in the field, with the
// session's meaning (on the shop-floor side '' is NULL and finds nothing).
// Table and field must be names of the schema; anything else throws DbError.
bool RecordExists(const db::Session& session, const QString& value, const QString& tableName, const QString& fieldName);
bool DistinctValueExists(const db::Session& session, const QString& value, const QString& tableName,
                         const QString& fieldName);
// Whether a text is a known table or column name of the schema (any case).
bool isSchemaIdentifier(const QString& name);

// The 8-digit password digest; nullopt for texts it cannot take (empty after
// trimming, a blank inside the shorter text, characters outside the single-byte
// code page, pairs over 88 characters).
std::optional<QString> HashPasswordChecked(const QString& userId, const QString& password, int pad);
std::optional<QString> HashPasswordChecked(const QString& userId, const QString& password);
// As above; throws DbError (a digest error) for texts it cannot take.
QString HashPassword(const QString& userId, const QString& password);

// Login check: true, with the login state filled, when the password is the user's;
// false otherwise. Shows nothing: the screen tells the refusal (kLoginRefusedText).
// Statement errors throw db::DbError.
[[nodiscard]] bool CheckLogin(const QString& userId, const QString& password);
inline constexpr const char* kLoginRefusedText = "Invalid User id or incorrect password";
bool CheckFunctionGrant(const QString& functionId);
bool CheckProcessGrant(const QString& processId);

// Clears the login state and connections (tests, relogin).
void resetState();

}  // namespace Module

}  // namespace shell
