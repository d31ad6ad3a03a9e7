#pragma once
// The schema and demo data of db/, applied to a connection in its dialect.

#include <QString>
#include <QStringList>

namespace db {
class Connection;

// Portable DDL texts from the resources (schema, then indexes).
QString schemaScript();
// Demo data scripts, in file-name order.
QStringList demoScripts();
// The characters a text column of the schema holds (its VARCHAR length); 0 for a
// column without a length or not in the schema. Names in any case.
int columnLength(const QString& table, const QString& column);

// Creates every table, view and index.
void createSchema(Connection& c);
// Inserts the demo data.
void loadDemoData(Connection& c);

// Creates the embedded SQLite database file with schema and demo data when it does
// not exist yet. Returns false (and leaves no half-built file) on failure.
bool ensureEmbeddedDatabase(const QString& file, QString* error = nullptr);

// The embedded databases of the connection texts ("sqlite:<file>"; others are
// skipped). On the first start a missing file is built with the demo data; later a
// missing file is named and built only when the user says so, so that a moved or
// unmounted production file never turns silently into a demo database.
void prepareEmbeddedDatabases(const QStringList& connectionTexts, bool firstStart);

}  // namespace db
