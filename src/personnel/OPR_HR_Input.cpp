/*
 * Lays out a fixed-size personnel-record window: a FlexGrid on the left and, on the right, a grey
 * detail panel above a reader-port row. The panel holds a form of text boxes with a hire-date
 * editor, caption-only rows, an identity group, a framed photo box and a row of seven buttons. No
 * signal is connected here, so the buttons, boxes and grid have no handlers.
 */
#include "personnel/OPR_HR_Input.h"

#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/frame/ScreenFrame.h"
#include "shell/grid/FlexGrid.h"

using shell::FlexGrid;
using shell::twipsToPixels;

namespace personnel {

OPR_HR_Input::OPR_HR_Input(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OPR_HR_Input"));
    setWindowTitle(QStringLiteral("Operation - HR Input Information"));
    // The size is given in twips and converted to pixels, and the window cannot be resized.
    setFixedSize(twipsToPixels(13752), twipsToPixels(11184));

    auto* grid = new FlexGrid(QStringLiteral("msfgData"), this);
    grid->setAccessibleName(shell::CaptionSubject(windowTitle()));
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("frmDetail"));
    // The ID selector confines the grey to the panel, and WA_StyledBackground makes the plain
    // QWidget paint it.
    panel->setStyleSheet(QStringLiteral("#frmDetail { background: #E0E0E0; }"));
    panel->setAttribute(Qt::WA_StyledBackground);

    auto* form = new QFormLayout;
    auto textBox = [](const char* name, const QString& caption) {
        // Every text box starts with the text "Text1"; its object name and accessible name come
        // from the arguments.
        auto* b = new QLineEdit(QStringLiteral("Text1"));
        b->setObjectName(QLatin1String(name));
        b->setAccessibleName(caption);
        return b;
    };
    form->addRow(QStringLiteral("编号"), textBox("txtRNo", QStringLiteral("编号")));
    form->addRow(QStringLiteral("工号"), textBox("txtEmpNo", QStringLiteral("工号")));
    form->addRow(QStringLiteral("姓名"), textBox("txtName", QStringLiteral("姓名")));
    auto* hired = new QDateTimeEdit;
    hired->setObjectName(QStringLiteral("dtpCheckDate"));
    hired->setDisplayFormat(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    // Starts at the current date and time, shown with seconds.
    hired->setDateTime(QDateTime::currentDateTime());
    hired->setAccessibleName(QStringLiteral("到职日期"));
    form->addRow(QStringLiteral("到职日期"), hired);
    // These five rows are captions alone, with no field beside them.
    for (const char16_t* c : {u"性别", u"出生", u"住址", u"签发机关", u"有效期限"})
        form->addRow(new QLabel(QString::fromUtf16(c)));

    auto* identity = new QGroupBox(QStringLiteral("身份信息"));
    auto* idForm = new QFormLayout(identity);
    idForm->addRow(QStringLiteral("身份证号码"), textBox("txtIDCode", QStringLiteral("身份证号码")));
    idForm->addRow(QStringLiteral("民族"), textBox("txtNation", QStringLiteral("民族")));

    auto* photo = new QLabel;
    photo->setObjectName(QStringLiteral("Image1"));
    photo->setAccessibleName(QStringLiteral("Image1"));
    photo->setFrameShape(QFrame::Box);
    photo->setFixedSize(twipsToPixels(1575), twipsToPixels(1935));

    auto* buttons = new QHBoxLayout;
    // The ampersands mark keyboard mnemonics; New and Exit have none.
    const std::pair<const char*, const char*> names[] = {
        {"cmdNew", "New"},        {"cmdEdit", "&Edit"},     {"cmdDelete", "&Delete"}, {"cmdSave", "&Save"},
        {"cmdCancel", "&Cancel"}, {"cmdExport", "E&xport"}, {"cmdExit", "Exit"}};
    for (const auto& [name, caption] : names) {
        auto* b = new QPushButton(QString::fromLatin1(caption));
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
    }

    auto* top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addWidget(photo, 0, Qt::AlignTop);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addLayout(top);
    panelLayout->addWidget(identity);
    panelLayout->addStretch(1);
    panelLayout->addLayout(buttons);

    // The default 1001 is the first USB number in the range named by the caption.
    auto* port = new QLineEdit(QStringLiteral("1001"));
    port->setObjectName(QStringLiteral("txtPort"));
    auto* portCaption = new QLabel(QStringLiteral("Port(:1-16,USB:1001-1016)："));
    portCaption->setObjectName(QStringLiteral("labPort"));
    portCaption->setBuddy(port);
    port->setAccessibleName(portCaption->text());
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(portCaption);
    portRow->addWidget(port);
    portRow->addStretch(1);

    auto* right = new QVBoxLayout;
    right->addWidget(panel, 1);
    right->addLayout(portRow);
    // The grid and the right column get equal stretch, so each takes half of the width.
    auto* outer = new QHBoxLayout(this);
    outer->addWidget(grid, 1);
    outer->addLayout(right, 1);
}

}  // namespace personnel
