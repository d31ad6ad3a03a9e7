#pragma once
// The list-and-edit shape of the maintenance screens: a list of a table's rows on top,
// an edit area for one row below it, and New / Edit / Delete / Save / Cancel / Export /
// Exit at the bottom. The shape owns the modes (browse, New, Edit, Del), the enabled
// state of every control per mode (a table), loading and reselecting the list, the
// order Save runs its steps in, the in-use refusal and Exit. A member screen states its
// table, statements, checks and texts, and only the variations it takes.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <utility>

#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/Session.h"
#include "shell/grid/GridExport.h"
#include "shell/shapes/StateTable.h"

class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace shell {

class FlexGrid;

class ListEdit : public QWidget {
    Q_OBJECT
public:
    using Mode = shell::Mode;

    // Browse, New, Edit or Del; Save acts on it.
    Mode EditMode = Mode::Browse;

    // The variations member screens choose among.
    enum class EditNeeds {
        ChosenRow,  // a chosen list row, which Edit copies into the edit area first
        FilledKey   // a key box filled by the last choice
    };
    enum class DeleteKind {
        ThroughSave,     // confirm, Del, then Save deletes the confirmed row
        KeyThroughSave,  // confirm, Del, then Save deletes what the key box names, whatever row is chosen
        Immediate,       // use check, confirm, delete, report, reselecting reload
        None
    };
    enum class CancelKind {
        Reselecting,           // clear the boxes, enable the list, reload, reselect
        ReselectingKeepBoxes,  // the same without its first step
        Plain,                 // reload, clear the boxes, enable the list
        // The user screen's: the key box is enabled again instead of the boxes being
        // cleared (the reload clears them), then the reload; the remembered row is
        // selected together with the row above it, the boxes showing the lower.
        ReselectingWithRowAbove
    };
    enum class AfterSave { Cancel, Reload };

    struct Variants {
        EditNeeds editNeeds = EditNeeds::ChosenRow;
        DeleteKind deleteKind = DeleteKind::ThroughSave;
        bool deleteNeedsRow = true;          // Delete does nothing without a chosen row
        bool clearBoxesAfterDelete = false;  // the boxes emptied after a delete through Save
        CancelKind cancelKind = CancelKind::Reselecting;
        AfterSave afterSave = AfterSave::Cancel;
        bool confirmSave = false;         // "Confirm to Save?" before writing
        bool selectionFillsBoxes = true;  // grid Click / SelChange copy the chosen row
        bool doubleClickEdits = true;     // grid DblClick runs Edit
        bool exportAlwaysOn = false;      // Export enabled in browse even when empty
        ExportChoices exportChoices;
    };

    // Thrown by write() when a re-check inside the save's transaction finds that what
    // the save relied on no longer holds: the transaction rolls back, the user reads
    // the text, and the list is read again (Cancel's reload) unless the mode should
    // stay with what the user typed.
    struct Refused {
        explicit Refused(QString text, bool reload = true, ui::Icon icon = ui::Icon::Exclamation, QString title = {})
            : text(std::move(text)), reload(reload), icon(icon), title(std::move(title)) {}
        QString text;
        bool reload;
        ui::Icon icon;
        QString title;
    };

    FlexGrid* grid() const { return grid_; }
    QLineEdit* keyBox() const { return keyBox_; }
    QLineEdit* descBox() const { return descBox_; }
    const StateTable& states() const { return states_; }
    const Variants& variants() const { return variants_; }

public slots:
    virtual void cmdNew_Click();
    virtual void cmdEdit_Click();
    virtual void cmdDelete_Click();
    virtual void cmdSave_Click();
    virtual void cmdCancel_Click();
    virtual void cmdExport_Click();
    virtual void cmdExit_Click();

public:
    // Load<Thing>List: fills the list (grid hidden meanwhile), then the browse state.
    // Throws db::DbError.
    void loadList();
    // The reselecting Cancel; every failing step is passed over.
    void ReloadKeepingSelection(bool clearFirst = true);

protected:
    ListEdit(const QString& windowName, const QString& caption, QWidget* parent = nullptr);

    // Form_Load: placement, EditMode browse, the list's layout and first load. Member
    // screens call it at the end of their constructor, once their controls exist.
    void Form_Load();

    // ---- building the window ----
    QVBoxLayout* mainLayout() const { return main_; }
    // Adds the shape's buttons from left to right ("cmdNew", "&New", ...).
    void addButtons(const QList<QPair<QString, QString>>& buttons);
    // The captions of the shape's seven buttons: "New" ... "Exit", or with access keys
    // "&New" ... "E&xport", "E&xit".
    enum class Captions { Plain, AccessKeys };
    // Adds all seven; a screen may name the export button otherwise ("cmdexport") or
    // give it a caption of its own.
    void addShapeButtons(Captions captions, const QString& exportName = QStringLiteral("cmdExport"),
                         const QString& exportCaption = QString());
    // The list on top, taking the height, and the edit area below it.
    void placeListAndEditArea(QWidget* list, QWidget* editArea);
    // A frame without caption, as the edit area and the frames variation use.
    QFrame* makePanel(const QString& name);
    // A list grid alone in a panel; name is also its name for screen readers.
    FlexGrid* makeGridIn(QFrame* panel, const QString& name);
    // The edit area's one row of inputs, each under its blue bold caption; the second
    // column takes the spare width. Returns the captions, in order.
    QVector<QLabel*> addCaptionedRow(QFrame* frame, const QList<QPair<QString, QWidget*>>& inputs);
    QPushButton* button(const QString& name) const;  // by name, any case; null when absent
    FlexGrid* makeGrid(const QString& name, const QString& accessibleName, QWidget* parent);
    // A text box with the shared key filter: the key box upper-cases, free text does not.
    QLineEdit* makeKeyBox(const QString& name, int maxLength, QWidget* parent);
    QLineEdit* makeTextBox(const QString& name, int maxLength, QWidget* parent);
    QComboBox* makeDropDownList(const QString& name, QWidget* parent);

