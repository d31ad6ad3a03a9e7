#include "platform/Schema.h"

#include "platform/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/OwnerOnly.h"
#include "platform/Session.h"
#include "platform/Settings.h"
#include "platform/Transaction.h"

// The resources live in a static library: nothing would pull them in without this.
static void initDbResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(db);
        return true;
    }();
    (void)done;
}

namespace db {

namespace {
QString readResource(const QString& path) {
    initDbResources();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}
}  // namespace

QString schemaScript() { return readResource(":/db/schema.sql") + "\n" + readResource(":/db/indexes.sql"); }

int columnLength(const QString& table, const QString& column) {
    // "table.column" -> length, read once from the schema's CREATE TABLE statements.
    static const QHash<QString, int> lengths = [] {
        QHash<QString, int> out;
        static const QRegularExpression create(QStringLiteral("^CREATE TABLE (\\w+)"),
                                               QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression text(QStringLiteral("^\\s+(\\w+)\\s+N?VARCHAR\\((\\d+)\\)"),
                                             QRegularExpression::CaseInsensitiveOption);
        QString current;
        for (const QString& line : schemaScript().split(QLatin1Char('\n'))) {
            if (const auto m = create.match(line); m.hasMatch()) current = m.captured(1).toLower();
            else if (line.startsWith(QLatin1Char(')'))) current.clear();
            else if (const auto c = text.match(line); c.hasMatch() && !current.isEmpty())
                out.insert(current + u'.' + c.captured(1).toLower(), c.captured(2).toInt());
        }
        return out;
    }();
    return lengths.value(table.toLower() + u'.' + column.toLower(), 0);
}

QStringList demoScripts() {
    initDbResources();
    QStringList out;
    QDir dir(":/db/demo");
    for (const QString& name : dir.entryList({"*.sql"}, QDir::Files, QDir::Name))
        out.append(readResource(dir.filePath(name)));
    return out;
}

void createSchema(Connection& c) {
    Transaction t(c);
    c.executeScript(schemaScript());
    t.commit();
}

QStringList scriptStatements(const QString& script) {
    // Statements end with ';' at the end of a line; "--" lines are comments.
    QStringList out;
    QString current;
    const auto lines = script.split('\n');
    for (const QString& line : lines) {
        const QString t = line.trimmed();
        if (t.startsWith("--") || (t.isEmpty() && current.isEmpty())) continue;
        current += line + '\n';
        if (t.endsWith(';')) {
            QString stmt = current.trimmed();
            stmt.chop(1);
            current.clear();
            if (stmt.trimmed().isEmpty()) continue;
            out << stmt;
        }
    }
    if (!current.trimmed().isEmpty()) out << current.trimmed();
    return out;
}

void addMissingSchemaObjects(Connection& c) {
    static const QRegularExpression create(QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?(TABLE|VIEW|INDEX)\\s+(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const Session s(c, Side::Personnel);
    for (const QString& stmt : scriptStatements(schemaScript())) {
        const auto m = create.match(stmt);
        if (!m.hasMatch()) continue;
        const QString type = m.captured(1).toLower();
        const QString name = m.captured(2);
        if (!s.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE"),
                     {type, name})
                 .isEmpty())
            continue;
        try {
            s.execute(c.dialect().renderDdl(stmt));
        } catch (const DbError&) {
            if (type != QLatin1String("index")) throw;
        }
    }
}

void loadDemoData(Connection& c) {
    Transaction t(c);
    for (const QString& s : demoScripts()) c.executeScript(s);
    t.commit();
}

bool ensureEmbeddedDatabase(const QString& file, QString* error) {
    if (QFile::exists(file)) return true;
    platform::makeOwnerFolder(QFileInfo(file).absolutePath());
    const QString temp = file + ".new";
    QFile::remove(temp);
    // Every user's password digest and the personnel records: for the owner alone.
    QFile touch(temp);
    if (!platform::openOwnerFile(touch, QIODevice::WriteOnly)) {
        if (error) *error = "Cannot create " + temp;
        return false;
    }
    touch.close();
    try {
        Connection c("sqlite:" + temp, {}, {});
        c.open();
        createSchema(c);
        loadDemoData(c);
        c.close();
    } catch (const DbError& e) {
        QFile::remove(temp);
        if (error) *error = e.description();
        return false;
    }
    if (!QFile::rename(temp, file)) {
        QFile::remove(temp);
        if (error) *error = "Cannot create " + file;
        return false;
    }
    return true;
}

void prepareEmbeddedDatabases(const QStringList& connectionTexts, bool firstStart) {
    QStringList seen;
    QStringList unwritable;  // folders already reported: one message each
    for (const QString& text : connectionTexts) {
        if (!text.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) continue;
        const QFileInfo info(text.mid(7));
        const QString file = info.absoluteFilePath();
        // Made readable by others before they were made for their owner alone: narrowed,
        // with the files SQLite keeps beside them.
        for (const char* side : {"", "-journal", "-wal", "-shm"}) platform::keepToOwner(file + QLatin1String(side));
        // A file of no bytes holds no database at all (an interrupted copy, a full disk):
        // said in those words, not as a missing table at the first statement.
        const bool empty = info.isFile() && info.size() == 0;
        if (seen.contains(file)) continue;
        if (info.exists() && !empty) {
            seen << file;
            // Only a database of SQLite's: anything else is left as it is, for the login to name.
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly) || !f.read(16).startsWith("SQLite format 3")) continue;
            f.close();
            try {
                Connection c(text, {}, {});
                c.open();
                addMissingSchemaObjects(c);
            } catch (const DbError&) {
                // A file that cannot be opened or written says so at the login, in its own words.
            }
            continue;
        }
        seen << file;
        const QString question =
            empty ? QStringLiteral("The database file\n%1\nis empty: it holds no data and no tables.\n\nCreate a "
                                   "new database with the demo data in its place?")
                  : QStringLiteral("The database file\n%1\nis missing. It may have been moved, renamed, or be on "
                                   "a drive that is not connected.\n\nCreate a new database with the demo data "
                                   "in its place?");
        if (!firstStart && ui::msgBox(question.arg(QDir::toNativeSeparators(file)), ui::Buttons::YesNo,
                                      ui::Icon::Exclamation) != ui::Answer::Yes)
            continue;
        if (empty && !QFile::remove(file)) {
            ui::msgBox("The database cannot be created: Cannot replace " + QDir::toNativeSeparators(file),
                       ui::Buttons::Ok, ui::Icon::Critical);
            continue;
        }
        // A folder that cannot be written is the cause to name, once, with what to do.
        const QString folder = info.absolutePath();
        if (unwritable.contains(folder)) continue;
        if (!platform::makeOwnerFolder(folder) || !QFileInfo(folder).isWritable()) {
            unwritable << folder;
            ui::msgBox(QStringLiteral("The database cannot be created: the folder\n%1\ncannot be written. Make it "
                                      "writable, or point the databases of the settings file\n%2\nto another "
                                      "place.")
                           .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(settings::filePath())),
                       ui::Buttons::Ok, ui::Icon::Critical);
            continue;
        }
        QString error;
        if (!ensureEmbeddedDatabase(file, &error))
            ui::msgBox("The database cannot be created: " + error, ui::Buttons::Ok, ui::Icon::Critical);
    }
}

}  // namespace db
