/*
 * Packs a fully fetched result into compact byte records and reads fields back out of them. A
 * Store is filled one row at a time: beginRow(), one add call per field in field order, then
 * endRow(). endRow() copies the row's tags, field end offsets and payload into one record inside
 * large blocks and indexes it in rowAt_. Readers find a field with cell() and decode it by its
 * tag, building a QVariant only when asked. Recordset holds a shared, const Store plus its own
 * cursor, and every accessor range-checks through checked() before decoding.
 */
#include "platform/Recordset.h"

#include <QDateTime>
#include <charconv>
#include <cstring>

#include "platform/DbError.h"
#include "platform/ResultStore.h"

namespace db {

// ---- the compact rows ----

namespace {
// A result's blocks: two small ones, so that a short result stays small, then blocks
// of huge pages.
constexpr size_t kFirstBlock = size_t(64) << 10;
// Block sizes are 64 KiB, then 512 KiB, then 4 MiB each; a record larger than the next size gets a
// block of its own size (see room()).
constexpr size_t kSecondBlock = size_t(512) << 10;
constexpr size_t kBigBlock = size_t(4) << 20;

// A null QVariant that still carries its type, so a NULL integer field reads back as a null of the
// integer type rather than an untyped one.
QVariant typedNull(int typeId) { return QVariant(QMetaType(typeId)); }
}  // namespace

// fields_ is fixed by the names given: every row gets exactly this many fields, and the per-row
// buffers are reserved once to that width.
Recordset::Store::Store(QStringList fieldNames) : names_(std::move(fieldNames)), fields_(int(names_.size())) {
    ends_.reserve(size_t(fields_));
    tags_.reserve(size_t(fields_));
}

// Clears the per-row scratch buffers; the previous row must already have been copied into a block
// by endRow(), or its fields are lost.
void Recordset::Store::beginRow() {
    tags_.clear();
    payload_.clear();
    ends_.clear();
}

// Whole numbers within int32 range take four payload bytes under Int64Small instead of eight, and
// both tags read back as qlonglong: 5 is stored in 4 bytes, 3000000000 in 8.
void Recordset::Store::addInt64(qint64 v) {
    if (v >= INT32_MIN && v <= INT32_MAX) {
        tag(Int64Small);
        pod(int32_t(v));
    } else {
        tag(Int64);
        pod(v);
    }
}

void Recordset::Store::addVariant(const QVariant& v) {
    const int type = v.typeId();
    // A null text becomes the plain Null tag; a null with no type is kept whole in others_ so that
    // it reads back exactly as given.
    if (v.isNull() && (type == QMetaType::QString || type == QMetaType::UnknownType)) {
        if (type == QMetaType::QString) {
            addNull();
        } else {
            tag(Other);
            pod(uint32_t(others_.size()));
            others_.push_back(v);
        }
        return;
    }
    // Any other typed null keeps just its type id, from which value() rebuilds a null of that
    // type.
    if (v.isNull()) {
        tag(NullTyped);
        pod(int32_t(type));
        return;
    }
    switch (type) {
    case QMetaType::QString: {
        // Texts are kept as UTF-8 so that utf8At() can hand them out in place.
        const QByteArray u = static_cast<const QString*>(v.constData())->toUtf8();
        addText(u.constData(), size_t(u.size()));
        return;
    }
    case QMetaType::LongLong: addInt64(v.toLongLong()); return;
    case QMetaType::Int:
        tag(Int32);
        pod(int32_t(v.toInt()));
        return;
    case QMetaType::Double: addReal(v.toDouble()); return;
    case QMetaType::Bool:
        tag(Bool);
        pod(char(v.toBool() ? 1 : 0));
        return;
    case QMetaType::QByteArray: {
        const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
        addBytes(b.constData(), size_t(b.size()));
        return;
    }
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        // An invalid date breaks out to the Other path below and is kept as the QVariant itself.
        if (!d.isValid()) break;
        tag(Date);
        pod(qint64(d.toJulianDay()));
        return;
    }
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        if (!t.isValid()) break;
        tag(Time);
        pod(int32_t(t.msecsSinceStartOfDay()));
        return;
    }
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        // Only local-time values are packed, as Julian day plus milliseconds of the day; value()
        // rebuilds a local QDateTime, so UTC or offset values, and invalid ones, go to others_ to
        // keep their spec.
        if (!t.isValid() || t.timeSpec() != Qt::LocalTime) break;
        tag(DateTime);
        pod(qint64(t.date().toJulianDay()));
        pod(int32_t(t.time().msecsSinceStartOfDay()));
        return;
    }
    default: break;
    }
    // Types without a compact form are stored as an index into others_, which holds the QVariant
    // as it came.
    tag(Other);
    pod(uint32_t(others_.size()));
    others_.push_back(v);
}

