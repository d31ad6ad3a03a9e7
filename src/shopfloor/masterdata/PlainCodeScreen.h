#pragma once
// The windows of a code and its description alone whose Delete goes through Save and
// whose Cancel is the plain one. Such a window states only its texts, its table and
// the use that keeps a code.

#include <QVector>

#include "shopfloor/masterdata/MasterDataScreen.h"

namespace shopfloor::masterdata {

class PlainCodeScreen : public MasterDataScreen {
    Q_OBJECT
public:
    struct Description {
        QString window;
        QString caption;
        QSize sizeTwips;
        QString grid;
        QString keyCaption;  // above the key box, and the list's first title
        int keyLength = 0;
        QString descTitle;    // the list's title of the description
        QVector<int> widths;  // of the list's columns in twips, column 0 first
        common::CodeTable table;
        QString missingKey;  // the refusal of an empty key in a new row
        UseCheck use;        // a code in use is not deleted
    };

protected:
    PlainCodeScreen(const Description& d, QWidget* parent);

    void initList() override;
    void fillList() override;
    bool validate(Mode mode) override;
    void write(Mode mode) override;
    bool stillDeletable() override;

private:
    const Description d_;
};

}  // namespace shopfloor::masterdata
