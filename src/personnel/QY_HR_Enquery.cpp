/*
 * Runs the personnel enquiry window. GenerateResult queries hrt_employee either by the chosen
 * department or once per picker entry, and appendRows adds the records to msfgResult. Searches add
 * to the rows already shown; only ResetScreen clears them. Clicking a job-number or name cell
 * fills the detail frame, loads the photo and disables the search controls until Close. Mouse
 * events on the frame drag it, mouse-up pulls it back inside, and any scroll of the result grid
 * hides it.
 */
#include "personnel/QY_HR_Enquery.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>

#include "personnel/Photo.h"
#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "shell/controls/Dragging.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridExport.h"
#include "shell/grid/GridLook.h"
#include "shell/shapes/ScreenKit.h"

namespace Module = shell::Module;
using shell::FlexGrid;
using shell::FormatFlexGrid;
using shell::kTwipsPerPixel;
using shell::ShiftControl;
using shell::StripeGridRow;
using shell::twipsToPixels;

namespace personnel {

namespace {

// Layout values are in twips, and each of the four is converted to pixels on its own.
QRect twRect(int x, int y, int w, int h) {
    return QRect(twipsToPixels(x), twipsToPixels(y), twipsToPixels(w), twipsToPixels(h));
}

void place(QWidget* w, int x, int y, int width, int height) { w->setGeometry(twRect(x, y, width, height)); }

// A plain QWidget paints its Window colour only when auto-fill is on, so both steps are needed.
void paint(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Department text meaning no filter: the query then has no WHERE clause.
const QString kAll = QStringLiteral("<ALL>");

// The result's columns after "Seq".
const QString kSelect = QStringLiteral("SELECT hrt_employee.empno,hrt_employee.rname,hrt_employee.sex,hrt_employee.C14,"
                                       "hrt_employee.depname,hrt_employee.duty,hrt_employee.staus,hrt_employee.c13, "
                                       "hrt_employee.checkdate,hrt_employee.native,hrt_employee.birthday, "
                                       "hrt_employee.C1,hrt_employee.photo ");

}  // namespace

// ---------------- the enquiry window ----------------

QY_HR_Enquery::QY_HR_Enquery(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QY_HR_Enquery"));
    setWindowTitle(QStringLiteral("QY_HR_Enquery"));
    setFont(shell::makeFont(QStringLiteral("Tahoma"), 9.6));
    setFixedSize(twipsToPixels(13128), twipsToPixels(8892));

    frmHeader = new QWidget(this);
    frmHeader->setObjectName(QStringLiteral("frmHeader"));
    paint(frmHeader, QColor(0xE0, 0xE0, 0xE0));
    place(frmHeader, 120, 120, 6135, 3225);
    picker = new shell::EmployeePicker({shell::EmployeePicker::Departments::Group, false}, frmHeader);
    picker->placeInPanel(3000, 3000, 1416);
    // Aliases to the picker's own child controls, so the rest of the window uses its own names for
    // them; they live as long as the picker.
    optDept = picker->optDept;
    cboDept = picker->cboDept;
    optEmpno = picker->optEmpno;
    txtEmpno = picker->txtEmpno;
    txtName1 = picker->txtName1;
    frmFood = picker->frmFood;
    optNumber = picker->optNumber;
    optName = picker->optName;
    lstSN = picker->lstSN;

    // All four buttons share one column at x 4800, stepping down 480 twips each, at y 120, 600,
    // 1080 and 1560.
    auto button = [this](const char* name, const QString& caption, int y) {
        auto* b = new QPushButton(caption, frmHeader);
        b->setObjectName(QLatin1String(name));
        b->setFont(shell::makeFont(QStringLiteral("Arial"), 9, true));
        QPalette p = b->palette();
        p.setColor(QPalette::Button, QColor(0xC0, 0xC0, 0xFF));
        b->setPalette(p);
        place(b, 4800, y, 1215, 450);
        return b;
    };
    cmdGenerate = button("cmdGenerate", QStringLiteral("Generate"), 120);
    cmdReset = button("cmdReset", QStringLiteral("Reset"), 600);
    cmdExport = button("cmdExport", QStringLiteral("Export"), 1080);
    cmdExit = button("cmdExit", QStringLiteral("E&xit"), 1560);

    Label7 = new QLabel(QStringLiteral("HR Enquery Information"), frmHeader);
    Label7->setObjectName(QStringLiteral("Label7"));
    place(Label7, 480, 2640, 4000, 300);
    auto* Shape1 = new QWidget(frmHeader);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    paint(Shape1, Qt::red);
    place(Shape1, 240, 2700, 165, 165);

    msfgResult = new FlexGrid(QStringLiteral("msfgResult"), this);
    msfgResult->setAccessibleName(QStringLiteral("HR Enquery Information"));
    place(msfgResult, 120, 3480, 12900, 5280);

    // The detail frame: green surface (the drag handle) around a grey panel.
    frameInfo = new InfoFrame(this);
    frameInfo->setObjectName(QStringLiteral("frameInfo"));
    frameInfo->setFrameShape(QFrame::NoFrame);
    paint(frameInfo, QColor(0x00, 0xC0, 0x00));
    place(frameInfo, 6360, 120, 6615, 3255);
    Label5 = new QLabel(QStringLiteral("Picture Information"), frameInfo);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setStyleSheet(QStringLiteral("color: white"));
    // Presses on the caption pass through to frameInfo, so dragging by the caption moves the
    // frame.
    Label5->setAttribute(Qt::WA_TransparentForMouseEvents);
    place(Label5, 60, 120, 3000, 300);
    Picture1 = new QWidget(frameInfo);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    paint(Picture1, QColor(0xE0, 0xE0, 0xE0));
    place(Picture1, 0, 435, 6555, 2775);

    // The label takes the 600 twips left of the box, so x is the box's left edge; for example,
    // txtRNo at 600 puts its label at 0..600. The buddy link passes a mnemonic click on the label
    // to the box.
    auto box = [this](const char* name, const QString& caption, int x, int y, int w = 1560) {
        auto* b = new QLineEdit(Picture1);
        b->setObjectName(QLatin1String(name));
        place(b, x, y, w, 375);
        auto* l = new QLabel(caption, Picture1);
        l->setBuddy(b);
        place(l, x - 600, y + 40, 600, 300);
        b->setAccessibleName(caption);
        return b;
    };
    txtTitle = box("txtTitle", QStringLiteral("职务:"), 3120, 120);
    txtRNo = box("txtRNo", QStringLiteral("工号:"), 600, 120);
    txtName = box("txtName", QStringLiteral("姓名:"), 600, 600);
    txtDept = box("txtDept", QStringLiteral("部门:"), 3120, 600);
    txtJG = box("txtJG", QStringLiteral("籍贯:"), 600, 1080);
    txtBarths = box("txtBarths", QStringLiteral("出生日期:"), 3120, 1080);
    txtAddress = box("txtAddress", QStringLiteral("地址:"), 600, 1560, 4200);
    Image1 = new QLabel(Picture1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Photo"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // the picture at its own size, cut at the edge
    place(Image1, 4920, 120, 1575, 1935);
    msfgPhoto = new FlexGrid(QStringLiteral("msfgPhoto"), Picture1);
    msfgPhoto->setAccessibleName(QStringLiteral("Employee details"));
    place(msfgPhoto, 0, 2040, 4815, 735);
    cmdClose = new QPushButton(QStringLiteral("Close"), Picture1);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    place(cmdClose, 5160, 2280, 1215, 455);
    // The detail frame stays hidden until ShowDetail shows it.
    frameInfo->hide();

    connect(cmdGenerate, &QPushButton::clicked, this, &QY_HR_Enquery::GenerateResult);
    connect(cmdReset, &QPushButton::clicked, this, &QY_HR_Enquery::ResetScreen);
    connect(cmdExport, &QPushButton::clicked, this, &QY_HR_Enquery::cmdExport_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QY_HR_Enquery::cmdExit_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QY_HR_Enquery::CloseInfoFrame);
    // Fires on every click; ShowDetail itself ignores the header row and any column other than 1
    // or 2.
    connect(msfgResult, &FlexGrid::clicked, this, &QY_HR_Enquery::ShowDetail);
    connect(msfgResult->view()->verticalScrollBar(), &QScrollBar::valueChanged, this, &QY_HR_Enquery::HideInfoOnScroll);
    connect(msfgResult->view()->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &QY_HR_Enquery::HideInfoOnScroll);
    // The drag works in three steps: mouse-down stores the start point, a move with the left
    // button shifts the frame, and mouse-up clamps it.
    connect(frameInfo, &InfoFrame::mouseDown, this,
            [this](Qt::MouseButton, double x, double y) { RememberDragStart(x, y); });
    connect(frameInfo, &InfoFrame::mouseMove, this, &QY_HR_Enquery::DragFrame);
    connect(frameInfo, &InfoFrame::mouseUp, this, [this](Qt::MouseButton, double, double) { KeepFrameInside(); });

    // Window load.
    shell::PlaceChildForm(this);
    // The grids are formatted before the picker is initialised.
    ResetScreen();
    picker->init();
}

void QY_HR_Enquery::ResetScreen() {
    InitGrids();
    HideInfoFrame();
}

void QY_HR_Enquery::HideInfoFrame() { frameInfo->hide(); }

// Rebuilds both grids from nothing, so any rows added earlier are dropped.
void QY_HR_Enquery::InitGrids() {
    HideInfoFrame();

    FormatFlexGrid(msfgPhoto, true);
    msfgPhoto->view()->setSelectionBehavior(QAbstractItemView::SelectItems);
    msfgPhoto->setFixedRows(1);
    // One header row and one data row. ShowDetail sets the data row's height to 0, so only the
    // headers show.
    msfgPhoto->setRows(2);
    msfgPhoto->setCols(4);
    msfgPhoto->setMergeCells(FlexGrid::MergeMode::RestrictColumns);
    for (int c = 0; c <= 2; ++c) msfgPhoto->setMergeCol(c, true);
    const QStringList photoHeads{QStringLiteral("姓名"), QStringLiteral("家庭住"), QStringLiteral("出生日期"),
                                 QStringLiteral("离职日期")};
    const int photoWidths[] = {830, 900, 1100, 1620};
    for (int c = 0; c < 4; ++c) {
        msfgPhoto->setTextMatrix(0, c, photoHeads[c]);
        msfgPhoto->setColWidth(c, photoWidths[c]);
        msfgPhoto->setColAlignment(c, Qt::AlignCenter);
    }

    FormatFlexGrid(msfgResult, true);
    msfgResult->view()->setSelectionBehavior(QAbstractItemView::SelectItems);
    msfgResult->setFixedRows(1);
    msfgResult->setRows(1);  // the header row alone: every result row goes
    // Fourteen columns: "Seq" followed by the 13 fields of kSelect in the same order.
    msfgResult->setCols(14);
    // Repeated job numbers, names and sexes of one employee show as one cell.
    msfgResult->setMergeCells(FlexGrid::MergeMode::RestrictColumns);
    for (int c = 1; c <= 3; ++c) msfgResult->setMergeCol(c, true);
    const QStringList heads{QStringLiteral("Seq"),        QStringLiteral("工号"), QStringLiteral("姓名"),
                            QStringLiteral("性别"),       QStringLiteral("类型"), QStringLiteral("组别"),
                            QStringLiteral("职务"),       QStringLiteral("在职"), QStringLiteral("部门"),
                            QStringLiteral("入职日期"),   QStringLiteral("籍贯"), QStringLiteral("出生日期"),
                            QStringLiteral("身份证地址"), QStringLiteral("像片")};
    // The last column, the photo path, has width 0, so it holds data but stays out of sight.
    const int widths[] = {500, 950, 1250, 1200, 1000, 1000, 1950, 1950, 1350, 1350, 1350, 1350, 1350, 0};
    for (int c = 0; c < 14; ++c) {
        msfgResult->setTextMatrix(0, c, heads[c]);
        msfgResult->setColWidth(c, widths[c]);
        // Only columns 0 to 10 are centred; the last three keep their default alignment.
        if (c <= 10) msfgResult->setColAlignment(c, Qt::AlignCenter);
    }
}

// Adds one grid row per record. Fields 0..12 go to columns 1..13, and column 0 gets the grid row
// number, so numbering carries on across searches: with rows 1..5 shown, a 3-record result gets 6,
// 7 and 8.
void QY_HR_Enquery::appendRows(const db::Recordset& rs) {
    // Not redrawn row by row.
    msfgResult->setRedraw(false);
    for (int r = 0; r < rs.RecordCount(); ++r) {
        const int row = msfgResult->rows();
        msfgResult->setRows(row + 1);
        StripeGridRow(msfgResult, row);
        msfgResult->setTextMatrix(row, 0, QString::number(row));
        for (int f = 0; f < 13; ++f) msfgResult->setTextMatrix(row, f + 1, rs.textAt(r, f));
    }
    // If a row throws before this line, drawing stays off; the callers' catch blocks turn it back
    // on.
    msfgResult->setRedraw(true);
}

void QY_HR_Enquery::GenerateResult() {
    // In employee mode the work goes to GenerateByEmployee; everything below is department mode
    // only.
    if (!picker->departmentMode()) {
        GenerateByEmployee();
        return;
    }
    HideInfoFrame();
    // The trimmed combo text is compared with kAll; any other text is bound as the parameter for
    // C13.
    const QString d = cboDept->currentText().trimmed();
    try {
        const db::Recordset rs =
            d == kAll
                ? Module::personnel().query(kSelect + QStringLiteral("FROM hrt_employee order by hrt_employee.empno "))
                : Module::personnel().query(kSelect + QStringLiteral("FROM hrt_employee where hrt_employee.C13=? "
                                                                     "order by hrt_employee.empno "),
                                            {d});
        // With no match, a message shows and the grid is left as it was.
        if (rs.isEmpty()) {
            ui::msgBox(QStringLiteral("No data found."));
            return;
        }
        appendRows(rs);
    } catch (const platform::NumberedError& e) {
        // appendRows may have thrown with drawing switched off, so it is turned back on before the
        // error shows.
        msfgResult->setRedraw(true);
        ui::ShowError(e);
    }
}

// Runs one query per picker entry, matching empno or rname depending on byNumber(). An entry with
// no match shows a message and the loop moves on; the first error stops the rest of the entries.
void QY_HR_Enquery::GenerateByEmployee() {
    // An empty list stops here and moves focus to the list.
    if (lstSN->count() == 0) {
        ui::msgBox(QStringLiteral("Please input the rname/empno."));
        lstSN->setFocus();
        return;
    }
    const bool byNumber = picker->byNumber();
    const QString sql = kSelect +
                        (byNumber ? QStringLiteral("FROM hrt_employee where hrt_employee.empno=? ")
                                  : QStringLiteral("FROM hrt_employee where hrt_employee.rname=? ")) +
                        QStringLiteral("order by hrt_employee.empno ");
    for (const QString& entry : picker->entries()) {
        try {
            const db::Recordset rs = Module::personnel().query(sql, {entry.trimmed()});
            if (rs.isEmpty()) {
                ui::msgBox(QStringLiteral("No data found."));
                continue;
            }
            appendRows(rs);
        } catch (const platform::NumberedError& e) {
            msfgResult->setRedraw(true);
            ui::ShowError(e, ui::ErrorForm::Spaced);
            return;
        }
    }
}

// Enables or disables the search controls as a group. cboDept, txtTitle and the frame's own
// controls are not in the list.
void QY_HR_Enquery::setPickerEnabled(bool on) {
    for (QWidget* w :
         {static_cast<QWidget*>(cmdGenerate), static_cast<QWidget*>(cmdExport), static_cast<QWidget*>(cmdExit),
          static_cast<QWidget*>(cmdReset), static_cast<QWidget*>(optDept), static_cast<QWidget*>(optEmpno),
          static_cast<QWidget*>(txtName1), static_cast<QWidget*>(txtEmpno), static_cast<QWidget*>(frmFood),
          static_cast<QWidget*>(lstSN), static_cast<QWidget*>(optNumber), static_cast<QWidget*>(optName),
          static_cast<QWidget*>(msfgResult)})
        w->setEnabled(on);
}

void QY_HR_Enquery::ShowDetail() {
    const int row = msfgResult->rowSel();
    const int col = msfgResult->colSel();
    // Ignores a grid with only the header row, and any click on the header row.
    if (msfgResult->rows() <= 1 || row < 1) return;
    // Only a non-empty job-number (column 1) or name (column 2) cell opens the frame.
    if ((col != 1 && col != 2) || msfgResult->textMatrix(row, col).isEmpty()) return;

    // Each step goes on after a failure; the last failure is told once the frame shows.
    std::optional<platform::NumberedError> failure;
    msfgPhoto->setRowHeight(1, 0);
    // Grid columns follow kSelect shifted by one: 1 empno, 2 rname, 6 duty, 8 c13, 10 native, 11
    // birthday, 12 C1.
    txtRNo->setText(msfgResult->textMatrix(row, 1));
    txtTitle->setText(msfgResult->textMatrix(row, 6));
    txtName->setText(msfgResult->textMatrix(row, 2));
    txtDept->setText(msfgResult->textMatrix(row, 8));
    txtJG->setText(msfgResult->textMatrix(row, 10));
    txtBarths->setText(msfgResult->textMatrix(row, 11));
    txtAddress->setText(msfgResult->textMatrix(row, 12));
    try {
        // The photo path is read again by the trimmed job number, not taken from grid column 13.
        const db::Recordset rs = Module::personnel().query(
            QStringLiteral("SELECT empno, rname,photo  FROM hrt_employee WHERE empno = ?"), {txtRNo->text().trimmed()});
        // A missing row is raised as a DbError, so it goes to the same deferred report as any
        // other failure.
        if (rs.isEmpty())
            throw db::DbError(3021,
                              QStringLiteral("Either BOF or EOF is True, or the current record has been deleted"));
        // An empty photo text gives a null image, which leaves the label with no picture.
        const QImage img = personnel::loadPhoto(rs.value(QStringLiteral("photo")));
        Image1->setPixmap(QPixmap::fromImage(img));
    } catch (const platform::NumberedError& e) {
        failure = e;
    }
    // The controls stay disabled until CloseInfoFrame turns them back on.
    setPickerEnabled(false);
    // Each opening puts the frame back at its design position, undoing any earlier drag.
    frameInfo->move(twipsToPixels(6360), twipsToPixels(120));
    frameInfo->show();
    frameInfo->raise();
    msfgPhoto->setFocus();
    // The error box comes up only after the frame is visible and focused.
    if (failure) ui::ShowError(*failure);
}

void QY_HR_Enquery::CloseInfoFrame() {
    frameInfo->hide();
    setPickerEnabled(true);
    msfgResult->setFocus();
}

// Hides the frame only; it does not turn the search controls back on.
void QY_HR_Enquery::HideInfoOnScroll() { frameInfo->hide(); }

void QY_HR_Enquery::RememberDragStart(double x, double y) {
    DragStartX = x;
    DragStartY = y;
}

// Moves only when the left button is the only button held; left and right together do nothing.
void QY_HR_Enquery::DragFrame(Qt::MouseButtons buttons, double x, double y) {
    if (buttons != Qt::LeftButton) return;
    // In pixels: the frame's position moves by the pointer's travel.
    ShiftControl(frameInfo, DragStartX / kTwipsPerPixel, x / kTwipsPerPixel, DragStartY / kTwipsPerPixel,
                 y / kTwipsPerPixel);
}

// Clamps the frame to the range 0..(grid width − frame width) across and 0..(window height − frame
// height − Close height) down. For example, a 440-pixel frame over an 860-pixel grid stops at left
// 420. The lower bounds are checked first, so when a maximum is negative the maximum wins.
void QY_HR_Enquery::KeepFrameInside() {
    int left = frameInfo->x();
    int top = frameInfo->y();
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    const int maxLeft = msfgResult->width() - frameInfo->width();
    if (left > maxLeft) left = maxLeft;
    const int maxTop = height() - frameInfo->height() - cmdClose->height();
    if (top > maxTop) top = maxTop;
    frameInfo->move(left, top);
}

// Exports msfgResult, asking "Confirm to Export?" first.
void QY_HR_Enquery::cmdExport_Click() {
    shell::ExportGridToExcel(msfgResult, shell::ExportChoices::list(shell::ExportChoices::EmptyGrid::GoOn,
                                                                    QStringLiteral("Confirm to Export?"), 14, true));
}

void QY_HR_Enquery::cmdExit_Click() { shell::ExitClosingSharedRs(this); }

}  // namespace personnel
