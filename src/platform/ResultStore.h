#pragma once
// The rows of a Recordset, stored compactly: one record per row in large blocks that
// never move. A record is
//
//   [1 byte: offset width 2 or 4] [one tag byte per field] [end offset of each field's
//   bytes] [the fields' bytes]
//
// Texts are UTF-8, numbers and dates their binary value, NULL only a tag; a value of an
// unusual type is kept aside as a QVariant. So a million-row result costs its texts and
// a few bytes a field, and a field is read without touching the others.

#include <QByteArray>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/BigMemory.h"
#include "platform/Recordset.h"

namespace db {

class Recordset::Store {
public:
    enum Tag : uint8_t {
        Null,        // NULL as the SQLite driver gives it (a null text)
        NullTyped,   // NULL of another type: its type id
        Text,        // UTF-8
        Int64,       // qlonglong, 8 bytes
        Int64Small,  // qlonglong that fits 4 bytes
        Int32,       // int
        Real,        // double
        DateTime,    // local date-time: Julian day (8 bytes), msecs of the day (4)
        Date,        // Julian day
        Time,        // msecs of the day
        Bytes,       // QByteArray
        Bool,
        Other  // index into others
    };

    explicit Store(QStringList fieldNames);

    const QStringList& names() const { return names_; }
    int fields() const { return fields_; }
    int rows() const { return int(rowAt_.size()); }

    // ---- building, one row at a time ----
    void beginRow();
    void addNull() { tag(Null); }
    void addText(const char* utf8, size_t n) {
        tag(Text);
        bytes(utf8, n);
    }
    void addInt64(qint64 v);
    void addReal(double v) {
        tag(Real);
        pod(v);
    }
    void addBytes(const char* p, size_t n) {
        tag(Bytes);
        bytes(p, n);
    }
    void addInt32(int32_t v) {
        tag(Int32);
        pod(v);
    }
    // Dates as their parts, without a QDateTime (and its time-zone look-up) each.
    void addDate(qint64 julianDay) {
        tag(Date);
        pod(julianDay);
    }
    void addTime(int32_t msecsOfDay) {
        tag(Time);
        pod(msecsOfDay);
    }
    void addDateTime(qint64 julianDay, int32_t msecsOfDay) {
        tag(DateTime);
        pod(julianDay);
        pod(msecsOfDay);
    }
    // Any value, kept with its type.
    void addVariant(const QVariant& v);
    void endRow();

    // ---- reading ----
    Tag tagAt(int r, int f) const { return Tag(uint8_t(record(r)[1 + f])); }
    QVariant value(int r, int f) const;
    QString string(int r, int f) const;
    // string() as UTF-8, for texts (in place), whole numbers (written into buf) and
    // NULL (empty); false for the other types.
    bool utf8(int r, int f, Recordset::NumberText& buf, QByteArrayView* out) const;
    // A whole number as stored; false for the other types, NULL included.
    bool int64(int r, int f, qint64* out) const;

private:
    struct Cell {
        Tag tag;
        const char* p;
        size_t n;
    };
    Cell cell(int r, int f) const;
    const char* record(int r) const {
        const uint64_t a = rowAt_[size_t(r)];
        return blocks_[size_t(a >> 32)].data() + (a & 0xFFFFFFFFu);
    }
    void tag(Tag t) {
        tags_.push_back(char(t));
        ends_.push_back(uint32_t(payload_.size()));
    }
    void bytes(const char* p, size_t n) {
        payload_.append(p, n);
        ends_.back() = uint32_t(payload_.size());
    }
    template <typename T>
    void pod(const T& v) {
        bytes(reinterpret_cast<const char*>(&v), sizeof v);
    }
    char* room(size_t n);

    // Memory for rows: blocks grow from small to a few MB (see BigMemory.h).
    class Block {
    public:
        explicit Block(size_t size) : size_(mem::grantedSize(size)), p_(static_cast<char*>(mem::allocate(size))) {}
        Block(Block&& o) noexcept : size_(o.size_), p_(std::exchange(o.p_, nullptr)) {}
        Block& operator=(Block&&) = delete;
        ~Block() { mem::release(p_, size_); }
        char* data() const { return p_; }
        size_t size() const { return size_; }

    private:
        size_t size_;
        char* p_;
    };

    QStringList names_;
    int fields_ = 0;
    std::vector<uint64_t, mem::BigAllocator<uint64_t>> rowAt_;  // block << 32 | offset
    std::vector<Block> blocks_;
    size_t used_ = 0;
    std::vector<QVariant> others_;
    // The row being built.
    std::string tags_, payload_;
    std::vector<uint32_t> ends_;
};

}  // namespace db
