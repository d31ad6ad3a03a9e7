/*
 * Builds the workbook with libxlsxwriter. By default cells go into a CellStore and formats into
 * FormatOps lists. saveAs() or show() then opens the file in constant-memory mode and walks the
 * stored cells by row, with a StyleSweep giving each cell an interned Style and formatOf making
 * one lxw_format per style. After streamRows() the file opens at once and streamCell writes each
 * cell on arrival, rebuilding the sweep when formatting changes and gathering autofit widths.
 * close() adds widths, panes and charts; show() opens the file on the desktop or keeps it.
 */
#include "platform/SpreadsheetXlsx.h"

#include <xlsxwriter.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>
#include <map>
#include <vector>

#include "platform/OwnerOnly.h"
#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "platform/SpreadsheetCellStore.h"
#include "platform/SpreadsheetWriterFactory.h"

namespace spreadsheet {

namespace {

// The worksheet's name, which chart series also use to point at its cells.
const char* const kSheetName = "Sheet1";

// Each value indexes its own list in FormatOps, and StyleSweep packs it into the top bits of an
// operation id; kAttrs must equal the number of values.
enum class Attr : uint8_t { FontName, FontSize, Bold, Align, Wrap, FontColor, Fill };
constexpr int kAttrs = 7;
// Lies above every 0xRRGGBB value, so it cannot be mistaken for a colour.
constexpr uint32_t kNoColor = 0xFFFFFFFFu;

// The formatting of ranges, one list per property (properties do not touch each other,
// so only the order within a list counts). A range joins an earlier one of the same
// value when the two make one rectangle and nothing between them says otherwise: a
// format set cell by cell over a grid stays a few ranges.
class FormatOps {
public:
    struct Op {
        Range range;
        uint32_t value;  // font: index into the font names; size: into sizes(); bool and
                         // enum as numbers; colours as 0xRRGGBB or kNoColor
    };
    // Only the last eight operations of a list are searched for a join or a blocking overlap,
    // which bounds the cost of each add.
    static constexpr int kLookBack = 8;

    // Joins op into the nearest earlier entry of the same value that forms one rectangle with it,
    // unless an overlapping entry of another value comes first. For example, bold on A1 then on
    // B1: B1 joins A1 into A1:B1. That entry is the last one, so it is popped and tried again
    // against the earlier ones, where A2:B2 with the same value could absorb it next.
    void add(Attr attr, const Range& range, uint32_t value) {
        ++generation_;
        auto& list = lists_[size_t(attr)];
        Op op{range, value};
        for (;;) {
            size_t into = list.size();
            const size_t stop = list.size() > kLookBack ? list.size() - kLookBack : 0;
            for (size_t j = list.size(); j-- > stop;) {
                if (list[j].value == op.value) {
                    if (oneRectangle(list[j].range, op.range)) {
                        into = j;
                        break;
                    }
                } else if (overlap(list[j].range, op.range)) {
                    // Joining into an entry before this one would move the new range ahead of a
                    // conflicting setting and change which value wins.
                    break;  // the range must stay after this one
                }
            }
            if (into == list.size()) {
                list.push_back(op);
                return;
            }
            list[into].range = spanning(list[into].range, op.range);
            // A join into an entry that is not the last keeps that entry's position; no later
            // entry within the look-back overlaps it with another value, or the search would have
            // stopped first.
            if (into + 1 != list.size()) return;
            // The grown range is the latest: it may join an earlier one in turn.
            op = list.back();
            list.pop_back();
        }
    }
    // Stores a font size once and returns its index, so Op.value stays 32 bits; sizes match by
    // exact double equality.
    uint32_t sizeValue(double points) {
        auto it = std::find(sizes_.begin(), sizes_.end(), points);
        if (it == sizes_.end()) it = sizes_.insert(sizes_.end(), points);
        return uint32_t(it - sizes_.begin());
    }
    double size(uint32_t value) const { return sizes_[value]; }
    const std::vector<Op>& list(int attr) const { return lists_[size_t(attr)]; }
    size_t count() const {
        size_t n = 0;
        for (const auto& l : lists_) n += l.size();
        return n;
    }
    // Changes with every operation, joined or not.
    uint64_t generation() const { return generation_; }

private:
    static bool overlap(const Range& a, const Range& b) {
        return a.row1 <= b.row2 && b.row1 <= a.row2 && a.col1 <= b.col2 && b.col1 <= a.col2;
    }
    // Side by side with equal rows, above one another with equal columns, touching or overlapping,
    // or one inside the other. A1:A3 and A4:A6 share columns, and 1 <= 6 + 1 and 4 <= 3 + 1 hold,
    // so they join into A1:A6.
    static bool oneRectangle(const Range& a, const Range& b) {
        if (a.row1 == b.row1 && a.row2 == b.row2) return a.col1 <= b.col2 + 1 && b.col1 <= a.col2 + 1;
        if (a.col1 == b.col1 && a.col2 == b.col2) return a.row1 <= b.row2 + 1 && b.row1 <= a.row2 + 1;
        return spanning(a, b) == a || spanning(a, b) == b;  // one holds the other
    }
    static Range spanning(const Range& a, const Range& b) {
        return Range(std::min(a.row1, b.row1), std::min(a.col1, b.col1), std::max(a.row2, b.row2),
                     std::max(a.col2, b.col2));
    }

