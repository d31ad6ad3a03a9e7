/*
 * Tests the shared shell services against real Qt widgets: the key filter and text box guard,
 * column-length limits, grid and list view formatting, combo matching, tab order, control shifting
 * and the day log. Each test builds its widgets on the stack, so nothing outlives one test. The
 * day log and settings tests all work inside one temporary folder. initTestCase points the
 * configuration and data there before any setting is read. Tests that write the log folder setting
 * overwrite what an earlier test left.
 */
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <sys/stat.h>

#include "platform/Settings.h"
#include "shell/controls/ComboText.h"
#include "shell/controls/Dragging.h"
#include "shell/controls/KeyFilter.h"
#include "shell/controls/ListViews.h"
#include "shell/controls/TabOrder.h"
#include "shell/controls/TextBoxGuard.h"
#include "shell/frame/DayLog.h"
#include "shell/frame/Module.h"
#include "shell/grid/FlexGrid.h"
#include "shell/grid/GridLook.h"
#include "support/TestDb.h"

using shell::AddListColumn;
using shell::AddListItem;
using shell::ControlPrecedes;
using shell::DayLogPath;
using shell::FilterKeyAscii;
using shell::FlexGrid;
using shell::FormatFlexGrid;
using shell::FormatListView;
using shell::InitListView;
using shell::installTextBoxGuard;
using shell::KeyAsciiFilter;
using shell::ListViewHasCheckBoxes;
using shell::MatchComboText;
using shell::ShiftControl;
using shell::ShowCellEditor;
using shell::StripeGridRow;
using shell::ToggleGridCheck;
using shell::twipsToPixels;
using shell::WriteLog;

namespace {

const QColor kWhite(255, 255, 255);
const QColor kCells(237, 245, 254);

// Builds a formatted grid with a header row plus dataRows rows. Each data cell holds "row/column",
// for example "3/2", so a test can tell which cell a text came from. The header row is left
// without texts.
FlexGrid* formattedGrid(QWidget* parent, int dataRows, int cols) {
    auto* g = new FlexGrid("msfgData", parent);
    // The grid is formatted before rows and columns are set, so the tests also show that
    // formatting holds for rows added later.
    FormatFlexGrid(g, true);
    g->setRows(dataRows + 1);
    g->setCols(cols);
    for (int r = 1; r <= dataRows; ++r)
        for (int c = 0; c < cols; ++c) g->setTextMatrix(r, c, QStringLiteral("%1/%2").arg(r).arg(c));
    return g;
}

// Types a text key by key, as a keyboard would (also characters outside ASCII).
void type(QWidget* w, const QString& text) {
    // The characters are sent as key events rather than set as text, so they pass through any
    // event filter installed on the widget.
    for (QChar c : text) {
        if (c.unicode() < 128) {
            // An ASCII character goes through keyClick's char overload, which picks the matching
            // key itself.
            QTest::keyClick(w, char(c.unicode()));
        } else {
            // A Latin-1 character is sent with the key code of its upper-case form, since Qt's key
            // codes for those letters follow the upper-case code points. Anything above 255 has no
            // key and travels only as the event's text.
            const auto key = c.unicode() <= 255 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Press, w, key, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w, key, QString(c), Qt::NoModifier);
        }
    }
}

// Reads a day log as UTF-8 lines. A file that cannot be opened reads as an empty list, so a
// missing log shows up as a count of 0 rather than a failure here.
QStringList readLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString all = QString::fromUtf8(f.readAll());
    // Log lines end in CR LF, so the last line's terminator leaves an empty final element, which
    // the next line drops.
    QStringList lines = all.split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

}  // namespace

