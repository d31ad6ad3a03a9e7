#pragma once
// A fully fetched, read-only result of a statement.

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <array>
#include <memory>

namespace db {

// A static, read-only result: every row fetched when the statement ran.
// Copies share the rows, so a screen can keep its own result as a value.
//
// The rows are stored compactly (each row's fields in one record: texts as UTF-8,
// numbers and dates typed, NULL as a tag), not as one QVariant per field; value()
// builds the QVariant the driver would have given when it is asked for.
class Recordset {
public:
    Recordset();

    int RecordCount() const;
    int fieldCount() const;
    QString fieldName(int i) const;
    int fieldIndex(const QString& name) const;  // case-insensitive; -1 when absent

    // Cursor, as the screens walk results.
    bool EOF_() const { return pos_ >= RecordCount(); }
    bool atEnd() const { return EOF_(); }
    bool isEmpty() const { return RecordCount() == 0; }
    void MoveFirst() { pos_ = 0; }
    void MoveNext() { ++pos_; }
    int position() const { return pos_; }
    void setPosition(int row) { pos_ = row; }

    // Fields of the current row; an unknown name or an index out of range throws DbError.
    QVariant value(int field) const;
    QVariant value(const QString& name) const;
    // Text of a field: NULL reads as "", a date-time as "yyyy-MM-dd hh:mm:ss" on
    // every database.
    QString text(int field) const;
    QString text(const QString& name) const;
    // A date-time field (SQLite keeps them as text); invalid when NULL or not a date.
    QDateTime dateTime(int field) const;
    QDateTime dateTime(const QString& name) const;
    bool isNull(int field) const;
    bool isNull(const QString& name) const;

    // Random access, for grids.
    QVariant at(int row, int field) const;
    QString textAt(int row, int field) const;
    // A row's fields as values (a copy).
    QVector<QVariant> row(int r) const;
    // Text of a field as a grid shows it: NULL as "", anything else as QVariant::toString()
    // would give it; texts and numbers are read without building a QVariant.
    QString stringAt(int row, int field) const;
    // stringAt() as UTF-8 without a QString on the way, where the field's type allows it
    // (texts read in place, valid while the result lives; whole numbers written into
    // buf; NULL empty). False for other types: then stringAt().
    using NumberText = std::array<char, 24>;
    bool utf8At(int row, int field, NumberText& buf, QByteArrayView* out) const;
    // A whole-number field without a QVariant: false for other types (NULL, texts,
    // reals, ...): then at().
    bool int64At(int row, int field, qint64* out) const;

    // Rows given as values (fixed lists, tests): stored like a fetched result.
    struct Data {
        QStringList names;
        QVector<QVector<QVariant>> rows;
    };
    explicit Recordset(const std::shared_ptr<const Data>& data);

    class Store;
    explicit Recordset(std::shared_ptr<const Store> store);

private:
    const Store& checked(int r, int field) const;
    std::shared_ptr<const Store> d_;
    int pos_ = 0;
};

}  // namespace db