    std::array<std::vector<Op>, kAttrs> lists_;
    std::vector<double> sizes_;
    uint64_t generation_ = 0;
};

// The default values mean no formatting, and the defaulted comparison lets Style be a std::map key
// in StyleTable.
struct Style {
    int font = -1;    // -1: the workbook's default
    double size = 0;  // 0: the default size
    bool bold = false;
    HAlign align = HAlign::General;
    bool wrap = false;
    int fontColor = -1;  // 0xRRGGBB; -1: automatic
    int fill = -1;       // 0xRRGGBB; -1: none
    auto operator<=>(const Style&) const = default;
};

class StyleTable {
public:
    // Index 0 is always the default Style; formatOf returns no format for it, so unformatted cells
    // need no lxw_format.
    StyleTable() { intern(Style{}); }
    int intern(const Style& s) {
        // A new style takes the next index; a repeated one returns the index it got first.
        const auto [it, added] = index_.try_emplace(s, int(styles_.size()));
        if (added) styles_.push_back(s);
        return it->second;
    }
    const Style& operator[](int i) const { return styles_[size_t(i)]; }
    int size() const { return int(styles_.size()); }

private:
    std::vector<Style> styles_;
    std::map<Style, int> index_;
};

// Overwrites one property, so of several operations covering a cell, the one applied last decides.
void apply(Style& s, Attr attr, uint32_t value, const FormatOps& ops) {
    const int color = value == kNoColor ? -1 : int(value);
    switch (attr) {
    case Attr::FontName: s.font = int(value); break;
    case Attr::FontSize: s.size = ops.size(value); break;
    case Attr::Bold: s.bold = value != 0; break;
    case Attr::Align: s.align = HAlign(int(value)); break;
    case Attr::Wrap: s.wrap = value != 0; break;
    case Attr::FontColor: s.fontColor = color; break;
    case Attr::Fill: s.fill = color; break;
    }
}

// Walks the rows downwards and answers the style of each cell from the formatting
// operations that cover it, in the order they were made. Only the operations covering
// the current row are looked at, and a column's answer is kept until that set changes.
class StyleSweep {
public:
    // Each id holds the attribute above kIndexBits and the index within its list below, and the
    // ids are ordered by starting row so seek can take them in as rows advance.
    StyleSweep(const FormatOps& ops, StyleTable& table) : ops_(ops), table_(table) {
        order_.reserve(ops.count());
        for (int a = 0; a < kAttrs; ++a)
            for (size_t i = 0; i < ops.list(a).size(); ++i) order_.push_back(uint32_t(a) << kIndexBits | uint32_t(i));
        std::stable_sort(order_.begin(), order_.end(),
                         [&](uint32_t a, uint32_t b) { return op(a).range.row1 < op(b).range.row1; });
    }

    // Rows must come in increasing order.
    void seek(int row) {
        // First drops operations that ended above the row, then takes in those that start at or
        // before it. An operation that already ended when reached is skipped for good, which is
        // why rows must not go back.
        bool changed = false;
        const auto end =
            std::remove_if(active_.begin(), active_.end(), [&](uint32_t i) { return op(i).range.row2 < row; });
        if (end != active_.end()) {
            active_.erase(end, active_.end());
            changed = true;
        }
        while (next_ < order_.size() && op(order_[next_]).range.row1 <= row) {
            const uint32_t i = order_[next_++];
            if (op(i).range.row2 >= row) {
                active_.push_back(i);
                changed = true;
            }
        }
        if (changed) {
            // Sorted ids put each attribute's operations in list order, and so in the order they
            // were made, so the later one wins in styleAt; the attributes do not affect one
            // another.
            std::sort(active_.begin(), active_.end());  // each property's own order
            // A new version tells styleAt that every cached column is stale.
            ++version_;
        }
    }

    int styleAt(int col) {
        if (size_t(col) >= cache_.size()) {
            cache_.resize(col + 1, 0);
            cacheVersion_.resize(col + 1, 0);
        }
        // A column's style is computed once per set of active operations: across a long run of
        // rows under the same formats, each column costs one lookup.
        if (cacheVersion_[col] == version_) return cache_[col];
        Style s;
        for (uint32_t i : active_) {
            const FormatOps::Op& o = op(i);
            if (col >= o.range.col1 && col <= o.range.col2) apply(s, Attr(i >> kIndexBits), o.value, ops_);
        }
        cache_[col] = table_.intern(s);
        cacheVersion_[col] = version_;
        return cache_[col];
    }

private:
    // 28 bits leave up to 2^28 operations per list and four bits above for the attribute index (0
    // to 6).
    static constexpr int kIndexBits = 28;
    const FormatOps::Op& op(uint32_t id) const {
        return ops_.list(int(id >> kIndexBits))[id & ((1u << kIndexBits) - 1)];
    }

