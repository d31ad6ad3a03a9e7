#pragma once
// The simple-search enquiry shape: a grey panel of search boxes (and optional period
// pickers) with Search / Export / Exit on its right, a result grid below it. The shape
// owns the layout, the grid's set-up, the steps of Search, the search box's keys, the
// pickers held within the data, the export under a title row and Exit. A window states
// its caption, size, boxes, statements, columns and key cells, and only what differs.
// The windows only read.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <QWidget>
#include <optional>

#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "shell/shapes/EnquiryExport.h"
#include "shell/shapes/PeriodPickers.h"

class QComboBox;
class QDateTimeEdit;
class QFrame;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace shell {

class FlexGrid;

class Enquiry : public QWidget {
    Q_OBJECT
public:
    // The panel, its buttons and the result grid, as every window of the shape names them.
    QFrame* Picture1 = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdExit = nullptr;
    FlexGrid* msfginfo = nullptr;
    // Optional period pickers (null without them).
    QDateTimeEdit* dtpFrom = nullptr;
    QDateTimeEdit* dtpTo = nullptr;
    PeriodPickers* period = nullptr;

    // A grid column: its header, width in twips (0 hides it) and the field that fills it
    // (empty: not filled).
    struct Column {
        QString header;
        int width;
        QString field;
    };
    // A statement with its values, bound in order to the '?' marks.
    struct Statement {
        QString sql;
        QVariantList params;
    };

public slots:
    void cmdSearch_Click();
    // The enquiry export under its title row; windows with a layout of their own replace it.
    virtual void cmdexport_Click();
    void cmdExit_Click();
    void dtpFrom_Change();
    void dtpTo_Change();

public:
    // The grid back to its header row (a search box's change in windows that handle it).
    void ClearResultGrid();

protected:
    // size in twips; the window keeps it.
    Enquiry(const QString& windowName, const QString& caption, int widthTwips, int heightTwips,
            QWidget* parent = nullptr);

    // ---- building the panel: each input under its bold label, at a column of the panel ----
    QLineEdit* addSearchTextBox(const QString& name, const QString& label, int column, int maxLength, int widthTwips);
    QComboBox* addSearchList(const QString& name, const QString& label, int column, int widthTwips);
    // "Period From" and "To", one above the other, preset to the same moment; clamped
    // against table.column on every change.
    void addPeriodPickers(int column, const QDateTime& preset, const QString& table, const QString& column_);
    // The search text box's keys: the shared key filter (no digits-only, upper-casing),
    // Enter runs Search, a change of text clears the result.
    void handleSearchBoxKeys(QLineEdit* box);
    // The grid's columns (12 in every window of the shape) and the columns merged.
    void setColumns(const QVector<Column>& columns, const QList<int>& mergedColumns);

    // Form_Load: placement, then the set-up. Windows call it at the end of their constructor.
    void Form_Load();
    // InitGrid: the empty grid with its header row.
    void InitGrid();

    // ---- hooks ----
    // The session every statement of the window runs on (shop-floor enquiries
    // return Module::shopFloor()).
    virtual db::Session session() const;
    // The set-up after placement: InitForm (the grid only) or a list loader.
    virtual void setUp() { InitGrid(); }
    // The check before the result; none by default. No row: "No data can be found".
    virtual std::optional<Statement> checkStatement() { return std::nullopt; }
    // Where the focus goes when the check finds nothing (null: it stays).
    virtual QWidget* checkFocus() { return nullptr; }
    // The check's rows, when it found some (windows that show a field of them).
    virtual void checkRead(const db::Recordset& rs) { Q_UNUSED(rs); }
    virtual Statement resultStatement() = 0;
    // After the result is read, before the grid is filled.
    virtual void resultRead(const db::Recordset& rs) { Q_UNUSED(rs); }
    // Display boxes that a search fills, emptied with the grid.
    virtual void clearDisplayBoxes() {}
    // Fills the grid from the result: by default one row per record, numbered in
    // column 0, each column from its field. A failure throws; rows added stay.
    virtual void fillResult(const db::Recordset& rs) { fill(rs); }
    // The export's key cells, beside "WIP info" in A1.
    virtual QList<KeyCell> exportKeyCells() const { return {}; }

    // A failing list loader.
    static void reportError(const db::DbError& e);

    QGridLayout* panelLayout() const { return panel_; }
    const QVector<Column>& columns() const { return columns_; }

    void showEvent(QShowEvent* e) override;

private:
    void fill(const db::Recordset& rs);

    QGridLayout* panel_ = nullptr;
    QVector<Column> columns_;
    QList<int> merged_;
    bool shown_ = false;
};

}  // namespace shell
