#pragma once
// The cells of a workbook filled in any order, kept until it is written: compact records
// in memory and, past a limit, sorted runs in a temporary file; read back merged in the
// sheet's order (rows, then columns), each cell with the last value written to it.
//
// A record is the row (as a difference to the record before), the column, and a tag
// with the value: an emptied cell, a number (whole ones short), or a text of UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace spreadsheet {

// One cell read back.
struct StoredCell {
    int row = 0, col = 0;
    bool isNumber = false;
    double number = 0;
    const char* text = nullptr;  // UTF-8, not closed; valid until the next cell is read
    size_t size = 0;
};

class CellStore {
    struct Entry {
        uint32_t row, col, off;  // off: where the value starts in bytes_
    };

public:
    // What the records in memory may take before they go to the file.
    static constexpr size_t kDefaultMemory = size_t(8) << 20;

    CellStore() = default;
    ~CellStore();
    CellStore(const CellStore&) = delete;
    CellStore& operator=(const CellStore&) = delete;

    // Takes effect from the next cell on (tests spill early with a small one).
    void setMemory(size_t bytes) { memory_ = bytes; }
    // A text of size bytes; size 0 empties the cell.
    void putText(int row, int col, const char* utf8, size_t size);
    void putNumber(int row, int col, double value);
    // Runs in the file so far (tests).
    size_t runCount() const { return runs_.size(); }

    // The cells of rows first to last in the sheet's order. The store takes no cells while
    // a cursor reads it.
    class Cursor {
    public:
        Cursor(const CellStore& store, int first, int last);
        ~Cursor();
        Cursor(const Cursor&) = delete;
        Cursor& operator=(const Cursor&) = delete;
        // The next cell holding a value; false after the last one.
        bool next(StoredCell& cell);

    private:
        struct Source;
        bool pick();
        std::vector<Source> sources_;
        std::vector<Entry> sorted_;  // the records in memory by cell, when they came out of order
        int first_, last_;
        int cur_ = -1;        // the source read from
        uint64_t limit_ = 0;  // the smallest cell any other source is at
        bool advance_ = false;
    };

private:
    struct Run {
        int64_t begin, end;  // bytes of the file
    };
    void append(int row, int col, const char* tag, size_t tagSize, const char* data, size_t size);
    void spill();
    void writeFile(const char* data, size_t size);
    // The records in memory ordered by cell, the last of each cell only.
    std::vector<Entry> sortedRecords() const;

    size_t memory_ = kDefaultMemory;
    std::string bytes_;  // the records in memory
    size_t count_ = 0;   // records in memory
    int lastRow_ = 0;
    uint64_t lastKey_ = 0;
    bool inOrder_ = true;  // each record's cell after the one before
    int fd_ = -1;
    int64_t fileSize_ = 0;
    std::vector<Run> runs_;
};

}  // namespace spreadsheet
