// The first worksheet of an .xlsx workbook (a zip of XML parts), read with minizip and
// QXmlStreamReader. A workbook comes from anyone, so every part is read in blocks with
// a cap on what it may unpack to, a part claiming to unpack far beyond its packed size
// is refused before it is read, and the cells kept are counted against kMaxCells.

#include <minizip/unzip.h>
#include <QFile>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

#include "platform/SheetReader.h"
#include "platform/SpreadsheetRange.h"

namespace spreadsheet {

namespace {

// What one part of the archive may unpack to, and how far beyond its packed size.
constexpr qint64 kMaxPartBytes = 128LL * 1024 * 1024;
// A part larger than kRatioFloor may unpack to at most 200 times its packed size. For example, a
// 10 MiB part packed into 40 KiB is refused, because 40 KiB × 200 is only about 8 MiB.
constexpr qint64 kMaxPackRatio = 200;
constexpr qint64 kRatioFloor = 1024LL * 1024;  // small parts may pack as tightly as they like
// Parts are unpacked through one reused buffer of this size, so reading a part never holds more
// than one block of raw bytes.
constexpr int kBlock = 64 * 1024;
// Texts kept in all (the cells' and the shared ones), in characters.
constexpr qsizetype kMaxTextChars = 16LL * 1024 * 1024;
// The largest row and column a worksheet can address; column 16384 is XFD.
constexpr int kMaxRow = 1048576;
constexpr int kMaxCol = 16384;

// Every refusal leaves by exception, so an Archive on the stack still closes its handle while
// unwinding.
[[noreturn]] void refuse(const QString& path, const QString& why) {
    throw Error(kErrCannotOpen, QStringLiteral("Cannot read the workbook '%1': %2.").arg(path, why));
}

// Owns one minizip handle for the workbook's lifetime; copying is deleted so the handle is closed
// exactly once.
class Archive {
public:
    Archive(const QString& path) : path_(path) {
        h_ = unzOpen(QFile::encodeName(path).constData());
        if (!h_) refuse(path, QStringLiteral("it is not a sound workbook"));
    }
    ~Archive() {
        if (h_) unzClose(h_);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // The 1 asks for a case-sensitive match. A successful locate also makes that entry the current
    // file, which read() depends on.
    bool has(const QString& name) { return unzLocateFile(h_, name.toUtf8().constData(), 1) == UNZ_OK; }

    // Streams a part to sink in blocks; false when the part is missing.
    template <typename Sink>
    bool read(const QString& name, Sink&& sink) {
        if (!has(name)) return false;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(h_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            refuse(path_, QStringLiteral("a part cannot be read"));
        const qint64 packed = qint64(info.compressed_size);
        const qint64 size = qint64(info.uncompressed_size);
        // The declared sizes are checked before anything is unpacked. Parts up to kRatioFloor skip
        // the ratio test, because tiny XML packs very tightly.
        if (size > kMaxPartBytes || (size > kRatioFloor && size > packed * kMaxPackRatio))
            refuse(path_, QStringLiteral("a part unpacks to more than a workbook may hold here"));
        if (unzOpenCurrentFile(h_) != UNZ_OK) refuse(path_, QStringLiteral("a part cannot be unpacked"));
        QByteArray block(kBlock, '\0');
        qint64 total = 0;
        for (;;) {
            // n is the number of bytes produced, 0 at the end of the part, and negative on an
            // error.
            const int n = unzReadCurrentFile(h_, block.data(), kBlock);
            if (n < 0) {
                unzCloseCurrentFile(h_);
                refuse(path_, QStringLiteral("a part is damaged"));
            }
            if (n == 0) break;
            total += n;
            // The declared size is not trusted: what comes out is counted.
            if (total > kMaxPartBytes) {
                unzCloseCurrentFile(h_);
                refuse(path_, QStringLiteral("a part unpacks to more than a workbook may hold here"));
            }
            sink(QByteArrayView(block.constData(), n));
        }
        // A damaged part whose checksum does not match is reported by this close, after all of its
        // bytes have been read.
        if (unzCloseCurrentFile(h_) != UNZ_OK) refuse(path_, QStringLiteral("a part is damaged"));
        return true;
    }

private:
    QString path_;
    unzFile h_ = nullptr;
};

// Runs an XML part through a handler, token by token, as it unpacks (a text may come
// in several pieces).
template <typename Handler>
bool parsePart(Archive& zip, const QString& name, const QString& path, Handler&& onToken) {
    QXmlStreamReader xml;
    // Passes every token available so far to the handler. A PrematureEndOfDocumentError here only
    // means the next block has not arrived yet, and adding data lets the reader go on.
    auto drain = [&] {
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.hasError()) break;
            onToken(xml);
        }
        if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            refuse(path, QStringLiteral("a part is not well-formed"));
    };
    const bool found = zip.read(name, [&](QByteArrayView data) {
        // The bytes are copied into their own QByteArray because the block buffer is overwritten
        // on the next read.
        xml.addData(QByteArray(data.data(), data.size()));
        drain();
    });
    if (!found) return false;
    // Once the last block is in, a leftover premature-end error means the XML itself is cut short.
    if (xml.hasError()) refuse(path, QStringLiteral("a part ends too early"));
    return true;
}

// "BC12" -> column 55, row 12; false for anything else.
bool cellRef(QStringView ref, int* row, int* col) {
    int c = 0, i = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        const char16_t ch = ref[i].toUpper().unicode();
        if (ch < u'A' || ch > u'Z') return false;
        // Letters are read as base 26 with A as 1: B gives 2, then C gives 2*26+3 = 55.
        c = c * 26 + (ch - u'A' + 1);
        if (c > kMaxCol) return false;
        ++i;
    }
    // i == 0 means there were no letters, and i == size means there are no digits after them.
    if (i == 0 || i == ref.size()) return false;
    bool ok = false;
    // Anything after the letters that is not a whole number, such as "12x", fails toInt and is
    // refused.
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || r < 1 || r > kMaxRow) return false;
    *row = r;
    *col = c;
    return true;
}

