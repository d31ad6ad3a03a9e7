#pragma once
// The flexible grid's model, as its view sees it.

#include <QAbstractTableModel>

namespace shell {

class FlexGrid;

// The grid's own model. The view sees the data rows only (its row 0 is grid row
// FixedRows); the fixed rows are drawn as the header, whose data is row 0.
class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FlexGridModel(FlexGrid* grid);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Grid coordinates (row 0 = fixed row).
    QVariant cellData(int row, int col, int role) const;

private:
    friend class FlexGrid;
    FlexGrid* grid_;
    int publishedRows_ = 0;  // rows the view knows (data rows only)
    int publishedCols_ = 0;
};

}  // namespace shell