class TestServices : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all tests. The environment must be set before settings::ensureFile, so that
    // the settings file and the data land in the temporary folder and not in the user's own.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        qputenv("HRMS_CONFIG", (dir_.path() + "/hrms.ini").toUtf8());
        qputenv("HRMS_DATA", dir_.path().toUtf8());
        settings::ensureFile();
    }

    // ---- key filter ----

    void filterKeyAscii_data() {
        // Each row feeds one key code and the two options to FilterKeyAscii. An expected value of
        // 0 means the key is refused.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("numbersOnly");
        QTest::addColumn<bool>("upperCase");
        QTest::addColumn<int>("expected");
        // Always refused, whatever the options.
        QTest::newRow("ctrl+v") << 22 << false << true << 0;
        // The apostrophe and double quote are refused even with both options off, unlike other
        // punctuation such as '{', which passes.
        QTest::newRow("apostrophe") << 39 << false << false << 0;
        QTest::newRow("double quote") << 34 << true << true << 0;
        // Always let through, even in digits-only boxes.
        QTest::newRow("enter, digits") << 13 << true << true << 13;
        QTest::newRow("backspace, digits") << 8 << true << true << 8;
        QTest::newRow("ctrl+x, digits") << 24 << true << true << 24;
        QTest::newRow("ctrl+c, digits") << 3 << true << true << 3;
        // The minus sign passes a digits-only box, so negative numbers can be typed, while the
        // full stop is refused.
        QTest::newRow("minus, digits") << 45 << true << true << 45;
        // Digits only.
        QTest::newRow("digit") << int('7') << true << true << int('7');
        QTest::newRow("letter, digits") << int('a') << true << true << 0;
        QTest::newRow("blank, digits") << 32 << true << true << 0;
        QTest::newRow("full stop, digits") << 46 << true << true << 0;
        QTest::newRow("esc, digits") << 27 << true << true << 0;
        // Upper-casing a to z only.
        QTest::newRow("a") << int('a') << false << true << int('A');
        QTest::newRow("z") << int('z') << false << true << int('Z');
        QTest::newRow("a kept") << int('a') << false << false << int('a');
        QTest::newRow("upper stays") << int('Q') << false << true << int('Q');
        QTest::newRow("brace stays") << int('{') << false << true << int('{');
        // 0xE9 is outside a to z, so upper-casing leaves it as it is.
        QTest::newRow("e acute stays") << 0xE9 << false << true << 0xE9;
        // Other single-byte codes pass; double-byte ones are dropped.
        QTest::newRow("esc") << 27 << false << true << 27;
        QTest::newRow("tab") << 9 << false << true << 9;
        QTest::newRow("blank") << 32 << false << true << 32;
        QTest::newRow("255") << 255 << false << false << 255;
        // Any code from 256 up, and any negative code, counts as double-byte and is dropped.
        QTest::newRow("256") << 256 << false << true << 0;
        QTest::newRow("han") << 0x4E2D << false << true << 0;
        QTest::newRow("negative") << -20018 << false << true << 0;
    }
    void filterKeyAscii() {
        QFETCH(int, key);
        QFETCH(bool, numbersOnly);
        QFETCH(bool, upperCase);
        QFETCH(int, expected);
        QCOMPARE(FilterKeyAscii(key, numbersOnly, upperCase), expected);
    }

    void keyFilterOnTextBox_data() {
        QTest::addColumn<bool>("numbersOnly");
        QTest::addColumn<bool>("upperCase");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // Traced: a and b become A and B, the apostrophe and the double quote are dropped, c and d
        // are upper-cased, "-1" and the blank pass, and x becomes X, giving "ABCD-1 X".
        QTest::newRow("code box") << false << true << "ab'c\"d-1 x"
                                  << "ABCD-1 X";
        QTest::newRow("plain box") << false << false << "ab'c\"d-1 x"
                                   << "abcd-1 x";
        // In a digits-only box the letter, the full stop and the blank are dropped, while the
        // minus passes, so "12a.5 -3" becomes "125-3".
        QTest::newRow("number box") << true << true << "12a.5 -3"
                                    << "125-3";
        QTest::newRow("double-byte") << false << true << QString::fromUtf8("a中b") << "AB";
        QTest::newRow("latin-1 kept") << false << true << QString::fromUtf8("é") << QString::fromUtf8("é");
    }
    void keyFilterOnTextBox() {
        QFETCH(bool, numbersOnly);
        QFETCH(bool, upperCase);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QLineEdit e;
        // install attaches the filter to the box; the returned filter is not kept here.
        KeyAsciiFilter::install(&e, numbersOnly, upperCase);
        type(&e, typed);
        QCOMPARE(e.text(), expected);
    }

    void keyFilterLetsEditingKeysThrough() {
        QWidget w;
        auto* lay = new QVBoxLayout(&w);
        auto* e = new QLineEdit;
        auto* next = new QLineEdit;
        lay->addWidget(e);
        lay->addWidget(next);
        KeyAsciiFilter* f = KeyAsciiFilter::install(e, true, true);
        // keyPress reports the code the filter let through; after the Return key the last one seen
        // is 13.
        QSignalSpy keys(f, &KeyAsciiFilter::keyPress);
        QSignalSpy enter(e, &QLineEdit::returnPressed);
        // The window must be shown and active, because Tab moving the focus and Ctrl+X writing the
        // clipboard both need a real focused window.
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        e->setFocus();
        QTest::keyClicks(e, "123");
        QTest::keyClick(e, Qt::Key_Backspace);
        QCOMPARE(e->text(), QString("12"));
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(enter.size(), 1);
        QCOMPARE(keys.last().at(0).toInt(), 13);
        QTest::keyClick(e, Qt::Key_A);  // dropped: no signal
        // The dropped letter emits no keyPress, so the last code reported is still the one from
        // Return.
        QCOMPARE(keys.last().at(0).toInt(), 13);
        // Ctrl+A, Ctrl+C and Ctrl+X keep working.
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier);
        // Ctrl+A selected all of "12" and Ctrl+X cut it, which empties the box and puts "12" on
        // the clipboard.
        QCOMPARE(e->text(), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("12"));
        // Tab still moves on in a digits-only box.
        QTest::keyClick(e, Qt::Key_Tab);
        QVERIFY(next->hasFocus());
    }

    void keyFilterRefusesPaste() {
        QLineEdit e;
        KeyAsciiFilter::install(&e, false, true);
        e.setText("AB");
        e.setCursorPosition(2);
        QGuiApplication::clipboard()->setText("x'; DROP");
        // Both paste shortcuts are tried, Ctrl+V and Shift+Insert, and the text stays "AB" after
        // each.
        QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(&e, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(e.text(), QString("AB"));
        // The context menu offers no paste.
        QMenu* menu = KeyAsciiFilter::contextMenuFor(&e);
        // The menu is checked to have actions first, so the loop after it cannot pass just because
        // it is empty.
        QVERIFY(!menu->actions().isEmpty());
        for (QAction* a : menu->actions()) QVERIFY(a->objectName() != QLatin1String("edit-paste"));
        delete menu;
        // Nor does an input method commit bring in refused characters.
        QInputMethodEvent ime;
        ime.setCommitString(QString::fromUtf8("x'中y"));
        QCoreApplication::sendEvent(&e, &ime);
        // The committed text goes through the same filter as typed keys: x and y are upper-cased,
        // while the apostrophe and the Han character are dropped, giving "ABXY".
        QCOMPARE(e.text(), QString("ABXY"));
        // Drops are switched off as well, so dragging text in is not another way around the
        // filter.
        QVERIFY(!e.acceptDrops());
    }

    // Control characters reach no guarded box, whatever way they come (a paste, the
    // middle button's selection, code inserting): the key filter's boxes carry the
    // guard, and the application guards every other text box.
    void textBoxesRefuseControlCharacters_data() {
        QTest::addColumn<bool>("keyFilter");
        QTest::newRow("key filter box") << true;
        QTest::newRow("other box") << false;
    }
    void textBoxesRefuseControlCharacters() {
        QFETCH(bool, keyFilter);
        // The guard is installed on the application object, so it covers boxes that have no key
        // filter; both data rows install it again.
        installTextBoxGuard(QCoreApplication::instance());
        QWidget w;
        auto* e = new QLineEdit(&w);
        if (keyFilter) KeyAsciiFilter::install(e, false, false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        e->setText("AB");
        e->setCursorPosition(2);
        for (const QString& bad :
             {QString("x") + QChar(0) + "y", QString("a\tb"), QString("\x7f"), QString(QChar(0x85))}) {
            e->insert(bad);
            QCOMPARE(e->text(), QString("AB"));
        }
        // Printable text outside ASCII is not a control character, so it is accepted.
        e->insert(QString::fromUtf8("c\u00e9"));
        QCOMPARE(e->text(), QString::fromUtf8("ABc\u00e9"));
        if (!keyFilter) {  // this box takes a paste, but not one with a control character
            // A paste holding CR LF is refused whole, while the plain "12" after it is appended.
            QGuiApplication::clipboard()->setText("1\r\n2");
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(e->text(), QString::fromUtf8("ABc\u00e9"));
            QGuiApplication::clipboard()->setText("12");
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(e->text(), QString::fromUtf8("ABc\u00e912"));
        }
    }

    // A box that fills a column takes no more than the column holds, typed or pasted;
    // a smaller maximum of the box's own stays.
    void boxesTakeWhatTheirColumnHolds_data() {
        QTest::addColumn<bool>("combo");
        // ownMaximum is a limit set on the box before limitToColumn runs. The expected maximum is
        // the smaller of it and the column's length.
        QTest::addColumn<int>("ownMaximum");  // 0: none
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("maximum");
        QTest::newRow("editable combo box") << true << 0 << "component_list.vendor_id" << 30;
        QTest::newRow("text box") << false << 0 << "user_list.user_name" << 30;
        QTest::newRow("smaller maximum of its own") << false << 8 << "component_list.vendor_id" << 8;
        // 32767 is QLineEdit's default maximum length, so a column with no length, or a name that
        // does not exist, leaves the box unlimited.
        QTest::newRow("column without a length") << false << 0 << "wip_info.in_qty" << 32767;
        QTest::newRow("no such column") << false << 0 << "no_table.no_column" << 32767;
    }
    void boxesTakeWhatTheirColumnHolds() {
        QFETCH(bool, combo);
        QFETCH(int, ownMaximum);
        QFETCH(QString, column);
        QFETCH(int, maximum);
        QWidget w;
        QWidget* box = nullptr;
        QLineEdit* edit = nullptr;
        if (combo) {
            auto* c = new QComboBox(&w);
            c->setEditable(true);
            box = c;
            // For an editable combo box the limit ends up on its inner line edit, which is what
            // the test checks and pastes into.
            edit = c->lineEdit();
        } else {
            edit = new QLineEdit(&w);
            box = edit;
        }
        if (ownMaximum > 0) edit->setMaxLength(ownMaximum);
        // The "table.column" text is split at the first dot into the table and the column names.
        shell::limitToColumn(box, column.section('.', 0, 0), column.section('.', 1));
        QCOMPARE(edit->maxLength(), maximum);
        w.show();
        edit->setFocus();
        // 300 characters is more than any limit in the rows except the unlimited ones, so the
        // pasted length shows whether the limit holds.
        QGuiApplication::clipboard()->setText(QString(300, 'v'));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text().size(), qMin(300, maximum));
    }

    // ---- grids ----

    void formatFlexGrid() {
        QWidget w;
        FlexGrid* g = formattedGrid(&w, 3, 3);
        // Formatting leaves no fixed columns, so column 0 holds data and takes the cell colour.
        QCOMPARE(g->fixedCols(), 0);
        QCOMPARE(g->cellBackColor(0, 1), QColor(21, 109, 174));
        QCOMPARE(g->cellForeColor(0, 1), kWhite);
        QCOMPARE(g->cellBackColor(1, 0), kCells);
        QCOMPARE(g->cellForeColor(2, 2), QColor(0, 0, 0));
        QCOMPARE(g->backColorSel(), QColor(51, 238, 51));
        QCOMPARE(g->foreColorSel(), QColor(56, 58, 244));
        QCOMPARE(g->backColorBkg(), QColor(172, 205, 229));
        QCOMPARE(g->gridColor(), QColor(214, 218, 212));
        QVERIFY(g->gridLines());
        QCOMPARE(g->font().family(), QString("Arial"));
        QCOMPARE(g->font().pointSizeF(), 8.0);
        QVERIFY(!g->font().bold());
        // Rows are at least as high as the twips height given, converted to pixels.
        QVERIFY(g->view()->rowHeight(0) >= twipsToPixels(380));
        QCOMPARE(g->view()->selectionBehavior(), QAbstractItemView::SelectRows);
        // Formatting again with false turns the grid lines off; the flag switches the lines.
        FormatFlexGrid(g, false);
        QVERIFY(!g->gridLines());
    }

    // What the user sees: header, stripes, selection, lines and the area below the rows.
    void formattedGridIsDrawnInItsColours() {
        QWidget w;
        w.resize(420, 400);
        FlexGrid* g = formattedGrid(&w, 4, 3);
        g->setGeometry(0, 0, 420, 400);
        for (int c = 0; c < 3; ++c) g->setColWidth(c, 1500);
        for (int r = 1; r <= 4; ++r) StripeGridRow(g, r);
        g->setRow(2);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QImage img = g->grab().toImage();
        // The sample point is 4 pixels inside the cell's right edge, at its vertical centre. This
        // keeps clear of the grid line on the edge and of the text drawn from the left.
        auto background = [&](int r, int c) {
            const QRect cell = g->cellRect(r, c);
            return QColor(img.pixel(cell.right() - 4, cell.center().y()));
        };
        QCOMPARE(background(0, 1), QColor(21, 109, 174));
        QCOMPARE(background(1, 1), kWhite);
        // Row 2 is the current row, and with whole-row selection it is drawn in the selection
        // colour instead of its stripe.
        QCOMPARE(background(2, 1), QColor(51, 238, 51));  // selected
        QCOMPARE(background(3, 2), kWhite);
        QCOMPARE(background(4, 2), kCells);
        const QRect cell = g->cellRect(4, 1);
        // The pixel on the cell's right edge is the grid line.
        QCOMPARE(QColor(img.pixel(cell.right(), cell.center().y())), QColor(214, 218, 212));
        // 30 pixels below the last row lies the empty area under the rows, drawn in the grid's
        // background colour.
        QCOMPARE(QColor(img.pixel(cell.center().x(), cell.bottom() + 30)), QColor(172, 205, 229));
    }

    void stripeGridRow() {
        QWidget w;
        FlexGrid* g = formattedGrid(&w, 4, 3);
        // StripeGridRow colours odd rows white and even rows in the cell colour.
        for (int r = 1; r <= 4; ++r) StripeGridRow(g, r);
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(g->cellBackColor(1, c), kWhite);
            QCOMPARE(g->cellBackColor(2, c), kCells);
            QCOMPARE(g->cellBackColor(3, c), kWhite);
            QCOMPARE(g->cellBackColor(4, c), kCells);
        }
        // Striping odd row 3 made it current, and even row 4 did not move it, which leaves row 3
        // current and column 0.
        QCOMPARE(g->row(), 3);
        QCOMPARE(g->col(), 0);
        // An even row only moves the current column to 0.
        g->setCurrentCell(1, 2);
        StripeGridRow(g, 2);
        QCOMPARE(g->row(), 1);
        QCOMPARE(g->col(), 0);
        QCOMPARE(g->cellBackColor(2, 2), kCells);
        // The usual fill: Rows + 1, stripe, texts.
        g->setRows(1);
        for (int i = 0; i < 5; ++i) {
            const int r = g->rows();
            g->setRows(r + 1);
            StripeGridRow(g, r);
            g->setTextMatrix(r, 1, QString::number(r));
        }
        // After five rounds the data rows are 1 to 5: row 5 is odd and white, row 4 is even and
        // striped.
        QCOMPARE(g->cellBackColor(5, 2), kWhite);
        QCOMPARE(g->cellBackColor(4, 2), kCells);
        // The view's model holds the five data rows while rows() counts six, so the header row is
        // not a row of that model.
        QCOMPARE(g->view()->model()->rowCount(), 5);
    }

    void toggleGridCheck() {
        QWidget w;
        FlexGrid* g = formattedGrid(&w, 3, 3);
        g->setTextMatrix(2, 0, QString());
        // An empty first cell becomes ticked. The tick is the text "P" in the 12-point, non-bold
        // font checked below, and the toggled cell becomes current.
        ToggleGridCheck(g, 2);
        QCOMPARE(g->textMatrix(2, 0), QString("P"));
        QCOMPARE(g->cellFontName(2, 0), QString("Wingdings 2"));
        QCOMPARE(g->cellFontSize(2, 0), 12.0);
        QVERIFY(!g->cellFontBold(2, 0));
        QCOMPARE(g->row(), 2);
        QCOMPARE(g->col(), 0);
        ToggleGridCheck(g, 2);
        QCOMPARE(g->textMatrix(2, 0), QString());
        // Any text counts as ticked.
        ToggleGridCheck(g, 3);
        QCOMPARE(g->textMatrix(3, 0), QString());
        // The header row, and a grid without data rows: nothing.
        g->setTextMatrix(0, 0, "A");
        ToggleGridCheck(g, 0);
        QCOMPARE(g->textMatrix(0, 0), QString("A"));
        g->setRows(1);
        // With only the header row left, toggling row 1 adds no row.
        ToggleGridCheck(g, 1);
        QCOMPARE(g->rows(), 1);
    }

    void showCellEditor() {
        QWidget w;
        w.resize(500, 400);
        FlexGrid* g = formattedGrid(&w, 5, 3);
        g->setGeometry(20, 30, 400, 300);
        auto* box = new QLineEdit(&w);
        box->hide();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        g->setCurrentCell(3, 2);
        ShowCellEditor(g, box);
        const QRect cell = g->cellRect(3, 2);
        // The box and the grid share a parent, so the cell rectangle, in grid coordinates, is
        // moved by the grid's position to match the box's geometry.
        QCOMPARE(box->geometry(), cell.translated(g->pos()));
        QVERIFY(box->isVisible());
        QVERIFY(!box->hasFrame());
        QCOMPARE(box->text(), QString("3/2"));
        // The editor takes the cell's text with all of it selected, so typing replaces it.
        QCOMPARE(box->selectedText(), QString("3/2"));
    }

    // ---- list views ----

    void listViews() {
        QTreeWidget lv;
        // true asks for check boxes. The list is cleared of columns, set to extended selection
        // with no editing, and has no root decoration.
        InitListView(&lv, true);
        QCOMPARE(lv.columnCount(), 0);
        QCOMPARE(lv.selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(lv.editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(!lv.rootIsDecorated());
        QVERIFY(ListViewHasCheckBoxes(&lv));
        AddListColumn(&lv, "User ID", 1200);
        AddListColumn(&lv, "Name", 3000);
        QCOMPARE(lv.columnCount(), 2);
        QCOMPARE(lv.headerItem()->text(1), QString("Name"));
        // A column width of 1200 comes back as 80 pixels.
        QCOMPARE(lv.columnWidth(0), 80);
        QTreeWidgetItem* it = AddListItem(&lv, {"U1", "Anna"});
        QCOMPARE(it->checkState(0), Qt::Unchecked);
        QVERIFY(it->flags() & Qt::ItemIsUserCheckable);
        QVERIFY(!(it->flags() & Qt::ItemIsEditable));
        // The selection colour does not fade when the list loses the focus.
        QCOMPARE(lv.palette().color(QPalette::Inactive, QPalette::Highlight),
                 lv.palette().color(QPalette::Active, QPalette::Highlight));

        // Formatting keeps the columns and items. It switches to single selection and removes the
        // check boxes from existing items and from items added afterwards.
        FormatListView(&lv);
        QCOMPARE(lv.columnCount(), 2);
        QCOMPARE(lv.topLevelItemCount(), 1);
        QCOMPARE(lv.selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(!ListViewHasCheckBoxes(&lv));
        QVERIFY(!lv.topLevelItem(0)->data(0, Qt::CheckStateRole).isValid());
        QVERIFY(!AddListItem(&lv, {"U2"})->data(0, Qt::CheckStateRole).isValid());

        // Initialising again without check boxes clears the items and the columns too.
        InitListView(&lv, false);
        QCOMPARE(lv.topLevelItemCount(), 0);
        QCOMPARE(lv.columnCount(), 0);
        QVERIFY(!ListViewHasCheckBoxes(&lv));
    }

    // ---- other controls ----

    void matchComboText_data() {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        // The typed text is upper-cased and then looked up, so "ab-1" selects entry 1, "AB-1".
        QTest::newRow("lower case of an entry") << true << "ab-1"
                                                << "AB-1" << 1;
        QTest::newRow("no such entry") << true << "zz"
                                       << "" << -1;
        // Braces turn into square brackets along with the upper-casing, so "{x}" becomes "[X]" and
        // selects entry 2.
        QTest::newRow("braces shift too") << true << "{x}"
                                          << "[X]" << 2;
        QTest::newRow("exact entry") << true << "AB-1"
                                     << "AB-1" << 1;
        // Upper-cased, "Ab-1x" is "AB-1X", which is no entry, so the text is cleared and no entry
        // is selected.
        QTest::newRow("case counts") << true << "Ab-1x"
                                     << "" << -1;
        QTest::newRow("empty stays") << true << ""
                                     << "" << -1;
    }
    void matchComboText() {
        QFETCH(bool, editable);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(int, index);
        QComboBox cbo;
        cbo.setEditable(editable);
        cbo.addItems({"AAA", "AB-1", "[X]"});
        // No entry is selected before the text is set, so the index checked afterwards comes only
        // from MatchComboText.
        cbo.setCurrentIndex(-1);
        cbo.setEditText(typed);
        MatchComboText(&cbo);
        QCOMPARE(cbo.currentText(), text);
        QCOMPARE(cbo.currentIndex(), index);
    }

    void controlPrecedes() {
        QWidget w;
        auto* lay = new QVBoxLayout(&w);
        auto* txtLot = new QLineEdit;
        txtLot->setObjectName("txtLot");
        auto* txtQty = new QLineEdit;
        txtQty->setObjectName("txtQty");
        auto* cmdOK = new QPushButton("OK");
        cmdOK->setObjectName("cmdOK");
        auto* txtNote = new QLineEdit;
        txtNote->setObjectName("txtNote");
        // Added to the layout in this order as children of one window, the controls get their
        // default tab order from it.
        for (QWidget* x : {static_cast<QWidget*>(txtLot), static_cast<QWidget*>(txtQty), static_cast<QWidget*>(cmdOK),
                           static_cast<QWidget*>(txtNote)})
            lay->addWidget(x);
        // ControlPrecedes is false when the second control comes later in the tab order than the
        // first.
        QVERIFY(!ControlPrecedes(txtLot, txtQty));   // forwards
        QVERIFY(ControlPrecedes(txtQty, txtLot));    // backwards
        // A button as the second control gives true even though it comes later.
        QVERIFY(ControlPrecedes(txtQty, cmdOK));     // a button
        // The same control on both sides is not later, so the answer is true.
        QVERIFY(ControlPrecedes(txtNote, txtNote));  // not greater
        // The tab order is what counts, not the order of creation.
        QWidget::setTabOrder(txtNote, txtQty);  // txtLot, cmdOK, txtNote, txtQty
        QVERIFY(ControlPrecedes(txtQty, txtNote));
        QVERIFY(!ControlPrecedes(txtNote, txtQty));
        QVERIFY(!ControlPrecedes(txtLot, txtQty));
        // A null second control gives false.
        QVERIFY(!ControlPrecedes(txtLot, nullptr));
    }

    void shiftControl() {
        QWidget w;
        auto* frame = new QWidget(&w);
        frame->move(100, 50);
        ShiftControl(frame, 10, 35, 20, 5);
        // From (100, 50), the call moves the frame to (125, 35).
        QCOMPARE(frame->pos(), QPoint(125, 35));
    }

    // ---- day log ----

    void writeLogAcrossADayChange() {
        const QString folder = dir_.path() + "/logs/day";
        settings::setValue("Log/Folder", folder);
        // Two seconds before midnight. The second line is written at 23:59:59 on the same day, and
        // the third at 00:00:01 on the next, so it goes to the next day's file.
        const QDateTime day1(QDate(2017, 8, 14), QTime(23, 59, 58));
        // The folder set above does not exist yet, so WriteLog has to create it.
        WriteLog("row 3 rejected", day1);
        WriteLog(QString::fromUtf8("row 7 rejected: 王"), day1.addSecs(1));
        WriteLog("row 9 rejected", day1.addSecs(3));  // the 15th
        QCOMPARE(DayLogPath(day1.date()), folder + "/HR_2017814.Log");
        const QStringList first = readLines(folder + "/HR_2017814.Log");
        QCOMPARE(first.size(), 2);
        // A line is the time, two blanks and the message. The hour may have one or two digits.
        QVERIFY2(QRegularExpression("^\\d?\\d:59:58  row 3 rejected$").match(first[0]).hasMatch(),
                 qPrintable(first[0]));
        QVERIFY(first[1].endsWith(QString::fromUtf8("  row 7 rejected: 王")));
        const QStringList second = readLines(folder + "/HR_2017815.Log");
        QCOMPARE(second.size(), 1);
        QVERIFY(second[0].endsWith("  row 9 rejected"));
        // Leading zeros are left out of month and day.
        QCOMPARE(QFileInfo(DayLogPath(QDate(2018, 1, 5))).fileName(), QString("HR_201815.Log"));
    }

    // The log names users and what they did: its folder and files are their owner's
    // alone, and a log an earlier start left readable by all is narrowed.
    void writeLogIsForItsOwnerAlone() {
        const auto modeOf = [](const QString& path) {
            struct stat st {};
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        // With umask 022 a freshly made file would be 0644, so modes of 0600 and 0700 afterwards
        // come from WriteLog itself. The old umask is restored before the checks.
        const mode_t umaskBefore = ::umask(022);
        const QString folder = dir_.path() + "/own/log";
        settings::setValue("Log/Folder", folder);
        const QDateTime day(QDate(2021, 3, 4), QTime(10, 0));
        WriteLog("made now", day);
        // WriteLog has already made the folder, so mkpath only confirms it exists before the next
        // day's file is created by hand.
        QVERIFY(QDir().mkpath(folder));
        QFile earlier(DayLogPath(day.date().addDays(1)));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.close();
        // This confirms the file starts readable by others, before WriteLog writes to it.
        QCOMPARE(modeOf(earlier.fileName()), 0644);
        WriteLog("written again", day.addDays(1));
        ::umask(umaskBefore);
        // The intermediate "own" folder was also made by WriteLog and is narrowed like the log
        // folder itself.
        QCOMPARE(modeOf(dir_.path() + "/own"), 0700);
        QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(modeOf(DayLogPath(day.date())), 0600);
        QCOMPARE(modeOf(earlier.fileName()), 0600);
        // The file was empty, so exactly one line shows that WriteLog appended to it rather than
        // making it again.
        QCOMPARE(readLines(earlier.fileName()).size(), 1);
    }

    // Day logs an earlier version left readable by others are narrowed at start-up,
    // also those of days never written to again; other files and links stay as they are.
    void dayLogsNarrowedAtStartUp() {
        const auto modeOf = [](const QString& path) {
            struct stat st {};
            // lstat reads the link itself, not its target, which matters for the link made below.
            return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        const QString folder = dir_.path() + "/earlier/log";
        QVERIFY(QDir().mkpath(folder));
        settings::setValue("Log/Folder", folder);
        const QString outside = dir_.path() + "/earlier/notes.txt";
        const QStringList logs{DayLogPath(QDate(2019, 1, 2)), DayLogPath(QDate(2019, 12, 31))};
        // Two day logs, a file in the log folder that is not a day log, and a file outside the
        // folder are all created and opened up to 0644.
        for (const QString& path : logs + QStringList{folder + "/readme.txt", outside}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("10:00:00  row 3 rejected\r\n");
            file.close();
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        }
        const QString link = DayLogPath(QDate(2019, 6, 6));
        // The link has a day log's name but points at the file outside, so the outside file
        // staying 0644 shows that the link was not followed.
        QVERIFY(QFile::link(outside, link));
        shell::NarrowDayLogs();
        for (const QString& log : logs) QCOMPARE(modeOf(log), 0600);
        QCOMPARE(modeOf(folder + "/readme.txt"), 0644);
        QCOMPARE(modeOf(outside), 0644);
        // Narrowing changes only the mode, and the log's content is left intact.
        QCOMPARE(readLines(logs[0]), QStringList{"10:00:00  row 3 rejected"});
    }

    void writeLogToAFolderThatCannotBeMade() {
        // A plain file stands where the log folder's parent should be, so the folder cannot be
        // made.
        QFile blocker(dir_.path() + "/not_a_folder");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        settings::setValue("Log/Folder", blocker.fileName() + "/log");
        bool thrown = false;
        try {
            WriteLog("x", QDateTime(QDate(2020, 2, 2), QTime(1, 2, 3)));
        } catch (const db::DbError& e) {
            thrown = true;
            // The failure surfaces as a db::DbError with number 75, not as a silent loss of the
            // line.
            QCOMPARE(e.number(), 75);
        }
        QVERIFY(thrown);
    }

private:
    // Made with the test object and removed with it. Each test puts its folders under this one
    // path, and initTestCase points the environment at it.
    QTemporaryDir dir_;
};

QTEST_MAIN(TestServices)
#include "test_services.moc"