    void setGrid(FlexGrid* g);
    void setList(QWidget* list) { list_ = list; }
    void setKeyBox(QLineEdit* b) { keyBox_ = b; }
    void setDescBox(QLineEdit* b) { descBox_ = b; }
    void addInput(QWidget* w) { inputs_.append(w); }
    Variants& variants() { return variants_; }
    StateTable& states() { return states_; }
    // Fills the state table with the shape's rows for the controls set so far; a screen
    // then changes the rows it departs in.
    void buildStandardStates();
    // The frames variation, after buildStandardStates: the list's frame and the edit
    // area's frame are switched in place of the list and the description box; the key
    // box is off only while a row is edited.
    void switchThroughFrames(QFrame* listFrame, QFrame* editFrame);

    // ---- hooks ----
    // The session the screen's statements and its save run on (shop-floor screens
    // return Module::shopFloor()).
    virtual db::Session session() const;
    // Init<Thing>Grid: lays out the empty list.
    virtual void initList() {}
    // The data part of Load<Thing>List: the list's rows and the screen's combos.
    virtual void fillList() = 0;
    virtual bool hasRows() const;
    // The chosen row (RowSel); 0 or less when none.
    virtual int chosenRow() const;
    // Copies a list row into the edit area.
    virtual void copyRow(int row);
    // The grid's Click / SelChange.
    virtual void showSelectedRow();
    virtual void clearEditBoxes();
    virtual void setListEnabled(bool on);
    // Edit's and Delete's own refusals (after the chosen row is known, before the mode).
    virtual bool canEdit() { return true; }
    virtual bool canDelete() { return true; }
    // The question Delete asks before it deletes.
    virtual QString deleteConfirmText() const { return QStringLiteral("Confirm to delete?"); }
    // Save's checks for the mode, in the screen's order; false stops the save.
    virtual bool validate(Mode mode) = 0;
    // Checks that follow the Save confirmation (confirmed-save screens).
    virtual bool validateAfterConfirm(Mode mode) { return true; }
    // The statements for the mode; they run in one transaction.
    virtual void write(Mode mode) = 0;
    // After a successful write, before the reload: the screen's success message.
    virtual void afterWrite(Mode mode) {}
    // After a failed write, before its error box: a window that goes back to its list
    // shows the box over the reloaded list.
    virtual void beforeWriteErrorShown(Mode mode) {}
    // After a failed write (the error box is shown); the mode stays.
    virtual void afterWriteFailed(Mode mode) {}
    // Reselection after the reload of the reselecting Cancel.
    virtual void reselect(int topRow, int rememberedRow);
    // What identifies a list row for the delete through Save (every cell of the row);
    // "" when there is no such row.
    virtual QString rowIdentity(int row) const;

    // ---- helpers for screens ----
    void enterMode(Mode mode);
    void enterBrowse();
    // Lays out the empty grid: titles from column 1, widths (twips) from column 0,
    // the named columns left-aligned and vertically centred.
    void layoutGrid(const QStringList& titles, const QVector<int>& widths, const QVector<int>& leftAligned);
    // Rows 1.. from a result, striped; field f into column firstCol + f, NULL as "".
    void fillGrid(const db::Recordset& rs, int firstCol = 1);
    // A failing check: message, then the focus (and selection) to the box.
    void refuse(const QString& message, ui::Icon icon, const QString& title, QWidget* focus, bool selectAll = false);
    // The empty check: when text is empty, the message with the information icon and the
    // title, then the focus to the box (none when null). True when it refused.
    bool refuseIfEmpty(const QString& text, const QString& message, const QString& title, QWidget* focus);
    // The in-use refusal: opening + n + (n > 1 ? plural : singular) + tail, critical
    // icon, title "CAUTION".
    static QString inUseText(const QString& opening, long long n, const QString& plural, const QString& singular,
                             const QString& tail = QStringLiteral(" in use"));
    static void refuseInUse(const QString& text);
    // The in-use refusal when n is above 0; true when it refused.
    static bool refusedInUse(long long n, const QString& opening, const QString& plural, const QString& singular);
    // The count of a SELECT count(*) result; 0 without a row.
    static long long countOf(const db::Recordset& rs);
    QString keyText() const;

    bool loading() const { return loading_; }

    // A save whose statements changed no row: the user is told, and the list reloaded
    // (Cancel's reload, back to browsing).
    void reportNothingChanged(Mode mode);

private:
    void wire();
    enum class Written { Yes, NothingChanged, Refused, Failed };
    Written runWrite(Mode mode);
    void finishSave();
    void reportRefused();
    Refused refused_{QString()};
    // Save in Del after a Delete of this shape: false (and back to browsing) when the
    // chosen row is no longer the confirmed one or a delete check now refuses it.
    bool deleteStillConfirmed();

    QVBoxLayout* main_ = nullptr;
    QHBoxLayout* buttonRow_ = nullptr;
    FlexGrid* grid_ = nullptr;
    QWidget* list_ = nullptr;
    QLineEdit* keyBox_ = nullptr;
    QLineEdit* descBox_ = nullptr;
    QVector<QWidget*> inputs_;
    QVector<QPushButton*> buttons_;
    StateTable states_;
    Variants variants_;
    bool loading_ = false;
    bool wired_ = false;
    // The row confirmed at Delete; Save in Del deletes it and no other.
    bool deleteArmed_ = false;
    bool deleting_ = false;  // Save runs straight from the Delete that confirmed
    QString confirmedRow_;
};

}  // namespace shell
