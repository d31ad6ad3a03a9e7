/*
 * Reads a second-generation identity card through a card reader and stores it in IDCard_Code. The
 * constructor lays out the buttons, a vertical title and a card face of read-only labels, then
 * hides the port box. New clears the face, opens the reader on the port number and fills the
 * labels and the photo. Save inserts one row per card number inside a transaction. Cancel and
 * every failed read return to browse mode, where Save does nothing; the reader stays open until
 * the next read or the window's destruction.
 */
#include "personnel/OPR_IDCard_Register.h"

#include <QBuffer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/CardReader.h"
#include "platform/CardReaderError.h"
#include "platform/Prompt.h"
#include "platform/Session.h"
#include "platform/Transaction.h"
#include "shell/frame/Module.h"
#include "shell/frame/RegionalTime.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/shapes/ScreenKit.h"

namespace Module = shell::Module;
using shell::twipsToPixels;

namespace personnel {

namespace {

// Only blanks are trimmed, as the reader pads its buffers with them.
QString trimBlanks(const QString& s) {
    // Only the space character counts: "  王五  " gives "王五", tabs stay in place, and an all-blank
    // string gives an empty one.
    int b = 0, e = int(s.size());
    while (b < e && s.at(b) == QLatin1Char(' ')) ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' ')) --e;
    return s.mid(b, e - b);
}

}  // namespace