    const FormatOps& ops_;
    StyleTable& table_;
    std::vector<uint32_t> order_;
    size_t next_ = 0;
    std::vector<uint32_t> active_;
    // Starts at 1 while cacheVersion_ entries start at 0, so a newly grown column is never taken
    // as cached.
    uint32_t version_ = 1;
    std::vector<int> cache_;
    std::vector<uint32_t> cacheVersion_;
};

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD and NUL is dropped (it would end
// the text). out must hold 3 bytes per UTF-16 unit.
size_t toUtf8(const char16_t* s, qsizetype n, char* out) {
    char* o = out;
    for (qsizetype i = 0; i < n; ++i) {
        // Three bytes per unit is enough: a surrogate pair is two units and four bytes. For
        // example D83D DE00 gives u = 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as four
        // bytes.
        char32_t u = s[i];
        if (u < 0x80) {
            if (u) *o++ = char(u);
            continue;
        }
        if (u < 0x800) {
            *o++ = char(0xC0 | (u >> 6));
            *o++ = char(0x80 | (u & 0x3F));
            continue;
        }
        if (u >= 0xD800 && u <= 0xDFFF) {
            if (u <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
                u = 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00);
                ++i;
                *o++ = char(0xF0 | (u >> 18));
                *o++ = char(0x80 | ((u >> 12) & 0x3F));
                *o++ = char(0x80 | ((u >> 6) & 0x3F));
                *o++ = char(0x80 | (u & 0x3F));
                continue;
            }
            u = 0xFFFD;
        }
        *o++ = char(0xE0 | (u >> 12));
        *o++ = char(0x80 | ((u >> 6) & 0x3F));
        *o++ = char(0x80 | (u & 0x3F));
    }
    // The byte count written, with no terminating NUL; callers size their buffer at 3 bytes per
    // unit plus one so a terminator can follow.
    return size_t(o - out);
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// "_x0041_" in a cell is read back as the character it names; such a literal text needs
// its underscore written as "_x005F_" to survive.
bool escapeAt(const char* p, const char* end) {
    // Matches "_x" or "_X", four hex digits and "_", all within the text.
    return end - p >= 7 && p[0] == '_' && (p[1] == 'x' || p[1] == 'X') && isHex(p[2]) && isHex(p[3]) && isHex(p[4]) &&
           isHex(p[5]) && p[6] == '_';
}

bool needsUnderscoreEscape(const char* p, size_t n) {
    const char* end = p + n;
    // memchr jumps from one underscore to the next, so a text without "_" is scanned once and
    // leaves at the first escape it finds.
    for (const char* q = p; (q = static_cast<const char*>(std::memchr(q, '_', size_t(end - q)))); ++q)
        if (escapeAt(q, end)) return true;
    return false;
}

// Puts "_x005F" before each underscore that starts such a sequence: "_x0041_" becomes
// "_x005F_x0041_", which reads back as the original text.
std::string escapeUnderscores(const char* p, size_t n) {
    std::string out;
    out.reserve(n + 14);
    const char* end = p + n;
    for (const char* q = p; q < end; ++q) {
        if (escapeAt(q, end)) out += "_x005F";
        out += *q;
    }
    return out;
}

bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Width of a text in characters of the default font: the longest line, wide characters
// counted twice.
int displayUnits(const char* p, size_t n) {
    // best holds the widest finished line and line the current one, so "ab\n日本" gives 2, then 4
    // for the two wide characters, and returns 4.
    int best = 0, line = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n;) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            ++i;
            if (b == '\n') {
                best = std::max(best, line);
                line = 0;
            } else {
                ++line;
            }
            continue;
        }
        char32_t c;
        int k;
        // The lead byte fixes how many continuation bytes follow; each adds its low six bits, and
        // the loop stops early at the end of the text.
        if (b >= 0xF0) c = b & 0x07, k = 3;
        else if (b >= 0xE0) c = b & 0x0F, k = 2;
        else c = b & 0x1F, k = 1;
        ++i;
        for (; k > 0 && i < n; --k, ++i) c = (c << 6) | (s[i] & 0x3F);
        line += isWide(c) ? 2 : 1;
    }
    return std::max(best, line);
}

lxw_chart* chartOf(lxw_workbook* wb, ChartType type) {
    // Line gives a line chart; every other type gives a column chart.
    return workbook_add_chart(wb, type == ChartType::Line ? LXW_CHART_LINE : LXW_CHART_COLUMN);
}

uint8_t legendOf(LegendPosition p) {
    switch (p) {
    case LegendPosition::None: return LXW_CHART_LEGEND_NONE;
    case LegendPosition::Right: return LXW_CHART_LEGEND_RIGHT;
    case LegendPosition::Left: return LXW_CHART_LEGEND_LEFT;
    case LegendPosition::Top: return LXW_CHART_LEGEND_TOP;
    case LegendPosition::Bottom: return LXW_CHART_LEGEND_BOTTOM;
    }
    // Reached only by a value outside the enumeration; it falls back to the right side.
    return LXW_CHART_LEGEND_RIGHT;
}

uint8_t alignOf(HAlign a) {
    switch (a) {
    case HAlign::General: return LXW_ALIGN_NONE;
    case HAlign::Left: return LXW_ALIGN_LEFT;
    case HAlign::Center: return LXW_ALIGN_CENTER;
    case HAlign::Right: return LXW_ALIGN_RIGHT;
    }
    return LXW_ALIGN_NONE;
}

}  // namespace

struct XlsxSpreadsheetWriter::Impl {
    CellStore cells;
    // maxRow == 0 marks a sheet with no kept cell yet, since written rows are at least 1.
    int minRow = 0, minCol = 0, maxRow = 0, maxCol = 0;

    FormatOps ops;
    std::vector<QString> fontNames;
    StyleTable styles;

