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

// Creates every table, view and index.
void createSchema(Connection& c);
// Inserts the demo data.
void loadDemoData(Connection& c);

// Creates the embedded SQLite database file with schema and demo data when it does
// not exist yet. Returns false (and leaves no half-built file) on failure.
bool ensureEmbeddedDatabase(const QString& file, QString* error = nullptr);

}  // namespace db
