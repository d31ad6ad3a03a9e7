/*
 * Keeps spreadsheet cells, given in any order, as compact records and gives them back in row and
 * column order, with the last value written to each cell. A record is a head (the row as a zigzag
 * varint difference from the record before, then the column as a varint) and a value (a tag
 * varint, then eight double bytes, a whole-number varint or the text bytes). append() fills a
 * buffer of about memory_ bytes. spill() writes that buffer as one run of an unlinked temporary
 * file, sorting it first when its records came out of order. A Cursor merges the runs and the
 * buffer.
 */
#include "platform/SpreadsheetCellStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/SpreadsheetError.h"

namespace spreadsheet {

namespace {

// Tags: 0 an emptied cell, 1 a number (eight bytes), 2 a whole number (a varint),
// size << 2 | 3 a text of size bytes.
constexpr uint64_t kEmpty = 0, kDouble = 1, kWhole = 2, kText = 3;
constexpr size_t kMaxHead = 24;                   // a record's row, column, tag and whole number at most
constexpr double kMaxWhole = 9007199254740992.0;  // 2^53: whole numbers exact in a double

// Seven bits at a time, lowest first, with the high bit set on every byte but the last: 300
// becomes 0xAC 0x02.
char* putVarint(char* out, uint64_t v) {
    while (v >= 0x80) {
        *out++ = char(v | 0x80);
        v >>= 7;
    }
    *out++ = char(v);
    return out;
}

// The records are the store's own: read without checks.
const char* getVarint(const char* p, uint64_t& v) {
    v = 0;
    for (int shift = 0;; shift += 7) {
        const auto b = uint8_t(*p++);
        v |= uint64_t(b & 0x7F) << shift;
        if (b < 0x80) return p;
    }
}

// Folds the sign into the lowest bit so that small differences of either sign stay short: 0, -1, 1
// and -2 become 0, 1, 2 and 3. A row one below the record before therefore costs a single byte.
uint64_t zigzag(int64_t v) { return (uint64_t(v) << 1) ^ uint64_t(v >> 63); }
int64_t unzigzag(uint64_t v) { return int64_t(v >> 1) ^ -int64_t(v & 1); }

// The row in the upper 32 bits makes key order go row by row, then column by column, the same
// order sortedRecords() sorts by.
uint64_t keyOf(int row, int col) { return uint64_t(uint32_t(row)) << 32 | uint32_t(col); }

// The bytes of a value: its tag and what follows.
size_t bodySize(const char* body) {
    // An emptied cell has nothing after its tag. For a whole number, the tag variable is reused
    // only to step past the value's varint.
    uint64_t tag;
    const char* p = getVarint(body, tag);
    if (tag == kDouble) p += sizeof(double);
    else if (tag == kWhole) p = getVarint(p, tag);
    else if ((tag & 3) == kText) p += tag >> 2;
    return size_t(p - body);
}

// A record's row (from the row before) and column; returns where its value starts.
const char* getHead(const char* p, int& row, int& col) {
    // row is both read and written: the caller carries it from record to record, starting from 0,
    // because each run and the buffer begin from row 0.
    uint64_t v;
    p = getVarint(p, v);
    row = int(row + unzigzag(v));
    p = getVarint(p, v);
    col = int(v);
    return p;
}

char* putHead(char* out, int previousRow, int row, int col) {
    out = putVarint(out, zigzag(int64_t(row) - previousRow));
    return putVarint(out, uint64_t(col));
}

[[noreturn]] void fileError(int error) {
    throw Error(kErrWriter, QStringLiteral("Cannot keep the workbook's cells in the temporary folder %1: %2")
                                .arg(QDir::toNativeSeparators(QDir::tempPath()), qt_error_string(error)));
}

}  // namespace

// ---- taking cells ----------------------------------------------------------------------

CellStore::~CellStore() {
    if (fd_ >= 0) ::close(fd_);
}

void CellStore::putText(int row, int col, const char* utf8, size_t size) {
    char tag[10];
    // An empty text is stored as kEmpty, which the cursor skips, so writing "" over a cell erases
    // what it held before.
    const char* end = putVarint(tag, size == 0 ? kEmpty : uint64_t(size) << 2 | kText);
    append(row, col, tag, size_t(end - tag), utf8, size);
}

void CellStore::putNumber(int row, int col, double value) {
    char tag[20];
    char* end = tag;
    // Integral values below 2^53 in magnitude go as a varint, except negative zero, whose sign
    // would be lost. So 3.0 becomes zigzag 6, one byte, while 0.5, NaN and the infinities keep all
    // eight bytes.
    if (value == std::trunc(value) && std::fabs(value) < kMaxWhole && !(value == 0 && std::signbit(value))) {
        end = putVarint(end, kWhole);
        end = putVarint(end, zigzag(int64_t(value)));
        append(row, col, tag, size_t(end - tag), nullptr, 0);
        return;
    }
    end = putVarint(end, kDouble);
    append(row, col, tag, size_t(end - tag), reinterpret_cast<const char*>(&value), sizeof value);
}

void CellStore::append(int row, int col, const char* tag, size_t tagSize, const char* data, size_t size) {
    const uint64_t key = keyOf(row, col);
    const bool inOrder = inOrder_ && (bytes_.empty() || key > lastKey_);
    // Records out of order are sorted before they go; the sort's entries count too.
    const size_t entries = inOrder ? 0 : (count_ + 1) * sizeof(Entry);
    // The spill comes before the record is added and never on an empty buffer, so a single record
    // larger than memory_ is still taken. kMaxHead stands in for the head, which is not written
    // yet.
    if (!bytes_.empty() && bytes_.size() + kMaxHead + tagSize + size + entries > memory_) spill();
    char head[kMaxHead];
    const char* headEnd = putHead(head, lastRow_, row, col);
    const size_t need = size_t(headEnd - head) + tagSize + size;
    // Capacity doubles from 4096 bytes but is held to memory_, unless this record alone needs
    // more.
    if (bytes_.capacity() < bytes_.size() + need)
        bytes_.reserve(
            std::max(bytes_.size() + need, std::min(memory_, std::max<size_t>(bytes_.capacity() * 2, 4096))));
    bytes_.append(head, size_t(headEnd - head));
    bytes_.append(tag, tagSize);
    if (size) bytes_.append(data, size);
    // Only strictly increasing keys count as in order. Writing the same cell twice puts the buffer
    // out of order, so spill() and the cursor sort it and keep the last value.
    inOrder_ = inOrder_ && (count_ == 0 || key > lastKey_);
    lastKey_ = key;
    lastRow_ = row;
    ++count_;
}

// Heads are decoded front to back, because each row is relative to the one before. The offset
// breaks ties, so later writes of a cell sort after earlier ones: cell (2, 1) written at offsets
// 10 and 40 keeps only 40.
std::vector<CellStore::Entry> CellStore::sortedRecords() const {
    std::vector<Entry> order;
    order.reserve(count_);
    int row = 0, col = 0;
    for (const char* p = bytes_.data(); p < bytes_.data() + bytes_.size();) {
        p = getHead(p, row, col);
        order.push_back({uint32_t(row), uint32_t(col), uint32_t(p - bytes_.data())});
        p += bodySize(p);
    }
    std::sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
        if (a.row != b.row) return a.row < b.row;
        if (a.col != b.col) return a.col < b.col;
        return a.off < b.off;
    });
    // The last value of each cell.
    size_t kept = 0;
    for (size_t i = 0; i < order.size(); ++i)
        if (i + 1 == order.size() || order[i + 1].row != order[i].row || order[i + 1].col != order[i].col)
            order[kept++] = order[i];
    order.resize(kept);
    return order;
}