    // Ordered by column so close() sets them left to right; a later autofit of the same column
    // replaces the width.
    std::map<int, double> widths;  // column -> width in characters
    int freezeRow = 0, freezeCol = 0;
    QList<Chart> charts;

    void bound(int row, int col) {
        if (maxRow == 0) {
            minRow = maxRow = row;
            minCol = maxCol = col;
        } else {
            minRow = std::min(minRow, row);
            maxRow = std::max(maxRow, row);
            minCol = std::min(minCol, col);
            maxCol = std::max(maxCol, col);
        }
    }

    // A text of len bytes kept for the cell, escaped where it must be; an empty one
    // empties the cell.
    void keepText(int row, int col, const char* utf8, size_t len) {
        // An empty text is stored so that it replaces whatever the cell held, but it does not
        // widen the used range.
        if (len == 0) {
            cells.putText(row, col, nullptr, 0);
            return;
        }
        if (needsUnderscoreEscape(utf8, len)) {
            const std::string esc = escapeUnderscores(utf8, len);
            cells.putText(row, col, esc.data(), esc.size());
        } else {
            cells.putText(row, col, utf8, len);
        }
        bound(row, col);
    }

    void keepNumber(int row, int col, double value) {
        cells.putNumber(row, col, value);
        bound(row, col);
    }

    // The width an autofit counts for a stored cell: digits as printed for numbers, display units
    // for texts.
    static int units(const StoredCell& cell) {
        return cell.isNumber ? numberUnits(cell.number) : displayUnits(cell.text, cell.size);
    }

    // The length of the number as "%.11g" writes it; whole numbers of up to eleven
    // digits (most of what a grid holds) counted without the printf.
    static int numberUnits(double v) {
        // Below 1e11, "%.11g" prints a whole number without an exponent, so counting digits
        // matches it. -1234 gives 4 digits plus 1 for the sign, 5; -0.0 gives "-0", 2.
        if (std::fabs(v) < 1e11 && v == std::trunc(v)) {
            uint64_t n = uint64_t(std::fabs(v));
            int digits = 1;
            while (n >= 10) n /= 10, ++digits;
            return digits + (std::signbit(v) ? 1 : 0);
        }
        char buf[32];
        return std::snprintf(buf, sizeof buf, "%.11g", v);
    }
    // Scales by font size and by bold, with one character of margin: 10 units at 22 points bold
    // give 10 * 2 * 1.1 + 1 = 23.
    static double fitWidth(const Style& st, int units) {
        const double scale = (st.size > 0 ? st.size : kDefaultFontSize) / kDefaultFontSize;
        return units * scale * (st.bold ? 1.1 : 1.0) + 1.0;
    }
    void setWidths(const Range& range, const std::vector<double>& best) {
        // A column still at -1 had no cell and keeps its width. Others round up to a quarter
        // character and stop at 255: 23.05 becomes ceil(92.2) / 4 = 23.25.
        for (size_t i = 0; i < best.size(); ++i)
            if (best[i] >= 0) widths[range.col1 + int(i)] = std::min(255.0, std::ceil(best[i] * 4) / 4);
    }

    void autofit(const Range& range) {
        // Columns right of every written cell are left out; a range wholly to their right changes
        // nothing.
        const int lastCol = std::min(range.col2, maxCol);
        if (lastCol < range.col1) return;
        std::vector<double> best(size_t(lastCol - range.col1 + 1), -1);
        // A new sweep each time, so the widths use the formatting as it stands at this call.
        StyleSweep sweep(ops, styles);
        CellStore::Cursor cursor(cells, range.row1, range.row2);
        int row = 0;
        for (StoredCell cell; cursor.next(cell);) {
            if (cell.col < range.col1 || cell.col > lastCol) continue;
            if (cell.row != row) sweep.seek(row = cell.row);
            double& b = best[size_t(cell.col - range.col1)];
            b = std::max(b, fitWidth(styles[sweep.styleAt(cell.col)], units(cell)));
        }
        setWidths(range, best);
    }

    // The workbook, open from open() to close(): while write() runs, or from
    // streamRows() on.
    lxw_workbook* wb = nullptr;
    lxw_worksheet* ws = nullptr;
    QString path;  // the file close() writes
    lxw_error err = LXW_NO_ERROR;
    std::list<QByteArray> keep;        // texts handed to libxlsxwriter live until it closes
    std::vector<lxw_format*> formats;  // by style; null until made

    // Streaming: each cell goes out as it comes; autofits collect their widths meanwhile.
    bool streaming = false;
    // Made when the first streamed cell needs it, and again whenever formatting was added since.
    std::unique_ptr<StyleSweep> sweep;
    uint64_t sweepOps = 0;  // the formatting's generation the sweep was made for
    // The row the sweep was last moved to; 0 before any, so the first cell always seeks.
    int sweepRow = 0;
    struct Fit {
        Range range;
        std::vector<double> best;
    };
    std::vector<Fit> fits;
    // Scratch space reused by every text conversion, so converting a cell allocates only when a
    // longer text comes.
    std::string buf;

