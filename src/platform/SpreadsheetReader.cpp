#include "platform/SpreadsheetReader.h"

#include <QFile>
#include <QVector>
#include <cmath>

#include <freexl.h>

namespace spreadsheet {

namespace {

// The whole sheet is read at once, so the workbook is closed before the caller walks it.
class XlsSheet : public SheetReader {
public:
    explicit XlsSheet(const QString& path) {
        const void* handle = nullptr;
        const QByteArray name = QFile::encodeName(path);
        if (freexl_open(name.constData(), &handle) != FREEXL_OK || !handle) {
            if (handle) freexl_close(handle);
            throw Error(kErrCannotOpen, QStringLiteral("Cannot open the workbook '%1'.").arg(path));
        }
        try {
            read(handle);
        } catch (...) {
            freexl_close(handle);
            throw;
        }
        freexl_close(handle);
    }

    int rowCount() const override { return rows_; }
    int columnCount() const override { return cols_; }
    QString text(int row, int col) const override {
        if (row < 1 || col < 1 || row > rows_ || col > cols_) return QString();
        return cells_.at((row - 1) * cols_ + (col - 1));
    }

private:
    void read(const void* handle) {
        unsigned int sheets = 0;
        if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
            throw Error(kErrCannotOpen, QStringLiteral("The workbook holds no worksheet."));
        if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK)
            throw Error(kErrCannotOpen, QStringLiteral("The first worksheet cannot be read."));
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK)
            throw Error(kErrCannotOpen, QStringLiteral("The first worksheet cannot be read."));
        rows_ = int(rows);
        cols_ = int(cols);
        cells_.resize(qsizetype(rows_) * cols_);
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK)
                    throw Error(kErrCannotOpen, QStringLiteral("A cell of the worksheet cannot be read."));
                cells_[qsizetype(r) * cols_ + c] = textOf(v);
            }
        }
    }

    static QString textOf(const FreeXL_CellValue& v) {
        switch (v.type) {
        case FREEXL_CELL_INT:
            return QString::number(v.value.int_value);
        case FREEXL_CELL_DOUBLE: {
            const double d = v.value.double_value;
            if (std::floor(d) == d && std::fabs(d) < 1e15) return QString::number(qint64(d));
            return QString::number(d, 'g', 15);
        }
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            return v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
        default:
            return QString();
        }
    }

    int rows_ = 0;
    int cols_ = 0;
    QVector<QString> cells_;
};

class XlsFactory : public ReaderFactory {
public:
    std::unique_ptr<SheetReader> openFirstSheet(const QString& path) override {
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