void CellStore::spill() {
    if (bytes_.empty()) return;
    if (fd_ < 0) {
        QByteArray name = QFile::encodeName(QDir::tempPath() + QStringLiteral("/hrms-cells-XXXXXX"));
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd_ < 0) fileError(errno);
        // Nobody else needs the name: the file goes when the store closes it, or ends.
        ::unlink(name.constData());
    }
    const int64_t begin = fileSize_;
    // Records in order already have heads relative to a starting row of 0, so they go out as they
    // are.
    if (inOrder_) {
        writeFile(bytes_.data(), bytes_.size());
    } else {
        // Out of order, each head is written anew against the row before it in sorted order. The
        // output is flushed whenever the next record might not fit in its first megabyte.
        const std::vector<Entry> order = sortedRecords();
        std::string out;
        out.reserve(size_t(1) << 20);
        int previous = 0;
        for (const Entry& e : order) {
            const char* body = bytes_.data() + e.off;
            const size_t n = bodySize(body);
            if (!out.empty() && out.size() + kMaxHead + n > out.capacity()) {
                writeFile(out.data(), out.size());
                out.clear();
            }
            char head[kMaxHead];
            const char* headEnd = putHead(head, previous, int(e.row), int(e.col));
            previous = int(e.row);
            out.append(head, size_t(headEnd - head));
            out.append(body, n);
        }
        writeFile(out.data(), out.size());
    }
    // The run is the byte range this spill wrote. The resets make the next records start a new run
    // from row 0.
    runs_.push_back({begin, fileSize_});
    bytes_.clear();
    lastRow_ = 0;
    lastKey_ = 0;
    count_ = 0;
    inOrder_ = true;
}