    void check(lxw_error e) {
        // Keeps the first error only, so the message names what went wrong first rather than a
        // follow-on failure.
        if (e != LXW_NO_ERROR && err == LXW_NO_ERROR) err = e;
    }
    // The returned pointer lives as long as the Impl, because list elements never move when more
    // are added.
    const char* utf8(const QString& s) { return keep.emplace_back(s.toUtf8()).constData(); }
    void open(const QString& file);
    lxw_format* formatOf(int styleIndex);
    void writeStored();
    void streamText(int row, int col, size_t len);
    void streamCell(int row, int col, const char* text, size_t len, const double* number);
    void addCharts();
    void close();
    // The default mode's whole output in one pass: the file, every stored cell, then close().
    void write(const QString& file) {
        open(file);
        writeStored();
        close();
    }
};

XlsxSpreadsheetWriter::XlsxSpreadsheetWriter() : d(std::make_unique<Impl>()) {}
// wb is set only between open() and close(), so a writer destroyed after streamRows() but before
// show() or saveAs() closes the file and removes it.
XlsxSpreadsheetWriter::~XlsxSpreadsheetWriter() {
    // A streamed workbook given up half-way leaves no file behind.
    if (d->wb) {
        workbook_close(d->wb);
        QFile::remove(d->path);
    }
}

Range XlsxSpreadsheetWriter::usedRange() const {
    // An empty sheet reports A1, the one answer the interface gives when nothing was written.
    if (d->maxRow == 0) return Range::cell(1, 1);
    return Range(d->minRow, d->minCol, d->maxRow, d->maxCol);
}

void XlsxSpreadsheetWriter::doSetText(int row, int col, const QString& text) {
    const qsizetype n = text.size();
    // Three bytes per UTF-16 unit plus one for the NUL that streamText writes.
    if (d->buf.size() < size_t(n) * 3 + 1) d->buf.resize(size_t(n) * 3 + 1);
    const size_t len = toUtf8(reinterpret_cast<const char16_t*>(text.utf16()), n, d->buf.data());
    if (d->streaming) d->streamText(row, col, len);
    else d->keepText(row, col, d->buf.data(), len);
}

void XlsxSpreadsheetWriter::doSetTextUtf8(int row, int col, const char* utf8, qsizetype size) {
    const size_t n = size_t(size);
    if (!d->streaming) {
        d->keepText(row, col, utf8, n);
        return;
    }
    // Copied into buf because streamText ends the text with a NUL there, which the caller's bytes
    // may not have room for.
    if (d->buf.size() < n + 1) d->buf.resize(n + 1);
    if (n) std::memcpy(d->buf.data(), utf8, n);
    d->streamText(row, col, n);
}

// The text of len bytes in buf, escaped where it must be.
void XlsxSpreadsheetWriter::Impl::streamText(int row, int col, size_t len) {
    // An empty streamed text writes nothing, leaving the cell blank.
    if (len == 0) return;
    if (needsUnderscoreEscape(buf.data(), len)) {
        const std::string esc = escapeUnderscores(buf.data(), len);
        streamCell(row, col, esc.c_str(), esc.size(), nullptr);
        return;
    }
    // worksheet_write_string takes a NUL-ended string; buf always has the byte after len.
    buf[len] = '\0';
    streamCell(row, col, buf.data(), len, nullptr);
}

void XlsxSpreadsheetWriter::doSetNumber(int row, int col, double value) {
    if (d->streaming) d->streamCell(row, col, nullptr, 0, &value);
    else d->keepNumber(row, col, value);
}

void XlsxSpreadsheetWriter::doSetFontName(const Range& range, const QString& name) {
    // Each distinct name is stored once and operations carry its index, which formatOf uses to
    // look it up.
    auto it = std::find(d->fontNames.begin(), d->fontNames.end(), name);
    if (it == d->fontNames.end()) it = d->fontNames.insert(d->fontNames.end(), name);
    d->ops.add(Attr::FontName, range, uint32_t(it - d->fontNames.begin()));
}

void XlsxSpreadsheetWriter::doSetFontSize(const Range& range, double points) {
    d->ops.add(Attr::FontSize, range, d->ops.sizeValue(points));
}

void XlsxSpreadsheetWriter::doSetBold(const Range& range, bool bold) { d->ops.add(Attr::Bold, range, bold); }

void XlsxSpreadsheetWriter::doSetHorizontalAlignment(const Range& range, HAlign align) {
    d->ops.add(Attr::Align, range, uint32_t(align));
}

void XlsxSpreadsheetWriter::doSetWrapText(const Range& range, bool wrap) { d->ops.add(Attr::Wrap, range, wrap); }

void XlsxSpreadsheetWriter::doSetFontColor(const Range& range, const QColor& color) {
    // Keeps the red, green and blue bits and drops alpha; an invalid colour becomes kNoColor, the
    // automatic text colour.
    d->ops.add(Attr::FontColor, range, color.isValid() ? uint32_t(color.rgb() & 0xFFFFFF) : kNoColor);
}

void XlsxSpreadsheetWriter::doSetFillColor(const Range& range, const QColor& color) {
    d->ops.add(Attr::Fill, range, color.isValid() ? uint32_t(color.rgb() & 0xFFFFFF) : kNoColor);
}

void XlsxSpreadsheetWriter::doFreezePanes(int row, int col) {
    // The last call wins; nothing happens until close().
    d->freezeRow = row;
    d->freezeCol = col;
}

void XlsxSpreadsheetWriter::doAutofitColumns(const Range& range) {
    // While streaming, each column of the range starts at -1 and widens as cells covering it are
    // written; close() turns the results into widths.
    if (d->streaming) d->fits.push_back({range, std::vector<double>(size_t(range.columnCount()), -1)});
    else d->autofit(range);
}

