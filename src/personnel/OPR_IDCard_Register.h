#pragma once
// Operation - Identification Card Register & Verify: reads a resident identity card
// through the card reader, shows its data and photo and stores them in IDCard_Code.
// After a save or a failed reading the next card can be read.

#include <QWidget>
#include <memory>

#include "shell/shapes/EditMode.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace cardreader {
class CardReader;
}

namespace personnel {

class OPR_IDCard_Register : public QWidget {
    Q_OBJECT
public:
    explicit OPR_IDCard_Register(QWidget* parent = nullptr);
    ~OPR_IDCard_Register() override;

    QPushButton* cmdIDCardScan;
    QPushButton* cmdEdit;
    QPushButton* cmdDelete;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
    QPushButton* cmdExport;
    QPushButton* cmdExit;
    QLabel* Label5;
    QWidget* frmHeader;
    QLabel* labName;
    QLabel* labSex;
    QLabel* labNation;
    QLabel* labYear;
    QLabel* labIDCardNumber;  // on the address row: the address
    QLabel* labIDCardAddess;  // on the number row: the identity number
    QLabel* labQianFaAddress;
    QLabel* labEffectTerm1;
    QLabel* labEffectTerm2;
    QLabel* Image1;
    QLineEdit* txtPort;
    QLabel* labPort;

    // Browse until a card is read (New); Save acts only in New.
    shell::Mode EditMode = shell::Mode::Browse;

public slots:
    void cmdIDCardScan_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdExit_Click();

private:
    // The photo as stored: the card picture as base64 PNG text, empty without one.
    QString photoValue() const;

    std::unique_ptr<cardreader::CardReader> reader_;  // open from a reading until the window closes
};

}  // namespace personnel
