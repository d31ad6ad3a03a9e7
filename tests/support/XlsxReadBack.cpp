/*
 * Unzips every entry of an .xlsx package into memory, then parses the styles and the first
 * worksheet into the public members. The constructor does all the work, and ok() becomes true only
 * when sheet1 exists. Styles are read before the sheet so that style() can turn a cell's style
 * index into an xfs_ entry. Each entry combines the font at its fontId, the fill at its fillId and
 * its alignment.
 */
#include "support/XlsxReadBack.h"

#include <unzip.h>

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "platform/Spreadsheet.h"

namespace {

// "_x0041_" in a cell text stands for the character it names.
QString unescape(const QString& s) {
    // Text between matches is copied unchanged; for example "x_x0020_y" becomes "x y".
    static const QRegularExpression re(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype pos = 0;
    for (auto it = re.globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        out += s.mid(pos, m.capturedStart() - pos);
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        pos = m.capturedEnd();
    }
    return out + s.mid(pos);
}

QPair<int, int> cellRef(const QString& ref) {
    // Only the range's top-left corner is kept, giving the (row, col) key used by cells.
    const auto r = spreadsheet::Range::fromA1(ref);
    return {r.row1, r.col1};
}

}  // namespace

XlsxReadBack::XlsxReadBack(const QString& path) {
    unzFile zip = unzOpen(QFile::encodeName(path).constData());
    if (!zip) return;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        char name[512];
        unz_file_info info;
        // Any failure to list, open or fully read an entry stops the loop; the parts read so far
        // are kept.
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        if (unzOpenCurrentFile(zip) != UNZ_OK) break;
        // The buffer is sized from the declared uncompressed size, so a read that returns fewer
        // bytes ends the loop.
        QByteArray data(qsizetype(info.uncompressed_size), Qt::Uninitialized);
        const int n = unzReadCurrentFile(zip, data.data(), unsigned(data.size()));
        unzCloseCurrentFile(zip);
        if (n != data.size()) break;
        parts_.insert(QString::fromUtf8(name), data);
    }
    unzClose(zip);
    if (!parts_.contains(QStringLiteral("xl/worksheets/sheet1.xml"))) return;
    readStyles(parts_.value(QStringLiteral("xl/styles.xml")));
    readSheet(parts_.value(QStringLiteral("xl/worksheets/sheet1.xml")));
    ok_ = true;
}

ReadStyle XlsxReadBack::style(int row, int col) const {
    const int s = cells.value({row, col}).style;
    // An index outside xfs_ returns a default ReadStyle. This covers an absent cell (style 0) when
    // no styles part was read.
    return s >= 0 && s < xfs_.size() ? xfs_[s] : ReadStyle{};
}

void XlsxReadBack::readStyles(const QByteArray& xml) {
    QXmlStreamReader x(xml);
    // where records which of the three sections is open. Because it is reset on their end
    // elements, color, sz, b or xf elements outside those sections are ignored.
    enum { None, Fonts, Fills, Xfs } where = None;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isEndElement() && (x.name() == u"fonts" || x.name() == u"fills" || x.name() == u"cellXfs")) where = None;
        if (!x.isStartElement()) continue;
        const auto a = x.attributes();
        if (x.name() == u"fonts") where = Fonts;
        else if (x.name() == u"fills") where = Fills;
        else if (x.name() == u"cellXfs") where = Xfs;
        else if (where == Fonts && x.name() == u"color") fonts_.last().fontColor = a.value("rgb").toString();
        else if (where == Fills && x.name() == u"fill") fills_.append(QString());
        else if (where == Fills && x.name() == u"fgColor") fills_.last() = a.value("rgb").toString();
        else if (where == Fonts && x.name() == u"font") fonts_.append(ReadStyle{});
        else if (where == Fonts && x.name() == u"sz") fonts_.last().fontSize = a.value("val").toDouble();
        else if (where == Fonts && x.name() == u"b") fonts_.last().bold = true;
        else if (where == Fonts && x.name() == u"name") fonts_.last().fontName = a.value("val").toString();
        else if (where == Xfs && x.name() == u"xf") {
            // fonts_.value and fills_.value give defaults for ids out of range, so a missing font
            // or fill leaves those properties empty.
            xfs_.append(fonts_.value(a.value("fontId").toInt()));
            xfs_.last().fill = fills_.value(a.value("fillId").toInt());
        } else if (where == Xfs && x.name() == u"alignment") {
            xfs_.last().horizontal = a.value("horizontal").toString();
            // Only the exact value "1" counts as wrapping.
            xfs_.last().wrap = a.value("wrapText") == u"1";
        }
    }
}

void XlsxReadBack::readSheet(const QByteArray& xml) {
    QXmlStreamReader x(xml);
    QPair<int, int> at;
    ReadCell cur;
    bool inCell = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const auto a = x.attributes();
            if (x.name() == u"pane" && a.value("state") == u"frozen") {
                paneTopLeft = a.value("topLeftCell").toString();
                paneRows = a.value("ySplit").toInt();
            } else if (x.name() == u"col") {
                // An element such as <col min="2" max="4"> spreads one width over columns 2, 3 and
                // 4.
                for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c)
                    widths.insert(c, a.value("width").toDouble());
            } else if (x.name() == u"c") {
                at = cellRef(a.value("r").toString());
                cur = ReadCell{};
                cur.style = a.value("s").toInt();
                // A cell with no t attribute, or with t="n", is numeric; every other type is
                // treated as text and unescaped.
                cur.isNumber = a.value("t").isEmpty() || a.value("t") == u"n";
                inCell = true;
            } else if (inCell && (x.name() == u"t" || x.name() == u"v")) {
                // Both <t> and <v> contents are appended to the cell's text, and unescape runs on
                // the whole accumulated text after each piece.
                cur.text += x.readElementText();
                if (!cur.isNumber) cur.text = unescape(cur.text);
            }
        } else if (x.isEndElement() && x.name() == u"c") {
            cells.insert(at, cur);
            inCell = false;
        }
    }
    // A malformed sheet ends with no cells at all, so tests see an empty sheet rather than a
    // partial one.
    if (x.hasError()) cells.clear();
}