void XlsxSpreadsheetWriter::doAddChart(const Chart& chart) { d->charts.append(chart); }

namespace {

// A new file for an export to open: hrms-export-*.xlsx in the temporary folder, where
// exports older than a day (only needed while the program loaded them) are cleared away,
// but for those whose program still runs (it may yet fail, and the workbook is kept then).
QString newExportFile() {
    // Files matching the export pattern and older than a day are removed, unless they are among
    // the documents the desktop is still showing.
    const QDir tmp(QDir::tempPath());
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    QStringList shown;
    for (const QString& document : ui::shownDocuments()) shown.append(QFileInfo(document).absoluteFilePath());
    for (const QFileInfo& fi : tmp.entryInfoList({QStringLiteral("hrms-export-*.xlsx")}, QDir::Files))
        if (fi.lastModified() < dayAgo && !shown.contains(fi.absoluteFilePath())) QFile::remove(fi.absoluteFilePath());
    QTemporaryFile f(tmp.filePath(QStringLiteral("hrms-export-XXXXXX.xlsx")));
    // The file must outlive f so the workbook can be written to it by name; closing it here leaves
    // it free for libxlsxwriter.
    f.setAutoRemove(false);
    if (!f.open()) throw Error(kErrWriter, QStringLiteral("Cannot create a file in %1").arg(tmp.path()));
    QString path = f.fileName();
    f.close();
    return path;
}

// The error for a workbook nothing showed, naming where it is kept.
Error keptError(const QString& kept) {
    // Adds the kept path to noProgramError()'s description so the user can find the workbook.
    return Error(kErrNoProgram, noProgramError().description() +
                                    QStringLiteral(". The workbook is kept as %1").arg(QDir::toNativeSeparators(kept)));
}

}  // namespace

void XlsxSpreadsheetWriter::doStreamRows() {
    // Streaming writes each cell straight to the file, so the file opens now instead of at show().
    d->open(newExportFile());
    d->streaming = true;
}

void XlsxSpreadsheetWriter::setCellMemory(size_t bytes) { d->cells.setMemory(bytes); }
size_t XlsxSpreadsheetWriter::spilledRuns() const { return d->cells.runCount(); }

void XlsxSpreadsheetWriter::saveAs(const QString& path) {
    if (!d->streaming) {
        d->write(path);
        return;
    }
    // The streamed file is complete only after close(), which then moves it to path.
    d->close();
    // QFile::rename refuses to overwrite, so an existing file at path goes first; when the rename
    // still fails, a copy is tried and the temporary file removed either way.
    QFile::remove(path);
    if (!QFile::rename(d->path, path)) {
        const bool copied = QFile::copy(d->path, path);
        QFile::remove(d->path);
        if (!copied) throw Error(kErrWriter, QStringLiteral("Cannot write %1").arg(path));
    }
}

void XlsxSpreadsheetWriter::Impl::open(const QString& file) {
    path = file;
    const QByteArray name = QFile::encodeName(file);
    lxw_workbook_options options{};
    // Constant-memory mode writes each row out as soon as a later row starts, so the workbook's
    // memory does not grow with the sheet; cells must therefore come in row order.
    options.constant_memory = LXW_TRUE;
    wb = workbook_new_opt(name.constData(), &options);
    if (!wb) throw Error(kErrWriter, QStringLiteral("Cannot create %1").arg(file));
    ws = workbook_add_worksheet(wb, kSheetName);
    // A missing worksheet is recorded as an error, so writeStored and close() skip the sheet and
    // close() throws.
    if (!ws) err = LXW_ERROR_CREATING_TMPFILE;
}

// One format per distinct style, made when first needed.
lxw_format* XlsxSpreadsheetWriter::Impl::formatOf(int styleIndex) {
    // Style 0 is the default; a null format leaves the cell to the workbook's own default.
    if (styleIndex == 0) return nullptr;
    if (size_t(styleIndex) >= formats.size()) formats.resize(size_t(styleIndex) + 1, nullptr);
    lxw_format*& f = formats[size_t(styleIndex)];
    if (!f) {
        const Style& st = styles[styleIndex];
        f = workbook_add_format(wb);
        // utf8() keeps the name's bytes alive until the workbook closes, as the format may use
        // them only then.
        if (st.font >= 0) format_set_font_name(f, utf8(fontNames[size_t(st.font)]));
        if (st.size > 0) format_set_font_size(f, st.size);
        if (st.bold) format_set_bold(f);
        if (st.align != HAlign::General) format_set_align(f, alignOf(st.align));
        if (st.wrap) format_set_text_wrap(f);
        if (st.fontColor >= 0) format_set_font_color(f, lxw_color_t(st.fontColor));
        if (st.fill >= 0) {
            // A background colour needs a solid pattern to show.
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxw_color_t(st.fill));
        }
    }
    return f;
}