// Returns n contiguous bytes for one record and notes where it starts; each call adds one rowAt_
// entry, so it runs once per row. A record never spans blocks: when the current block lacks room a
// new one starts and the old block's tail stays unused.
char* Recordset::Store::room(size_t n) {
    if (blocks_.empty() || used_ + n > blocks_.back().size()) {
        const size_t next = blocks_.empty() ? kFirstBlock : blocks_.size() == 1 ? kSecondBlock : kBigBlock;
        blocks_.emplace_back(std::max(next, n));
        used_ = 0;
    }
    // Past a few thousand rows the index grows straight to huge pages.
    if (rowAt_.size() == rowAt_.capacity() && rowAt_.size() >= 8192)
        rowAt_.reserve(std::max(rowAt_.size() * 2, mem::kHugePage / sizeof(uint64_t)));
    // Each row's place packs the block index into the high 32 bits and the offset into the low
    // ones: block 2 at offset 100 is (2 << 32) | 100.
    rowAt_.push_back(uint64_t(blocks_.size() - 1) << 32 | used_);
    char* p = blocks_.back().data() + used_;
    used_ += n;
    return p;
}

void Recordset::Store::endRow() {
    // Fields not given read as NULL.
    while (int(tags_.size()) < fields_) addNull();
    // End offsets take two bytes each unless the payload passes 65535 bytes, then four; the width
    // byte heads the record so that cell() knows which.
    const bool wide = payload_.size() > 0xFFFF;
    const size_t w = wide ? 4 : 2;
    // Record layout: width byte, one tag per field, one end offset per field, then the payload; 3
    // fields with 10 payload bytes and 2-byte ends take 1 + 3 + 6 + 10 = 20 bytes.
    const size_t n = 1 + size_t(fields_) + size_t(fields_) * w + payload_.size();
    char* p = room(n);
    *p++ = char(w);
    std::memcpy(p, tags_.data(), size_t(fields_));
    p += fields_;
    if (wide) {
        std::memcpy(p, ends_.data(), size_t(fields_) * 4);
    } else {
        for (int f = 0; f < fields_; ++f) {
            const uint16_t e = uint16_t(ends_[size_t(f)]);
            std::memcpy(p + size_t(f) * 2, &e, 2);
        }
    }
    p += size_t(fields_) * w;
    if (!payload_.empty()) std::memcpy(p, payload_.data(), payload_.size());
}

// Field f runs from the end of field f - 1 (or 0 for the first) to its own end; memcpy reads the
// offsets because records start at any byte.
Recordset::Store::Cell Recordset::Store::cell(int r, int f) const {
    const char* rec = record(r);
    const size_t w = size_t(uint8_t(rec[0]));
    const char* ends = rec + 1 + fields_;
    const char* payload = ends + size_t(fields_) * w;
    auto endOf = [&](int i) -> size_t {
        if (w == 2) {
            uint16_t e;
            std::memcpy(&e, ends + size_t(i) * 2, 2);
            return e;
        }
        uint32_t e;
        std::memcpy(&e, ends + size_t(i) * 4, 4);
        return e;
    };
    const size_t begin = f == 0 ? 0 : endOf(f - 1);
    return {Tag(uint8_t(rec[1 + f])), payload + begin, endOf(f) - begin};
}

