/*
 * Records what a spreadsheet writer is told instead of writing a file. create() appends a fresh
 * shared RecordedWorkbook and returns a RecordingWriter that holds a share of it and a pointer to
 * the factory's programAvailable flag. The writer's overrides put cell values into a map keyed by
 * (row, col) and append each format call in order. The workbook's queries then replay those
 * formats to find what a cell ends up with.
 */
#include "support/RecordingSpreadsheet.h"

using spreadsheet::HAlign;
using spreadsheet::Range;

namespace {

class RecordingWriter : public spreadsheet::SpreadsheetWriter {
public:
    // programAvailable points into the factory, so the writer must not outlive the
    // RecordingSpreadsheet that made it.
    RecordingWriter(std::shared_ptr<RecordedWorkbook> book, const bool* programAvailable)
        : book_(std::move(book)), programAvailable_(programAvailable) {}

    // Unlike RecordedWorkbook::usedRange(), an empty book answers with the single cell (1, 1)
    // rather than an invalid range.
    Range usedRange() const override {
        const Range r = book_->usedRange();
        return r.isValid() ? r : Range::cell(1, 1);
    }

    void show() override {
        // The flag is read when show() runs, so changing programAvailable after the writer was
        // created still takes effect.
        if (!*programAvailable_) throw spreadsheet::noProgramError();
        book_->shown = true;
    }

protected:
    void doSetText(int row, int col, const QString& text) override {
        // Writing an empty text removes the cell, so hasCell() turns false and the cell drops out
        // of usedRange() and rowTexts().
        if (text.isEmpty()) book_->cells.remove({row, col});
        else book_->cells.insert({row, col}, RecordedCell{text, false, 0});
    }
    void doSetNumber(int row, int col, double value) override {
        // Fifteen significant digits in 'g' form give "12" for 12 and "3.5" for 3.5, with no
        // trailing zeros.
        book_->cells.insert({row, col}, RecordedCell{QString::number(value, 'g', 15), true, value});
    }
    void doSetFontName(const Range& r, const QString& name) override { add(r, P::FontName, name); }
    void doSetFontSize(const Range& r, double points) override { add(r, P::FontSize, points); }
    void doSetBold(const Range& r, bool bold) override { add(r, P::Bold, bold); }
    void doSetHorizontalAlignment(const Range& r, HAlign a) override { add(r, P::Align, int(a)); }
    void doSetWrapText(const Range& r, bool wrap) override { add(r, P::Wrap, wrap); }
    void doSetFontColor(const Range& r, const QColor& c) override { add(r, P::FontColor, c); }
    void doSetFillColor(const Range& r, const QColor& c) override { add(r, P::Fill, c); }
    void doFreezePanes(int row, int col) override {
        book_->freezeRow = row;
        book_->freezeCol = col;
    }
    void doAutofitColumns(const Range& r) override { book_->autofits.append(r); }
    void doAddChart(const spreadsheet::Chart& chart) override { book_->charts.append(chart); }
    void doStreamRows() override { book_->streamed = true; }

private:
    using P = RecordedWorkbook::Property;
    // Every call appends and nothing is merged; effective() lets the later entries win.
    void add(const Range& r, P p, const QVariant& v) { book_->formats.append({r, p, v}); }

    std::shared_ptr<RecordedWorkbook> book_;
    const bool* programAvailable_;
};

}  // namespace

QStringList RecordedWorkbook::rowTexts(int row) const {
    QStringList out;
    // QPair keys order by row and then by column, so lowerBound({row, 0}) is the row's first cell
    // and the loop stops at the next row.
    for (auto it = cells.lowerBound({row, 0}); it != cells.end() && it.key().first == row; ++it) {
        while (out.size() < it.key().second - 1) out << QString();
        out << it.value().text;
    }
    return out;
}

Range RecordedWorkbook::usedRange() const {
    // A default-constructed Range, which the header calls invalid when no cell was written.
    if (cells.isEmpty()) return {};
    // Starts the minimums at the largest sheet bounds so that any written cell lowers them.
    int r1 = spreadsheet::kMaxRows, c1 = spreadsheet::kMaxColumns, r2 = 0, c2 = 0;
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        r1 = std::min(r1, it.key().first);
        r2 = std::max(r2, it.key().first);
        c1 = std::min(c1, it.key().second);
        c2 = std::max(c2, it.key().second);
    }
    return Range(r1, c1, r2, c2);
}

QVariant RecordedWorkbook::effective(int row, int col, Property p) const {
    QVariant v;
    // Scans every format in order, and the last one covering the cell wins: bold on A1:C1 and then
    // not bold on B1 leaves B1 not bold.
    for (const Format& f : formats)
        if (f.property == p && f.range.contains(row, col)) v = f.value;
    return v;
}

QString RecordedWorkbook::fontName(int row, int col) const {
    return effective(row, col, Property::FontName).toString();
}

double RecordedWorkbook::fontSize(int row, int col) const {
    const QVariant v = effective(row, col, Property::FontSize);
    return v.isValid() ? v.toDouble() : spreadsheet::kDefaultFontSize;
}

bool RecordedWorkbook::bold(int row, int col) const { return effective(row, col, Property::Bold).toBool(); }

HAlign RecordedWorkbook::alignment(int row, int col) const {
    const QVariant v = effective(row, col, Property::Align);
    // The alignment was stored as an int by doSetHorizontalAlignment and is cast back here; with
    // none set, the answer is General.
    return v.isValid() ? HAlign(v.toInt()) : HAlign::General;
}

bool RecordedWorkbook::wrapText(int row, int col) const { return effective(row, col, Property::Wrap).toBool(); }

QColor RecordedWorkbook::fontColor(int row, int col) const {
    // With no colour set, the empty QVariant yields a default QColor, which is invalid and stands
    // for automatic text.
    return effective(row, col, Property::FontColor).value<QColor>();
}

QColor RecordedWorkbook::fillColor(int row, int col) const {
    return effective(row, col, Property::Fill).value<QColor>();
}

bool RecordedWorkbook::isAutofit(int col) const {
    // The column bounds are inclusive and the rows of the range are ignored.
    for (const Range& r : autofits)
        if (col >= r.col1 && col <= r.col2) return true;
    return false;
}

RecordingSpreadsheet::RecordingSpreadsheet() { previous_ = spreadsheet::setWriterFactory(this); }
RecordingSpreadsheet::~RecordingSpreadsheet() { spreadsheet::setWriterFactory(previous_); }

const RecordedWorkbook& RecordingSpreadsheet::last() const {
    // A static empty workbook, so a reference to it stays valid when nothing was created.
    static const RecordedWorkbook none;
    return workbooks_.isEmpty() ? none : *workbooks_.last();
}

std::unique_ptr<spreadsheet::SpreadsheetWriter> RecordingSpreadsheet::create() {
    workbooks_.append(std::make_shared<RecordedWorkbook>());
    // The writer gets its own share of the new workbook, so clear() on the factory does not free a
    // workbook that a live writer still fills.
    return std::make_unique<RecordingWriter>(workbooks_.last(), &programAvailable);
}
