// The writer's cell store: whatever the order the cells come in and however many of
// them go to the temporary file, they read back in the sheet's order, each with the last
// value written to it.
#include <sys/resource.h>

#include <QRandomGenerator>
#include <QtTest>
#include <bit>
#include <cmath>
#include <csignal>
#include <map>
#include <variant>

#include "platform/SpreadsheetCellStore.h"
#include "platform/SpreadsheetError.h"

using namespace spreadsheet;

namespace {

using Value = std::variant<double, QByteArray>;
using Model = std::map<std::pair<int, int>, Value>;

// One write to the store: a number when `number` is set, otherwise a text, and an empty text
// removes the cell, which is how modelOf replays it.
struct Put {
    int row, col;
    bool number;
    double value;
    QByteArray text;  // empty: the cell is emptied
};

// The orders and sizes of writes that puts() can make, each meant to stress a different path
// through the store.
enum class Shape { InOrder, RowsReversed, Scattered, LongTexts };

QList<Put> puts(Shape shape) {
    // A fixed seed makes each shape produce the same writes on every run, so a failing data row
    // fails the same way again.
    QRandomGenerator rng(7);
    QList<Put> out;
    // The pool includes -0.0, which only the bit-for-bit comparison below can tell from 0.0, and
    // magnitudes at and past the range where doubles hold every integer.
    const double numbers[] = {0.0, -0.0, 42, -7, 0.25, 1e300, 9007199254740992.0, 9007199254740993.0 * 4, -1e-9};
    // Makes n random lowercase letters from the same seeded generator, so the texts also repeat
    // from run to run.
    auto text = [&](int n) {
        QByteArray t;
        for (int i = 0; i < n; ++i) t += char('a' + rng.bounded(26));
        return t;
    };
    switch (shape) {
    case Shape::InOrder:
        // 300 rows by 5 columns gives 1500 cells already in sheet order; column 3 holds the number
        // r*c and the other columns hold the text "r<row>".
        for (int r = 1; r <= 300; ++r)
            for (int c = 1; c <= 5; ++c) out.append({r, c, c == 3, double(r * c), "r" + QByteArray::number(r)});
        break;
    case Shape::RowsReversed:
        // The same 1500 cells, last row and last column first, all as text, so the store must sort
        // everything it was handed backwards.
        for (int r = 300; r >= 1; --r)
            for (int c = 5; c >= 1; --c) out.append({r, c, false, 0, QByteArray::number(r * 100 + c)});
        break;
    case Shape::Scattered:
        // 3000 writes into a 50 by 8 grid of 400 cells, so most cells are written several times;
        // kind 0 (one in ten) empties, kinds 1 to 3 write numbers, kinds 4 to 8 write texts of 1
        // to 12 letters and kind 9 writes texts of up to 3000 letters.
        for (int i = 0; i < 3000; ++i) {
            const int r = 1 + int(rng.bounded(50)), c = 1 + int(rng.bounded(8));
            const int kind = int(rng.bounded(10));
            if (kind == 0) out.append({r, c, false, 0, {}});
            else if (kind <= 3) out.append({r, c, true, numbers[rng.bounded(int(std::size(numbers)))], {}});
            else out.append({r, c, false, 0, text(1 + int(rng.bounded(kind == 9 ? 3000 : 12)))});
        }
        // The sheet's very last cell lies far from all the others, so the largest row and column
        // must survive storage and the whole-sheet read must reach it.
        out.append({1048576, 16384, false, 0, "last cell of the sheet"});
        break;
    case Shape::LongTexts:
        // Twelve texts of 100001 to 100012 letters spread over columns 2, 3 and 1; row 3 lands in
        // column 1 (1 + 3 % 3), so the "short" write that follows replaces a long text.
        for (int r = 1; r <= 12; ++r) out.append({r, 1 + r % 3, false, 0, text(100000 + r)});
        out.append({3, 1, false, 0, "short"});
        break;
    }
    return out;
}

// Replays the writes in order into a map keyed by (row, column), so each key keeps its last write,
// and std::map order (row, then column) is the order the cursor must yield.
Model modelOf(const QList<Put>& ps) {
    Model m;
    for (const Put& p : ps) {
        if (p.number) m[{p.row, p.col}] = p.value;
        else if (p.text.isEmpty()) m.erase({p.row, p.col});
        else m[{p.row, p.col}] = p.text;
    }
    return m;
}

}  // namespace

// Registers Shape so that it can serve as a QTest data column.
Q_DECLARE_METATYPE(Shape)

