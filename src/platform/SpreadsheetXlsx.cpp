#include "platform/SpreadsheetXlsx.h"

#include <xlsxwriter.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>
#include <map>
#include <vector>

#include "platform/OwnerOnly.h"
#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "platform/SpreadsheetWriterFactory.h"

namespace spreadsheet {

namespace {

constexpr uint32_t kNoCell = 0xFFFFFFFFu;
constexpr uint32_t kNumberFlag = 0x80000000u;
const char* const kSheetName = "Sheet1";

// Texts live in 1 MB blocks that never move; a cell holds block and offset in 32 bits.
class TextArena {
public:
    static constexpr int kBlockBits = 20;
    static constexpr uint32_t kBlockSize = 1u << kBlockBits;
    static constexpr size_t kMaxBlocks = 4096;

    // Room for n bytes (n <= kBlockSize); becomes used by commit().
    uint32_t reserve(uint32_t n) {
        if (used_ + n > kBlockSize) {
            if (blocks_.size() >= kMaxBlocks) throw Error(kErrWriter, QStringLiteral("The workbook is too large"));
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
            used_ = 0;
        }
        return uint32_t(blocks_.size() - 1) << kBlockBits | used_;
    }
    void commit(uint32_t n) { used_ += n; }
    char* at(uint32_t off) { return blocks_[off >> kBlockBits].get() + (off & (kBlockSize - 1)); }
    const char* at(uint32_t off) const { return blocks_[off >> kBlockBits].get() + (off & (kBlockSize - 1)); }

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    uint32_t used_ = kBlockSize;
};

struct CellRef {
    uint32_t off = kNoCell;
    uint32_t len = 0;  // bytes of text without the closing NUL, or kNumberFlag
    bool empty() const { return off == kNoCell; }
    bool isNumber() const { return len == kNumberFlag; }
};

struct Row {
    std::vector<CellRef> cells;  // by column - 1
};

enum class Attr : uint8_t { FontName, FontSize, Bold, Align, Wrap, FontColor, Fill };

struct FormatOp {
    Range range;
    Attr attr;
    double value;  // font: index into fontNames; bool and enum as numbers; colours as
                   // 0xRRGGBB, -1 for none
};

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
    StyleTable() { intern(Style{}); }
    int intern(const Style& s) {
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

void apply(Style& s, const FormatOp& op) {
    switch (op.attr) {
    case Attr::FontName: s.font = int(op.value); break;
    case Attr::FontSize: s.size = op.value; break;
    case Attr::Bold: s.bold = op.value != 0; break;
    case Attr::Align: s.align = HAlign(int(op.value)); break;
    case Attr::Wrap: s.wrap = op.value != 0; break;
    case Attr::FontColor: s.fontColor = int(op.value); break;
    case Attr::Fill: s.fill = int(op.value); break;
    }
}

// Walks the rows downwards and answers the style of each cell from the formatting
// operations that cover it, in the order they were made. Only the operations covering
// the current row are looked at, and a column's answer is kept until that set changes.
class StyleSweep {
public:
    StyleSweep(const std::vector<FormatOp>& ops, StyleTable& table) : ops_(ops), table_(table) {
        order_.resize(ops.size());
        for (size_t i = 0; i < ops.size(); ++i) order_[i] = int(i);
        std::stable_sort(order_.begin(), order_.end(),
                         [&](int a, int b) { return ops_[a].range.row1 < ops_[b].range.row1; });
    }

    // Rows must come in increasing order.
    void seek(int row) {
        bool changed = false;
        const auto end =
            std::remove_if(active_.begin(), active_.end(), [&](int i) { return ops_[i].range.row2 < row; });
        if (end != active_.end()) {
            active_.erase(end, active_.end());
            changed = true;
        }
        while (next_ < order_.size() && ops_[order_[next_]].range.row1 <= row) {
            const int i = order_[next_++];
            if (ops_[i].range.row2 >= row) {
                active_.push_back(i);
                changed = true;
            }
        }
        if (changed) {
            std::sort(active_.begin(), active_.end());
            ++version_;
        }
    }

    int styleAt(int col) {
        if (size_t(col) >= cache_.size()) {
            cache_.resize(col + 1, 0);
            cacheVersion_.resize(col + 1, 0);
        }
        if (cacheVersion_[col] == version_) return cache_[col];
        Style s;
        for (int i : active_) {
            const FormatOp& op = ops_[i];
            if (col >= op.range.col1 && col <= op.range.col2) apply(s, op);
        }
        cache_[col] = table_.intern(s);
        cacheVersion_[col] = version_;
        return cache_[col];
    }

private:
    const std::vector<FormatOp>& ops_;
    StyleTable& table_;
    std::vector<int> order_;
    size_t next_ = 0;
    std::vector<int> active_;
    uint32_t version_ = 1;
    std::vector<int> cache_;
    std::vector<uint32_t> cacheVersion_;
};

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD and NUL is dropped (it would end
// the text). out must hold 3 bytes per UTF-16 unit.
size_t toUtf8(const char16_t* s, qsizetype n, char* out) {
    char* o = out;
    for (qsizetype i = 0; i < n; ++i) {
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
    return size_t(o - out);
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// "_x0041_" in a cell is read back as the character it names; such a literal text needs
// its underscore written as "_x005F_" to survive.
bool escapeAt(const char* p, const char* end) {
    return end - p >= 7 && p[0] == '_' && (p[1] == 'x' || p[1] == 'X') && isHex(p[2]) && isHex(p[3]) && isHex(p[4]) &&
           isHex(p[5]) && p[6] == '_';
}

bool needsUnderscoreEscape(const char* p, size_t n) {
    const char* end = p + n;
    for (const char* q = p; (q = static_cast<const char*>(std::memchr(q, '_', size_t(end - q)))); ++q)
        if (escapeAt(q, end)) return true;
    return false;
}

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
    TextArena arena;
    std::vector<Row> rows;
    int widthHint = 0;  // cells reserved for a new row: the widest column so far
    int minRow = 0, minCol = 0, maxRow = 0, maxCol = 0;

    std::vector<FormatOp> ops;
    std::vector<QString> fontNames;
    StyleTable styles;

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

    void put(int row, int col, CellRef ref) {
        if (rows.size() < size_t(row)) rows.resize(size_t(row));
        auto& cells = rows[size_t(row - 1)].cells;
        if (cells.size() < size_t(col)) {
            if (cells.capacity() < size_t(col)) cells.reserve(size_t(std::max(col, widthHint)));
            cells.resize(size_t(col));
        }
        cells[size_t(col - 1)] = ref;
        if (ref.empty()) return;
        widthHint = std::max(widthHint, col);
        bound(row, col);
    }

    CellRef storeText(const QString& text) {
        const qsizetype n = text.size();
        const uint32_t room = uint32_t(n) * 3 + 1;
        const uint32_t off = arena.reserve(room);
        return storeUtf8(off, toUtf8(reinterpret_cast<const char16_t*>(text.utf16()), n, arena.at(off)));
    }

    CellRef storeText(const char* utf8, size_t n) {
        const uint32_t off = arena.reserve(uint32_t(n) + 1);
        if (n) std::memcpy(arena.at(off), utf8, n);
        return storeUtf8(off, n);
    }

    // The text of len bytes just put at off, escaped where it must be, made used.
    CellRef storeUtf8(uint32_t off, size_t len) {
        char* p = arena.at(off);
        if (len == 0) return {};
        if (needsUnderscoreEscape(p, len)) {
            const std::string esc = escapeUnderscores(p, len);
            off = arena.reserve(uint32_t(esc.size() + 1));
            p = arena.at(off);
            std::memcpy(p, esc.data(), esc.size());
            len = esc.size();
        }
        p[len] = '\0';
        arena.commit(uint32_t(len + 1));
        return {off, uint32_t(len)};
    }

    CellRef storeNumber(double v) {
        const uint32_t off = arena.reserve(sizeof v);
        std::memcpy(arena.at(off), &v, sizeof v);
        arena.commit(sizeof v);
        return {off, kNumberFlag};
    }

    double number(CellRef ref) const {
        double v;
        std::memcpy(&v, arena.at(ref.off), sizeof v);
        return v;
    }

    int units(CellRef ref) const {
        if (ref.isNumber()) return numberUnits(number(ref));
        return displayUnits(arena.at(ref.off), ref.len);
    }

    void addOp(const Range& r, Attr attr, double value) { ops.push_back({r, attr, value}); }

    // The length of the number as "%.11g" writes it; whole numbers of up to eleven
    // digits (most of what a grid holds) counted without the printf.
    static int numberUnits(double v) {
        if (std::fabs(v) < 1e11 && v == std::trunc(v)) {
            uint64_t n = uint64_t(std::fabs(v));
            int digits = 1;
            while (n >= 10) n /= 10, ++digits;
            return digits + (std::signbit(v) ? 1 : 0);
        }
        char buf[32];
        return std::snprintf(buf, sizeof buf, "%.11g", v);
    }
    static double fitWidth(const Style& st, int units) {
        const double scale = (st.size > 0 ? st.size : kDefaultFontSize) / kDefaultFontSize;
        return units * scale * (st.bold ? 1.1 : 1.0) + 1.0;
    }
    void setWidths(const Range& range, const std::vector<double>& best) {
        for (size_t i = 0; i < best.size(); ++i)
            if (best[i] >= 0) widths[range.col1 + int(i)] = std::min(255.0, std::ceil(best[i] * 4) / 4);
    }

    void autofit(const Range& range) {
        const int lastCol = std::min(range.col2, maxCol);
        const int lastRow = std::min(range.row2, int(rows.size()));
        if (lastCol < range.col1) return;
        std::vector<double> best(size_t(lastCol - range.col1 + 1), -1);
        StyleSweep sweep(ops, styles);
        for (int r = range.row1; r <= lastRow; ++r) {
            const auto& cells = rows[size_t(r - 1)].cells;
            const int end = std::min(lastCol, int(cells.size()));
            if (end < range.col1) continue;
            sweep.seek(r);
            for (int c = range.col1; c <= end; ++c) {
                const CellRef ref = cells[size_t(c - 1)];
                if (ref.empty()) continue;
                double& b = best[size_t(c - range.col1)];
                b = std::max(b, fitWidth(styles[sweep.styleAt(c)], units(ref)));
            }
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
    std::unique_ptr<StyleSweep> sweep;
    size_t sweepOps = 0;
    int sweepRow = 0;
    struct Fit {
        Range range;
        std::vector<double> best;
    };
    std::vector<Fit> fits;
    std::string buf;

    void check(lxw_error e) {
        if (e != LXW_NO_ERROR && err == LXW_NO_ERROR) err = e;
    }
    const char* utf8(const QString& s) { return keep.emplace_back(s.toUtf8()).constData(); }
    void open(const QString& file);
    lxw_format* formatOf(int styleIndex);
    void writeStored();
    void streamText(int row, int col, size_t len);
    void streamCell(int row, int col, const char* text, size_t len, const double* number);
    void addCharts();
    void close();
    void write(const QString& file) {
        open(file);
        writeStored();
        close();
    }
};

XlsxSpreadsheetWriter::XlsxSpreadsheetWriter() : d(std::make_unique<Impl>()) {}
XlsxSpreadsheetWriter::~XlsxSpreadsheetWriter() {
    // A streamed workbook given up half-way leaves no file behind.
    if (d->wb) {
        workbook_close(d->wb);
        QFile::remove(d->path);
    }
}

Range XlsxSpreadsheetWriter::usedRange() const {
    if (d->maxRow == 0) return Range::cell(1, 1);
    return Range(d->minRow, d->minCol, d->maxRow, d->maxCol);
}

void XlsxSpreadsheetWriter::doSetText(int row, int col, const QString& text) {
    if (!d->streaming) {
        d->put(row, col, d->storeText(text));
        return;
    }
    const qsizetype n = text.size();
    if (d->buf.size() < size_t(n) * 3 + 1) d->buf.resize(size_t(n) * 3 + 1);
    d->streamText(row, col, toUtf8(reinterpret_cast<const char16_t*>(text.utf16()), n, d->buf.data()));
}

void XlsxSpreadsheetWriter::doSetTextUtf8(int row, int col, const char* utf8, qsizetype size) {
    const size_t n = size_t(size);
    if (!d->streaming) {
        d->put(row, col, d->storeText(utf8, n));
        return;
    }
    if (d->buf.size() < n + 1) d->buf.resize(n + 1);
    if (n) std::memcpy(d->buf.data(), utf8, n);
    d->streamText(row, col, n);
}

// The text of len bytes in buf, escaped where it must be.
void XlsxSpreadsheetWriter::Impl::streamText(int row, int col, size_t len) {
    if (len == 0) return;
    if (needsUnderscoreEscape(buf.data(), len)) {
        const std::string esc = escapeUnderscores(buf.data(), len);
        streamCell(row, col, esc.c_str(), esc.size(), nullptr);
        return;
    }
    buf[len] = '\0';
    streamCell(row, col, buf.data(), len, nullptr);
}

void XlsxSpreadsheetWriter::doSetNumber(int row, int col, double value) {
    if (d->streaming) d->streamCell(row, col, nullptr, 0, &value);
    else d->put(row, col, d->storeNumber(value));
}

void XlsxSpreadsheetWriter::doSetFontName(const Range& range, const QString& name) {
    auto it = std::find(d->fontNames.begin(), d->fontNames.end(), name);
    if (it == d->fontNames.end()) it = d->fontNames.insert(d->fontNames.end(), name);
    d->addOp(range, Attr::FontName, double(it - d->fontNames.begin()));
}

void XlsxSpreadsheetWriter::doSetFontSize(const Range& range, double points) {
    d->addOp(range, Attr::FontSize, points);
}

void XlsxSpreadsheetWriter::doSetBold(const Range& range, bool bold) { d->addOp(range, Attr::Bold, bold); }

void XlsxSpreadsheetWriter::doSetHorizontalAlignment(const Range& range, HAlign align) {
    d->addOp(range, Attr::Align, double(int(align)));
}

void XlsxSpreadsheetWriter::doSetWrapText(const Range& range, bool wrap) { d->addOp(range, Attr::Wrap, wrap); }

void XlsxSpreadsheetWriter::doSetFontColor(const Range& range, const QColor& color) {
    d->addOp(range, Attr::FontColor, color.isValid() ? double(color.rgb() & 0xFFFFFF) : -1.0);
}

void XlsxSpreadsheetWriter::doSetFillColor(const Range& range, const QColor& color) {
    d->addOp(range, Attr::Fill, color.isValid() ? double(color.rgb() & 0xFFFFFF) : -1.0);
}

void XlsxSpreadsheetWriter::doFreezePanes(int row, int col) {
    d->freezeRow = row;
    d->freezeCol = col;
}

void XlsxSpreadsheetWriter::doAutofitColumns(const Range& range) {
    if (d->streaming) d->fits.push_back({range, std::vector<double>(size_t(range.columnCount()), -1)});
    else d->autofit(range);
}

void XlsxSpreadsheetWriter::doAddChart(const Chart& chart) { d->charts.append(chart); }

namespace {

// A new file for an export to open: hrms-export-*.xlsx in the temporary folder, where
// exports older than a day (only needed while the program loaded them) are cleared away.
QString newExportFile() {
    const QDir tmp(QDir::tempPath());
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    for (const QFileInfo& fi : tmp.entryInfoList({QStringLiteral("hrms-export-*.xlsx")}, QDir::Files))
        if (fi.lastModified() < dayAgo) QFile::remove(fi.absoluteFilePath());
    QTemporaryFile f(tmp.filePath(QStringLiteral("hrms-export-XXXXXX.xlsx")));
    f.setAutoRemove(false);
    if (!f.open()) throw Error(kErrWriter, QStringLiteral("Cannot create a file in %1").arg(tmp.path()));
    QString path = f.fileName();
    f.close();
    return path;
}

}  // namespace

void XlsxSpreadsheetWriter::doStreamRows() {
    d->open(newExportFile());
    d->streaming = true;
}

void XlsxSpreadsheetWriter::saveAs(const QString& path) {
    if (!d->streaming) {
        d->write(path);
        return;
    }
    d->close();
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
    options.constant_memory = LXW_TRUE;
    wb = workbook_new_opt(name.constData(), &options);
    if (!wb) throw Error(kErrWriter, QStringLiteral("Cannot create %1").arg(file));
    ws = workbook_add_worksheet(wb, kSheetName);
    if (!ws) err = LXW_ERROR_CREATING_TMPFILE;
}

// One format per distinct style, made when first needed.
lxw_format* XlsxSpreadsheetWriter::Impl::formatOf(int styleIndex) {
    if (styleIndex == 0) return nullptr;
    if (size_t(styleIndex) >= formats.size()) formats.resize(size_t(styleIndex) + 1, nullptr);
    lxw_format*& f = formats[size_t(styleIndex)];
    if (!f) {
        const Style& st = styles[styleIndex];
        f = workbook_add_format(wb);
        if (st.font >= 0) format_set_font_name(f, utf8(fontNames[size_t(st.font)]));
        if (st.size > 0) format_set_font_size(f, st.size);
        if (st.bold) format_set_bold(f);
        if (st.align != HAlign::General) format_set_align(f, alignOf(st.align));
        if (st.wrap) format_set_text_wrap(f);
        if (st.fontColor >= 0) format_set_font_color(f, lxw_color_t(st.fontColor));
        if (st.fill >= 0) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxw_color_t(st.fill));
        }
    }
    return f;
}

void XlsxSpreadsheetWriter::Impl::writeStored() {
    if (!ws) return;
    StyleSweep rowSweep(ops, styles);
    for (size_t r = 0; r < rows.size() && err == LXW_NO_ERROR; ++r) {
        const auto& cells = rows[r].cells;
        if (cells.empty()) continue;
        rowSweep.seek(int(r + 1));
        for (size_t c = 0; c < cells.size(); ++c) {
            const CellRef ref = cells[c];
            if (ref.empty()) continue;
            lxw_format* f = formatOf(rowSweep.styleAt(int(c + 1)));
            if (ref.isNumber()) check(worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), number(ref), f));
            else check(worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), arena.at(ref.off), f));
        }
    }
}

void XlsxSpreadsheetWriter::Impl::streamCell(int row, int col, const char* text, size_t len, const double* value) {
    if (!wb) throw Error(kErrWriter, QStringLiteral("The workbook is already written"));
    if (!sweep || sweepOps != ops.size()) {
        sweep = std::make_unique<StyleSweep>(ops, styles);
        sweepOps = ops.size();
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
        if (units < 0) units = value ? numberUnits(*value) : displayUnits(text, len);
        double& b = fit.best[size_t(col - fit.range.col1)];
        b = std::max(b, fitWidth(styles[si], units));
    }
    lxw_format* f = formatOf(si);
    if (value) check(worksheet_write_number(ws, lxw_row_t(row - 1), lxw_col_t(col - 1), *value, f));
    else check(worksheet_write_string(ws, lxw_row_t(row - 1), lxw_col_t(col - 1), text, f));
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
        const std::pair<lxw_chart_axis*, const ChartAxis*> axes[] = {{ch->x_axis, &chart.categoryAxis},
                                                                     {ch->y_axis, &chart.valueAxis}};
        for (const auto& [axis, axisDef] : axes) {
            if (!axisDef->title.isEmpty()) chart_axis_set_name(axis, utf8(axisDef->title));
            if (!axisDef->numberFormat.isEmpty()) chart_axis_set_num_format(axis, utf8(axisDef->numberFormat));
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
            line.color = rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : rgb;
            line.width = float(chart.borderWidth);
            chart_chartarea_set_line(ch, &line);
        }
        if (chart.onChartSheet) {
            lxw_chartsheet* cs =
                workbook_add_chartsheet(wb, chart.sheetName.isEmpty() ? nullptr : utf8(chart.sheetName));
            if (!cs) {
                err = LXW_ERROR_SHEETNAME_ALREADY_USED;
                break;
            }
            check(chartsheet_set_chart(cs, ch));
            lastChartSheet = cs;
        } else {
            lxw_chart_options o{};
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
    if (ws && err == LXW_NO_ERROR) {
        for (const Fit& fit : fits) setWidths(fit.range, fit.best);
        for (const auto& [col, width] : widths)
            check(worksheet_set_column(ws, lxw_col_t(col - 1), lxw_col_t(col - 1), width, nullptr));
        if (freezeRow > 0 && (freezeRow > 1 || freezeCol > 1))
            worksheet_freeze_panes(ws, lxw_row_t(freezeRow - 1), lxw_col_t(freezeCol - 1));
        addCharts();
    }
    const lxw_error closed = workbook_close(wb);
    wb = nullptr;
    ws = nullptr;
    if (err == LXW_NO_ERROR) err = closed;
    if (err != LXW_NO_ERROR) {
        QFile::remove(path);
        throw Error(kErrWriter, QStringLiteral("Cannot write %1: %2").arg(path, QString::fromUtf8(lxw_strerror(err))));
    }
}

void XlsxSpreadsheetWriter::show() {
    const QString file = d->streaming ? d->path : newExportFile();
    try {
        if (d->streaming) d->close();
        else saveAs(file);
    } catch (...) {
        QFile::remove(file);
        throw;
    }
    if (!ui::prompt().openDocument(file, /*asNewDocument*/ true)) {
        // Nothing could show it: the workbook stays where the user finds it again.
        const QString kept = keepWorkbook(file);
        throw Error(kErrNoProgram,
                    noProgramError().description() +
                        QStringLiteral(". The workbook is kept as %1").arg(QDir::toNativeSeparators(kept)));
    }
}

QString keptWorkbooksFolder() { return settings::dataFolder() + QStringLiteral("/exports"); }

QString keepWorkbook(const QString& path) {
    const QDir dir(keptWorkbooksFolder());
    if (!platform::makeOwnerFolder(dir.path())) return path;
    const QString stem =
        QStringLiteral("export-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString target = dir.filePath(stem + QStringLiteral(".xlsx"));
    for (int n = 2; QFileInfo::exists(target); ++n) target = dir.filePath(stem + QStringLiteral("-%1.xlsx").arg(n));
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
WriterFactory* g_factory = nullptr;
}

std::unique_ptr<SpreadsheetWriter> createWriter() {
    if (g_factory) return g_factory->create();
    return std::make_unique<XlsxSpreadsheetWriter>();
}

WriterFactory* setWriterFactory(WriterFactory* factory) {
    WriterFactory* old = g_factory;
    g_factory = factory;
    return old;
}

}  // namespace spreadsheet
