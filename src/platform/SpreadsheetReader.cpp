#include <QSet>
#include "platform/SheetReader.h"
#include "platform/SpreadsheetReaderFactory.h"

#include <QFile>
#include <QVector>
#include <QtEndian>
#include <algorithm>
#include <cmath>

#include <freexl.h>

namespace spreadsheet {

namespace {

// ---- A look into the workbook before freexl opens it ----
// freexl allocates every cell a worksheet declares as soon as it parses the sheet's
// dimensions, so a few kilobytes declaring 65,536 x 256 cells cost hundreds of
// megabytes. The compound file is walked here first and a sheet declaring more than
// kMaxCells is refused before freexl sees it.

class CompoundFile {
public:
    explicit CompoundFile(const QByteArray& bytes) : d_(bytes) {}

    // The stream named "Workbook" (or "Book"); false when the file is not a sound
    // compound document.
    bool workbookStream(QByteArray* out) {
        if (d_.size() < 512 || !d_.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1"))) return false;
        const int shift = u16(0x1E);
        const int miniShift = u16(0x20);
        if (shift < 7 || shift > 16 || miniShift < 2 || miniShift >= shift) return false;
        sector_ = 1 << shift;
        mini_ = 1 << miniShift;
        const quint32 fatSectors = u32(0x2C);
        const quint32 firstDir = u32(0x30);
        cutoff_ = u32(0x38);
        const quint32 firstMiniFat = u32(0x3C);
        quint32 difat = u32(0x44);
        const quint32 difatCount = u32(0x48);
        const qint64 maxSectors = (d_.size() - 512) / sector_ + 1;
        if (fatSectors > maxSectors || difatCount > maxSectors) return false;

        // FAT sectors: 109 in the header, then the DIFAT chain.
        QVector<quint32> fatSecs;
        for (int i = 0; i < 109 && quint32(fatSecs.size()) < fatSectors; ++i) fatSecs << u32(0x4C + 4 * i);
        for (quint32 n = 0; n < difatCount && quint32(fatSecs.size()) < fatSectors; ++n) {
            if (!sectorOk(difat)) return false;
            const qint64 base = offsetOf(difat);
            const int per = sector_ / 4 - 1;
            for (int i = 0; i < per && quint32(fatSecs.size()) < fatSectors; ++i) fatSecs << u32(base + 4LL * i);
            difat = u32(base + 4LL * per);
        }
        for (quint32 s : fatSecs) {
            if (!sectorOk(s)) return false;
            const qint64 base = offsetOf(s);
            for (int i = 0; i < sector_ / 4; ++i) fat_ << u32(base + 4LL * i);
        }

        QByteArray dir;
        if (!chain(fat_, firstDir, -1, &dir)) return false;
        QByteArray rootStream;
        bool haveRoot = false;
        for (qint64 off = 0; off + 128 <= dir.size(); off += 128) {
            const int nameLen = qFromLittleEndian<quint16>(dir.constData() + off + 64);
            const int type = quint8(dir.at(off + 66));
            // freexl converts the name by its declared length, however long.
            if (nameLen > 64) return false;
            if (nameLen < 2) continue;
            const QString name =
                QString::fromUtf16(reinterpret_cast<const char16_t*>(dir.constData() + off), nameLen / 2 - 1);
            const quint32 start = qFromLittleEndian<quint32>(dir.constData() + off + 116);
            const quint32 size = qFromLittleEndian<quint32>(dir.constData() + off + 120);
            if (type == 5 && !haveRoot) {
                haveRoot = true;
                if (!chain(fat_, start, size, &rootStream)) return false;
                if (!chain(fat_, firstMiniFat, -1, &miniFatBytes_)) miniFatBytes_.clear();
            } else if (type == 2 && (name == QLatin1String("Workbook") || name == QLatin1String("Book"))) {
                if (size >= cutoff_) return chain(fat_, start, size, out);
                if (!haveRoot) return false;
                QVector<quint32> miniFat;
                for (qint64 i = 0; i + 4 <= miniFatBytes_.size(); i += 4)
                    miniFat << qFromLittleEndian<quint32>(miniFatBytes_.constData() + i);
                return miniChain(miniFat, rootStream, start, size, out);
            }
        }
        return false;
    }

private:
    quint16 u16(qint64 off) const {
        return off + 2 <= d_.size() ? qFromLittleEndian<quint16>(d_.constData() + off) : 0;
    }
    quint32 u32(qint64 off) const {
        return off + 4 <= d_.size() ? qFromLittleEndian<quint32>(d_.constData() + off) : 0xFFFFFFFEu;
    }
    qint64 offsetOf(quint32 sector) const { return 512 + qint64(sector) * sector_; }
    bool sectorOk(quint32 s) const { return s < 0xFFFFFFFAu && offsetOf(s) + sector_ <= d_.size(); }

    // Follows a chain; size -1 reads to its end. A loop or a sector past the file fails.
    bool chain(const QVector<quint32>& fat, quint32 start, qint64 size, QByteArray* out) const {
        out->clear();
        qint64 guard = fat.size() + 1;
        for (quint32 s = start; s != 0xFFFFFFFEu; s = fat.value(qsizetype(s), 0xFFFFFFFEu)) {
            if (--guard < 0 || !sectorOk(s)) return false;
            out->append(d_.constData() + offsetOf(s), sector_);
            if (size >= 0 && out->size() >= size) break;
        }
        if (size >= 0) {
            if (out->size() < size) return false;
            out->truncate(size);
        }
        return true;
    }
    bool miniChain(const QVector<quint32>& miniFat, const QByteArray& root, quint32 start, qint64 size,
                   QByteArray* out) const {
        out->clear();
        qint64 guard = miniFat.size() + 1;
        for (quint32 s = start; s != 0xFFFFFFFEu && out->size() < size; s = miniFat.value(qsizetype(s), 0xFFFFFFFEu)) {
            const qint64 off = qint64(s) * mini_;
            if (--guard < 0 || off + mini_ > root.size()) return false;
            out->append(root.constData() + off, mini_);
        }
        if (out->size() < size) return false;
        out->truncate(size);
        return true;
    }

    QByteArray d_;
    int sector_ = 512, mini_ = 64;
    quint32 cutoff_ = 4096;
    QVector<quint32> fat_;
    QByteArray miniFatBytes_;
};

// The longest record a BIFF8 stream may hold (the CONTINUE limit).
constexpr int kMaxBiffRecord = 8224;

// What the look into a workbook answers besides a cell count.
constexpr qint64 kNotAWorkbook = -1;
constexpr qint64 kDamaged = -2;

// Whether the text at `at` of a record body ends inside the record: its character
// count (countBytes wide), in BIFF8 a flags byte (bit 0: two bytes a character), then
// the characters. freexl copies such texts by their declared count.
bool textFits(const char* body, int len, int at, int countBytes, bool biff8) {
    const int head = countBytes + (biff8 ? 1 : 0);
    if (at + head > len) return false;
    const int count = countBytes == 1 ? quint8(body[at]) : qFromLittleEndian<quint16>(body + at);
    const int width = biff8 && (quint8(body[at + countBytes]) & 1) ? 2 : 1;
    return at + head + count * width <= len;
}

// The fewest bytes a record freexl interprets holds in every sound workbook. freexl
// reads such records into one buffer and takes their fields whatever their length, so
// a short record hands it what the record before left there: a DIMENSIONS record of
// no bytes made it allocate some 300 MB of cells.
int shortestRecord(quint16 id, bool biff8) {
    switch (id) {
    case 0x0809: return 8;                // BOF
    case 0x0022:                          // DATEMODE
    case 0x0042: return 2;                // CODEPAGE
    case 0x00FC: return 8;                // SST
    case 0x00E0: return biff8 ? 20 : 16;  // XF
    case 0x0200: return biff8 ? 14 : 10;  // DIMENSIONS
    case 0x0006: return 20;               // FORMULA
    case 0x0203: return 14;               // NUMBER
    case 0x027E:                          // RK
    case 0x00FD: return 10;               // LABELSST
    case 0x00BD: return 12;               // MULRK
    case 0x0205: return 8;                // BOOLERR
    default: return 0;
    }
}

// Whether the shared texts of the SST record at `off` (and the CONTINUE records after
// it) all end inside those records: freexl copies each by its declared length. A text
// cut by a CONTINUE goes on after a new flags byte there.
bool sharedTextsFit(const QByteArray& wb, qint64 off) {
    QList<QByteArrayView> parts;
    for (qint64 at = off; at + 4 <= wb.size();) {
        const quint16 id = qFromLittleEndian<quint16>(wb.constData() + at);
        const quint16 len = qFromLittleEndian<quint16>(wb.constData() + at + 2);
        if ((at != off && id != 0x003C) || at + 4 + len > wb.size()) break;
        parts << QByteArrayView(wb.constData() + at + 4, len);
        at += 4 + len;
    }
    int part = 0;
    qint64 pos = 8;
    auto byte = [&](quint8* b) {
        while (part < parts.size() && pos >= parts[part].size()) ++part, pos = 0;
        if (part >= parts.size()) return false;
        *b = quint8(parts[part][pos++]);
        return true;
    };
    auto skip = [&](qint64 n) {
        for (quint8 b; n > 0; --n)
            if (!byte(&b)) return false;
        return true;
    };
    const quint32 count = qFromLittleEndian<quint32>(parts[0].data() + 4);
    for (quint32 i = 0; i < count; ++i) {
        quint8 lo, hi, flags, b;
        if (!byte(&lo) || !byte(&hi) || !byte(&flags)) return false;
        qint64 chars = lo | (hi << 8), runs = 0, ext = 0;
        if (flags & 0x08) {
            if (!byte(&lo) || !byte(&hi)) return false;
            runs = lo | (hi << 8);
        }
        for (int k = 0; k < 4 && (flags & 0x04); ++k) {
            if (!byte(&b)) return false;
            ext |= qint64(b) << (8 * k);
        }
        while (chars > 0) {
            if (part >= parts.size()) return false;
            if (pos >= parts[part].size()) {
                if (++part >= parts.size()) return false;
                pos = 0;
                if (!byte(&flags)) return false;  // a text cut here starts again with its flags
            }
            const qint64 width = (flags & 1) ? 2 : 1;
            const qint64 here = std::min(chars, (parts[part].size() - pos) / width);
            if (here == 0) return false;
            pos += here * width;
            chars -= here;
        }
        if (!skip(4 * runs + ext)) return false;
    }
    return true;
}

// The largest cell count a DIMENSIONS record of the workbook declares (0 when none);
// kNotAWorkbook when it cannot be looked into, kDamaged when its records are unsound.
qint64 largestDeclaredSheet(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return kNotAWorkbook;
    if (f.size() > kMaxWorkbookBytes) return kMaxCells + 1;
    CompoundFile cf(f.readAll());
    QByteArray wb;
    if (!cf.workbookStream(&wb)) return kNotAWorkbook;
    qint64 largest = 0;
    bool biff8 = true;
    QSet<qint64> bofs;
    QList<qint64> sheetStarts;
    for (qint64 off = 0; off + 4 <= wb.size();) {
        const quint16 id = qFromLittleEndian<quint16>(wb.constData() + off);
        const quint16 len = qFromLittleEndian<quint16>(wb.constData() + off + 2);
        const char* body = wb.constData() + off + 4;
        // A record longer than the format allows, or running past the stream, is
        // refused here: freexl reads such records past its own buffers.
        if (len > kMaxBiffRecord || off + 4 + len > wb.size()) return kDamaged;
        if (len < shortestRecord(id, biff8)) return kDamaged;
        if (id == 0x00FC && !sharedTextsFit(wb, off)) return kDamaged;
        if (id == 0x0809) {
            bofs.insert(off);
            if (len >= 2) biff8 = qFromLittleEndian<quint16>(body) >= 0x0600;
        }
        // Texts freexl copies by their declared length: a format's code, a sheet's
        // name, a cell's text.
        if ((id == 0x041E && !textFits(body, len, 2, biff8 ? 2 : 1, biff8)) ||
            (id == 0x0085 && !textFits(body, len, 6, 1, biff8)) ||
            ((id == 0x0204 || id == 0x00D6) && !textFits(body, len, 6, 2, biff8)))
            return kDamaged;
        // A sheet's position that is not a BOF record makes freexl read text out of
        // whatever bytes lie there, past its buffers.
        if (id == 0x0085 && len >= 4) sheetStarts << qFromLittleEndian<quint32>(body);
        if (id == 0x0200 && len >= 10) {
            // BIFF8: first/last+1 row as 32 bits, columns as 16 bits; BIFF5: rows as 16 bits.
            qint64 rows, cols;
            if (len >= 14) {
                rows = qint64(qFromLittleEndian<quint32>(body + 4)) - qFromLittleEndian<quint32>(body);
                cols = qint64(qFromLittleEndian<quint16>(body + 10)) - qFromLittleEndian<quint16>(body + 8);
            } else {
                rows = qint64(qFromLittleEndian<quint16>(body + 2)) - qFromLittleEndian<quint16>(body);
                cols = qint64(qFromLittleEndian<quint16>(body + 6)) - qFromLittleEndian<quint16>(body + 4);
            }
            // freexl allocates the last row and column, whatever the first.
            const qint64 lastRow =
                len >= 14 ? qFromLittleEndian<quint32>(body + 4) : qFromLittleEndian<quint16>(body + 2);
            const qint64 lastCol =
                len >= 14 ? qFromLittleEndian<quint16>(body + 10) : qFromLittleEndian<quint16>(body + 6);
            // A worksheet holds at most 65,536 rows of 256 columns. freexl allocates
            // whatever a sheet declares and, for some such workbooks, never frees it:
            // megabytes lost each time one is opened. So it does for a first row or
            // column past the last.
            if (lastRow > 65536 || lastCol > 256 || rows < 0 || cols < 0) return kDamaged;
            largest = std::max({largest, rows * cols, lastRow * lastCol});
        }
        off += 4 + len;
    }
    for (qint64 start : sheetStarts)
        if (!bofs.contains(start)) return kDamaged;
    return largest;
}

// The cells are read from freexl when asked, so only the cells a caller walks become
// texts; the workbook stays open while the sheet lives.
class XlsSheet : public SheetReader {
public:
    explicit XlsSheet(const QString& path) {
        const qint64 declared = largestDeclaredSheet(path);
        if (declared == kDamaged)
            throw Error(kErrCannotOpen, QStringLiteral("The workbook '%1' is damaged and cannot be read.").arg(path));
        if (declared < 0) throw Error(kErrCannotOpen, QStringLiteral("Cannot open the workbook '%1'.").arg(path));
        if (declared > kMaxCells)
            throw Error(kErrCannotOpen,
                        QStringLiteral("The workbook '%1' declares more cells than a worksheet may hold here (%2).")
                            .arg(path)
                            .arg(kMaxCells));
        const QByteArray name = QFile::encodeName(path);
        if (freexl_open(name.constData(), &handle_) != FREEXL_OK || !handle_) {
            close();
            throw Error(kErrCannotOpen, QStringLiteral("Cannot open the workbook '%1'.").arg(path));
        }
        unsigned int sheets = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0) {
            close();
            throw Error(kErrCannotOpen, QStringLiteral("The workbook holds no worksheet."));
        }
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_select_active_worksheet(handle_, 0) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle_, &rows, &cols) != FREEXL_OK) {
            close();
            throw Error(kErrCannotOpen, QStringLiteral("The first worksheet cannot be read."));
        }
        rows_ = int(std::min<unsigned int>(rows, unsigned(kMaxCells)));
        cols_ = int(cols);
    }
    ~XlsSheet() override { close(); }

