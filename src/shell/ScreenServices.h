#pragma once
// Small services that give every screen the same look and behaviour: grid and
// list-view set-up, the key filter of text boxes, the day log and a few routines
// for particular screens. None of them keeps state of its own.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QValidator>

class FlexGrid;
class QComboBox;
class QDate;
class QDateTime;
class QKeyEvent;
class QLineEdit;
class QCoreApplication;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// ---- grids ----

// The common grid look: blue fixed row with white text, light blue cells, green
// selection of whole rows, Arial 8, rows at least 380 twips high, no fixed column.
// showGridLines draws light grey lines between the cells.
void FormatFlexGrid(FlexGrid* grid, bool showGridLines);

// Odd data rows get a white background (even rows keep the grid's light blue).
// An odd row becomes the current row; in every case the current column ends as 0.
void StripeGridRow(FlexGrid* grid, int row);

// Ticks or unticks a data row: column 0 holds "P" in "Wingdings 2" 12 pt (drawn as a
// check mark), or nothing. A row is ticked when its column 0 is not empty.
// Nothing happens on row 0 or on a grid with only its header row.
void ToggleGridCheck(FlexGrid* grid, int row);

// Lays a borderless text box over the grid's current cell, with the cell's text all
// selected, and gives it the focus. Writing the text back is the caller's work.
void ShowCellEditor(FlexGrid* grid, QLineEdit* editor);

// ---- list views (a QTreeWidget used as a report-view list) ----

// One item at a time, whole rows, grid lines, no check boxes, not editable, the
// selection kept visible without the focus. Columns and items stay.
void FormatListView(QTreeWidget* lv);
// Several items at a time, whole rows, Arial 8, check boxes when asked, no grid
// lines, not editable, no wrapping; then every column and item is removed.
void InitListView(QTreeWidget* lv, bool showCheckBoxes);
// Whether the list view's items carry check boxes (as set by the two above).
bool ListViewHasCheckBoxes(const QTreeWidget* lv);
// Adds a column with its caption and width (twips).
void AddListColumn(QTreeWidget* lv, const QString& caption, int widthTwips,
                   Qt::Alignment align = Qt::AlignLeft);
// Adds an item with one text per column; unchecked when the list has check boxes.
QTreeWidgetItem* AddListItem(QTreeWidget* lv, const QStringList& texts);

// ---- key filter ----

// The key code to use for a typed key code (0 drops the key): refuses Ctrl+V,
// apostrophe, double quote and codes outside 0..255; lets Enter, Backspace, Ctrl+X,
// Ctrl+C and "-" through; optionally digits only; optionally upper-cases a-z.
int FilterKeyAscii(int keyAscii, bool numbersOnly = false, bool upperCase = true);

// FilterKeyAscii as an event filter on a text box: typed characters go through the
// rules (dropped or upper-cased), and pasting is refused whatever the way (keys,
// context menu, middle button, drag and drop). Keys that do not type text (Tab, Esc,
// arrows, Delete) keep their usual effect.
// Refuses a text that holds a control character (codes below the blank, DEL and the
// codes 128-159): a box it guards takes no such text whatever way it comes in (paste,
// middle button, input method). The key filter's boxes carry it.
class ControlCharacterValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& text, int& pos) const override;
    static bool isControl(QChar c);
};

// Guards every text box of the application that has no validator of its own with a
// ControlCharacterValidator (set when the box is first shown).
void installTextBoxGuard(QCoreApplication* app);

class KeyAsciiFilter : public QObject {
    Q_OBJECT
public:
    explicit KeyAsciiFilter(bool numbersOnly = false, bool upperCase = true, QObject* parent = nullptr);

    // Installs a filter owned by the box.
    static KeyAsciiFilter* install(QLineEdit* edit, bool numbersOnly = false, bool upperCase = true);
    static KeyAsciiFilter* install(QComboBox* editableCombo, bool numbersOnly = false,
                                   bool upperCase = true);
    // The key code of a key press (Ctrl+letter as 1..26, Enter 13, Backspace 8, Tab 9,
    // Esc 27, a character as its code); -1 for keys that type nothing.
    static int keyAsciiOf(const QKeyEvent* e);
    // The box's context menu without its paste entry.
    static QMenu* contextMenuFor(QLineEdit* edit);
    // A text that arrives whole (an input method's commit) through the rule: each
    // character as a typed key, those the rule drops and control characters left out.
    static QString filterText(const QString& in, bool numbersOnly, bool upperCase);

    bool numbersOnly() const { return numbersOnly_; }
    bool upperCase() const { return upperCase_; }

signals:
    // A key the filter let through, with its code after the rules, before the box
    // acts on it (Enter arrives here as 13).
    void keyPress(int keyAscii);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool numbersOnly_;
    bool upperCase_;
    bool forwarding_ = false;
};

// ---- other controls ----

// Upper-cases the combo box's text (codes above 96 move down by 32) and selects the
// list entry that equals it; empties the text when there is none.
void MatchComboText(QComboBox* cbo);

// Whether the focus went from current to other "backwards": other is a button
// (name beginning "cmd") or does not come after current in the tab order.
bool ControlPrecedes(QWidget* current, QWidget* other);
// Position of a widget in its window's tab order (focus chain); -1 when not in it.
int TabIndexOf(QWidget* w);

// Moves a control by the pointer's travel (drag of a frame).
void ShiftControl(QWidget* w, double oldX, double newX, double oldY, double newY);

// ---- day log ----

// Appends "time  text" and CRLF to HR_<year><month><day>.Log (no leading zeros) in
// the log folder of the settings, creating folder and file as needed. A log that
// cannot be written throws db::DbError (75, "Path/File access error ..."), which the
// caller shows in its error box.
void WriteLog(const QString& text);
void WriteLog(const QString& text, const QDateTime& now);
// The day log's file for a date.
QString DayLogPath(const QDate& day);
