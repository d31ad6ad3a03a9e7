#pragma once
// The schema and demo data of db/, applied to a connection in its dialect.

#include <QString>
#include <QStringList>

namespace db {
class Connection;

// Portable DDL texts from the resources (schema, then indexes).
QString schemaScript();
// The statements of a script, without their ';': each ends with ';' at the end of a
// line; "--" lines are comments.
QStringList scriptStatements(const QString& script);
// Demo data scripts, in file-name order.
QStringList demoScripts();
// The characters a text column of the schema holds (its VARCHAR length); 0 for a
// column without a length or not in the schema. Names in any case.
int columnLength(const QString& table, const QString& column);

// Creates every table, view and index.
void createSchema(Connection& c);
// Inserts the demo data.
void loadDemoData(Connection& c);

// Adds to an embedded SQLite database made by an earlier version the tables, views and
// indexes of the schema that it lacks; its data stays as it is. An index that its data
// refuses (rows a later key forbids) is left out rather than failing the start.
void addMissingSchemaObjects(Connection& c);

// Creates the embedded SQLite database file with schema and demo data when it does
// not exist yet. Returns false (and leaves no half-built file) on failure.
bool ensureEmbeddedDatabase(const QString& file, QString* error = nullptr);

// The embedded databases of the connection texts ("sqlite:<file>"; others are
// skipped). On the first start a missing file is built with the demo data; later a
// missing file is named and built only when the user says so, so that a moved or
// unmounted production file never turns silently into a demo database. An existing
// file gets what the schema has added since it was made.
void prepareEmbeddedDatabases(const QStringList& connectionTexts, bool firstStart);

}  // namespace db
