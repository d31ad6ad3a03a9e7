#include "platform/SqlDialect.h"

#include <QDateTime>
#include <QRegularExpression>

namespace db {

namespace {

// A mask split into its fields and literal separators.
struct MaskToken {
    QString field;    // "YYYY", "MM", ... or empty for a literal
    QString literal;  // the literal text when field is empty
};

QList<MaskToken> tokenizeMask(const QString& mask) {
    static const QStringList fields = {"YYYY", "HH24", "YY", "MM", "DD", "HH", "MI", "SS"};
    QList<MaskToken> out;
    int i = 0;
    const QString up = mask.toUpper();
    while (i < up.size()) {
        bool matched = false;
        for (const QString& f : fields) {
            if (up.mid(i, f.size()) == f) {
                out.append({f, {}});
                i += f.size();
                matched = true;
                break;
            }
        }
        if (!matched) {
            if (!out.isEmpty() && out.last().field.isEmpty())
                out.last().literal += up.at(i);
            else
                out.append({{}, QString(up.at(i))});
            ++i;
        }
    }
    return out;
}

QString quoteLiteral(const QString& s) {
    QString q = s;
    q.replace('\'', "''");
    return '\'' + q + '\'';
}

// Width of a mask field in the formatted text.
int fieldWidth(const QString& f) {
    if (f == "YYYY") return 4;
    return 2;
}

class SQLiteDialect : public SqlDialect {
public:
    Kind kind() const override { return Kind::SQLite; }
    QString now() const override { return "datetime('now','localtime')"; }
    QString today() const override { return "datetime(date('now','localtime'))"; }
    QString toChar(const QString& expr, const QString& mask) const override {
        QString fmt;
        for (const auto& t : tokenizeMask(mask)) {
            if (t.field.isEmpty()) { QString l = t.literal; fmt += l.replace("%", "%%"); }
            else if (t.field == "YYYY") fmt += "%Y";
            else if (t.field == "YY") fmt += "%Y";  // trimmed below
            else if (t.field == "MM") fmt += "%m";
            else if (t.field == "DD") fmt += "%d";
            else if (t.field == "HH24" || t.field == "HH") fmt += "%H";
            else if (t.field == "MI") fmt += "%M";
            else if (t.field == "SS") fmt += "%S";
        }
        if (mask.toUpper().contains("YY") && !mask.toUpper().contains("YYYY")) {
            // Two-digit year: format with four digits, then drop the century.
            QString out = "strftime(" + quoteLiteral(fmt) + ", " + expr + ")";
            const int pos = fmt.indexOf("%Y");
            return "(substr(" + out + ",1," + QString::number(pos) + ")||substr(" + out + "," +
                   QString::number(pos + 3) + "))";
        }
        return "strftime(" + quoteLiteral(fmt) + ", " + expr + ")";
    }
    QString toDate(const QString& expr, const QString& mask) const override {
        // Cut the fields out of the text by position and rebuild the stored form.
        QMap<QString, QString> parts;
        int pos = 1;
        for (const auto& t : tokenizeMask(mask)) {
            if (t.field.isEmpty()) { pos += t.literal.size(); continue; }
            const int w = fieldWidth(t.field);
            parts[t.field == "HH24" ? QStringLiteral("HH") : t.field] =
                "substr(" + expr + "," + QString::number(pos) + "," + QString::number(w) + ")";
            pos += w;
        }
        auto part = [&](const QString& k, const QString& def) {
            return parts.contains(k) ? parts[k] : quoteLiteral(def);
        };
        QString year = parts.contains("YYYY") ? parts["YYYY"]
                      : parts.contains("YY") ? "('20'||" + parts["YY"] + ")" : QString("'1900'");
        return "datetime(" + year + "||'-'||" + part("MM", "01") + "||'-'||" + part("DD", "01") +
               "||' '||" + part("HH", "00") + "||':'||" + part("MI", "00") + "||':'||" +
               part("SS", "00") + ")";
    }
    QString limit(const QString& select, int n) const override {
        return "SELECT * FROM (" + select + ") LIMIT " + QString::number(n);
    }
    QString concat(const QStringList& parts) const override { return "(" + parts.join(" || ") + ")"; }
    QString daysBetween(const QString& from, const QString& to) const override {
        return "(julianday(" + to + ") - julianday(" + from + "))";
    }
    QString minutesBetween(const QString& from, const QString& to) const override {
        return "((julianday(" + to + ") - julianday(" + from + ")) * 1440.0)";
    }
    QString addDays(const QString& expr, const QString& days) const override {
        return "datetime(julianday(" + expr + ") + (" + days + "))";
    }
    QString truncDate(const QString& expr) const override { return "datetime(date(" + expr + "))"; }
    QString substr(const QString& e, const QString& s, const QString& l) const override {
        return "substr(" + e + ", " + s + ", " + l + ")";
    }
    QString length(const QString& e) const override { return "length(" + e + ")"; }
    QString toText(const QString& e) const override { return "CAST(" + e + " AS TEXT)"; }
    QString toNumber(const QString& e) const override { return "CAST(" + e + " AS REAL)"; }
    QString renderDdl(const QString& p) const override {
        QString s = p;
        s.replace(QRegularExpression("/\\*CI\\*/"), "COLLATE NOCASE");
        return s;
    }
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
    QString now() const override { return "LOCALTIMESTAMP(0)"; }
    QString today() const override { return "CAST(CURRENT_DATE AS TIMESTAMP)"; }
    QString toChar(const QString& expr, const QString& mask) const override {
        return "to_char(" + expr + ", " + quoteLiteral(mask) + ")";
    }
    QString toDate(const QString& expr, const QString& mask) const override {
        return "to_timestamp(" + expr + ", " + quoteLiteral(mask) + ")::timestamp";
    }
    QString limit(const QString& select, int n) const override {
        return "SELECT * FROM (" + select + ") lim_ LIMIT " + QString::number(n);
    }
    QString concat(const QStringList& parts) const override { return "(" + parts.join(" || ") + ")"; }
    QString daysBetween(const QString& from, const QString& to) const override {
        return "(EXTRACT(EPOCH FROM (" + to + " - " + from + ")) / 86400.0)";
    }
    QString minutesBetween(const QString& from, const QString& to) const override {
        return "(EXTRACT(EPOCH FROM (" + to + " - " + from + ")) / 60.0)";
    }
    QString addDays(const QString& expr, const QString& days) const override {
        return "(" + expr + " + (" + days + ") * INTERVAL '1 day')";
    }
    QString truncDate(const QString& expr) const override { return "date_trunc('day', " + expr + ")"; }
    QString substr(const QString& e, const QString& s, const QString& l) const override {
        return "substr(" + e + ", " + s + ", " + l + ")";
    }
    QString length(const QString& e) const override { return "length(" + e + ")"; }
    QString toText(const QString& e) const override { return "CAST(" + e + " AS VARCHAR)"; }
    QString toNumber(const QString& e) const override { return "CAST(" + e + " AS NUMERIC)"; }
    QString renderDdl(const QString& p) const override {
        QString s = p;
        s.replace(QRegularExpression("VARCHAR\\s*\\(\\s*\\d+\\s*\\)\\s*/\\*CI\\*/",
                                     QRegularExpression::CaseInsensitiveOption),
                  "CITEXT");
        s.replace(QRegularExpression("/\\*CI\\*/"), "");
        s.replace(QRegularExpression("\\bDATETIME\\b"), "TIMESTAMP");
        s.replace(QRegularExpression("\\bBLOB\\b"), "BYTEA");
        s.replace(QRegularExpression("\\bDOUBLE\\b"), "DOUBLE PRECISION");
        return s;
    }
};

class SqlServerDialect : public SqlDialect {
public:
    Kind kind() const override { return Kind::SqlServer; }
    QString now() const override { return "GETDATE()"; }
    QString today() const override { return "CAST(CAST(GETDATE() AS DATE) AS DATETIME)"; }
    QString toChar(const QString& expr, const QString& mask) const override {
        QString f;
        for (const auto& t : tokenizeMask(mask)) {
            if (t.field.isEmpty()) f += t.literal;
            else if (t.field == "YYYY") f += "yyyy";
            else if (t.field == "YY") f += "yy";
            else if (t.field == "MM") f += "MM";
            else if (t.field == "DD") f += "dd";
            else if (t.field == "HH24" || t.field == "HH") f += "HH";
            else if (t.field == "MI") f += "mm";
            else if (t.field == "SS") f += "ss";
        }
        return "FORMAT(" + expr + ", " + quoteLiteral(f) + ")";
    }
    QString toDate(const QString& expr, const QString& mask) const override {
        // Rebuild ISO text from the fields, then convert with style 120.
        QMap<QString, QString> parts;
        int pos = 1;
        for (const auto& t : tokenizeMask(mask)) {
            if (t.field.isEmpty()) { pos += t.literal.size(); continue; }
            const int w = fieldWidth(t.field);
            parts[t.field == "HH24" ? QStringLiteral("HH") : t.field] =
                "SUBSTRING(" + expr + "," + QString::number(pos) + "," + QString::number(w) + ")";
            pos += w;
        }
        auto part = [&](const QString& k, const QString& def) {
            return parts.contains(k) ? parts[k] : quoteLiteral(def);
        };
        QString year = parts.contains("YYYY") ? parts["YYYY"]
                      : parts.contains("YY") ? "('20'+" + parts["YY"] + ")" : QString("'1900'");
        return "CONVERT(DATETIME, " + year + "+'-'+" + part("MM", "01") + "+'-'+" + part("DD", "01") +
               "+' '+" + part("HH", "00") + "+':'+" + part("MI", "00") + "+':'+" + part("SS", "00") +
               ", 120)";
    }
    QString limit(const QString& select, int n) const override {
        static const QRegularExpression re("^\\s*SELECT(\\s+DISTINCT)?\\s",
                                           QRegularExpression::CaseInsensitiveOption);
        QString s = select;
        auto m = re.match(s);
        if (!m.hasMatch()) return "SELECT TOP " + QString::number(n) + " * FROM (" + select + ") lim_";
        return s.left(m.capturedEnd()) + "TOP " + QString::number(n) + " " + s.mid(m.capturedEnd());
    }
    QString concat(const QStringList& parts) const override { return "(" + parts.join(" + ") + ")"; }
    QString daysBetween(const QString& from, const QString& to) const override {
        return "(DATEDIFF(second, " + from + ", " + to + ") / 86400.0)";
    }
    QString minutesBetween(const QString& from, const QString& to) const override {
        return "(DATEDIFF(second, " + from + ", " + to + ") / 60.0)";
    }
    QString addDays(const QString& expr, const QString& days) const override {
        return "DATEADD(second, CAST((" + days + ") * 86400 AS INT), " + expr + ")";
    }
    QString truncDate(const QString& expr) const override {
        return "CAST(CAST(" + expr + " AS DATE) AS DATETIME)";
    }
    QString substr(const QString& e, const QString& s, const QString& l) const override {
        return "SUBSTRING(" + e + ", " + s + ", " + l + ")";
    }
    QString length(const QString& e) const override { return "LEN(" + e + ")"; }
    QString toText(const QString& e) const override { return "CAST(" + e + " AS VARCHAR(50))"; }
    QString toNumber(const QString& e) const override { return "CAST(" + e + " AS FLOAT)"; }
    QString renderDdl(const QString& p) const override {
        QString s = p;
        s.replace(QRegularExpression("/\\*CI\\*/"), "");
        s.replace(QRegularExpression("\\bBLOB\\b"), "VARBINARY(MAX)");
        s.replace(QRegularExpression("\\bDOUBLE\\b"), "FLOAT");
        s.replace(QRegularExpression("\\bTEXT\\b"), "VARCHAR(MAX)");
        return s;
    }
};

class OracleDialect : public SqlDialect {
public:
    Kind kind() const override { return Kind::Oracle; }
    QString now() const override { return "SYSDATE"; }
    QString today() const override { return "TRUNC(SYSDATE)"; }
    QString toChar(const QString& expr, const QString& mask) const override {
        return "TO_CHAR(" + expr + ", " + quoteLiteral(mask) + ")";
    }
    QString toDate(const QString& expr, const QString& mask) const override {
        return "TO_DATE(" + expr + ", " + quoteLiteral(mask) + ")";
    }
    QString limit(const QString& select, int n) const override {
        return "SELECT * FROM (" + select + ") WHERE ROWNUM <= " + QString::number(n);
    }
    QString concat(const QStringList& parts) const override { return "(" + parts.join(" || ") + ")"; }
    QString daysBetween(const QString& from, const QString& to) const override {
        return "(" + to + " - " + from + ")";
    }
    QString minutesBetween(const QString& from, const QString& to) const override {
        return "((" + to + " - " + from + ") * 1440)";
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
        s.replace(QRegularExpression("/\\*CI\\*/"), "");
        s.replace(QRegularExpression("\\bVARCHAR\\b"), "VARCHAR2");
        s.replace(QRegularExpression("\\bDATETIME\\b"), "DATE");
        s.replace(QRegularExpression("\\bTEXT\\b"), "CLOB");
        s.replace(QRegularExpression("\\bDOUBLE\\b"), "BINARY_DOUBLE");
        return s;
    }
};

}  // namespace

QString SqlDialect::name() const {
    switch (kind()) {
    case Kind::SQLite: return "SQLite";
    case Kind::SqlServer: return "SQL Server";
    case Kind::Oracle: return "Oracle";
    case Kind::PostgreSQL: return "PostgreSQL";
    }
    return {};
}

std::unique_ptr<SqlDialect> SqlDialect::create(Kind kind) {
    switch (kind) {
    case Kind::SQLite: return std::make_unique<SQLiteDialect>();
    case Kind::SqlServer: return std::make_unique<SqlServerDialect>();
    case Kind::Oracle: return std::make_unique<OracleDialect>();
    case Kind::PostgreSQL: return std::make_unique<PostgreSQLDialect>();
    }
    return {};
}

}  // namespace db
