/*
 * Checks each public writer call and passes it to the backend's protected do* method. Bad
 * arguments throw Error with kErrWriter before the backend sees them. Two fields are shared by all
 * calls: streaming_, set once by streamRows(), and lastRow_, the bottom-most row written so far.
 * In streaming mode rowWritten() refuses a cell above lastRow_, and formatting() refuses a range
 * reaching up to it. setValue() and setValueUtf8() choose between a number and a text with
 * isPlainNumber(). setValueUtf8() hands the bytes on unconverted only when cleanUtf8() says a
 * round trip through QString would leave them unchanged.
 */
#include "platform/SpreadsheetWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace spreadsheet {

// ---- argument checks ------------------------------------------------------------------

namespace {

// Every check in this file ends here, so each failure carries kErrWriter and a message naming the
// bad value; [[noreturn]] lets a check end its branch with it.
[[noreturn]] void fail(const QString& what) { throw Error(kErrWriter, what); }

void checkCell(int row, int col) {
    // Both bounds are 1-based and inclusive: row 0 or column 0 is outside, and so is anything past
    // kMaxRows or kMaxColumns.
    if (row < 1 || row > kMaxRows || col < 1 || col > kMaxColumns)
        fail(QStringLiteral("Cell (%1, %2) is outside the sheet").arg(row).arg(col));
}

void checkRange(const Range& r) {
    if (!r.isValid())
        fail(QStringLiteral("Range (%1, %2)-(%3, %4) is outside the sheet")
                 .arg(r.row1)
                 .arg(r.col1)
                 .arg(r.row2)
                 .arg(r.col2));
}

// A one-cell range counts as a line, since it is both one row and one column.
bool isLine(const Range& r) { return r.isValid() && (r.rowCount() == 1 || r.columnCount() == 1); }

// Rejects a bad chart before the backend sees it: the series count must be 1 to kMaxChartSeries.
// Each series' values, categories and name are checked, then both axis font sizes and the border
// width when a border colour is set. Last come the sheet name for a chart sheet, or the anchor
// cell and pixel size for an embedded chart.
void checkChart(const Chart& chart) {
    if (chart.series.isEmpty()) fail(QStringLiteral("The chart has no series"));
    if (chart.series.size() > kMaxChartSeries)
        fail(QStringLiteral("A chart cannot have more than %1 series").arg(kMaxChartSeries));
    for (const ChartSeries& s : chart.series) {
        if (!isLine(s.values))
            fail(QStringLiteral("Chart values %1 are not one row or one column").arg(s.values.toA1()));
        // A default-constructed Range means the series has no categories (and below, no name); any
        // other range must be a valid line, or one cell for the name.
        if (s.categories != Range() && !isLine(s.categories))
            fail(QStringLiteral("Chart categories %1 are not one row or one column").arg(s.categories.toA1()));
        if (s.name != Range() && !(s.name.isValid() && s.name.rowCount() == 1 && s.name.columnCount() == 1))
            fail(QStringLiteral("A chart series name must be one cell"));
    }
    // A font size of 0 passes here, as does anything up to 409 points.
    for (const ChartAxis* a : {&chart.categoryAxis, &chart.valueAxis})
        if (a->fontSize < 0 || a->fontSize > 409) fail(QStringLiteral("Bad font size %1").arg(a->fontSize));
    // The width is checked only when a border colour is set; a valid colour with width 0 is
    // rejected, and without a colour the width is ignored.
    if (chart.borderColor.isValid() && !(chart.borderWidth > 0 && chart.borderWidth <= 1584))
        fail(QStringLiteral("Bad border width %1").arg(chart.borderWidth));
    if (chart.onChartSheet) {
        // An empty chart sheet name passes these checks; a non-empty one must be at most 31
        // characters and contain none of these characters.
        static const QString bad = QStringLiteral("[]:*?/\\");
        if (chart.sheetName.size() > 31) fail(QStringLiteral("Sheet name too long: %1").arg(chart.sheetName));
        for (const QChar ch : chart.sheetName)
            if (bad.contains(ch)) fail(QStringLiteral("Bad sheet name: %1").arg(chart.sheetName));
    } else {
        checkCell(chart.anchorRow, chart.anchorCol);
        if (chart.widthPx < 1 || chart.heightPx < 1) fail(QStringLiteral("Bad chart size"));
    }
}

// A plain decimal number without leading zeros and of at most 15 digits (s: QChar or
// char units).
template <typename Ch>
bool isPlainNumber(const Ch* s, qsizetype n) {
    auto digit = [&](qsizetype i) { return s[i] >= Ch('0') && s[i] <= Ch('9'); };
    qsizetype i = 0;
    int digits = 0;
    if (i < n && s[i] == Ch('-')) ++i;
    const qsizetype intStart = i;
    while (i < n && digit(i)) ++i, ++digits;
    const qsizetype intLen = i - intStart;
    if (intLen == 0) return false;
    // Traces: "-3.5" passes with two digits, and so do "0.25" and "-0". "007" fails on its leading
    // zero, "12." on its empty fraction, and "1e5" because i stops before n.
    if (intLen > 1 && s[intStart] == Ch('0')) return false;
    if (i < n && s[i] == Ch('.')) {
        ++i;
        const qsizetype fracStart = i;
        while (i < n && digit(i)) ++i, ++digits;
        if (i == fracStart) return false;
    }
    // Digits of both parts are counted together, so "1234567890.123456" (16 digits) stays text; 15
    // is as many decimal digits as a double is sure to keep.
    return i == n && digits <= 15;
}

// Well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF) without NUL:
// what QString::fromUtf8() and back gives unchanged.
bool cleanUtf8(const char* p, qsizetype n) {
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    // The high bit of every byte, and 1 in every byte, for testing eight bytes as one word.
    constexpr uint64_t kHigh = 0x8080808080808080ull, kOnes = 0x0101010101010101ull;
    for (qsizetype i = 0; i < n;) {
        // Eight letters at a time while they are ASCII without NUL.
        if (n - i >= 8) {
            uint64_t w;
            std::memcpy(&w, s + i, 8);
            // w's own high bits flag a non-ASCII byte, and (w - kOnes) & ~w sets the high bit of a
            // zero byte. For a NUL byte, 0x00 - 0x01 borrows to 0xFF, and 0xFF & ~0x00 keeps 0x80.
            // For 'A' (0x41), 0x40 & 0xBE has no high bit. Either flag sends the block to the
            // byte-by-byte path.
            if (((w | ((w - kOnes) & ~w)) & kHigh) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char b = s[i];
        if (b < 0x80) {
            if (b == 0) return false;
            ++i;
            continue;
        }
        int more;
        // The second byte's bounds depend on the lead byte. After E0 it must be A0-BF, so no
        // overlong form. After ED it must be 80-9F, so no surrogate. After F0 it must be 90-BF,
        // and after F4 80-8F, so nothing above U+10FFFF. Leads C0, C1 and F5 upwards are refused
        // outright.
        unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
        if (b >= 0xC2 && b <= 0xDF) more = 1;
        else if (b >= 0xE0 && b <= 0xEF) more = 2, lo = b == 0xE0 ? 0xA0 : 0x80, hi = b == 0xED ? 0x9F : 0xBF;
        else if (b >= 0xF0 && b <= 0xF4) more = 3, lo = b == 0xF0 ? 0x90 : 0x80, hi = b == 0xF4 ? 0x8F : 0xBF;
        else return false;
        // n - i counts the lead byte too, so a lead needing `more` continuation bytes needs more +
        // 1 bytes left.
        if (n - i <= more) return false;
        if (s[i + 1] < lo || s[i + 1] > hi) return false;
        for (int k = 2; k <= more; ++k)
            if ((s[i + k] & 0xC0) != 0x80) return false;
        i += more + 1;
    }
    return true;
}

}  // namespace

void SpreadsheetWriter::streamRows() {
    // lastRow_ becomes positive with the first cell written, so streamRows() after any cell
    // throws; a second call before any cell returns quietly.
    if (lastRow_ > 0) fail(QStringLiteral("The rows can stream only before the first cell is written"));
    if (streaming_) return;
    // doStreamRows() runs before streaming_ is set, so if it throws the writer stays in the
    // default mode.
    doStreamRows();
    streaming_ = true;
}

void SpreadsheetWriter::rowWritten(int row) {
    // Only streaming enforces the order; rows within the current bottom row may come in any column
    // order, since row == lastRow_ passes.
    if (streaming_ && row < lastRow_)
        fail(QStringLiteral("Row %1 comes after row %2 in a sheet written top to bottom").arg(row).arg(lastRow_));
    lastRow_ = std::max(lastRow_, row);
}

void SpreadsheetWriter::formatting(const Range& range) {
    checkRange(range);
    // The test includes the row now being written, so a format must come before the first cell of
    // its top row, not merely before the row ends.
    if (streaming_ && range.row1 <= lastRow_)
        fail(QStringLiteral("%1 is formatted after its rows were written top to bottom").arg(range.toA1()));
}

void SpreadsheetWriter::setText(int row, int col, const QString& text) {
    checkCell(row, col);
    rowWritten(row);
    // left() counts UTF-16 units, so a text longer than kMaxTextLength is cut to exactly that
    // many.
    doSetText(row, col, text.size() > kMaxTextLength ? text.left(kMaxTextLength) : text);
}

void SpreadsheetWriter::setNumber(int row, int col, double value) {
    checkCell(row, col);
    rowWritten(row);
    // The file format has no place for these; keep them readable.
    if (!std::isfinite(value)) doSetText(row, col, QString::number(value));
    else doSetNumber(row, col, value);
}

void SpreadsheetWriter::setValue(int row, int col, const QString& text) {
    // The same number test as the UTF-8 path, here over QChar units.
    if (isPlainNumber(text.constData(), text.size())) setNumber(row, col, text.toDouble());
    else setText(row, col, text);
}

void SpreadsheetWriter::setValueUtf8(int row, int col, const char* utf8, qsizetype size) {
    // Texts to cut or to mend go the long way, so that they come out the same (the
    // conversion also drops a leading byte order mark).
    const bool mark = size >= 3 && std::memcmp(utf8, "\xEF\xBB\xBF", 3) == 0;
    // size counts bytes, so a text over kMaxTextLength bytes may still fit in characters. Sending
    // it through setValue lets setText cut it by characters, exactly as for a QString.
    if (size > kMaxTextLength || mark || !cleanUtf8(utf8, size)) {
        setValue(row, col, QString::fromUtf8(utf8, size));
        return;
    }
    // From here the bytes are valid UTF-8 of at most kMaxTextLength bytes. from_chars reads the
    // digits isPlainNumber accepted, a leading '-' included.
    if (isPlainNumber(utf8, size)) {
        double v = 0;
        std::from_chars(utf8, utf8 + size, v);
        setNumber(row, col, v);
        return;
    }
    // The same checks setText makes, then the bytes go on unconverted: by now they meet
    // doSetTextUtf8's contract of valid UTF-8 without NUL.
    checkCell(row, col);
    rowWritten(row);
    doSetTextUtf8(row, col, utf8, size);
}

// The fallback for backends that keep QStrings: it converts and goes through doSetText.
void SpreadsheetWriter::doSetTextUtf8(int row, int col, const char* utf8, qsizetype size) {
    doSetText(row, col, QString::fromUtf8(utf8, size));
}

void SpreadsheetWriter::setFontName(const Range& range, const QString& name) {
    formatting(range);
    // A name that is empty or only whitespace, or longer than 31 characters, is refused.
    if (name.trimmed().isEmpty() || name.size() > 31) fail(QStringLiteral("Bad font name: %1").arg(name));
    doSetFontName(range, name);
}

void SpreadsheetWriter::setFontSize(const Range& range, double points) {
    formatting(range);
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(points >= 1 && points <= 409)) fail(QStringLiteral("Bad font size %1").arg(points));
    doSetFontSize(range, points);
}

void SpreadsheetWriter::setBold(const Range& range, bool bold) {
    formatting(range);
    doSetBold(range, bold);
}

void SpreadsheetWriter::setHorizontalAlignment(const Range& range, HAlign align) {
    formatting(range);
    doSetHorizontalAlignment(range, align);
}

void SpreadsheetWriter::setWrapText(const Range& range, bool wrap) {
    formatting(range);
    doSetWrapText(range, wrap);
}

void SpreadsheetWriter::setFontColor(const Range& range, const QColor& color) {
    formatting(range);
    doSetFontColor(range, color);
}

void SpreadsheetWriter::setFillColor(const Range& range, const QColor& color) {
    formatting(range);
    doSetFillColor(range, color);
}

void SpreadsheetWriter::freezePanes(int row, int col) {
    // Unlike the formatting calls, freezePanes and addChart do not go through formatting(), so a
    // streamed sheet accepts them at any time.
    checkCell(row, col);
    doFreezePanes(row, col);
}

void SpreadsheetWriter::autofitColumns(const Range& range) {
    formatting(range);
    doAutofitColumns(range);
}

void SpreadsheetWriter::addChart(const Chart& chart) {
    checkChart(chart);
    doAddChart(chart);
}

}  // namespace spreadsheet