OPR_IDCard_Register::OPR_IDCard_Register(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OPR_IDCard_Register"));
    setWindowTitle(QStringLiteral("Operation - Identification Card Register & Verify"));
    setFixedSize(twipsToPixels(12480), twipsToPixels(6456));

    // Left: the buttons.
    auto* frmDetail = new QWidget(this);
    frmDetail->setObjectName(QStringLiteral("frmDetail"));
    frmDetail->setStyleSheet(QStringLiteral("#frmDetail { background: #E0E0E0; }"));
    frmDetail->setAttribute(Qt::WA_StyledBackground);
    auto* buttons = new QVBoxLayout(frmDetail);
    // Each button is bold, at least 1215 x 450 twips, and is stacked in the left column in call
    // order.
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, frmDetail);
        b->setObjectName(QLatin1String(name));
        b->setFont(shell::makeFont(QStringLiteral("Arial"), 9, true));
        b->setMinimumSize(twipsToPixels(1215), twipsToPixels(450));
        buttons->addWidget(b);
        return b;
    };
    cmdIDCardScan = button("cmdIDCardScan", QStringLiteral("New"));
    cmdEdit = button("cmdEdit", QStringLiteral("&Edit"));
    cmdDelete = button("cmdDelete", QStringLiteral("&Delete"));
    cmdSave = button("cmdSave", QStringLiteral("&Save"));
    cmdCancel = button("cmdCancel", QStringLiteral("&Cancel"));
    cmdExport = button("cmdExport", QStringLiteral("E&xport"));
    cmdExit = button("cmdExit", QStringLiteral("Exit"));
    buttons->addStretch(1);

    // Middle: the title, one character per line.
    const QString title = QStringLiteral(" 中华人民共和国第二代身份证验证");
    QString vertical;
    // Each character is followed by a newline and the last newline is chopped, so "AB" becomes
    // "A\nB"; the title's leading space makes the first line blank.
    for (const QChar c : title) vertical += QString(c) + QLatin1Char('\n');
    vertical.chop(1);
    Label5 = new QLabel(vertical, this);
    Label5->setObjectName(QStringLiteral("Label5"));
    // Screen readers get the title on one line instead of the stacked text.
    Label5->setAccessibleName(title);
    Label5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label5->setFont(shell::makeFont(QStringLiteral("Arial"), 14.4, true));
    Label5->setStyleSheet(QStringLiteral("color: red"));

    // Right: the card face.
    frmHeader = new QWidget(this);
    frmHeader->setObjectName(QStringLiteral("frmHeader"));
    // This size is in pixels, not twips.
    frmHeader->setFixedSize(555, 352);
    frmHeader->setStyleSheet(QStringLiteral(
        "#frmHeader { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #F4F1E4, stop:0.5 #E6EEF2, "
        "stop:1 #F2E9E4); border: 2px solid #B8B0A0; border-radius: 18px; }"));
    frmHeader->setAttribute(Qt::WA_StyledBackground);
    auto* face = new QGridLayout(frmHeader);
    face->setContentsMargins(24, 20, 24, 20);
    int row = 0;
    auto value = [&](const char* name) {
        auto* l = new QLabel(frmHeader);
        l->setObjectName(QLatin1String(name));
        l->setFont(shell::makeFont(QStringLiteral("Arial"), 9, true));
        l->setStyleSheet(QStringLiteral("color: black; background: transparent"));
        // The values can be selected, so the text of a card that was read can be copied.
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    auto caption = [&](const QString& text, QLabel* buddy) {
        auto* c = new QLabel(text, frmHeader);
        c->setFont(shell::makeFont(QStringLiteral("Arial"), 9, true));
        c->setStyleSheet(QStringLiteral("color: #000080; background: transparent"));
        c->setBuddy(buddy);
        buddy->setAccessibleName(text);
        return c;
    };
    auto line = [&](const QString& text, QLabel* v) {
        face->addWidget(caption(text, v), row, 0);
        face->addWidget(v, row, 1);
        ++row;
    };
    line(QStringLiteral("姓名"), labName = value("labName"));
    line(QStringLiteral("性别"), labSex = value("labSex"));
    line(QStringLiteral("民族"), labNation = value("labNation"));
    line(QStringLiteral("出生"), labYear = value("labYear"));
    // labIDCardNumber sits on the 住址 line and holds the address, while labIDCardAddess below it
    // holds the card number; the reader fields and Save's columns follow the same pairing.
    line(QStringLiteral("住址"), labIDCardNumber = value("labIDCardNumber"));
    labIDCardNumber->setWordWrap(true);
    line(QStringLiteral("公民身份证号码"), labIDCardAddess = value("labIDCardAddess"));
    line(QStringLiteral("签发机关"), labQianFaAddress = value("labQianFaAddress"));
    labEffectTerm1 = value("labEffectTerm1");
    labEffectTerm2 = value("labEffectTerm2");
    auto* term = new QHBoxLayout;
    term->addWidget(labEffectTerm1);
    auto* tilde = new QLabel(QStringLiteral("~~"), frmHeader);
    tilde->setStyleSheet(QStringLiteral("background: transparent"));
    term->addWidget(tilde);
    term->addWidget(labEffectTerm2);
    term->addStretch(1);
    // The caption's buddy is the start label; the end label gets its own accessible name below.
    face->addWidget(caption(QStringLiteral("有效期限"), labEffectTerm1), row, 0);
    face->addLayout(term, row, 1);
    labEffectTerm2->setAccessibleName(QStringLiteral("有效期限 ~~"));
    Image1 = new QLabel(frmHeader);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for a 102 x 126 photo plus 4 pixels.
    Image1->setFixedSize(102 + 4, 126 + 4);
    Image1->setStyleSheet(QStringLiteral("background: transparent"));
    // The photo spans grid rows 0 to 4 in column 2, to the right of the first five lines.
    face->addWidget(Image1, 0, 2, 5, 1, Qt::AlignRight | Qt::AlignTop);
    face->setColumnStretch(1, 1);

    // The reader's port: hidden, it still supplies the number.
    labPort = new QLabel(QStringLiteral("Port(:1-16,USB:1001-1016)："), this);
    labPort->setObjectName(QStringLiteral("labPort"));
    txtPort = new QLineEdit(QStringLiteral("1001"), this);
    txtPort->setObjectName(QStringLiteral("txtPort"));
    labPort->setBuddy(txtPort);
    txtPort->setAccessibleName(labPort->text());

    auto* right = new QVBoxLayout;
    right->addWidget(frmHeader);
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(labPort);
    portRow->addWidget(txtPort);
    right->addLayout(portRow);
    right->addStretch(1);
    auto* outer = new QHBoxLayout(this);
    outer->addWidget(frmDetail);
    outer->addWidget(Label5);
    outer->addLayout(right, 1);

    connect(cmdIDCardScan, &QPushButton::clicked, this, &OPR_IDCard_Register::cmdIDCardScan_Click);
    connect(cmdSave, &QPushButton::clicked, this, &OPR_IDCard_Register::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &OPR_IDCard_Register::cmdCancel_Click);
    connect(cmdExit, &QPushButton::clicked, this, &OPR_IDCard_Register::cmdExit_Click);

    // Load.
    shell::PlaceChildForm(this);
    // Hidden after the window is placed; cmdIDCardScan_Click still reads the port number from it.
    txtPort->hide();
    labPort->hide();
}

OPR_IDCard_Register::~OPR_IDCard_Register() {
    // The reader opened by the last read is closed together with the window.
    if (reader_) reader_->CloseComm();
}