    int rowCount() const override { return rows_; }
    int columnCount() const override { return cols_; }
    QString text(int row, int col) const override {
        if (row < 1 || col < 1 || row > rows_ || col > cols_ || !handle_) return QString();
        FreeXL_CellValue v;
        if (freexl_get_cell_value(handle_, unsigned(row - 1), quint16(col - 1), &v) != FREEXL_OK)
            throw Error(kErrCannotOpen, QStringLiteral("A cell of the worksheet cannot be read."));
        return textOf(v);
    }

private:
    void close() {
        if (handle_) freexl_close(handle_);
        handle_ = nullptr;
    }

    static QString textOf(const FreeXL_CellValue& v) {
        switch (v.type) {
        case FREEXL_CELL_INT: return QString::number(v.value.int_value);
        case FREEXL_CELL_DOUBLE: {
            const double d = v.value.double_value;
            if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 1e15) return QString::number(qint64(d));
            return QString::number(d, 'g', 15);
        }
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME: return v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
        default: return QString();
        }
    }

    const void* handle_ = nullptr;
    int rows_ = 0;
    int cols_ = 0;
};

class XlsFactory : public ReaderFactory {
public:
    std::unique_ptr<SheetReader> openFirstSheet(const QString& path) override {
        // An .xlsx is a zip archive; anything else goes to the .xls reader.
        QFile f(path);
        if (f.open(QIODevice::ReadOnly) && f.read(4) == QByteArray("PK\x03\x04", 4)) {
            f.close();
            return openXlsxFirstSheet(path);
        }
        return std::make_unique<XlsSheet>(path);
    }
};

XlsFactory& xlsFactory() {
    static XlsFactory f;
    return f;
}

ReaderFactory*& currentFactory() {
    static ReaderFactory* f = nullptr;
    return f;
}

}  // namespace

std::unique_ptr<SheetReader> openFirstSheet(const QString& path) {
    ReaderFactory* f = currentFactory();
    return f ? f->openFirstSheet(path) : xlsFactory().openFirstSheet(path);
}

ReaderFactory* setReaderFactory(ReaderFactory* factory) {
    ReaderFactory* previous = currentFactory();
    currentFactory() = factory;
    return previous;
}

}  // namespace spreadsheet