// Writes at fileSize_, not at the descriptor's own offset. An interrupted call is retried, and a
// write of nothing is reported as a full disk.
void CellStore::writeFile(const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd_, data, size, off_t(fileSize_));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fileError(n < 0 ? errno : ENOSPC);
        data += n;
        size -= size_t(n);
        fileSize_ += n;
    }
}

// ---- reading them back -----------------------------------------------------------------

// Where records come from: a run of the file, or the records in memory, in the order
// they came or sorted.
struct CellStore::Cursor::Source {
    uint64_t key = 0;
    const char* body = nullptr;
    bool valid = true;

    // In memory: from p to end, or through the sorted entries.
    const char* p = nullptr;
    const char* end = nullptr;
    int row = 0;
    const CellStore::Entry* entry = nullptr;
    const CellStore::Entry* entryEnd = nullptr;
    const char* base = nullptr;

    // A run of the file, read through buf.
    int fd = -1;
    int64_t filePos = 0, fileEnd = 0;
    std::vector<char> buf;
    size_t pos = 0, lim = 0;

    // At least n bytes in buf, or all that is left of the run.
    void fill(size_t n) {
        // Unread bytes move to the front, and buf grows when a single record is larger than it.
        // Any pointer into buf taken before a fill is therefore stale after it.
        if (lim - pos >= n) return;
        std::memmove(buf.data(), buf.data() + pos, lim - pos);
        lim -= pos;
        pos = 0;
        if (buf.size() < n) buf.resize(n);
        while (lim < buf.size() && filePos < fileEnd) {
            const size_t want = std::min(buf.size() - lim, size_t(fileEnd - filePos));
            const ssize_t got = ::pread(fd, buf.data() + lim, want, off_t(filePos));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) fileError(got < 0 ? errno : EIO);
            lim += size_t(got);
            filePos += got;
        }
    }

    void advance() {
        int col = 0;
        if (fd >= 0) {
            if (pos == lim && filePos == fileEnd) {
                valid = false;
                return;
            }
            // kMaxHead bytes cover the head, the tag and a whole number, which is enough for
            // bodySize() to measure the value before the rest is read. body is taken after the
            // second fill, because that fill may move buf.
            fill(kMaxHead);
            const char* start = buf.data() + pos;
            const size_t head = size_t(getHead(start, row, col) - start);
            fill(head + bodySize(start + head));  // the text of a long cell may lie beyond
            body = buf.data() + pos + head;
            pos += head + bodySize(body);
        } else if (entry) {
            if (entry == entryEnd) {
                valid = false;
                return;
            }
            row = int(entry->row);
            col = int(entry->col);
            body = base + entry->off;
            ++entry;
        } else {
            if (p == end) {
                valid = false;
                return;
            }
            body = getHead(p, row, col);
            p = body + bodySize(body);
        }
        key = keyOf(row, col);
    }
};