void OPR_IDCard_Register::cmdIDCardScan_Click() {
    cmdIDCardScan->setEnabled(false);
    cmdEdit->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdSave->setEnabled(true);
    cmdCancel->setEnabled(true);
    // New mode is set before the read; every failure below calls cmdCancel_Click, which returns to
    // browse mode, so Save acts only after a good read.
    EditMode = shell::Mode::New;
    QLabel* const fields[] = {labName,         labSex,         labNation,      labYear,         labIDCardNumber,
                              labIDCardAddess, labEffectTerm1, labEffectTerm2, labQianFaAddress};
    // Cleared first, so a failed read never shows the previous card.
    for (QLabel* l : fields) l->clear();
    Image1->clear();

    // A reader that cannot be called, or a port that is not a 16-bit number.
    bool ok = false;
    // Example: "1001" gives 1001, while "70000" or an empty box fails the conversion and ends as
    // "Port Error!".
    const int port = txtPort->text().trimmed().toShort(&ok);
    int ready = 0;
    try {
        if (!ok) throw cardreader::ReaderError(cardreader::kErrPortOverflow, QStringLiteral("Overflow"));
        // A reader left open by the previous read is closed before a new one is opened.
        if (reader_) reader_->CloseComm();
        reader_ = cardreader::open();
        ready = reader_->InitComm(port);
    } catch (const cardreader::ReaderError&) {
        // The reader is dropped, so neither the destructor nor the next read closes it again.
        reader_.reset();
        ui::msgBox(QStringLiteral("Port Error!"));
        cmdCancel_Click();
        return;
    }
    // An InitComm result other than 1 ends the read with no message.
    if (ready != 1) {
        cmdCancel_Click();
        return;
    }
    reader_->Authenticate();
    if (reader_->Read_Content(1) != 1) {
        ui::msgBox(QStringLiteral("Read ID Card fail!"));
        cmdCancel_Click();
        return;
    }
    // The label table's order: name, sex, nation, birth, address, number, start, end, authority.
    using cardreader::Field;
    const std::pair<Field, QLabel*> order[] = {{Field::PeopleName, labName},
                                               {Field::PeopleSex, labSex},
                                               {Field::PeopleNation, labNation},
                                               {Field::PeopleBirthday, labYear},
                                               {Field::PeopleAddress, labIDCardNumber},
                                               {Field::PeopleIDCode, labIDCardAddess},
                                               {Field::StartDate, labEffectTerm1},
                                               {Field::EndDate, labEffectTerm2},
                                               {Field::Department, labQianFaAddress}};
    // Each text is stripped of the reader's blank padding before it is shown.
    for (const auto& [field, label] : order) label->setText(trimBlanks(reader_->field(field)));
    const QPixmap photo(reader_->photoFile());
    // A photo file that cannot be loaded leaves Image1 empty.
    if (!photo.isNull()) Image1->setPixmap(photo);
}

QString OPR_IDCard_Register::photoValue() const {
    const QPixmap p = Image1->pixmap();
    // No picture gives an empty string, which is stored as it is.
    if (p.isNull()) return QString();
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    // Saved as PNG and base64-encoded, so the photo goes into the row as Latin-1 text.
    p.save(&buf, "PNG");
    return QString::fromLatin1(png.toBase64());
}

void OPR_IDCard_Register::cmdSave_Click() {
    if (EditMode != shell::Mode::New) return;
    if (labName->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Please enter ID Card Name"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Information"));
        return;
    }
    // A card is stored once, however often it is read or Save pressed.
    const QString idCode = labIDCardAddess->text();
    bool registered = false;
    try {
        const db::Session hr = Module::personnel();
        db::Transaction t(hr);
        // The check and the insert share one transaction; an empty card number never counts as
        // registered, so it is always inserted.
        registered =
            !idCode.isEmpty() &&
            hr.scalar(QStringLiteral("SELECT COUNT(*) FROM IDCard_Code WHERE IDCode = ?"), {idCode}).toInt() > 0;
        // For a registered card nothing is inserted and the transaction is left uncommitted.
        if (!registered) {
            hr.execute(QStringLiteral(
                           "INSERT INTO IDCard_Code "
                           "(Name,Sex,Nation,Birthday,Address,IDCode,StartDate,EndDate,Department,Photo,update_user,"
                           "update_time) VALUES(?,?,?,?,?,?,?,?,?,?,?,?) "),
                       {labName->text().trimmed(), labSex->text(), labNation->text(), labYear->text(),
                        labIDCardNumber->text(), idCode, labEffectTerm1->text(), labEffectTerm2->text(),
                        labQianFaAddress->text(), photoValue(), Module::CurrentUserID, shell::ClientNowText()});
            t.commit();
        }
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return;
    }
    // Example: reading the same card twice and saving both times inserts one row, and the second
    // save reports the card as already registered.
    if (registered)
        ui::msgBox(QStringLiteral("The ID card %1 is already registered.").arg(idCode), ui::Buttons::Ok,
                   ui::Icon::Information);
    else ui::msgBox(QStringLiteral("New ID Card has been added success!"), ui::Buttons::Ok, ui::Icon::Information);
    // Either way the window returns to browse mode, so pressing Save again does nothing until the
    // next read.
    cmdCancel_Click();
}

// Back to where the next card can be read; Save does nothing until then.
void OPR_IDCard_Register::cmdCancel_Click() {
    // cmdSave and cmdCancel keep their enabled state; the Browse mode alone is what stops
    // cmdSave_Click.
    EditMode = shell::Mode::Browse;
    cmdIDCardScan->setEnabled(true);
    cmdEdit->setEnabled(true);
    cmdDelete->setEnabled(true);
}

// Only closes the window; the reader is closed by the destructor.
void OPR_IDCard_Register::cmdExit_Click() { close(); }

}  // namespace personnel