namespace {
template <typename T>
T readPod(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
}  // namespace

// Rebuilds the QVariant the field was stored from: typed values in their own types, with
// Int64Small widened back to qlonglong.
QVariant Recordset::Store::value(int r, int f) const {
    const Cell c = cell(r, f);
    switch (c.tag) {
    case Null: return typedNull(QMetaType::QString);
    case NullTyped: return typedNull(readPod<int32_t>(c.p));
    // An empty text returns an empty literal instead of decoding zero bytes, so it stays a
    // non-null string, apart from NULL.
    case Text: return c.n == 0 ? QVariant(QStringLiteral("")) : QVariant(QString::fromUtf8(c.p, qsizetype(c.n)));
    case Int64: return QVariant(qlonglong(readPod<qint64>(c.p)));
    case Int64Small: return QVariant(qlonglong(readPod<int32_t>(c.p)));
    case Int32: return QVariant(int(readPod<int32_t>(c.p)));
    case Real: return QVariant(readPod<double>(c.p));
    case DateTime:
        return QVariant(QDateTime(QDate::fromJulianDay(readPod<qint64>(c.p)),
                                  QTime::fromMSecsSinceStartOfDay(readPod<int32_t>(c.p + 8))));
    case Date: return QVariant(QDate::fromJulianDay(readPod<qint64>(c.p)));
    case Time: return QVariant(QTime::fromMSecsSinceStartOfDay(readPod<int32_t>(c.p)));
    case Bytes: return QVariant(QByteArray(c.p, qsizetype(c.n)));
    case Bool: return QVariant(bool(*c.p));
    case Other: return others_[readPod<uint32_t>(c.p)];
    }
    return {};
}

// Texts and whole numbers are formatted straight from the record; every other tag goes through
// value() and QVariant::toString(), with NULL giving a null QString.
QString Recordset::Store::string(int r, int f) const {
    const Cell c = cell(r, f);
    switch (c.tag) {
    case Null:
    case NullTyped: return {};
    case Text: return QString::fromUtf8(c.p, qsizetype(c.n));
    case Int64: return QString::number(readPod<qint64>(c.p));
    case Int64Small:
    case Int32: return QString::number(readPod<int32_t>(c.p));
    default: {
        const QVariant v = value(r, f);
        return v.isNull() ? QString() : v.toString();
    }
    }
}

// A text's view points into the Store's block and lives as long as the Store; numbers are written
// into buf, whose 24 chars hold any qint64 (the longest, with its sign, is 20).
bool Recordset::Store::utf8(int r, int f, Recordset::NumberText& buf, QByteArrayView* out) const {
    const Cell c = cell(r, f);
    switch (c.tag) {
    case Null:
    case NullTyped: *out = QByteArrayView(); return true;
    case Text: *out = QByteArrayView(c.p, qsizetype(c.n)); return true;
    case Int64:
    case Int64Small:
    case Int32: {
        const qint64 v = c.tag == Int64 ? readPod<qint64>(c.p) : readPod<int32_t>(c.p);
        const auto end = std::to_chars(buf.data(), buf.data() + buf.size(), v).ptr;
        *out = QByteArrayView(buf.data(), end - buf.data());
        return true;
    }
    case Other:
        // A NULL whose type the driver does not name reads as an empty text too.
        if (others_[readPod<uint32_t>(c.p)].isNull()) {
            *out = QByteArrayView();
            return true;
        }
        return false;
    default: return false;
    }
}

// Only the three whole-number tags answer; reals, texts and NULL return false and leave out
// untouched.
bool Recordset::Store::int64(int r, int f, qint64* out) const {
    const Cell c = cell(r, f);
    switch (c.tag) {
    case Int64: *out = readPod<qint64>(c.p); return true;
    case Int64Small:
    case Int32: *out = readPod<int32_t>(c.p); return true;
    default: return false;
    }
}

// ---- Recordset ----

namespace {
// One shared store with no names and no rows, so d_ is never null and a default or null-built
// Recordset reads as empty with zero fields.
std::shared_ptr<const Recordset::Store> emptyStore() {
    static const auto empty = std::make_shared<const Recordset::Store>(QStringList());
    return empty;
}
}  // namespace

Recordset::Recordset() : d_(emptyStore()) {}
Recordset::Recordset(std::shared_ptr<const Store> store) : d_(store ? std::move(store) : emptyStore()) {}

// Values beyond the field count are dropped; endRow() pads a short row with NULL.
Recordset::Recordset(const std::shared_ptr<const Data>& data) {
    if (!data) {
        d_ = emptyStore();
        return;
    }
    auto s = std::make_shared<Store>(data->names);
    for (const auto& r : data->rows) {
        s->beginRow();
        for (int f = 0; f < s->fields() && f < r.size(); ++f) s->addVariant(r[f]);
        s->endRow();
    }
    d_ = std::move(s);
}

int Recordset::RecordCount() const { return d_->rows(); }
int Recordset::fieldCount() const { return d_->fields(); }
QString Recordset::fieldName(int i) const { return d_->names().value(i); }

// Linear, case-insensitive search; with duplicate names the first one wins.
int Recordset::fieldIndex(const QString& name) const {
    const QStringList& names = d_->names();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The row is checked before the field, so an out-of-range row reports 3021 even when the field is
// out of range too.
const Recordset::Store& Recordset::checked(int r, int field) const {
    if (r < 0 || r >= d_->rows())
        throw DbError(3021, "Either BOF or EOF is True, or the current record has been deleted.");
    if (field < 0 || field >= d_->fields())
        throw DbError(3265, "Item cannot be found in the collection corresponding to the requested "
                            "name or ordinal.");
    return *d_;
}

// Checks only the row; the loop stays inside the field count by itself.
QVector<QVariant> Recordset::row(int r) const {
    if (r < 0 || r >= d_->rows())
        throw DbError(3021, "Either BOF or EOF is True, or the current record has been deleted.");
    QVector<QVariant> out;
    out.reserve(d_->fields());
    for (int f = 0; f < d_->fields(); ++f) out.append(d_->value(r, f));
    return out;
}

QVariant Recordset::at(int r, int field) const { return checked(r, field).value(r, field); }

QString Recordset::stringAt(int r, int field) const { return checked(r, field).string(r, field); }

bool Recordset::utf8At(int r, int field, NumberText& buf, QByteArrayView* out) const {
    return checked(r, field).utf8(r, field, buf, out);
}

bool Recordset::int64At(int r, int field, qint64* out) const { return checked(r, field).int64(r, field, out); }

namespace {
// NULL gives an empty string, and a date gets a midnight time so that every date text has the same
// 19-character form.
QString asText(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString("yyyy-MM-dd hh:mm:ss");
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString("yyyy-MM-dd") + " 00:00:00";
    return v.toString();
}
// "yyyy-MM-dd hh:mm:ss" or "yyyy-MM-dd", as the databases store dates in text, read
// straight: a format parse costs many times the conversion itself on every row.
bool digitsAt(QStringView s, qsizetype at, qsizetype n, int* out) {
    // Reads n decimal digits from position at, failing on any non-digit; positions past the end
    // are not tested here, so callers check the length first.
    int v = 0;
    for (qsizetype i = at; i < at + n; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + (c - u'0');
    }
    *out = v;
    return true;
}
bool plainDateTime(QStringView s, QDateTime* out) {
    // Only exactly 10 or 19 characters pass, which fixes where the digits and separators sit;
    // QDate and QTime then reject out-of-range parts such as month 13 or hour 25.
    if (s.size() != 19 && s.size() != 10) return false;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    if (!digitsAt(s, 0, 4, &y) || s[4] != u'-' || !digitsAt(s, 5, 2, &mo) || s[7] != u'-' || !digitsAt(s, 8, 2, &d))
        return false;
    const QDate date(y, mo, d);
    if (!date.isValid()) return false;
    if (s.size() == 10) {
        *out = date.startOfDay();
        return true;
    }
    if (s[10] != u' ' || !digitsAt(s, 11, 2, &h) || s[13] != u':' || !digitsAt(s, 14, 2, &mi) || s[16] != u':' ||
        !digitsAt(s, 17, 2, &sec))
        return false;
    const QTime time(h, mi, sec);
    if (!time.isValid()) return false;
    *out = QDateTime(date, time);
    return true;
}
// Typed values convert directly; texts are trimmed and tried with the fast parse, then Qt's own
// format, ISO and date-only parses in turn, giving an invalid QDateTime when none fits.
QDateTime asDateTime(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
    const QString s = v.toString().trimmed();
    if (QDateTime plain; plainDateTime(s, &plain)) return plain;
    QDateTime t = QDateTime::fromString(s, "yyyy-MM-dd hh:mm:ss");
    if (!t.isValid()) t = QDateTime::fromString(s, Qt::ISODate);
    if (!t.isValid()) {
        const QDate d = QDate::fromString(s, "yyyy-MM-dd");
        if (d.isValid()) t = d.startOfDay();
    }
    return t;
}
}  // namespace

QString Recordset::textAt(int r, int field) const {
    const Store& s = checked(r, field);
    // Texts, whole numbers and plain NULL read through the fast string(); a typed NULL, dates and
    // the rest go through asText(), which gives NULL as empty and dates in the fixed form.
    switch (s.tagAt(r, field)) {
    case Store::Text:
    case Store::Int64:
    case Store::Int64Small:
    case Store::Int32:
    case Store::Null: return s.string(r, field);
    default: return asText(s.value(r, field));
    }
}

// Reads the cursor's row, so at EOF checked() throws 3021.
QVariant Recordset::value(int field) const { return at(pos_, field); }

QVariant Recordset::value(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(3265, "Item cannot be found in the collection corresponding to the requested "
                            "name or ordinal.");
    return value(i);
}

QString Recordset::text(int field) const { return textAt(pos_, field); }
QString Recordset::text(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(3265, "Item cannot be found in the collection corresponding to the requested "
                            "name or ordinal.");
    return text(i);
}
QDateTime Recordset::dateTime(int field) const { return asDateTime(value(field)); }
QDateTime Recordset::dateTime(const QString& name) const { return asDateTime(value(name)); }
bool Recordset::isNull(int field) const {
    const Store& s = checked(pos_, field);
    // Answers from the tag without building a value, except for Other, where the kept QVariant
    // decides.
    switch (s.tagAt(pos_, field)) {
    case Store::Null:
    case Store::NullTyped: return true;
    case Store::Other: return s.value(pos_, field).isNull();
    default: return false;
    }
}
// Goes through value(), so an unknown name throws 3265 just as value(name) does.
bool Recordset::isNull(const QString& name) const { return value(name).isNull(); }

}  // namespace db