// Makes one source per run and one for the buffer, which is read in place, so the store must not
// take cells while a cursor is open. With 8 runs, each buffer would get 4 MB / 8 = 512 KB and is
// held to 256 KB; with 1000 runs, about 4 KB is raised to 16 KB.
CellStore::Cursor::Cursor(const CellStore& store, int first, int last) : first_(first), last_(last) {
    const size_t runs = store.runs_.size();
    sources_.resize(runs + (store.bytes_.empty() ? 0 : 1));
    // A few megabytes of buffers in all, however many runs.
    const size_t bufSize =
        std::clamp((size_t(4) << 20) / std::max<size_t>(runs, 1), size_t(16) << 10, size_t(256) << 10);
    for (size_t i = 0; i < runs; ++i) {
        Source& s = sources_[i];
        s.fd = store.fd_;
        s.filePos = store.runs_[i].begin;
        s.fileEnd = store.runs_[i].end;
        s.buf.resize(bufSize);
    }
    if (!store.bytes_.empty()) {
        Source& s = sources_.back();
        if (store.inOrder_) {
            s.p = store.bytes_.data();
            s.end = s.p + store.bytes_.size();
        } else {
            sorted_ = store.sortedRecords();
            s.entry = sorted_.data();
            s.entryEnd = s.entry + sorted_.size();
            s.base = store.bytes_.data();
        }
    }
    for (Source& s : sources_) s.advance();
}

CellStore::Cursor::~Cursor() = default;

// The source of the next cell: of those at the smallest cell, the latest; the earlier
// ones step past it.
bool CellStore::Cursor::pick() {
    uint64_t least = std::numeric_limits<uint64_t>::max();
    for (const Source& s : sources_)
        if (s.valid) least = std::min(least, s.key);
    if (least == std::numeric_limits<uint64_t>::max()) return false;
    cur_ = -1;
    // Sources are in write order, runs first and the buffer last. The highest index at the least
    // key therefore holds the cell's latest value, and each earlier source there is advanced past
    // its own copy.
    for (size_t i = 0; i < sources_.size(); ++i) {
        if (!sources_[i].valid || sources_[i].key != least) continue;
        if (cur_ >= 0) sources_[size_t(cur_)].advance();
        cur_ = int(i);
    }
    // limit_ is the smallest key among the other sources: next() stays on the chosen source while
    // its keys remain below it.
    limit_ = std::numeric_limits<uint64_t>::max();
    for (size_t i = 0; i < sources_.size(); ++i)
        if (int(i) != cur_ && sources_[i].valid) limit_ = std::min(limit_, sources_[i].key);
    return true;
}

bool CellStore::Cursor::next(StoredCell& cell) {
    for (;;) {
        // Advancing is put off until the next call, so the text handed out keeps pointing at valid
        // bytes until then.
        if (advance_) {
            sources_[size_t(cur_)].advance();
            advance_ = false;
        }
        if (cur_ < 0 || !sources_[size_t(cur_)].valid || sources_[size_t(cur_)].key >= limit_) {
            if (!pick()) return false;
        }
        // Runs of one source go on without looking at the others.
        const Source& s = sources_[size_t(cur_)];
        advance_ = true;
        const int row = int(s.key >> 32);
        // Keys come in ascending order, so the first row past last_ ends the reading. Rows before
        // first_ are passed over one record at a time.
        if (row > last_) return false;
        if (row < first_) continue;
        uint64_t tag;
        const char* p = getVarint(s.body, tag);
        if (tag == kEmpty) continue;
        cell.row = row;
        cell.col = int(uint32_t(s.key));
        cell.isNumber = tag == kDouble || tag == kWhole;
        if (tag == kDouble) {
            std::memcpy(&cell.number, p, sizeof(double));
        } else if (tag == kWhole) {
            uint64_t v;
            getVarint(p, v);
            cell.number = double(unzigzag(v));
        } else {
            // The text is not NUL-terminated; size bounds it.
            cell.text = p;
            cell.size = size_t(tag >> 2);
        }
        return true;
    }
}

}  // namespace spreadsheet
