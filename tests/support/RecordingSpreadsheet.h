#pragma once
// Test double of the spreadsheet writer. While it lives, spreadsheet::createWriter()
// gives workbooks that record every cell, font, alignment, wrap, freeze, autofit and
// chart, and whether they were shown; nothing is written or opened.
//
// Rows and columns are 1-based, as in the writer. The queries on RecordingSpreadsheet
// itself answer for the last workbook created (an empty one when none was).

#include <QColor>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "platform/Spreadsheet.h"

struct RecordedCell {
    QString text;  // for a number: the number as text ("12", "3.5")
    bool isNumber = false;
    double number = 0;
};

class RecordedWorkbook {
public:
    enum class Property { FontName, FontSize, Bold, Align, Wrap, FontColor, Fill };
    struct Format {
        spreadsheet::Range range;
        Property property;
        QVariant value;
    };

    QMap<QPair<int, int>, RecordedCell> cells;  // (row, col)
    QList<Format> formats;                      // in the order they were set
    int freezeRow = 0, freezeCol = 0;           // the cell given to freezePanes; 0: none
    QList<spreadsheet::Range> autofits;
    QList<spreadsheet::Chart> charts;
    bool shown = false;
    bool streamed = false;  // the rows were written top to bottom (streamRows())

    bool hasCell(int row, int col) const { return cells.contains({row, col}); }
    QString cell(int row, int col) const { return cells.value({row, col}).text; }
    bool isNumber(int row, int col) const { return cells.value({row, col}).isNumber; }
    // The texts of a row from column 1 to its last written cell.
    QStringList rowTexts(int row) const;
    // The smallest range holding every written cell; invalid when none was written.
    spreadsheet::Range usedRange() const;

    // The formatting a cell ends up with (its values need not be written).
    QString fontName(int row, int col) const;  // empty: the default font
    double fontSize(int row, int col) const;   // spreadsheet::kDefaultFontSize by default
    bool bold(int row, int col) const;
    spreadsheet::HAlign alignment(int row, int col) const;
    bool wrapText(int row, int col) const;
    // Invalid colours: automatic text, no fill.
    QColor fontColor(int row, int col) const;
    QColor fillColor(int row, int col) const;

    // The last row and column kept in view: freezePanes(2, 1) gives frozenRow() 1 and
    // frozenColumn() 0. Both 0 when the panes were never frozen.
    int frozenRow() const { return freezeRow > 0 ? freezeRow - 1 : 0; }
    int frozenColumn() const { return freezeCol > 0 ? freezeCol - 1 : 0; }
    // Whether some autofit covered the column.
    bool isAutofit(int col) const;

private:
    QVariant effective(int row, int col, Property p) const;
};

class RecordingSpreadsheet : public spreadsheet::WriterFactory {
public:
    // Installs itself as the writer factory for its lifetime.
    RecordingSpreadsheet();
    ~RecordingSpreadsheet() override;

    // False: show() throws the writer's "no spreadsheet program" error.
    bool programAvailable = true;

    int workbookCount() const { return int(workbooks_.size()); }
    const RecordedWorkbook& workbook(int index) const { return *workbooks_.at(index); }
    const RecordedWorkbook& last() const;
    void clear() { workbooks_.clear(); }

    // The last workbook's record.
    QString cell(int row, int col) const { return last().cell(row, col); }
    bool hasCell(int row, int col) const { return last().hasCell(row, col); }
    bool isNumber(int row, int col) const { return last().isNumber(row, col); }
    QStringList rowTexts(int row) const { return last().rowTexts(row); }
    spreadsheet::Range usedRange() const { return last().usedRange(); }
    QString fontName(int row, int col) const { return last().fontName(row, col); }
    double fontSize(int row, int col) const { return last().fontSize(row, col); }
    bool bold(int row, int col) const { return last().bold(row, col); }
    spreadsheet::HAlign alignment(int row, int col) const { return last().alignment(row, col); }
    bool wrapText(int row, int col) const { return last().wrapText(row, col); }
    QColor fontColor(int row, int col) const { return last().fontColor(row, col); }
    QColor fillColor(int row, int col) const { return last().fillColor(row, col); }
    int frozenRow() const { return last().frozenRow(); }
    int frozenColumn() const { return last().frozenColumn(); }
    bool isAutofit(int col) const { return last().isAutofit(col); }
    QList<spreadsheet::Range> autofits() const { return last().autofits; }
    QList<spreadsheet::Chart> charts() const { return last().charts; }
    bool shown() const { return last().shown; }
    bool streamed() const { return last().streamed; }

    std::unique_ptr<spreadsheet::SpreadsheetWriter> create() override;

private:
    QList<std::shared_ptr<RecordedWorkbook>> workbooks_;
    spreadsheet::WriterFactory* previous_ = nullptr;
};