class TestSpreadsheetCellStore : public QObject {
    Q_OBJECT

private slots:
    // Each shape runs three ways: the default memory, which must keep a single run, and 64 or 4096
    // bytes, which must spill more than one run.
    void readsBackTheLastValueOfEachCellInOrder_data() {
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<size_t>("memory");
        QTest::addColumn<bool>("spills");
        const std::pair<const char*, Shape> shapes[] = {{"in order", Shape::InOrder},
                                                        {"rows reversed", Shape::RowsReversed},
                                                        {"scattered, overwritten and emptied", Shape::Scattered},
                                                        {"texts longer than the read buffers", Shape::LongTexts}};
        for (const auto& [name, shape] : shapes) {
            QTest::addRow("%s, in memory", name) << shape << CellStore::kDefaultMemory << false;
            QTest::addRow("%s, a run every few cells", name) << shape << size_t(64) << true;
            QTest::addRow("%s, a run every few hundred cells", name) << shape << size_t(4096) << true;
        }
    }
    void readsBackTheLastValueOfEachCellInOrder() {
        QFETCH(Shape, shape);
        QFETCH(size_t, memory);
        QFETCH(bool, spills);
        const QList<Put> ps = puts(shape);
        CellStore store;
        store.setMemory(memory);
        for (const Put& p : ps) {
            if (p.number) store.putNumber(p.row, p.col, p.value);
            else store.putText(p.row, p.col, p.text.constData(), size_t(p.text.size()));
        }
        // Checks that the memory limit alone decided whether cells went to the temporary file.
        QCOMPARE(store.runCount() > 1, spills);
        const Model model = modelOf(ps);

        // Reads the same store twice: first the whole sheet, then only rows 10 to 20, so a
        // row-bounded cursor is checked and a store is shown to be readable more than once.
        for (const auto& [first, last] : {std::pair{1, 1048576}, std::pair{10, 20}}) {
            Model read;
            // (0, 0) sorts before every real cell, since rows and columns start at 1; requiring
            // each cell to be strictly greater than the one before means nothing comes out of
            // order or twice.
            std::pair<int, int> previous{0, 0};
            CellStore::Cursor cursor(store, first, last);
            for (StoredCell cell; cursor.next(cell);) {
                const std::pair<int, int> at{cell.row, cell.col};
                QVERIFY2(at > previous, qPrintable(QStringLiteral("%1:%2").arg(cell.row).arg(cell.col)));
                previous = at;
                if (cell.isNumber) read[at] = cell.number;
                else read[at] = QByteArray(cell.text, qsizetype(cell.size));
            }
            // The model is cut to the cursor's rows only, because the cursor bounds rows and
            // leaves columns open.
            Model expected;
            for (const auto& [at, value] : model)
                if (at.first >= first && at.first <= last) expected[at] = value;
            // Equal sizes plus every expected key being present means read holds exactly the
            // expected cells and no extras.
            QCOMPARE(read.size(), expected.size());
            for (const auto& [at, value] : expected) {
                const QByteArray where = QStringLiteral("%1:%2").arg(at.first).arg(at.second).toUtf8();
                QVERIFY2(read.count(at), where.constData());
                const Value& got = read.at(at);
                // The variant index must match, so a number never comes back as text, nor the
                // reverse.
                QVERIFY2(got.index() == value.index(), where.constData());
                if (const double* d = std::get_if<double>(&value)) {
                    const double g = std::get<double>(got);
                    // Bit for bit: -0 stays -0.
                    QVERIFY2(std::bit_cast<uint64_t>(g) == std::bit_cast<uint64_t>(*d), where.constData());
                } else {
                    QVERIFY2(std::get<QByteArray>(got) == std::get<QByteArray>(value), where.constData());
                }
            }
        }
    }

    // Reading does not end the store: cells taken after a read come back with the rest.
    void takesCellsAfterAReadBack() {
        CellStore store;
        // With 64 bytes of memory, the 40 cells spill to the file before the first read.
        store.setMemory(64);
        for (int r = 1; r <= 40; ++r) store.putText(r, 1, "a", 1);
        {
            CellStore::Cursor cursor(store, 1, 1048576);
            StoredCell cell;
            int n = 0;
            while (cursor.next(cell)) ++n;
            QCOMPARE(n, 40);
        }
        store.putText(2, 1, "bb", 2);
        store.putText(41, 2, "c", 1);
        // A null pointer with size 0 is an empty text, so row 5 is removed; the count stays 40
        // because one cell is lost and row 41 is gained.
        store.putText(5, 1, nullptr, 0);
        CellStore::Cursor cursor(store, 1, 1048576);
        QList<QByteArray> texts;
        for (StoredCell cell; cursor.next(cell);) texts << QByteArray(cell.text, qsizetype(cell.size));
        QCOMPARE(texts.size(), 40);
        QCOMPARE(texts.at(1), QByteArray("bb"));
        QCOMPARE(texts.at(4), QByteArray("a"));  // row 6: row 5 is empty
        QCOMPARE(texts.last(), QByteArray("c"));
    }

    // A temporary file that cannot take the cells (a full disk) is told in words.
    void aFileThatCannotGrowIsAnError() {
        // Limits the process's file size to 4096 bytes so that writing to the temporary file fails
        // as it would on a full disk.
        rlimit before{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead
        // Only the soft limit is lowered; the hard limit is kept so the old limit can be put back
        // afterwards.
        const rlimit small{4096, before.rlim_max};
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QString error;
        try {
            CellStore store;
            store.setMemory(64);
            // 2000 cells of 8 bytes with 64 bytes of memory must write well past 4096 bytes.
            for (int r = 1; r <= 2000; ++r) store.putText(r, 1, "abcdefgh", 8);
        } catch (const Error& e) {
            error = QString::number(e.number()) + ' ' + e.description();
        }
        // Limits and the signal handler are restored before the check, so a failed check does not
        // leave later tests running under the small limit.
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, handler);
        QVERIFY2(
            error.startsWith(QString::number(kErrWriter) + " Cannot keep the workbook's cells in the temporary folder"),
            qPrintable(error));
    }
};

QTEST_MAIN(TestSpreadsheetCellStore)
#include "test_spreadsheet_cell_store.moc"
