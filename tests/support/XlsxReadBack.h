#pragma once
// Reads back what the writer put in an .xlsx: the parts of the package (minizip), and
// the first sheet's cells, styles, frozen pane and column widths (QXmlStreamReader).

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

struct ReadCell {
    QString text;  // a number as written in the file
    bool isNumber = false;
    int style = 0;
};

struct ReadStyle {
    QString fontName;
    double fontSize = 0;
    bool bold = false;
    QString horizontal;  // "" (general), "left", ...
    bool wrap = false;
    QString fontColor;  // "FFRRGGBB"; empty: automatic
    QString fill;       // the solid fill's "FFRRGGBB"; empty: none
};

class XlsxReadBack {
public:
    explicit XlsxReadBack(const QString& path);

    bool ok() const { return ok_; }
    QStringList parts() const { return parts_.keys(); }
    bool hasPart(const QString& name) const { return parts_.contains(name); }
    QByteArray part(const QString& name) const { return parts_.value(name); }

    // The first worksheet.
    QMap<QPair<int, int>, ReadCell> cells;  // 1-based (row, col)
    QString cell(int row, int col) const { return cells.value({row, col}).text; }
    ReadStyle style(int row, int col) const;
    int styleCount() const { return int(xfs_.size()); }
    QString paneTopLeft;       // of a frozen pane, e.g. "A2"; empty when none
    int paneRows = 0;          // frozen rows (ySplit)
    QMap<int, double> widths;  // column -> width, from <col>

private:
    void readSheet(const QByteArray& xml);
    void readStyles(const QByteArray& xml);

    bool ok_ = false;
    QMap<QString, QByteArray> parts_;
    QList<ReadStyle> fonts_;
    QStringList fills_;
    QList<ReadStyle> xfs_;
};
