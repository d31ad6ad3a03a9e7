#pragma once
// Lot history by serial number: where has the chip with this serial number been? The
// part number of its panel, the marking of its lot and the steps of the lot that holds
// the panel, ending at the step in which the chip was recorded defective. A click on a
// lot number opens the lot's history by master lot.

#include <QString>
#include <QVector>

#include "shell/shapes/Enquiry.h"

class QLineEdit;

namespace shopfloor::wip {

class QY_WIP_Serial : public shell::Enquiry {
    Q_OBJECT
public:
    explicit QY_WIP_Serial(QWidget* parent = nullptr);

    QLineEdit* txtSerial = nullptr;
    QLineEdit* txtPN = nullptr;
    QLineEdit* txtMarking = nullptr;

public slots:
    void msfginfo_DblClick();

protected:
    db::Session session() const override;
    std::optional<Statement> checkStatement() override;
    QWidget* checkFocus() override;
    void checkRead(const db::Recordset& rs) override;
    Statement resultStatement() override;
    void fillResult(const db::Recordset& rs) override;
    void clearDisplayBoxes() override;
    QList<shell::KeyCell> exportKeyCells() const override;

private:
    // The master lot and lot of each listed step: grid row r holds listed_[r - 1].
    struct ListedStep {
        QString masterLot;
        QString lotNo;
    };
    QVector<ListedStep> listed_;
};

}  // namespace shopfloor::wip