void XlsxSpreadsheetWriter::Impl::writeStored() {
    if (!ws) return;
    StyleSweep rowSweep(ops, styles);
    CellStore::Cursor cursor(cells, 1, kMaxRows);
    int row = 0;
    // The loop stops at the first library error; close() reports it.
    for (StoredCell cell; err == LXW_NO_ERROR && cursor.next(cell);) {
        // rowSweep.seek needs rows in increasing order; it runs once per row, not per cell.
        if (cell.row != row) rowSweep.seek(row = cell.row);
        lxw_format* f = formatOf(rowSweep.styleAt(cell.col));
        const auto r = lxw_row_t(cell.row - 1);
        const auto c = lxw_col_t(cell.col - 1);
        if (cell.isNumber) {
            check(worksheet_write_number(ws, r, c, cell.number, f));
            continue;
        }
        // Stored texts carry a length but no NUL, so each is copied and terminated for
        // worksheet_write_string.
        if (buf.size() < cell.size + 1) buf.resize(cell.size + 1);
        std::memcpy(buf.data(), cell.text, cell.size);
        buf[cell.size] = '\0';
        check(worksheet_write_string(ws, r, c, buf.data(), f));
    }
}

void XlsxSpreadsheetWriter::Impl::streamCell(int row, int col, const char* text, size_t len, const double* value) {
    if (!wb) throw Error(kErrWriter, QStringLiteral("The workbook is already written"));
    // A format added since the sweep was made would be missed by it, so a change of generation
    // means a new sweep, started again from the current row.
    if (!sweep || sweepOps != ops.generation()) {
        sweep = std::make_unique<StyleSweep>(ops, styles);
        sweepOps = ops.generation();
        sweepRow = 0;
    }
    if (row != sweepRow) {
        sweep->seek(row);
        sweepRow = row;
    }
    const int si = sweep->styleAt(col);
    int units = -1;
    for (Fit& fit : fits) {
        if (!fit.range.contains(row, col)) continue;
        // Computed at most once per cell, and only when some autofit covers it.
        if (units < 0) units = value ? numberUnits(*value) : displayUnits(text, len);
        double& b = fit.best[size_t(col - fit.range.col1)];
        b = std::max(b, fitWidth(styles[si], units));
    }
    lxw_format* f = formatOf(si);
    if (value) check(worksheet_write_number(ws, lxw_row_t(row - 1), lxw_col_t(col - 1), *value, f));
    else check(worksheet_write_string(ws, lxw_row_t(row - 1), lxw_col_t(col - 1), text, f));
    // A streamed cell fails at once, unlike the stored path, which collects its error for close().
    if (err != LXW_NO_ERROR)
        throw Error(kErrWriter, QStringLiteral("Cannot write %1: %2").arg(path, QString::fromUtf8(lxw_strerror(err))));
    bound(row, col);
}

void XlsxSpreadsheetWriter::Impl::addCharts() {
    lxw_chartsheet* lastChartSheet = nullptr;
    for (const Chart& chart : charts) {
        if (err != LXW_NO_ERROR) break;
        lxw_chart* ch = chartOf(wb, chart.type);
        for (const ChartSeries& s : chart.series) {
            // Ranges are Sheet1's, turned from 1-based to the library's 0-based rows and columns.
            lxw_chart_series* cs = chart_add_series(ch, nullptr, nullptr);
            if (s.categories.isValid())
                chart_series_set_categories(cs, kSheetName, lxw_row_t(s.categories.row1 - 1),
                                            lxw_col_t(s.categories.col1 - 1), lxw_row_t(s.categories.row2 - 1),
                                            lxw_col_t(s.categories.col2 - 1));
            chart_series_set_values(cs, kSheetName, lxw_row_t(s.values.row1 - 1), lxw_col_t(s.values.col1 - 1),
                                    lxw_row_t(s.values.row2 - 1), lxw_col_t(s.values.col2 - 1));
            if (s.name.isValid())
                chart_series_set_name_range(cs, kSheetName, lxw_row_t(s.name.row1 - 1), lxw_col_t(s.name.col1 - 1));
        }
        if (!chart.title.isEmpty()) chart_title_set_name(ch, utf8(chart.title));
        chart_legend_set_position(ch, legendOf(chart.legend));
        // The category axis is the chart's x axis and the value axis its y axis.
        const std::pair<lxw_chart_axis*, const ChartAxis*> axes[] = {{ch->x_axis, &chart.categoryAxis},
                                                                     {ch->y_axis, &chart.valueAxis}};
        for (const auto& [axis, axisDef] : axes) {
            if (!axisDef->title.isEmpty()) chart_axis_set_name(axis, utf8(axisDef->title));
            if (!axisDef->numberFormat.isEmpty()) chart_axis_set_num_format(axis, utf8(axisDef->numberFormat));
            // A font is set only when a name or size is given; otherwise the axis keeps the
            // library's font.
            if (!axisDef->fontName.isEmpty() || axisDef->fontSize > 0) {
                lxw_chart_font font{};
                if (!axisDef->fontName.isEmpty()) font.name = const_cast<char*>(utf8(axisDef->fontName));
                font.size = axisDef->fontSize;
                chart_axis_set_num_font(axis, &font);
            }
        }
        if (chart.borderColor.isValid()) {
            lxw_chart_line line{};
            // The writer reads 0 as "no colour": black has a value of its own.
            const lxw_color_t rgb = chart.borderColor.rgb() & 0xFFFFFF;
            // Pure black (0) is sent as the library's black constant, so it is not taken as no
            // colour.
            line.color = rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : rgb;
            line.width = float(chart.borderWidth);
            chart_chartarea_set_line(ch, &line);
        }
        if (chart.onChartSheet) {
            lxw_chartsheet* cs =
                workbook_add_chartsheet(wb, chart.sheetName.isEmpty() ? nullptr : utf8(chart.sheetName));
            if (!cs) {
                // A failed chart sheet is reported as a duplicate sheet name, and later charts are
                // not added.
                err = LXW_ERROR_SHEETNAME_ALREADY_USED;
                break;
            }
            check(chartsheet_set_chart(cs, ch));
            lastChartSheet = cs;
        } else {
            lxw_chart_options o{};
            // The sizes are scales of the library's default chart of 480 by 288 pixels: widthPx
            // 960 gives x_scale 2.
            o.x_scale = chart.widthPx / 480.0;
            o.y_scale = chart.heightPx / 288.0;
            check(
                worksheet_insert_chart_opt(ws, lxw_row_t(chart.anchorRow - 1), lxw_col_t(chart.anchorCol - 1), ch, &o));
        }
    }
    // A chart added on its own sheet is what the user sees first.
    if (lastChartSheet) chartsheet_activate(lastChartSheet);
}

