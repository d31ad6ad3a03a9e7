/*
 * Builds the SQL fragments that differ between SQLite, PostgreSQL, SQL Server and Oracle, one
 * private SqlDialect subclass each, chosen by create(). Date masks go through parseMask, which
 * splits them into fields and literal runs. Each dialect then spells the fields for its own
 * formatting function; where it parses without a mask function (SQLite, SQL Server), it cuts the
 * text at fixed positions and rebuilds an ISO date-time. withTextOnce keeps a '?' mark to a single
 * occurrence when that text is read several times. renderDdl rewrites the portable schema script
 * with regular expressions, and bindable adjusts date-time values before they are bound.
 */
#include "platform/SqlDialect.h"

#include <QDateTime>
#include <QRegularExpression>
#include <functional>

#include "platform/DbError.h"

namespace db {

namespace {

// The fields a mask can name; Literal stands for a run of separator characters kept as written.
enum class Field { Literal, Year, Month, Day, Hour, Minute, Second };

struct MaskPart {
    Field field;
    QString literal;  // for Field::Literal
};

// Splits an Oracle-style mask into its fields and literal separators.
QList<MaskPart> parseMask(const QString& mask) {
    // Each entry is tried in table order at the current position; "HH" without "24" matches none
    // and then throws on its 'H'.
    static const struct {
        const char* text;
        Field field;
    } fields[] = {{"YYYY", Field::Year}, {"HH24", Field::Hour}, {"MM", Field::Month},
                  {"DD", Field::Day},    {"MI", Field::Minute}, {"SS", Field::Second}};
    QList<MaskPart> out;
    // Matching runs on an upper-cased copy, so "yyyy" and "YYYY" both give Year; only non-letters
    // reach the literal branch, so taking literals from this copy leaves them as they were.
    const QString up = mask.toUpper();
    int i = 0;
    while (i < up.size()) {
        bool matched = false;
        for (const auto& f : fields) {
            const QLatin1String t(f.text);
            if (QStringView(up).mid(i, t.size()) == t) {
                out.append({f.field, {}});
                i += t.size();
                matched = true;
                break;
            }
        }
        if (matched) continue;
        const QChar c = up.at(i);
        // An unknown field such as "MON", or a quoted literal, is refused rather than passed
        // through to the database.
        if (c.isLetter() || c == '\'' || c == '"')
            throw DbError(5, "Invalid procedure call or argument: date mask '" + mask + "'");
        // Adjacent separators join into one Literal part, e.g. "DD, MM" gives Day, Literal ", ",
        // Month.
        if (!out.isEmpty() && out.last().field == Field::Literal) out.last().literal += c;
        else out.append({Field::Literal, QString(c)});
        ++i;
    }
    return out;
}

// Year is read as 4 characters and every other field as 2; isoPieces uses this to step through
// fixed positions.
int fieldWidth(Field f) { return f == Field::Year ? 4 : 2; }

// Quotes inside are doubled, the standard SQL way, so "a'b" becomes 'a''b'.
QString quoteLiteral(const QString& s) {
    QString q = s;
    q.replace('\'', "''");
    return '\'' + q + '\'';
}

// The mask in Oracle's (and PostgreSQL's) own spelling.
QString canonicalMask(const QString& mask) {
    // Also checks the mask, through parseMask's throw; e.g. "dd.mm.yyyy hh24:mi" becomes
    // "DD.MM.YYYY HH24:MI".
    QString m;
    for (const auto& p : parseMask(mask)) {
        switch (p.field) {
        case Field::Literal: m += p.literal; break;
        case Field::Year: m += "YYYY"; break;
        case Field::Month: m += "MM"; break;
        case Field::Day: m += "DD"; break;
        case Field::Hour: m += "HH24"; break;
        case Field::Minute: m += "MI"; break;
        case Field::Second: m += "SS"; break;
        }
    }
    return m;
}

// Parsing by position refers to the text several times; a '?' mark must appear
// once only, so the text is then read once in a scalar subquery.
QString withTextOnce(const QString& expr, const std::function<QString(const QString&)>& body,
                     const QString& derivedAlias) {
    // Without a mark, the parenthesised expression is simply repeated wherever body refers to the
    // text. With one, the text becomes column t_ of a one-row derived table named by derivedAlias
    // (SQL Server passes " p_", SQLite nothing), and body reads t_.
    if (!expr.contains('?')) return body("(" + expr + ")");
    return "(SELECT " + body("t_") + " FROM (SELECT " + expr + " AS t_)" + derivedAlias + ")";
}

// The ISO text "YYYY-MM-DD HH:MI:SS" rebuilt from the fields of a text read by position.
QStringList isoPieces(const QString& text, const QString& mask, const QString& substrFn) {
    QMap<Field, QString> at;
    // Positions are 1-based, as in substr and SUBSTRING. For "DD.MM.YYYY": Day at 1, the "." moves
    // pos to 4, Month at 4, then Year at 7 with width 4.
    int pos = 1;
    for (const auto& p : parseMask(mask)) {
        if (p.field == Field::Literal) {
            pos += p.literal.size();
            continue;
        }
        const int w = fieldWidth(p.field);
        // If a field appears twice, its later position replaces the earlier one.
        at[p.field] = substrFn + "(" + text + "," + QString::number(pos) + "," + QString::number(w) + ")";
        pos += w;
    }
    // A field the mask lacks takes a fixed default, so a date-only mask gives time 00:00:00 and a
    // time-only mask falls on 1900-01-01.
    auto part = [&](Field f, const char* def) { return at.contains(f) ? at[f] : QString("'%1'").arg(def); };
    // Returned as pieces so each caller joins them with its own concatenation operator ("||" or
    // "+") into "YYYY-MM-DD HH:MI:SS".
    return {part(Field::Year, "1900"), "'-'", part(Field::Month, "01"),  "'-'", part(Field::Day, "01"),   "' '",
            part(Field::Hour, "00"),   "':'", part(Field::Minute, "00"), "':'", part(Field::Second, "00")};
}

// PostgreSQL types a bare '?' from its context only; where a function takes several
// types, the mark needs its own.
QString typedParam(const QString& expr, const char* type) {
    // Only an expression that is exactly a mark, after trimming, gets a cast; columns and other
    // expressions keep their own type.
    return expr.trimmed() == "?" ? QString("CAST(? AS %1)").arg(type) : expr;
}

QString trimStatement(const QString& select) {
    // Trailing semicolons go so that a clause can be appended or the statement nested in a derived
    // table.
    QString s = select.trimmed();
    while (s.endsWith(';')) s.chop(1);
    return s.trimmed();
}

// ---------------------------------------------------------------------------

class SQLiteDialect : public SqlDialect {
public:
    Kind kind() const override { return Kind::SQLite; }
    QString now() const override { return "datetime('now','localtime')"; }
    // date() drops the time, and datetime() of that adds 00:00:00.
    QString today() const override { return "datetime(date('now','localtime'))"; }
    QString toChar(const QString& expr, const QString& mask) const override {
        QString fmt;
        for (const auto& p : parseMask(mask)) {
            switch (p.field) {
            // A '%' in a separator is doubled so strftime does not take it for a directive.
            case Field::Literal: fmt += QString(p.literal).replace("%", "%%"); break;
            case Field::Year: fmt += "%Y"; break;
            case Field::Month: fmt += "%m"; break;
            case Field::Day: fmt += "%d"; break;
            case Field::Hour: fmt += "%H"; break;
            case Field::Minute: fmt += "%M"; break;
            case Field::Second: fmt += "%S"; break;
            }
        }
        return "strftime(" + quoteLiteral(fmt) + ", " + expr + ")";
    }
    QString toDate(const QString& expr, const QString& mask) const override {
        // The rebuilt ISO text goes through datetime(), which returns the normalised "YYYY-MM-DD
        // HH:MM:SS" text.
        return withTextOnce(
            expr, [&](const QString& t) { return "datetime(" + isoPieces(t, mask, "substr").join("||") + ")"; },
            QString());
    }
    QString limit(const QString& select, int n) const override {
        return trimStatement(select) + " LIMIT " + QString::number(n);
    }
    // The statement comes back without any locking clause.
    QString lockRows(const QString& select) const override { return trimStatement(select); }
    QString concat(const QStringList& parts) const override { return "(" + parts.join(" || ") + ")"; }
    QString daysBetween(const QString& from, const QString& to) const override {
        // strftime('%s') gives seconds since the epoch; written as 0 - from + to it yields to
        // minus from, and dividing by 86400.0 keeps the fraction, e.g. 129600 seconds give 1.5.
        return "((0 - strftime('%s', " + from + ") + strftime('%s', " + to + ")) / 86400.0)";
    }
    QString minutesBetween(const QString& from, const QString& to) const override {
        return "((0 - strftime('%s', " + from + ") + strftime('%s', " + to + ")) / 60.0)";
    }
    QString addDays(const QString& expr, const QString& days) const override {
        // julianday counts fractional days, so days = 0.5 adds 12 hours before datetime() turns
        // the result back into text.
        return "datetime(julianday(" + expr + ") + (" + days + "))";
    }
    QString truncDate(const QString& expr) const override { return "datetime(date(" + expr + "))"; }
    QString substr(const QString& e, const QString& s, const QString& l) const override {
        return "substr(" + e + ", " + s + ", " + l + ")";
    }
    QString length(const QString& e) const override { return "length(" + e + ")"; }
    QString toText(const QString& e) const override { return "CAST(" + e + " AS TEXT)"; }
    QString toNumber(const QString& e) const override { return "CAST(" + e + " AS NUMERIC)"; }
    QString renderDdl(const QString& p) const override {
        QString s = p;
        s.replace(QRegularExpression("/\\*CI\\*/"), "COLLATE NOCASE");
        s.replace(QRegularExpression("/\\*EXACT\\*/"), "COLLATE BINARY");
        return s;
    }
    // Date-times are bound as the same fixed text datetime() produces, dropping milliseconds; text
    // in this format sorts in time order. A plain date gets 00:00:00, as today() does.
    QVariant bindable(const QVariant& v) const override {
        switch (v.typeId()) {
        case QMetaType::QDateTime: return v.toDateTime().toString("yyyy-MM-dd hh:mm:ss");
        case QMetaType::QDate: return v.toDate().toString("yyyy-MM-dd") + " 00:00:00";
        default: return v;
        }
    }
};

class PostgreSQLDialect : public SqlDialect {
public:
    Kind kind() const override { return Kind::PostgreSQL; }
    // Truncated to the second to match the other dialects' now().
    QString now() const override { return "date_trunc('second', LOCALTIMESTAMP)"; }
    QString today() const override { return "CAST(CURRENT_DATE AS TIMESTAMP)"; }
    QString toChar(const QString& expr, const QString& mask) const override {
        // to_char accepts the Oracle-style spelling that canonicalMask gives; ts() lets text, date
        // or mark arguments in.
        return "to_char(" + ts(expr) + ", " + quoteLiteral(canonicalMask(mask)) + ")";
    }
    QString toDate(const QString& expr, const QString& mask) const override {
        // to_timestamp returns a timestamp with time zone; the outer cast gives the plain
        // TIMESTAMP the other methods work with.
        return "CAST(to_timestamp(" + typedParam(expr, "VARCHAR") + ", " + quoteLiteral(canonicalMask(mask)) +
               ") AS TIMESTAMP)";
    }
    QString limit(const QString& select, int n) const override {
        return trimStatement(select) + " LIMIT " + QString::number(n);
    }
    QString concat(const QStringList& parts) const override {
        QStringList typed;
        // Each bare mark is typed VARCHAR, because || accepts several types and cannot type it
        // otherwise.
        for (const QString& p : parts) typed.append(typedParam(p, "VARCHAR"));
        return "(" + typed.join(" || ") + ")";
    }
    QString daysBetween(const QString& from, const QString& to) const override {
        // EXTRACT(EPOCH ...) gives seconds, handled as in SQLite: to minus from, divided to days
        // or minutes.
        return "((0 - EXTRACT(EPOCH FROM " + ts(from) + ") + EXTRACT(EPOCH FROM " + ts(to) + ")) / 86400.0)";
    }
    QString minutesBetween(const QString& from, const QString& to) const override {
        return "((0 - EXTRACT(EPOCH FROM " + ts(from) + ") + EXTRACT(EPOCH FROM " + ts(to) + ")) / 60.0)";
    }
    QString addDays(const QString& expr, const QString& days) const override {
        // The day count is cast to DOUBLE PRECISION so a fraction scales the interval, e.g. 1.5
        // adds 1 day 12 hours.
        return "(" + ts(expr) + " + CAST(" + days + " AS DOUBLE PRECISION) * INTERVAL '1 day')";
    }
    QString truncDate(const QString& expr) const override { return "date_trunc('day', " + ts(expr) + ")"; }
    QString substr(const QString& e, const QString& s, const QString& l) const override {
        return "substr(" + typedParam(e, "VARCHAR") + ", " + typedParam(s, "INTEGER") + ", " +
               typedParam(l, "INTEGER") + ")";
    }
    // The cast lets numbers and dates be measured as text, too.
    QString length(const QString& e) const override { return "length(CAST(" + e + " AS VARCHAR))"; }
    QString toText(const QString& e) const override { return "CAST(" + e + " AS VARCHAR)"; }
    QString toNumber(const QString& e) const override { return "CAST(" + e + " AS NUMERIC)"; }
    QString renderDdl(const QString& p) const override {
        QString s = p;
        // citext has no width: the width stays a check, as the other databases refuse
        // a longer text too.
        static const QRegularExpression ciVarchar(
            "\\b([A-Za-z_][A-Za-z0-9_]*)(\\s+)VARCHAR\\s*\\(\\s*(\\d+)\\s*\\)\\s*/\\*CI\\*/",
            QRegularExpression::CaseInsensitiveOption);
        s.replace(ciVarchar, "\\1\\2CITEXT CHECK (length(\\1) <= \\3)");
        static const QRegularExpression ciText("\\bTEXT\\s*/\\*CI\\*/", QRegularExpression::CaseInsensitiveOption);
        s.replace(ciText, "CITEXT");
        s.replace(QRegularExpression("/\\*CI\\*/"), "");
        // A citext key is indexed again as the text the other columns compare with.
        static const QRegularExpression exact("\\b([A-Za-z_][A-Za-z0-9_]*)\\s*/\\*EXACT\\*/");
        s.replace(exact, "(\\1::text)");
        s.replace(QRegularExpression("\\bDATETIME\\b", QRegularExpression::CaseInsensitiveOption), "TIMESTAMP");
        s.replace(QRegularExpression("\\bBLOB\\b", QRegularExpression::CaseInsensitiveOption), "BYTEA");
        // The lookahead stops an existing "DOUBLE PRECISION" from gaining a second PRECISION.
        s.replace(QRegularExpression("\\bDOUBLE\\b(?!\\s+PRECISION)", QRegularExpression::CaseInsensitiveOption),
                  "DOUBLE PRECISION");
        return s;
    }

private:
    // Casting to TIMESTAMP also gives a bare mark a type.
    static QString ts(const QString& e) { return "CAST(" + e + " AS TIMESTAMP)"; }
};

class SqlServerDialect : public SqlDialect {
public:
    Kind kind() const override { return Kind::SqlServer; }
    // Style 120 writes "yyyy-mm-dd hh:mi:ss" in 19 characters, so the cast back drops the fraction
    // of a second.
    QString now() const override { return "CAST(CONVERT(VARCHAR(19), GETDATE(), 120) AS DATETIME)"; }
    QString today() const override { return "CAST(CAST(GETDATE() AS DATE) AS DATETIME)"; }
    QString toChar(const QString& expr, const QString& mask) const override {
        // .NET format text; literals escaped so that no culture replaces '/' or ':'.
        QString f;
        for (const auto& p : parseMask(mask)) {
            switch (p.field) {
            case Field::Literal:
                // Every separator character is backslash-escaped, so FORMAT copies it as it is.
                for (const QChar c : p.literal) f += QString("\\") + c;
                break;
            case Field::Year: f += "yyyy"; break;
            case Field::Month: f += "MM"; break;
            case Field::Day: f += "dd"; break;
            case Field::Hour: f += "HH"; break;
            case Field::Minute: f += "mm"; break;
            case Field::Second: f += "ss"; break;
            }
        }
        // The fixed 'en-US' culture keeps the output the same whatever the server's language
        // setting.
        return "FORMAT(CAST(" + expr + " AS DATETIME), " + quoteLiteral(f) + ", 'en-US')";
    }
    QString toDate(const QString& expr, const QString& mask) const override {
        return withTextOnce(
            expr,
            [&](const QString& t) {
                // Style 120 reads the rebuilt ISO text; "+" joins strings on SQL Server.
                return "CONVERT(DATETIME, " + isoPieces(t, mask, "SUBSTRING").join("+") + ", 120)";
            },
            " p_");
    }
    QString limit(const QString& select, int n) const override {
        static const QRegularExpression re("^SELECT(\\s+(?:DISTINCT|ALL))?\\s",
                                           QRegularExpression::CaseInsensitiveOption);
        const QString s = trimStatement(select);
        const auto m = re.match(s);
        if (!m.hasMatch()) return "SELECT TOP " + QString::number(n) + " * FROM (" + s + ") lim_";
        // TOP goes after SELECT and any DISTINCT or ALL, e.g. "SELECT DISTINCT a FROM t" with n =
        // 5 gives "SELECT DISTINCT TOP 5 a FROM t". A statement that does not begin this way is
        // wrapped in derived table lim_.
        return s.left(m.capturedEnd()) + "TOP " + QString::number(n) + " " + s.mid(m.capturedEnd());
    }
    // SQL Server locks through a table hint after the table's name.
    QString lockRows(const QString& select) const override {
        static const QRegularExpression re("\\sFROM\\s+([A-Za-z_][A-Za-z0-9_.]*)",
                                           QRegularExpression::CaseInsensitiveOption);
        QString s = trimStatement(select);
        const auto m = re.match(s);
        // The hint goes after the first FROM followed by a name; with no match the statement comes
        // back without a lock.
        if (m.hasMatch()) s.insert(m.capturedEnd(), QStringLiteral(" WITH (UPDLOCK, ROWLOCK)"));
        return s;
    }
    QString concat(const QStringList& parts) const override { return "(" + parts.join(" + ") + ")"; }
    QString daysBetween(const QString& from, const QString& to) const override {
        // DATEDIFF counts whole seconds; dividing by a decimal keeps the fraction.
        return "(DATEDIFF(second, " + from + ", " + to + ") / 86400.0)";
    }
    QString minutesBetween(const QString& from, const QString& to) const override {
        return "(DATEDIFF(second, " + from + ", " + to + ") / 60.0)";
    }
    QString addDays(const QString& expr, const QString& days) const override {
        // Adding a number to a DATETIME adds that many days, fractions included.
        return "(CAST(" + expr + " AS DATETIME) + (" + days + "))";
    }
    QString truncDate(const QString& expr) const override { return "CAST(CAST(" + expr + " AS DATE) AS DATETIME)"; }
    QString substr(const QString& e, const QString& s, const QString& l) const override {
        return "SUBSTRING(" + e + ", " + s + ", " + l + ")";
    }
    QString length(const QString& e) const override { return "LEN(" + e + ")"; }
    QString toText(const QString& e) const override { return "CAST(" + e + " AS VARCHAR(50))"; }
    QString toNumber(const QString& e) const override { return "CAST(" + e + " AS FLOAT)"; }
    QString renderDdl(const QString& p) const override {
        QString s = p;
        // Personnel columns keep the server's case-insensitive collation; the others
        // compare as Oracle does.
        static const QRegularExpression varchar("(\\bVARCHAR\\s*\\(\\s*\\d+\\s*\\))(?!\\s*/\\*CI\\*/)",
                                                QRegularExpression::CaseInsensitiveOption);
        // An index of a key as compared exactly: the server indexes in the column's own
        // collation only, so there is none.
        if (s.contains(QLatin1String("/*EXACT*/"))) return {};
        s.replace(varchar, "\\1 COLLATE Latin1_General_CS_AS");
        s.replace(QRegularExpression("/\\*CI\\*/"), "COLLATE Latin1_General_CI_AS");
        s.replace(QRegularExpression("\\bBLOB\\b", QRegularExpression::CaseInsensitiveOption), "VARBINARY(MAX)");
        s.replace(QRegularExpression("\\bDOUBLE(\\s+PRECISION)?\\b", QRegularExpression::CaseInsensitiveOption),
                  "FLOAT");
        // Runs after the VARCHAR rewrites, so the VARCHAR(MAX) it writes gets no collation.
        s.replace(QRegularExpression("\\bTEXT\\b", QRegularExpression::CaseInsensitiveOption), "VARCHAR(MAX)");
        return s;
    }
};

class OracleDialect : public SqlDialect {
public:
    Kind kind() const override { return Kind::Oracle; }
    QString now() const override { return "SYSDATE"; }
    QString today() const override { return "TRUNC(SYSDATE)"; }
    QString fromDual() const override { return " FROM DUAL"; }
    QString toChar(const QString& expr, const QString& mask) const override {
        return "TO_CHAR(" + expr + ", " + quoteLiteral(canonicalMask(mask)) + ")";
    }
    QString toDate(const QString& expr, const QString& mask) const override {
        return "TO_DATE(" + expr + ", " + quoteLiteral(canonicalMask(mask)) + ")";
    }
    QString limit(const QString& select, int n) const override {
        // The inner statement's ORDER BY applies before ROWNUM filters in the outer query, so the
        // rows come in the statement's own order.
        return "SELECT * FROM (" + trimStatement(select) + ") WHERE ROWNUM <= " + QString::number(n);
    }
    QString concat(const QStringList& parts) const override { return "(" + parts.join(" || ") + ")"; }
    QString daysBetween(const QString& from, const QString& to) const override {
        // Subtracting Oracle dates gives days; 0 - (from - to) is to minus from.
        return "(0 - (" + from + " - " + to + "))";
    }
    QString minutesBetween(const QString& from, const QString& to) const override {
        // 1440 minutes per day.
        return "((0 - (" + from + " - " + to + ")) * 1440)";
    }
    QString addDays(const QString& expr, const QString& days) const override {
        return "(" + expr + " + (" + days + "))";
    }
    QString truncDate(const QString& expr) const override { return "TRUNC(" + expr + ")"; }
    QString substr(const QString& e, const QString& s, const QString& l) const override {
        return "SUBSTR(" + e + ", " + s + ", " + l + ")";
    }
    QString length(const QString& e) const override { return "LENGTH(" + e + ")"; }
    QString toText(const QString& e) const override { return "TO_CHAR(" + e + ")"; }
    QString toNumber(const QString& e) const override { return "TO_NUMBER(" + e + ")"; }
    QString renderDdl(const QString& p) const override {
        QString s = p;
        // Keys compare exactly already: the key's own index serves.
        if (s.contains(QLatin1String("/*EXACT*/"))) return {};
        // The personnel tables never live on Oracle; its comparison stays binary.
        s.replace(QRegularExpression("/\\*CI\\*/"), "");
        // \b excludes an existing VARCHAR2, whose trailing '2' is a word character.
        s.replace(QRegularExpression("\\bVARCHAR\\b", QRegularExpression::CaseInsensitiveOption), "VARCHAR2");
        s.replace(QRegularExpression("\\bDATETIME\\b", QRegularExpression::CaseInsensitiveOption), "DATE");
        s.replace(QRegularExpression("\\bTEXT\\b", QRegularExpression::CaseInsensitiveOption), "CLOB");
        s.replace(QRegularExpression("\\bDOUBLE(\\s+PRECISION)?\\b", QRegularExpression::CaseInsensitiveOption),
                  "BINARY_DOUBLE");
        // Oracle indexes no row whose key is all NULL: a unique index needs no filter for it.
        static const QRegularExpression notNullFilter(
            "(CREATE\\s+UNIQUE\\s+INDEX[^;]*\\))\\s+WHERE\\s+[A-Za-z_][A-Za-z0-9_]*\\s+IS\\s+NOT\\s+NULL",
            QRegularExpression::CaseInsensitiveOption);
        // E.g. "CREATE UNIQUE INDEX ux ON t (a) WHERE a IS NOT NULL" becomes "CREATE UNIQUE INDEX
        // ux ON t (a)".
        s.replace(notNullFilter, "\\1");
        return s;
    }
};

}  // namespace

// Used by PostgreSQL and Oracle, which do not override it.
QString SqlDialect::lockRows(const QString& select) const { return trimStatement(select) + " FOR UPDATE"; }

// Used by PostgreSQL, SQL Server and Oracle. Milliseconds are cut, not rounded: 10:15:30.750 binds
// as 10:15:30. The date and time spec stay, and other types, dates included, pass unchanged.
QVariant SqlDialect::bindable(const QVariant& v) const {
    if (v.typeId() == QMetaType::QDateTime) {
        // Stored to the second, like SYSDATE.
        QDateTime t = v.toDateTime();
        const QTime tm = t.time();
        t.setTime(QTime(tm.hour(), tm.minute(), tm.second()));
        return t;
    }
    return v;
}

QString SqlDialect::name() const {
    switch (kind()) {
    case Kind::SQLite: return "SQLite";
    case Kind::SqlServer: return "SQL Server";
    case Kind::Oracle: return "Oracle";
    case Kind::PostgreSQL: return "PostgreSQL";
    }
    // Reached only for a Kind value outside the enum.
    return {};
}

std::unique_ptr<SqlDialect> SqlDialect::create(Kind kind) {
    switch (kind) {
    case Kind::SQLite: return std::make_unique<SQLiteDialect>();
    case Kind::SqlServer: return std::make_unique<SqlServerDialect>();
    case Kind::Oracle: return std::make_unique<OracleDialect>();
    case Kind::PostgreSQL: return std::make_unique<PostgreSQLDialect>();
    }
    // An out-of-range Kind gives a null pointer.
    return {};
}

}  // namespace db
