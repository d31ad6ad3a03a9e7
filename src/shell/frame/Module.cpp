/*
 * Holds the login state and the two connections in namespace-level variables that every caller
 * shares, and builds the sessions, record checks, password digest and grant checks on top of them.
 * OpenHRConnection or setHRConn must install the personnel connection before personnel(),
 * shopFloor(), CheckLogin or the grant checks run, since HRConn() throws otherwise. CheckLogin
 * fills the login state that CheckFunctionGrant and CheckProcessGrant then query by, and
 * resetState() clears state and connections together.
 */
#include "shell/frame/Module.h"

#include <QRegularExpression>
#include <QSet>

#include "platform/Prompt.h"
#include "platform/Schema.h"
#include "platform/Settings.h"

namespace shell {

namespace Module {

QString CurrentUserID;
QString CurrentUserGroup;
QString CurrentUserName;
bool IsProductionServer = false;

namespace {

// Owned here: resetting one destroys its connection, and HRConn() or ShopFloorConn() throws while
// it is empty.
std::unique_ptr<db::Connection> g_hr;
std::unique_ptr<db::Connection> g_shop;

// ADO's "object does not exist" error, passed over by the openers.
constexpr int kNoObject = 91;

}  // namespace

// Throws only when no connection is installed; one that failed to open is still returned, so
// hasHRConn() is the test for a usable one.
db::Connection& HRConn() {
    if (!g_hr)
        throw db::DbError(3709, "The connection cannot be used to perform this operation. It is "
                                "either closed or invalid in this context.");
    return *g_hr;
}
bool hasHRConn() { return g_hr && g_hr->isOpen(); }

db::Connection& ShopFloorConn() {
    if (!g_shop)
        throw db::DbError(3709, "The connection cannot be used to perform this operation. It "
                                "is either closed or invalid in this context.");
    return *g_shop;
}
bool hasShopFloorConn() { return g_shop && g_shop->isOpen(); }

void setHRConn(std::unique_ptr<db::Connection> c) { g_hr = std::move(c); }
void releaseHRConn() { g_hr.reset(); }
void releaseShopFloorConn() { g_shop.reset(); }

// The slot's earlier connection is released before the new one is made, so a failed open leaves
// the unopened connection in the slot, not the old one; the result carries the driver's error,
// except kNoObject, which counts as opened.
static Opened openInto(std::unique_ptr<db::Connection>& slot, const QString& text, const QString& user,
                       const QString& password) {
    slot.reset();
    slot = std::make_unique<db::Connection>(text, user, password, 3);
    try {
        slot->open();
    } catch (const db::DbError& e) {
        if (e.number() == kNoObject) return {true, std::nullopt};
        return {false, e};
    }
    return {true, std::nullopt};
}

Opened OpenHRConnection(bool isProduction) {
    // Set before the attempt, so it holds the choice even when opening fails.
    IsProductionServer = isProduction;
    if (isProduction)
        return openInto(g_hr, settings::productionConnection(), settings::productionUser(),
                        settings::productionPassword());
    return openInto(g_hr, settings::testConnection(), settings::testUser(), settings::testPassword());
}

Opened OpenShopFloorConnection(bool /*flag: both texts are the same*/) {
    return openInto(g_shop, settings::shopFloorConnection(), settings::shopFloorUser(), settings::shopFloorPassword());
}

db::Session personnel() { return db::Session(HRConn(), db::Side::Personnel); }
db::Session shopFloor() { return db::Session(HRConn(), db::Side::ShopFloor); }
db::Session shopFloorLink() { return db::Session(ShopFloorConn(), db::Side::ShopFloor); }

// ---- record checks ----

bool isSchemaIdentifier(const QString& name) {
    // Built once, on first use, from the schema script: the name after CREATE TABLE or CREATE
    // VIEW, and the first word of a line where whitespace and a letter follow it, unless that word
    // is one of the keywords below; all lower-cased, comment lines skipped.
    static const QSet<QString> names = [] {
        QSet<QString> out;
        static const QSet<QString> keywords = {"PRIMARY", "UNIQUE", "CONSTRAINT", "FOREIGN", "CHECK", "CREATE",
                                               "SELECT",  "FROM",   "WHERE",      "AND",     "OR",    "UNION",
                                               "JOIN",    "LEFT",   "ON",         "GROUP",   "ORDER", "AS"};
        static const QRegularExpression tableRe("^\\s*CREATE\\s+(?:TABLE|VIEW)\\s+([A-Za-z_][A-Za-z0-9_]*)",
                                                QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression colRe("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s+[A-Za-z]");
        for (const QString& line : db::schemaScript().split('\n')) {
            if (line.trimmed().startsWith("--")) continue;
            auto m = tableRe.match(line);
            if (m.hasMatch()) {
                out.insert(m.captured(1).toLower());
                continue;
            }
            m = colRe.match(line);
            if (m.hasMatch() && !keywords.contains(m.captured(1).toUpper())) out.insert(m.captured(1).toLower());
        }
        return out;
    }();
    static const QRegularExpression ident("^[A-Za-z_][A-Za-z0-9_]*$");
    // The pattern lets only letters, digits and underscores through, and the set then admits only
    // names the script defines, so nothing else reaches the statement text built from these names.
    return ident.match(name).hasMatch() && names.contains(name.toLower());
}

// Both names are checked before any statement is built; either one unknown throws, naming both.
static void requireIdentifiers(const QString& table, const QString& field) {
    if (!isSchemaIdentifier(table) || !isSchemaIdentifier(field))
        throw db::DbError(-2147217865, "Invalid object name '" + table + "." + field + "'.");
}

bool RecordExists(const db::Session& session, const QString& value, const QString& tableName,
                  const QString& fieldName) {
    requireIdentifiers(tableName, fieldName);
    // Names checked against the schema above; the value is bound.
    const QString sql = QStringLiteral("SELECT count(*)  FROM %1 WHERE %2 = ?").arg(tableName, fieldName);
    // True on a count above zero; the value is a bound parameter, never part of the text.
    return session.scalar(sql, {value}).toLongLong() > 0;
}

bool DistinctValueExists(const db::Session& session, const QString& value, const QString& tableName,
                         const QString& fieldName) {
    requireIdentifiers(tableName, fieldName);
    const QString sql = QStringLiteral("SELECT DISTINCT %2 FROM %1 WHERE %2 = ?").arg(tableName, fieldName);
    // Any returned row means the value is present.
    return !session.query(sql, {value}).isEmpty();
}

// ---- password digest ----

// The character's code in the workstations' single-byte code page (Windows-1252),
// -1 when that page lacks it. Upper-casing "ÿ" gives "Ÿ", which the page holds as 159.
static int codePageByte(QChar c) {
    static const char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    const char16_t u = c.unicode();
    // ASCII and the 0xA0 to 0xFF range map to themselves; only 0x80 to 0x9F come from the table,
    // and its zero entries never match, since a zero character already returned above.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i)
        if (high[i] == u) return 0x80 + i;
    return -1;
}

std::optional<QString> HashPasswordChecked(const QString& userId, const QString& password, int pad) {
    // Trimmed and upper-cased first, so case and surrounding blanks never change the digest.
    const QString A = userId.trimmed().toUpper();
    const QString P = password.trimmed().toUpper();
    const int n = A.size();
    const int m = P.size();
    if (n == 0 || m == 0 || n + m > 88) return std::nullopt;
    for (const QChar c : A + P)
        if (codePageByte(c) < 0) return std::nullopt;  // outside the single-byte code page
    QString R;
    // R is the password reversed.
    for (int i = m - 1; i >= 0; --i) R += P.at(i);

    const int N = n + m;
    // S rounds the total up to even; an odd total gets one extra slot preset to Z.
    const int S = (N % 2 == 0) ? N : N + 1;
    QVector<QString> slot(S + 1);  // 1-based
    if (S != N) slot[S] = QStringLiteral("Z");
    // The shorter text (the user id on a tie) fills slots 1, 3, 5 and so on; the other fills the
    // remaining slots from 2 onward in order.
    const QString& first = (n <= m) ? A : R;   // into the odd slots
    const QString& second = (n <= m) ? R : A;  // into the free slots
    for (int i = 0; i < first.size(); ++i) slot[2 * i + 1] = first.at(i);
    int next = 0;
    for (int s = 2; s <= N; ++s) {
        if (!slot[s].trimmed().isEmpty()) continue;
        // A blank inside the shorter text leaves one slot too many free.
        if (next >= second.size()) return std::nullopt;
        slot[s] = second.at(next++);
    }
    // Slot S becomes Z whatever it held: user AB with password CD gives R = DC, slots A, D, B, C,
    // then A, D, B, Z.
    slot[S] = QStringLiteral("Z");

    QString digits;
    for (int s = 1; s <= S; ++s) {
        if (slot[s].isEmpty()) return std::nullopt;
        const QString code = QString::number(codePageByte(slot[s].at(0)));
        // Each code gives two digits: a one-digit code gets a 0 after it, a three-digit one keeps
        // its first two; A, D, B, Z give 65 68 66 90, so digits = 65686690.
        if (code.size() == 1) digits += code + "0";
        else if (code.size() == 2) digits += code;
        else digits += code.left(2);
    }
    QVector<qint64> groups;
    // Groups of four digits, a shorter tail dropped; an odd count gets pad as its last group. Here
    // 6568 and 6690, an even count.
    for (int i = 0; i + 4 <= digits.size(); i += 4) groups.append(digits.mid(i, 4).toLongLong());
    if (groups.size() % 2 == 1) groups.append(pad);
    const int E = groups.size();
    qint64 sum = 0;
    // Groups pair from both ends, first with last, and their products add up: 6568 x 6690 =
    // 43939920.
    for (int i = 0; i < E / 2; ++i) {
        sum += groups[i] * groups[E - 1 - i];
        if (sum > 2147483647LL) return std::nullopt;  // the signed 32-bit sum overflows
    }
    // A sum of zero or less is refused; a sum under eight digits then doubles until it has eight,
    // and doubling a seven-digit number never passes eight.
    if (sum <= 0) return std::nullopt;
    while (QString::number(sum).size() < 8) sum *= 2;
    const QString text = QString::number(sum);
    // A nine- or ten-digit sum gives its second to ninth digits; 43939920 already has eight and is
    // the digest itself.
    if (text.size() == 8) return text;
    return text.mid(1, 8);
}

std::optional<QString> HashPasswordChecked(const QString& userId, const QString& password) {
    // The pad for an odd group count comes from the settings.
    return HashPasswordChecked(userId, password, settings::digestPad());
}

QString HashPassword(const QString& userId, const QString& password) {
    const auto d = HashPasswordChecked(userId, password);
    // Every input HashPasswordChecked refuses throws here instead.
    if (!d) throw db::DbError(5, "Invalid procedure call or argument");
    return *d;
}

// ---- login and permission checks ----

bool CheckLogin(const QString& userId, const QString& password) {
    // An input the digest refuses gets no query: the empty recordset fails the login just as a
    // wrong password does.
    const auto digest = HashPasswordChecked(userId, password);
    db::Recordset rs;
    if (digest) {
        rs = personnel().query(QStringLiteral("SELECT user_id, user_group, user_name  FROM user_list "
                                              "WHERE user_id = ?   AND password = ? "),
                               {userId, *digest});
    }
    if (rs.isEmpty()) return false;
    // Filled only on success; a refused login leaves the earlier state unchanged.
    CurrentUserID = rs.text("USER_ID");
    CurrentUserGroup = rs.text("user_group");
    CurrentUserName = rs.text("User_Name");
    return true;
}

bool CheckFunctionGrant(const QString& functionId) {
    // An empty id is refused without a message; SYSADMIN passes without a query.
    if (functionId.isEmpty()) return false;
    if (CurrentUserID == QLatin1String("SYSADMIN")) return true;
    const QString sql = QStringLiteral(
        "SELECT COUNT(*)  FROM function_grant WHERE user_group in      (SELECT user_group FROM user_list "
        "       WHERE user_id= ?)   AND func_id = ?");
    // The user's group is looked up by CurrentUserID, so the check reads the state CheckLogin
    // left; a refusal shows a message before returning false.
    if (personnel().scalar(sql, {CurrentUserID, functionId}).toLongLong() > 0) return true;
    ui::msgBox("You are not allowed to access this function", ui::Buttons::Ok, ui::Icon::Information);
    return false;
}

bool CheckProcessGrant(const QString& processId) {
    if (processId.isEmpty()) return false;
    if (CurrentUserID == QLatin1String("SYSADMIN")) return true;
    const QString sql = QStringLiteral(
        "SELECT COUNT (*) FROM proc_grant WHERE user_group in      (SELECT user_group        FROM user_list "
        "       WHERE user_id = ?)  AND proc_id = ?");
    // As CheckFunctionGrant, but against proc_grant and with only the text given to msgBox.
    if (personnel().scalar(sql, {CurrentUserID, processId}).toLongLong() > 0) return true;
    ui::msgBox("You are not allowed to operate this Process");
    return false;
}

// Destroys both connections, so HRConn() and ShopFloorConn() throw until new ones are installed.
void resetState() {
    CurrentUserID.clear();
    CurrentUserGroup.clear();
    CurrentUserName.clear();
    IsProductionServer = false;
    g_hr.reset();
    g_shop.reset();
}

}  // namespace Module

}  // namespace shell