// Column widths, panes and charts, then the file.
void XlsxSpreadsheetWriter::Impl::close() {
    if (!wb) throw Error(kErrWriter, QStringLiteral("The workbook is already written"));
    // Widths, panes and charts are added only when no error came before; the file is closed in any
    // case.
    if (ws && err == LXW_NO_ERROR) {
        // Streamed autofit results go into widths, overriding earlier widths of the same columns.
        for (const Fit& fit : fits) setWidths(fit.range, fit.best);
        for (const auto& [col, width] : widths)
            check(worksheet_set_column(ws, lxw_col_t(col - 1), lxw_col_t(col - 1), width, nullptr));
        // Freezing at A1 would keep nothing in view, so (1, 1) and never-set panes are skipped.
        if (freezeRow > 0 && (freezeRow > 1 || freezeCol > 1))
            worksheet_freeze_panes(ws, lxw_row_t(freezeRow - 1), lxw_col_t(freezeCol - 1));
        addCharts();
    }
    const lxw_error closed = workbook_close(wb);
    // Cleared before any throw, so a second close() or streamed cell reports the workbook as
    // already written, and the destructor leaves the file alone.
    wb = nullptr;
    ws = nullptr;
    if (err == LXW_NO_ERROR) err = closed;
    if (err != LXW_NO_ERROR) {
        // A failed write leaves no partial file behind.
        QFile::remove(path);
        throw Error(kErrWriter, QStringLiteral("Cannot write %1: %2").arg(path, QString::fromUtf8(lxw_strerror(err))));
    }
}

void XlsxSpreadsheetWriter::show() {
    // A streamed workbook already has its file. Otherwise a fresh temporary file is made and
    // saveAs writes the whole workbook to it.
    const QString file = d->streaming ? d->path : newExportFile();
    try {
        if (d->streaming) d->close();
        else saveAs(file);
    } catch (...) {
        // A half-written file is removed before the error goes on to the caller.
        QFile::remove(file);
        throw;
    }
    const QDateTime exported = QDateTime::currentDateTime();
    if (!ui::prompt().openDocument(file, /*asNewDocument*/ true)) {
        // Nothing could show it: the workbook stays where the user finds it again.
        throw keptError(keepWorkbook(file));
    }
    // A program that ran on past its wait may still fail without showing it (xdg-open
    // slow to find no program): the same then, told when it happens.
    ui::whenShowingFails(file, [file, exported] { ui::ShowError(keptError(keepWorkbook(file, exported))); });
}

QString keptWorkbooksFolder() { return settings::dataFolder() + QStringLiteral("/exports"); }

QString keepWorkbook(const QString& path, const QDateTime& exported) {
    // Moves a workbook that no program showed into the kept folder under an export- name from the
    // export time. A taken name gets -2, -3 and so on. When the folder cannot be made or the file
    // moved, it stays where it was and that path is returned.
    const QDir dir(keptWorkbooksFolder());
    if (!platform::makeOwnerFolder(dir.path())) return path;
    const QString stem = QStringLiteral("export-") + exported.toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString target = dir.filePath(stem + QStringLiteral(".xlsx"));
    for (int n = 2; QFileInfo::exists(target); ++n) target = dir.filePath(stem + QStringLiteral("-%1.xlsx").arg(n));
    // A rename first; when it fails, a copy and removal of the original. Either way the kept file
    // is made the owner's.
    if (QFile::rename(path, target)) {
        platform::keepToOwner(target);
        return target;
    }
    if (QFile::copy(path, target)) {
        QFile::remove(path);
        platform::keepToOwner(target);
        return target;
    }
    return path;
}

// ---- factory ---------------------------------------------------------------------------

namespace {
// Null means the libxlsxwriter writer; a test installs its own factory through setWriterFactory.
WriterFactory* g_factory = nullptr;
}

std::unique_ptr<SpreadsheetWriter> createWriter() {
    if (g_factory) return g_factory->create();
    return std::make_unique<XlsxSpreadsheetWriter>();
}

WriterFactory* setWriterFactory(WriterFactory* factory) {
    // Returns the previous factory so a test can put it back; the factory is not deleted here.
    WriterFactory* old = g_factory;
    g_factory = factory;
    return old;
}

}  // namespace spreadsheet