QString numberText(const QString& raw) {
    bool ok = false;
    const double d = raw.toDouble(&ok);
    if (!ok) return raw;
    // Whole numbers lose their decimal point, so "3.0" becomes "3". Other values keep 15
    // significant digits: "0.1" stays "0.1" and "1e20" becomes "1e+20".
    if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 1e15) return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

class XlsxSheet : public SheetReader {
public:
    explicit XlsxSheet(const QString& path) {
        // The file size is checked before the zip directory is read at all.
        if (QFile(path).size() > kMaxWorkbookBytes)
            refuse(path, QStringLiteral("the file is larger than a workbook may be here"));
        Archive zip(path);
        // The workbook is read first to find the sheet, then the shared strings, since cells refer
        // to shared strings by index. The shared list is dropped once the cells have their own
        // copies.
        const QString sheet = firstSheetPart(zip, path);
        readSharedStrings(zip, path);
        if (!readCells(zip, sheet, path)) refuse(path, QStringLiteral("it has no worksheet"));
        shared_.clear();
        // The sort is stable, so cells written twice at one place keep their document order, which
        // text() relies on.
        std::stable_sort(cells_.begin(), cells_.end(),
                         [](const Cell& a, const Cell& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
    }

    int rowCount() const override { return rows_; }
    int columnCount() const override { return cols_; }
    QString text(int row, int col) const override {
        // Only row and column take part in the comparison; offset and length are placeholders.
        const Cell key{row, col, 0, 0};
        const auto it = std::lower_bound(cells_.begin(), cells_.end(), key, [](const Cell& a, const Cell& b) {
            return a.row != b.row ? a.row < b.row : a.col < b.col;
        });
        // A cell written twice: the last one stands.
        if (it == cells_.end() || it->row != row || it->col != col) return QString();
        auto last = it;
        while (last + 1 != cells_.end() && (last + 1)->row == row && (last + 1)->col == col) ++last;
        return texts_.mid(last->offset, last->length);
    }

private:
    // Each cell keeps its place in one text buffer, so that many small cells stay small.
    struct Cell {
        int row, col;
        int offset, length;  // within kMaxTextChars
    };

    static QString firstSheetPart(Archive& zip, const QString& path) {
        QString rid;
        parsePart(zip, QStringLiteral("xl/workbook.xml"), path, [&](QXmlStreamReader& x) {
            // x.name() is the local name, so the r:id attribute matches "id". The rid check stops
            // at the first sheet that carries one.
            if (rid.isEmpty() && x.isStartElement() && x.name() == QLatin1String("sheet")) {
                for (const auto& a : x.attributes())
                    if (a.name() == QLatin1String("id")) rid = a.value().toString();
            }
        });
        QString target;
        if (!rid.isEmpty()) {
            parsePart(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), path, [&](QXmlStreamReader& x) {
                if (target.isEmpty() && x.isStartElement() && x.name() == QLatin1String("Relationship") &&
                    x.attributes().value(QLatin1String("Id")) == rid)
                    target = x.attributes().value(QLatin1String("Target")).toString();
            });
        }
        // A target starting with "/" is taken from the archive root, and any other from xl/. For
        // example, "worksheets/sheet2.xml" becomes "xl/worksheets/sheet2.xml".
        if (target.startsWith(QLatin1Char('/'))) return target.mid(1);
        // A target containing ".." is not followed, and the usual sheet1.xml is read instead.
        if (!target.isEmpty() && !target.contains(QLatin1String(".."))) return QStringLiteral("xl/") + target;
        return QStringLiteral("xl/worksheets/sheet1.xml");
    }

    void readSharedStrings(Archive& zip, const QString& path) {
        QString current;
        bool inItem = false, inText = false;
        int phonetic = 0;  // phonetic guides are not part of the text
        parsePart(zip, QStringLiteral("xl/sharedStrings.xml"), path, [&](QXmlStreamReader& x) {
            const auto name = x.name();
            if (x.isStartElement()) {
                if (name == QLatin1String("si")) {
                    current.clear();
                    inItem = true;
                } else if (name == QLatin1String("rPh")) {
                    ++phonetic;
                } else if (name == QLatin1String("t")) {
                    // Every <t> in an item outside phonetic runs is joined, so rich-text runs make
                    // one string.
                    inText = inItem && phonetic == 0;
                }
            } else if (x.isEndElement()) {
                if (name == QLatin1String("si") && inItem) {
                    // sharedChars_ adds up every kept item, so the cap covers the whole table as
                    // well as each single text.
                    sharedChars_ += current.size();
                    if (shared_.size() >= kMaxCells || sharedChars_ > kMaxTextChars)
                        refuse(path, QStringLiteral("it holds too many texts"));
                    shared_ << current;
                    inItem = false;
                } else if (name == QLatin1String("rPh")) {
                    // The floor at zero keeps a stray closing tag from leaving the counter
                    // negative and hiding later text.
                    phonetic = std::max(0, phonetic - 1);
                } else if (name == QLatin1String("t")) {
                    inText = false;
                }
            } else if (x.isCharacters() && inText) {
                current += x.text();
                if (current.size() > kMaxTextLength) current.truncate(kMaxTextLength);
            }
        });
    }

    bool readCells(Archive& zip, const QString& part, const QString& path) {
        int row = 0, nextCol = 1;
        int cellRow = 0, cellCol = 0;
        QString type, buffer;
        bool inValue = false, inInline = false, inText = false;
        int phonetic = 0;
        return parsePart(zip, part, path, [&](QXmlStreamReader& x) {
            const auto name = x.name();
            if (x.isStartElement()) {
                if (name == QLatin1String("row")) {
                    bool ok = false;
                    const int r = x.attributes().value(QLatin1String("r")).toInt(&ok);
                    // A row without r follows the last one, so after r="5" it becomes row 6.
                    row = ok ? r : row + 1;
                    if (row < 1 || row > kMaxRow) refuse(path, QStringLiteral("a row lies outside a worksheet"));
                    nextCol = 1;
                } else if (name == QLatin1String("c")) {
                    const auto ref = x.attributes().value(QLatin1String("r"));
                    if (ref.isEmpty()) {
                        // A cell outside any <row> element is put in row 1.
                        cellRow = std::max(row, 1);
                        cellCol = nextCol;
                        if (cellCol > kMaxCol) refuse(path, QStringLiteral("a cell lies outside a worksheet"));
                    } else if (!cellRef(ref, &cellRow, &cellCol)) {
                        refuse(path, QStringLiteral("a cell lies outside a worksheet"));
                    }
                    // After a cell at C4, a following cell without r lands in column D (4).
                    nextCol = cellCol + 1;
                    type = x.attributes().value(QLatin1String("t")).toString();
                } else if (name == QLatin1String("v")) {
                    inValue = true;
                    buffer.clear();
                } else if (name == QLatin1String("is")) {
                    inInline = true;
                    buffer.clear();
                } else if (name == QLatin1String("rPh")) {
                    ++phonetic;
                } else if (name == QLatin1String("t")) {
                    inText = inInline && phonetic == 0;
                }
            } else if (x.isEndElement()) {
                if (name == QLatin1String("v") && inValue) {
                    inValue = false;
                    QString value;
                    if (type == QLatin1String("s")) {
                        bool ok = false;
                        const int i = buffer.toInt(&ok);
                        // A missing or out-of-range index gives an empty text, which keep() then
                        // drops.
                        value = ok && i >= 0 && i < shared_.size() ? shared_.at(i) : QString();
                    } else if (type == QLatin1String("str") || type == QLatin1String("e") ||
                               type == QLatin1String("inlineStr")) {
                        value = buffer;
                    } else if (type == QLatin1String("b")) {
                        value = buffer == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                    } else {
                        // Untyped cells and "n" cells are numbers and go through numberText; a
                        // value that does not parse is kept as written.
                        value = numberText(buffer);
                    }
                    keep(cellRow, cellCol, value, path);
                } else if (name == QLatin1String("is") && inInline) {
                    inInline = false;
                    // An inline string keeps whatever its <t> parts collected, even when no <v>
                    // follows.
                    keep(cellRow, cellCol, buffer, path);
                } else if (name == QLatin1String("rPh")) {
                    phonetic = std::max(0, phonetic - 1);
                } else if (name == QLatin1String("t")) {
                    inText = false;
                }
            } else if (x.isCharacters() && (inValue || inText)) {
                buffer += x.text();
                if (buffer.size() > kMaxTextLength) buffer.truncate(kMaxTextLength);
            }
        });
    }

    void keep(int row, int col, const QString& value, const QString& path) {
        if (row < 1 || col < 1) return;
        // Only stored cells are counted, because empty values return before they are pushed.
        if (cells_.size() >= kMaxCells)
            refuse(path, QStringLiteral("it holds more cells than a worksheet may hold here (%1)").arg(kMaxCells));
        if (value.isEmpty()) return;
        // Keeping the total below kMaxTextChars also keeps every offset and length within an int.
        if (texts_.size() + value.size() > kMaxTextChars) refuse(path, QStringLiteral("it holds too much text"));
        cells_.push_back({row, col, int(texts_.size()), int(value.size())});
        texts_ += value;
        // The counts are the highest row and column that hold text, so leading blank rows and
        // columns are counted too.
        rows_ = std::max(rows_, row);
        cols_ = std::max(cols_, col);
    }

    QStringList shared_;
    qsizetype sharedChars_ = 0;
    QVector<Cell> cells_;
    QString texts_;
    int rows_ = 0;
    int cols_ = 0;
};

}  // namespace

// Builds the reader from the whole sheet at once. Any refusal comes out as an Error thrown from
// this call.
std::unique_ptr<SheetReader> openXlsxFirstSheet(const QString& path) { return std::make_unique<XlsxSheet>(path); }

}  // namespace spreadsheet
