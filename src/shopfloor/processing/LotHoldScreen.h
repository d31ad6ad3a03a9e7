#pragma once
// The shape the hold and release windows share: a grid of lots with a tick column, the
// user's password typed again, the write button, Cancel (reload) and Exit.

#include <QVector>
#include <QWidget>

#include "platform/Recordset.h"

namespace shell {
class FlexGrid;
}

class QLineEdit;
class QPushButton;

namespace shopfloor::processing {

class LotHoldScreen : public QWidget {
    Q_OBJECT
public:
    shell::FlexGrid* msfgInfo = nullptr;
    QLineEdit* txtPWD = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;

public slots:
    void msfgInfo_DblClick();
    void cmdCancel_Click();
    void cmdExit_Click();

protected:
    struct Look {
        QString name, caption;
        int widthTwips, heightTwips, gridWidthTwips;
        QString gridName;                 // for screen readers
        QString writeName, writeCaption;  // the write button
        QStringList headers;              // columns 0 to 6
        QVector<int> widthsTwips;
    };
    LotHoldScreen(const Look& look, QWidget* parent);

    // Reads the list again (the screen's own statement through showLots); errors are
    // shown in the error box.
    virtual void loadList() = 0;
    // The grid cut back to its header, one striped row per result row (fields into
    // columns 1 to 6), the write button off and the password box empty.
    void showLots(const db::Recordset& rs);
    // The data rows ticked, top to bottom.
    QVector<int> tickedRows() const;
    // The lots as listed: grid row r shows result row r - 1. The writes read them here.
    const db::Recordset& listedLots() const { return listed_; }
    // The password typed again and checked for the logged-in user; false stops the write.
    bool passwordConfirmed();
    QPushButton* writeButton() const { return write_; }

private:
    QPushButton* write_ = nullptr;
    db::Recordset listed_;
};

}  // namespace shopfloor::processing
