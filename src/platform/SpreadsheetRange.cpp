/*
 * Converts column numbers to letter names and back, orders a range's corners, and parses and
 * prints A1 references, refusing anything beyond the sheet's limits.
 */
#include "platform/SpreadsheetRange.h"

#include <QStringList>
#include <algorithm>

namespace spreadsheet {

QString columnName(int col) {
    if (col < 1 || col > kMaxColumns) return {};
    QString name;
    while (col > 0) {
        // Letters count in base 26 with no zero digit, built from the last letter back: 28 gives
        // (27 % 26) = 1, which is B, then 27 / 26 = 1, which is A, so AB.
        const int d = (col - 1) % 26;
        name.prepend(QChar('A' + d));
        col = (col - 1) / 26;
    }
    return name;
}

int columnNumber(const QString& name) {
    // More than three letters cannot name a column within kMaxColumns, and refusing them here
    // keeps n from growing.
    if (name.isEmpty() || name.size() > 3) return 0;
    int n = 0;
    for (const QChar ch : name) {
        const char16_t u = ch.toUpper().unicode();
        if (u < 'A' || u > 'Z') return 0;
        n = n * 26 + (u - 'A' + 1);
    }
    return n <= kMaxColumns ? n : 0;
}

// Any two opposite corners give the same range: (9, 6, 5, 3) stores rows 5 to 9 and columns 3 to
// 6.
Range::Range(int r1, int c1, int r2, int c2)
    : row1(std::min(r1, r2)), col1(std::min(c1, c2)), row2(std::max(r1, r2)), col2(std::max(c1, c2)) {}

bool Range::isValid() const {
    return row1 >= 1 && col1 >= 1 && row2 <= kMaxRows && col2 <= kMaxColumns && row1 <= row2 && col1 <= col2;
}

namespace {

// One end of an A1 reference: letters, digits, or both. 0 for a part that is absent.
bool parseRef(QString s, int& row, int& col) {
    // Dollar signs are dropped, so $C$5 reads as C5.
    s.remove(QLatin1Char('$'));
    int i = 0;
    while (i < s.size() && s[i].isLetter()) ++i;
    const QString letters = s.left(i), digits = s.mid(i);
    if (letters.isEmpty() && digits.isEmpty()) return false;
    col = 0;
    row = 0;
    if (!letters.isEmpty() && (col = columnNumber(letters)) == 0) return false;
    if (!digits.isEmpty()) {
        bool ok = false;
        for (const QChar ch : digits)
            if (!ch.isDigit() || ch.unicode() > '9') return false;
        row = digits.toInt(&ok);
        if (!ok || row < 1 || row > kMaxRows) return false;
    }
    return true;
}

}  // namespace

Range Range::fromA1(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() > 2) return {};
    int r1, c1, r2, c2;
    if (!parseRef(parts[0], r1, c1)) return {};
    if (parts.size() == 1) {
        r2 = r1;
        c2 = c1;
    } else if (!parseRef(parts[1], r2, c2)) {
        return {};
    }
    // Both ends must be of the same kind: cells, whole columns or whole rows.
    if ((r1 == 0) != (r2 == 0) || (c1 == 0) != (c2 == 0)) return {};
    if (r1 == 0 && c1 == 0) return {};
    // A lone part such as A or 5 names no cell; whole columns or rows need two ends, as in A:A.
    if (parts.size() == 1 && (r1 == 0 || c1 == 0)) return {};
    if (r1 == 0) return Range::columns(c1, c2);
    if (c1 == 0) return Range::rows(r1, r2);
    return Range(r1, c1, r2, c2);
}

QString Range::toA1() const {
    if (!isValid()) return {};
    QString first = columnName(col1) + QString::number(row1);
    if (row1 == row2 && col1 == col2) return first;
    return first + QLatin1Char(':') + columnName(col2) + QString::number(row2);
}

}  // namespace spreadsheet
